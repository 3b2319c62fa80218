#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "host/machine.h"

namespace plot {

inline constexpr int exit_user_abort = 98;
inline constexpr int exit_fatal_error = 99;

inline constexpr int picture_path_row = 12;
inline constexpr int page_counter_row = 14;
inline constexpr int message_row = 24;

inline constexpr std::string_view user_abort = "G299  User abort.";

struct ScreenAttributes {
  host::Attribute normal = host::plain_attribute;
  host::Attribute highlight = host::plain_attribute;
  host::Attribute error = host::plain_attribute;
};

/// What the consoles of the two programs have in common. While one exists, Ctrl-Break leads to its
/// interrupt prompt.
class Console {
 public:
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;
  virtual ~Console();

  void set_attributes(ScreenAttributes attributes) { attributes_ = attributes; }

  /// What has to be done before the program ends early. It is done at most once.
  void set_clean_up(std::function<void()> clean_up) { clean_up_ = std::move(clean_up); }

  void clear_screen();
  void blank_message_row();

  /// Takes the key that is waiting, if any; Esc leads to the interrupt prompt.
  void poll_key();

 protected:
  /// Blanking the message row clears `message_width` columns of it.
  Console(host::Machine& machine, int message_width);

  /// Returns on Enter; Esc ends the program with `exit_user_abort`.
  void user_interrupt();

  /// Puts the message row right when the user has let the program go on.
  virtual void show_resumption() = 0;

  /// Nothing wraps: what lies beyond the screen's edge is lost.
  void show_text(int row, int column, host::Attribute attribute, std::string_view text);

  /// A centred frame around the lines, as wide as the first of them.
  void show_box(std::initializer_list<std::string_view> lines);

  /// Asks on the message row, which is blank again afterwards. True for Enter, false for Esc.
  bool ask(std::string_view prompt);

  enum class OtherKeys { ignored, beep };
  void wait_for_enter(OtherKeys other_keys);

  void beep() { machine_.screen().bell(); }
  void run_clean_up();
  const ScreenAttributes& attributes() const { return attributes_; }

  static std::string page_counter(int page, int page_count);

 private:
  void put_cell(host::Position at, host::Cell cell);
  void show_prompt(std::string_view prompt);
  void heed_break();

  host::Machine& machine_;
  int message_width_;
  ScreenAttributes attributes_;
  std::function<void()> clean_up_;
  /// The question that waits for its answer, if any.
  std::string_view open_prompt_;
  bool waiting_for_enter_ = false;
};

}  // namespace plot

#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/disk.h"
#include "support/dsx000_screen.h"
#include "support/edx000_editor.h"
#include "support/form_layout.h"
#include "support/kbx000_keyboard.h"
#include "support/msx000_messages.h"

namespace support {

/// The name under which a program reports a fatal error.
struct Product {
  std::string_view banner;
  std::string_view stop_text;
};

inline constexpr Product calderway{"*****     B00  CALDERWAY FATAL ERROR      *****",
                                   "CALDERWAY error"};
inline constexpr Product brindleaf{"*****     B00  BRINDLEAF FATAL ERROR      *****",
                                   "Brindleaf error"};

struct FormAttributes {
  Attribute input = 0;
  Attribute background = 0;
  Attribute notice = 0;
  Attribute emphasis = 0;
  Attribute prompt = 0;
};

struct RealInput : Input<float> {
  /// The number as it was typed.
  std::string text;
};

/// The dialogue layer. Every input routine takes the field's present value and gives the new one
/// with the key that ended the input, which is one of `exit`.
class Forms {
 public:
  static constexpr int name_width = 30;
  /// What FM_CHECKREQUIRED gives when nothing is missing.
  static constexpr int all_filled = 99;

  Forms(host::Disk& disk, Bios& bios, Screen& screen, Keyboard& keyboard, Messages& messages,
        Product product)
      : disk_(disk),
        bios_(bios),
        screen_(screen),
        keyboard_(keyboard),
        messages_(messages),
        product_(product) {}

  // Start and end. Only FM_FATAL works before FM_START.
  void FM_START(std::string_view program_directory);
  /// Fills the AttributeTable from the lines S1 and S2 of PARAMS.DAT.
  void FM_READPARAMS(std::string_view program_directory);
  void FM_END() { messages_.MS_CLOSE(); }
  /// Shows the fatal-error screen, waits for Enter and ends the program.
  [[noreturn]] void FM_FATAL(int code, int database_status, std::string_view description);

  const FormAttributes& attributes() const { return attributes_; }

  // Writing and clearing.
  void FM_WRITE(Position at, Attribute attribute, std::string_view text);
  void FM_SHOWCHAR(Position at, Attribute attribute, char character);
  /// Numbers are written without blanks around them.
  void FM_SHOWINT(Position at, Attribute attribute, std::int16_t value);
  void FM_SHOWWORD(Position at, Attribute attribute, std::uint16_t value);
  void FM_SHOWLONG(Position at, Attribute attribute, std::int32_t value);
  void FM_SHOWREAL(Position at, int decimals, Attribute attribute, float value);
  /// Shows an empty field.
  void FM_CLEARFIELD(Position at, int length);
  /// Takes a field off the screen.
  void FM_ERASEFIELD(Position at, int length);
  void FM_CLEARLINE(int row);
  void FM_CLEARAREA(int bottom, int left, int top, int right);
  void FM_CLEARSCREEN();
  /// Clears the field and writes as much of the text into it as it holds.
  void show_field(const FormField& field, std::string_view text);

  // Fields.
  void FM_SETUPPER(bool on);
  TextInput FM_GETFIELD(Position at, const KeySet& exit, int width, const KeySet& allowed,
                        std::string_view text, int position = 0);
  TextInput FM_GETTEXT(Position at, const KeySet& exit, int width, std::string_view text,
                       int position = 0);
  TextInput FM_GETDECIMAL(Position at, const KeySet& exit, int width, std::string_view text,
                          int position = 0);
  /// A name in capitals with '_' between its words, or a reference number. Up leaves the field
  /// even with something else in it.
  TextInput FM_GETNAME(Position at, const KeySet& exit, std::string_view text, int position = 0);
  /// The choices are capitals; a blank is no choice yet.
  Input<char> FM_GETCHOICE(Position at, const KeySet& exit, const KeySet& choices, char character);
  /// An empty field leaves a number as it was.
  Input<std::int16_t> FM_GETINT(Position at, const KeySet& exit, int width, std::int16_t value,
                                int position = 0);
  Input<std::uint16_t> FM_GETWORD(Position at, const KeySet& exit, int width, std::uint16_t value,
                                  int position = 0);
  Input<std::int32_t> FM_GETLONG(Position at, const KeySet& exit, int width, std::int32_t value,
                                 int position = 0);
  RealInput FM_GETREAL(Position at, const KeySet& exit, int width, std::string_view text,
                       float minimum, float maximum, float value, int position = 0);

  /// Looks at as many fields as `filled` has elements. It reports the first that is required and
  /// not filled and gives its number, from 1.
  int FM_CHECKREQUIRED(const std::vector<bool>& filled, const FormLayout& layout);

  // Messages and questions.
  void FM_MESSAGE(int number) { messages_.MS_SHOW(number); }
  /// Shows the message until a key is pressed.
  void FM_ERROR(int number);
  /// Shows the help screen of a message, which is the next message, until Esc is pressed.
  void FM_HELP(int number);
  TextInput FM_ASKNAME();
  bool FM_ASKYESNO(std::string_view prompt);
  bool FM_CONFIRMDELETE(std::string_view name);
  /// Takes the answer to the question on the message row; Esc is no.
  bool FM_YESNO(int end_column);
  void FM_FLUSHKEYS();
  void FM_BEEP() { screen_.DS_BEEP(); }

 private:
  template <typename Number>
  Input<Number> get_number(Position at, const KeySet& exit, int width, Number value, int position);

  host::Disk& disk_;
  Bios& bios_;
  Screen& screen_;
  Keyboard& keyboard_;
  Messages& messages_;
  Product product_;
  FormAttributes attributes_;
};

}  // namespace support

#pragma once

#include <gtest/gtest.h>
#include <termios.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "host/screen.h"
#include "rig/process.h"

struct VTerm;
struct VTermScreen;

namespace rig {

struct TerminalKind {
  int rows = 25;
  int columns = 80;
  std::string term = "xterm-256color";
};

/// A program on a pseudo-terminal, seen through a terminal emulator. Texts are UTF-8.
class Terminal {
 public:
  Terminal(const Installation& installation, const Command& command, const TerminalKind& kind = {});

  /// Types keys. Wait for its effect after an Esc, or the next key may be taken for its tail.
  void type(std::string_view keys);

  /// These wait until the screen is as asked, and show it to the reader if it never is.
  [[nodiscard]] testing::AssertionResult shows(std::string_view text);
  [[nodiscard]] testing::AssertionResult shows(int row, std::string_view text);
  [[nodiscard]] testing::AssertionResult stops_showing(std::string_view text);
  [[nodiscard]] testing::AssertionResult reaches(const std::function<bool()>& condition);

  /// The screen as it was when the latest wait ended; rows have no trailing blanks.
  std::string row(int number) const;
  std::string text() const;
  host::Attribute attribute(host::Position at) const;
  host::Position cursor() const;

  /// Every byte that the program has sent to the terminal.
  const std::string& output() const { return output_; }

  /// Waits for the program's end; 128 plus the signal for one that a signal ended.
  int exit_code();

  /// Whether the terminal's modes are those it had at first.
  bool modes_are_sane() const;

  Process& process() { return *process_; }
  void resize(int rows, int columns);
  void hang_up() { master_ = {}; }

 private:
  void take_output();

  host::Descriptor master_;
  host::Descriptor slave_;
  termios first_modes_{};
  std::unique_ptr<VTerm, void (*)(VTerm*)> emulator_;
  VTermScreen* screen_;
  std::string output_;
  std::size_t emulated_ = 0;
  std::unique_ptr<Process> process_;
};

}  // namespace rig

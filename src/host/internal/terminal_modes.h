#pragma once

#include <termios.h>

#include <csignal>

namespace host {

/// Whether the descriptor is a terminal that another process group has in its foreground. Reading
/// it would stop this program, as would changing its modes. Safe in a signal handler.
bool in_background(int descriptor);

/// The input modes of the user's terminal. Both operations are safe in a signal handler, and do
/// nothing when the descriptor is no terminal.
class TerminalModes {
 public:
  explicit TerminalModes(int descriptor) : descriptor_(descriptor) {}

  /// Lets keys through one by one, without echo. Ctrl-C and Ctrl-Z stay signals. Only a program in
  /// the terminal's foreground does so.
  void take();

  /// Puts back the modes that `take` found; false when they had not been taken.
  bool restore();

 private:
  int descriptor_;
  termios found_{};
  volatile std::sig_atomic_t taken_ = 0;
};

}  // namespace host

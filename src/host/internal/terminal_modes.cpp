#include "host/internal/terminal_modes.h"

namespace host {

void TerminalModes::take() {
  if (taken_ != 0 || tcgetattr(descriptor_, &found_) != 0) return;
  taken_ = 1;
  termios modes = found_;
  modes.c_lflag &= ~tcflag_t{ICANON | ECHO | IEXTEN};
  modes.c_lflag |= NOFLSH;
  modes.c_iflag &= ~tcflag_t{IXON | INLCR | IGNCR};
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  tcsetattr(descriptor_, TCSANOW, &modes);
}

bool TerminalModes::restore() {
  if (taken_ == 0) return false;
  tcsetattr(descriptor_, TCSANOW, &found_);
  taken_ = 0;
  return true;
}

}  // namespace host

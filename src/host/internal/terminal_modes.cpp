#include "host/internal/terminal_modes.h"

#include <unistd.h>

namespace host {

bool in_background(int descriptor) {
  const pid_t foreground = tcgetpgrp(descriptor);
  return foreground != -1 && foreground != getpgrp();
}

void TerminalModes::take() {
  // A job in the background takes them once it is brought back.
  if (taken_ != 0 || in_background(descriptor_) || tcgetattr(descriptor_, &found_) != 0) return;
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

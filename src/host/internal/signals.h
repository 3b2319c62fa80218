#pragma once

#include <csignal>

namespace host {

class Display;
class TerminalModes;

/// Thrown to unwind a program that is to end by a signal, so that it tidies up first.
struct Terminated {
  int signal;
};

namespace signals {

/// Installs the handlers for the life of the process. They only set the flags below, except where
/// the process is about to stop or die: then they hand the terminal back.
void install();

/// From now on a child's end interrupts a wait for signals.
void watch_children();

/// Names the terminal to hand back; null in a program whose parent answers for it.
void guard_terminal(Display* display, TerminalModes* modes);

/// Ctrl-Break has been pressed.
extern volatile std::sig_atomic_t break_requested;
/// SIGTERM or SIGHUP once one has come, else 0. A program that has not ended a few seconds later
/// is ended by force.
extern volatile std::sig_atomic_t end_requested;
/// The terminal has been resized, or the program continued after a stop.
extern volatile std::sig_atomic_t terminal_changed;

/// Ends the process by the signal's default action.
[[noreturn]] void die_by(int signal);

/// Holds back the signals that set flags, so that none slips in between a look at the flags and a
/// wait.
class Held {
 public:
  Held();
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  ~Held();

  /// The mask to wait under.
  const sigset_t& usual_mask() const { return usual_mask_; }

 private:
  sigset_t usual_mask_{};
};

}  // namespace signals
}  // namespace host

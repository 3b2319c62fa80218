#include "host/internal/signals.h"

#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>

#include "host/error.h"
#include "host/internal/display.h"
#include "host/internal/terminal_modes.h"

namespace host::signals {

volatile std::sig_atomic_t break_requested = 0;
volatile std::sig_atomic_t end_requested = 0;
volatile std::sig_atomic_t terminal_changed = 0;

namespace {

constexpr unsigned seconds_to_tidy_up = 3;

std::atomic<Display*> guarded_display;
std::atomic<TerminalModes*> guarded_modes;
std::array<struct sigaction, NSIG> previous_actions;

/// True when the terminal's modes had been changed.
bool hand_terminal_back() {
  if (Display* const display = guarded_display) display->leave();
  TerminalModes* const modes = guarded_modes;
  return modes != nullptr && modes->restore();
}

void raise_by_default(int signal) {
  struct sigaction standard {};
  struct sigaction ours {};
  standard.sa_handler = SIG_DFL;
  sigaction(signal, &standard, &ours);
  sigset_t only{};
  sigemptyset(&only);
  sigaddset(&only, signal);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal);
  sigaction(signal, &ours, nullptr);
}

void note_break(int /*signal*/) { break_requested = 1; }
void note_terminal_change(int /*signal*/) { terminal_changed = 1; }
void wake_up(int /*signal*/) {}

void note_end(int signal) {
  if (end_requested == 0) alarm(seconds_to_tidy_up);
  end_requested = signal;
}

void end_by_force(int signal) {
  hand_terminal_back();
  if (end_requested == SIGHUP) _exit(exit_input_ended);
  die_by(end_requested != 0 ? end_requested : signal);
}

void stop(int signal) {
  const int saved_errno = errno;
  const bool had_modes = hand_terminal_back();
  raise_by_default(signal);
  if (had_modes) guarded_modes.load()->take();
  terminal_changed = 1;
  errno = saved_errno;
}

/// Goes on to the handler that was there before, which may be a sanitizer's.
void crash(int signal) {
  hand_terminal_back();
  sigaction(signal, &previous_actions[static_cast<std::size_t>(signal)], nullptr);
  raise(signal);
}

void handle(int signal, void (*handler)(int)) {
  struct sigaction& previous = previous_actions.at(static_cast<std::size_t>(signal));
  sigaction(signal, nullptr, &previous);
  // What nohup or a shell has switched off stays off, but a child's end must always be seen.
  if (previous.sa_handler == SIG_IGN && signal != SIGCHLD) return;
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = SA_RESTART | SA_ONSTACK;
  sigaction(signal, &action, nullptr);
}

/// A stack overflow leaves no room for the crash handler on the ordinary stack.
void provide_signal_stack() {
  static std::array<char, 65536> room;
  stack_t stack{};
  if (sigaltstack(nullptr, &stack) != 0 || (stack.ss_flags & SS_DISABLE) == 0) return;
  stack = {.ss_sp = room.data(), .ss_flags = 0, .ss_size = room.size()};
  sigaltstack(&stack, nullptr);
}

}  // namespace

void install() {
  provide_signal_stack();
  handle(SIGINT, note_break);
  handle(SIGALRM, end_by_force);
  handle(SIGTSTP, stop);
  for (const int signal : {SIGTERM, SIGHUP}) handle(signal, note_end);
  for (const int signal : {SIGWINCH, SIGCONT}) handle(signal, note_terminal_change);
  // With a handler these two only fail a write, and a child gets the default.
  for (const int signal : {SIGPIPE, SIGXFSZ}) handle(signal, wake_up);
  for (const int signal : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS, SIGQUIT,
                           SIGXCPU, SIGUSR1, SIGUSR2}) {
    handle(signal, crash);
  }
}

void watch_children() { handle(SIGCHLD, wake_up); }

void guard_terminal(Display* display, TerminalModes* modes) {
  guarded_display = display;
  guarded_modes = modes;
}

void die_by(int signal) {
  raise_by_default(signal);
  _exit(128 + signal);
}

Held::Held() {
  sigset_t held{};
  sigemptyset(&held);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGWINCH, SIGCONT, SIGCHLD, SIGTSTP}) {
    sigaddset(&held, signal);
  }
  sigprocmask(SIG_BLOCK, &held, &usual_mask_);
}

Held::~Held() { sigprocmask(SIG_SETMASK, &usual_mask_, nullptr); }

}  // namespace host::signals

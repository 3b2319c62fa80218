#include "host/internal/heartbeat.h"

#include <poll.h>

#include <csignal>
#include <ctime>
#include <exception>

#include "host/internal/signals.h"

namespace host {
namespace {

constexpr std::chrono::milliseconds paint_interval{50};

/// The coarse clock is read from memory, whatever the machine's clock source is.
std::chrono::nanoseconds coarse_now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

}  // namespace

Heartbeat::Heartbeat(SharedArea& area, Display& display, int input)
    : terminal_(area.state().terminal),
      first_program_(area.is_first()),
      display_(display),
      modes_(input),
      next_paint_(coarse_now() + paint_interval) {
  if (first_program_) signals::guard_terminal(&display_, &modes_);
}

Heartbeat::~Heartbeat() {
  display_.paint();
  display_.log_changes();
  if (!first_program_) return;
  const signals::Held held;
  display_.leave();
  modes_.restore();
  signals::guard_terminal(nullptr, nullptr);
}

void Heartbeat::beat() {
  if ((signals::end_requested != 0 || signals::break_requested != 0) && stops_held_ == 0 &&
      std::uncaught_exceptions() == 0) {
    if (signals::end_requested == SIGHUP) throw ProgramExit{exit_input_ended};
    if (signals::end_requested != 0) throw Terminated{signals::end_requested};
    signals::break_requested = 0;
    run_break_handler();
  }
  show_progress();
}

void Heartbeat::run_break_handler() {
  if (!break_handler_) throw Terminated{SIGINT};
  // A handler that throws is ending the program, and is not entered again either.
  if (std::exchange(in_break_handler_, true)) return;
  break_handler_();
  in_break_handler_ = false;
}

void Heartbeat::hold_stops(const std::function<void()>& step) {
  ++stops_held_;
  try {
    step();
  } catch (...) {
    --stops_held_;
    throw;
  }
  --stops_held_;
}

void Heartbeat::request_break() { signals::break_requested = 1; }

void Heartbeat::show_progress() {
  if (coarse_now() >= next_paint_) paint();
}

void Heartbeat::settle() {
  let_go();
  if (settle_task_) settle_task_();
  paint();
  display_.log_changes();
}

void Heartbeat::take_terminal() {
  if (first_program_) modes_.take();
}

void Heartbeat::paint() {
  // A stop in the middle of a painting would put the shell's prompt anywhere.
  const signals::Held held;
  take_terminal();
  if (signals::terminal_changed != 0) terminal_.contents = TerminalState::Contents::foreign;
  signals::terminal_changed = 0;
  display_.paint();
  next_paint_ = coarse_now() + paint_interval;
}

bool Heartbeat::wait_until_readable(int descriptor) {
  const signals::Held held;
  if (signals::break_requested != 0 || signals::end_requested != 0 ||
      signals::terminal_changed != 0) {
    return false;
  }
  if (in_background(descriptor)) {
    // A job in the background stops until it is brought back, as it would when it read a key; and
    // where the shell has no job control, it waits for a signal.
    raise(SIGTTIN);
    ppoll(nullptr, 0, nullptr, &held.usual_mask());
    return false;
  }
  pollfd watched{descriptor, POLLIN, 0};
  return ppoll(&watched, 1, nullptr, &held.usual_mask()) > 0;
}

}  // namespace host

#pragma once

#include <chrono>
#include <functional>

#include "host/internal/display.h"
#include "host/internal/shared_area.h"
#include "host/internal/terminal_modes.h"

namespace host {

/// What a service does on the side: it acts on the signals that have come, and keeps the user's
/// view of the screen fresh. There is no second thread.
class Heartbeat {
 public:
  Heartbeat(SharedArea& area, Display& display, int input);
  Heartbeat(const Heartbeat&) = delete;
  Heartbeat& operator=(const Heartbeat&) = delete;
  /// Shows the last screen; in the first program it also hands the terminal back.
  ~Heartbeat();

  /// The start of a service call. It may run the break handler or end the program by an exception,
  /// and mostly costs no system call.
  void beat();

  /// Paints the screen unless that was done a moment ago.
  void show_progress();

  /// Before a wait: lets go, runs the task given to `on_settle` and shows the screen.
  void settle();
  void on_settle(std::function<void()> task) { settle_task_ = std::move(task); }

  /// Runs the task by which the program lets go of what it reads, before any wait.
  void let_go() {
    if (let_go_task_) let_go_task_();
  }
  void on_let_go(std::function<void()> task) { let_go_task_ = std::move(task); }

  /// False when a signal has come first.
  static bool wait_until_readable(int descriptor);

  void take_terminal();

  /// Runs the step with the signals' flags left for the first beat after it.
  void hold_stops(const std::function<void()>& step);

  void on_break(std::function<void()> handler) { break_handler_ = std::move(handler); }
  static void request_break();

 private:
  void paint();
  void run_break_handler();

  TerminalState& terminal_;
  bool first_program_;
  Display& display_;
  TerminalModes modes_;
  std::function<void()> settle_task_;
  std::function<void()> let_go_task_;
  std::function<void()> break_handler_;
  bool in_break_handler_ = false;
  int stops_held_ = 0;
  std::chrono::nanoseconds next_paint_{};
};

}  // namespace host

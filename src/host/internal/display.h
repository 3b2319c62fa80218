#pragma once

#include <memory>

namespace host {

struct SharedState;

/// The way the screen reaches the user: painted on a terminal, or printed as a log.
class Display {
 public:
  Display() = default;
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;
  virtual ~Display() = default;

  /// Brings a terminal up to date.
  virtual void paint() {}

  /// Prints the rows that a log has not had yet.
  virtual void log_changes() {}

  /// Leaves the last screen standing and hands the terminal back to the shell. Safe in a signal
  /// handler.
  virtual void leave() {}
};

/// Null unless the descriptor is a terminal that can place its cursor.
std::unique_ptr<Display> open_terminal_display(int descriptor, SharedState& state);
std::unique_ptr<Display> open_log_display(int descriptor, SharedState& state);

}  // namespace host

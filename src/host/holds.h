#pragma once

#include <chrono>
#include <functional>
#include <string_view>

#include "host/error.h"

namespace host {

class Machine;

/// An exclusive hold, among these programs, on a directory or on a port, from the moment it is
/// taken until the object is dropped or the process ends in whatever way. It keeps out no open of
/// a file.
///
/// A child shares a hold only where its start names it (`StartOptions::holds`). The child then
/// takes the same hold as its own without waiting, and dropping it there leaves the parent's hold
/// alone. No other child, and nothing that a child starts in turn, has any part of it.
class Hold {
 public:
  Hold() = default;
  Hold(Hold&& other) noexcept;
  Hold& operator=(Hold&& other) noexcept;
  ~Hold();

  /// False for a hold on nothing: a port with no file behind it, or one moved from.
  explicit operator bool() const { return descriptor_ >= 0; }

  /// Drops the hold before the object's end.
  void release();

 private:
  friend struct HoldAccess;
  Hold(int descriptor, bool handed) : descriptor_(descriptor), handed_(handed) {}

  int descriptor_ = -1;
  /// Handed over by the parent: the parent's to drop.
  bool handed_ = false;
};

/// How taking a hold fails: `sharing_violation` while another program has it, and
/// `invalid_function` where the disk has no locks at all (as some network disks), so that no hold
/// can keep programs apart there. Other errors are those of reaching the file.
inline constexpr DosError held_by_another = DosError::sharing_violation;
inline constexpr DosError no_locks = DosError::invalid_function;

/// How to wait for something that another program has.
struct WaitPolicy {
  /// Between two tries.
  std::chrono::milliseconds interval{100};
  /// How long to go on trying after the first; zero for as long as it takes.
  std::chrono::milliseconds limit{0};
  /// Shows that the program waits, once the first try has failed; the message is the caller's.
  std::function<void()> show{};
  /// Takes the message away again once the wait is over, however it ended.
  std::function<void()> clear{};
  /// Whether Esc, typed meanwhile, ends the wait. Other keys typed meanwhile are then dropped.
  bool escape_ends = false;
  /// Whether the program lets go of what it reads meanwhile, by the machine's before-waiting task.
  /// A wait inside that reading itself must not.
  bool lets_go = true;
};

enum class WaitEnd { done, timed_out, escaped };

/// Tries at once, and then at every interval until the attempt says that it is done. Meanwhile the
/// screen is kept up to date, Ctrl-Break and stops are heeded, and the program lets go of what it
/// reads, so that no writer waits for it.
WaitEnd wait_until(Machine& machine, const WaitPolicy& policy,
                   const std::function<bool()>& attempt);

/// Takes a hold, waiting by the policy while another program has it. A timed-out or escaped wait
/// gives `held_by_another`.
Result<Hold> hold_when_free(Machine& machine, const WaitPolicy& policy,
                            const std::function<Result<Hold>()>& take);

}  // namespace host

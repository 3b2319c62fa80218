/*
 * Keeps programs apart by exclusive flock locks on opened files and passes such locks on to child
 * programs. hand_over writes the descriptor, device and inode of each hold into an environment
 * setting; the child's take_over_handed_holds reads it, checks each entry and fills the list that
 * HoldAccess::take consults when a lock is already taken. That reading must come before the first
 * take that relies on a handed hold. wait_until repeats an attempt by a policy, and hold_when_free
 * uses it to wait for a hold.
 */
#include "host/holds.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <climits>
#include <optional>
#include <string_view>
#include <utility>

#include "host/internal/holds.h"
#include "host/internal/posix.h"
#include "host/machine.h"

namespace host {
namespace {

struct Handed {
  int descriptor;
  dev_t device;
  ino_t inode;
};

// The one list that take_over_handed_holds fills and HoldAccess::take searches. Its descriptors
// stay open for the life of the process.
std::vector<Handed>& handed_holds() {
  static std::vector<Handed> holds;
  return holds;
}

/// The kernel or the file system has no locks to give, as against a lock that another has.
bool without_locks(int error) {
  return error == ENOLCK || error == ENOSYS || error == EOPNOTSUPP || error == EINVAL;
}

using Entry = std::array<unsigned long long, 3>;

/// Every entry of the hand-over, or nothing when any part of it is not one.
std::optional<std::vector<Entry>> entries_of(std::string_view text) {
  std::vector<Entry> entries;
  if (text.empty()) return std::nullopt;
  while (!text.empty()) {
    // Each entry is three decimal numbers: "5:2049:131;" gives descriptor 5, device 2049 and inode
    // 131. The last entry needs its semicolon too. Signs, blanks and numbers that overflow make
    // the whole text count as nothing.
    Entry entry{};
    for (std::size_t index = 0; index < entry.size(); ++index) {
      const char* const end = text.data() + text.size();
      const auto [after, error] = std::from_chars(text.data(), end, entry[index]);
      if (error != std::errc{} || after == text.data()) return std::nullopt;
      text.remove_prefix(static_cast<std::size_t>(after - text.data()));
      const char separator = index + 1 < entry.size() ? ':' : ';';
      if (!text.starts_with(separator)) return std::nullopt;
      text.remove_prefix(1);
    }
    entries.push_back(entry);
  }
  return entries;
}

// The text alone proves nothing, as the descriptor may be closed or stand for another file by now.
// It counts only if it is open on the very device and inode named.
std::optional<Handed> proven(const Entry& entry) {
  const auto [descriptor, device, inode] = entry;
  struct stat status {};
  // Standard input, output and error are never holds. The upper bound keeps the conversion to int
  // exact.
  if (descriptor <= STDERR_FILENO || descriptor > INT_MAX) return std::nullopt;
  const int number = static_cast<int>(descriptor);
  if (fstat(number, &status) != 0 || status.st_dev != device || status.st_ino != inode) {
    return std::nullopt;
  }
  return Handed{number, status.st_dev, status.st_ino};
}

bool escape_typed(Keyboard& keyboard) {
  // Reads on after Esc until no key is left, so nothing typed during the wait reaches the program
  // later.
  bool escaped = false;
  while (const auto key = keyboard.poll()) escaped |= key->character == keys::escape.character;
  return escaped;
}

}  // namespace

void take_over_handed_holds() {
  static bool taken_over = false;
  // Sets the flag and tests its old value in one step, so a second call adds no duplicates.
  if (std::exchange(taken_over, true)) return;
  const auto entries = entries_of(environment(holds_variable));
  if (!entries) return;
  for (const Entry& entry : *entries) {
    const auto hold = proven(entry);
    // Close-on-exec keeps the hold from programs that this one starts in turn. An entry that fails
    // is skipped, and the others still count.
    if (!hold || fcntl(hold->descriptor, F_SETFD, FD_CLOEXEC) != 0) continue;
    handed_holds().push_back(*hold);
  }
}

// Gives the setting and the descriptors to pass on. Both are needed: the descriptors are opened
// close-on-exec, so the text by itself would name ones that are closed in the child. Null and
// empty holds are left out.
HandOver hand_over(const std::vector<const Hold*>& holds) {
  HandOver handing;
  for (const Hold* const hold : holds) {
    const int descriptor = hold == nullptr ? -1 : HoldAccess::descriptor(*hold);
    struct stat status {};
    if (descriptor < 0 || fstat(descriptor, &status) != 0) continue;
    handing.setting += std::to_string(descriptor) + ":" + std::to_string(status.st_dev) + ":" +
                       std::to_string(status.st_ino) + ";";
    handing.descriptors.push_back(descriptor);
  }
  if (!handing.setting.empty()) handing.setting.insert(0, std::string(holds_variable) + "=");
  return handing;
}

Result<Hold> HoldAccess::take(const std::string& host_path, int flags) {
  Descriptor descriptor(::open(host_path.c_str(), flags | O_NOCTTY | O_CLOEXEC, 0666));
  struct stat status {};
  if (!descriptor || fstat(descriptor.get(), &status) != 0) return last_error();
  // The lock belongs to the open file and not to the process, so it lasts until the last
  // descriptor of that opening is closed. Ownership passes to the Hold.
  if (flock(descriptor.get(), LOCK_EX | LOCK_NB) == 0) return Hold(descriptor.release(), false);
  if (errno != EWOULDBLOCK) return without_locks(errno) ? no_locks : last_error();
  // Someone has it: the parent, if a descriptor handed over is the one that has it. A descriptor
  // that has no lock cannot get one now, since the lock is taken.
  for (const Handed& handed : handed_holds()) {
    // A handed descriptor shares the parent's opening of the file, so locking it again succeeds at
    // once if the parent has the lock.
    if (handed.device == status.st_dev && handed.inode == status.st_ino &&
        flock(handed.descriptor, LOCK_EX | LOCK_NB) == 0) {
      return Hold(handed.descriptor, true);
    }
  }
  return held_by_another;
}

Hold::Hold(Hold&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), handed_(other.handed_) {}

// By the swap, the hold that this object had lasts until the other object is dropped or released.
Hold& Hold::operator=(Hold&& other) noexcept {
  std::swap(descriptor_, other.descriptor_);
  std::swap(handed_, other.handed_);
  return *this;
}

Hold::~Hold() { release(); }

void Hold::release() {
  // Closing gives up the lock. A handed descriptor stays open and is only forgotten, so a later
  // take can find it again. A second call does nothing.
  if (descriptor_ >= 0 && !handed_) ::close(descriptor_);
  descriptor_ = -1;
}

WaitEnd wait_until(Machine& machine, const WaitPolicy& policy,
                   const std::function<bool()>& attempt) {
  // The first try comes before any message, so nothing is shown when there is no wait.
  if (attempt()) return WaitEnd::done;
  if (policy.show) policy.show();
  if (policy.lets_go) machine.settle();
  const auto deadline = std::chrono::steady_clock::now() + policy.limit;
  WaitEnd end = WaitEnd::done;
  for (;;) {
    if (policy.escape_ends && escape_typed(machine.keyboard())) {
      end = WaitEnd::escaped;
      break;
    }
    machine.pause(policy.interval);
    if (attempt()) break;
    // Checked after the attempt, so one more try always follows the last pause. With an interval
    // of 100 ms and a limit of 250 ms, the tries come at about 100, 200 and 300 ms, and the last
    // ends the wait.
    if (policy.limit.count() > 0 && std::chrono::steady_clock::now() >= deadline) {
      end = WaitEnd::timed_out;
      break;
    }
  }
  if (policy.clear) policy.clear();
  return end;
}

Result<Hold> hold_when_free(Machine& machine, const WaitPolicy& policy,
                            const std::function<Result<Hold>()>& take) {
  Result<Hold> taken = held_by_another;
  wait_until(machine, policy, [&] {
    taken = take();
    // Any error other than held_by_another ends the wait too, since waiting would not cure it.
    // After a timeout or Esc, taken still has the held_by_another of the last try.
    return taken || taken.error() != held_by_another;
  });
  return taken;
}

}  // namespace host

// Stands between a program and the kernel, and fails file calls as a FaultPlan says.

#include <dlfcn.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "rig/fault_plan.h"

namespace rig {
namespace {

// While this is null no rule applies, and the wrappers below hand their calls on.
FaultPlan* plan = nullptr;

// Runs as the library is loaded, before the program's main. The open and close in here are the
// wrappers below; with no plan set yet they go straight to the kernel.
[[gnu::constructor]] void find_plan() {
  const char* const path = std::getenv(FaultPlan::variable);
  const int file = path == nullptr ? -1 : open(path, O_RDWR | O_CLOEXEC);
  if (file < 0) return;
  void* const memory =
      mmap(nullptr, sizeof(FaultPlan), PROT_READ | PROT_WRITE, MAP_SHARED, file, 0);
  // The mapping outlives the descriptor.
  close(file);
  if (memory != MAP_FAILED) plan = static_cast<FaultPlan*>(memory);
}

// Comes first in both forms of concerns, so that calls no rule is about are spared the path
// lookup.
bool watches(Call call) { return plan != nullptr && plan->armed && plan->rule.call == call; }

// readlink writes no terminator and returns -1 on failure, so the string is cut to the size it
// reports, or to nothing.
std::string link_target(const std::string& link) {
  std::string target(4096, '\0');
  const ssize_t size = readlink(link.c_str(), target.data(), target.size());
  target.resize(static_cast<std::size_t>(std::max<ssize_t>(size, 0)));
  return target;
}

bool concerns(Call call, const char* file) {
  if (!watches(call)) return false;
  const std::string path = file[0] == '/' ? file : link_target("/proc/self/cwd") + "/" + file;
  // The closing slash keeps a neighbour out: with /tmp/wbA as the directory, /tmp/wbAB/x does not
  // match.
  const std::string directory = std::string(plan->directory.data()) + "/";
  if (!path.starts_with(directory)) return false;
  for (const char* const own : {"keys", "fault-plan"}) {
    if (path == directory + own) return false;
  }
  // The logs of runs, which grow as the screen is painted: no program reads them.
  if (path.starts_with(directory + "log")) return false;
  // Only the part after the last slash is compared, whatever its case: "*.db" fits
  // C/SAMPLE/DESIGN.DB.
  return fnmatch(plan->file.data(), path.c_str() + path.rfind('/') + 1, FNM_CASEFOLD) == 0;
}

// A pipe or socket links to a text such as "pipe:[123]", which has no leading slash and so never
// counts.
bool concerns(Call call, int descriptor) {
  if (!watches(call)) return false;
  const std::string path = link_target("/proc/self/fd/" + std::to_string(descriptor));
  return path.starts_with('/') && concerns(call, path.c_str());
}

/// Counts a call that the plan concerns, and says whether it is to fail.
bool strikes() {
  // With `after` at 2, two calls bring it to 1 and 0 and pass, and the third is struck. It then
  // stays at 0, so later calls are struck too while the plan is armed.
  if (plan->rule.after > 0) {
    --plan->rule.after;
    return false;
  }
  plan->struck = true;
  plan->struck_process = getpid();
  // Disarmed before the signal goes out, so that file calls made by its handler get through.
  plan->armed = !plan->rule.once && !plan->rule.kill;
  if (plan->rule.kill) {
    if (plan->rule.signal == SIGKILL) raise(SIGKILL);
    kill(0, plan->rule.signal);
    return false;
  }
  errno = plan->rule.error;
  return true;
}

// strikes changes the count, so it may run only for a call that concerns has accepted.
template <typename File>
bool fails(Call call, File file) {
  return concerns(call, file) && strikes();
}

}  // namespace

void use_fault_plan(FaultPlan* new_plan) { plan = new_plan; }

}  // namespace rig

using rig::Call;

extern "C" {

int open(const char* path, int flags, ...) {
  va_list more;
  va_start(more, flags);
  // O_TMPFILE is made of several bits, one of them shared with O_DIRECTORY, so all must be set.
  // Only with these flags is there a mode to fetch.
  const bool creates = (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
  const mode_t mode = creates ? va_arg(more, mode_t) : 0;
  va_end(more);
  if (rig::fails(Call::open, path)) return -1;
  // A call of open here would come back to this wrapper.
  return static_cast<int>(syscall(SYS_openat, AT_FDCWD, path, flags, mode));
}

ssize_t read(int descriptor, void* bytes, size_t count) {
  return rig::fails(Call::read, descriptor) ? -1 : syscall(SYS_read, descriptor, bytes, count);
}

ssize_t write(int descriptor, const void* bytes, size_t count) {
  if (rig::concerns(Call::write, descriptor)) {
    rig::FaultRule& rule = rig::plan->rule;
    if (rule.by_bytes && rule.after > 0) {
      // With `after` at 10, a write of 8 passes and leaves 2, the next write of 8 is cut to 2 and
      // returns 2, and the one after that fails.
      count = std::min(count, static_cast<size_t>(rule.after));
      rule.after -= static_cast<long>(count);
    } else if (rig::strikes()) {
      return -1;
    }
  }
  return syscall(SYS_write, descriptor, bytes, count);
}

int fsync(int descriptor) {
  return rig::fails(Call::sync, descriptor) ? -1 : static_cast<int>(syscall(SYS_fsync, descriptor));
}

int close(int descriptor) {
  // The name must be looked up first, since the link in /proc goes with the descriptor. The file
  // is really closed even when the call then reports failure.
  const bool concerned = rig::concerns(Call::close, descriptor);
  const auto result = static_cast<int>(syscall(SYS_close, descriptor));
  return concerned && rig::strikes() ? -1 : result;
}

int rename(const char* from, const char* to) noexcept {
  // Asking about both names before striking counts a rename once, even if both fit the pattern.
  const bool concerned = rig::concerns(Call::rename, from) || rig::concerns(Call::rename, to);
  return concerned && rig::strikes() ? -1 : renameat(AT_FDCWD, from, AT_FDCWD, to);
}

int renameat2(int from_directory, const char* from, int to_directory, const char* to,
              unsigned int flags) noexcept {
  const bool concerned = rig::concerns(Call::rename, from) || rig::concerns(Call::rename, to);
  if (concerned && rig::strikes()) return -1;
  return static_cast<int>(syscall(SYS_renameat2, from_directory, from, to_directory, to, flags));
}

int unlink(const char* path) noexcept {
  return rig::fails(Call::remove, path) ? -1 : unlinkat(AT_FDCWD, path, 0);
}

int mkdir(const char* path, mode_t mode) noexcept {
  return rig::fails(Call::mkdir, path) ? -1 : mkdirat(AT_FDCWD, path, mode);
}

int flock(int descriptor, int operation) noexcept {
  if (rig::fails(Call::lock, descriptor)) return -1;
  return static_cast<int>(syscall(SYS_flock, descriptor, operation));
}

int statvfs(const char* path, struct statvfs* volume) noexcept {
  using Statvfs = int (*)(const char*, struct statvfs*);
  // RTLD_NEXT finds the C library's function behind this one. It fills in the structure, and a
  // strike then replaces only the sizes.
  static const auto real = reinterpret_cast<Statvfs>(dlsym(RTLD_NEXT, "statvfs"));
  const int result = real(path, volume);
  if (result == 0 && rig::fails(Call::space, path)) {
    constexpr unsigned long block = 4096;
    volume->f_bsize = volume->f_frsize = block;
    // 8 << 40 bytes in blocks of 4096 make 2147483648 blocks, of which 1073741824 are free.
    volume->f_blocks = (8UL << 40) / block;
    volume->f_bfree = volume->f_bavail = volume->f_blocks / 2;
  }
  return result;
}

}  // extern "C"

#pragma once

#include <array>
#include <cerrno>
#include <csignal>

namespace rig {

/// `mkdir` makes a directory. `space` does not fail: it makes the disk of the directory that it
/// concerns one of 8 TB, half of it free. `lock` is a hold's lock of a whole file or directory
/// (flock), as a disk without locks refuses it with ENOLCK.
enum class Call { open, read, write, sync, close, rename, remove, mkdir, space, lock };

/// Which calls of the C library fail, and how.
struct FaultRule {
  Call call;
  /// A shell pattern for the file's own name; of a rename, for either name. The file that is to
  /// replace another has a name that ends in ".$$$" until then.
  const char* file = "*";
  /// How many such calls succeed first. For a write with `by_bytes`, how many bytes get through.
  long after = 0;
  bool by_bytes = false;
  /// EAGAIN on a port's file is a device that has gone off-line.
  int error = ENOSPC;
  /// Otherwise every later call fails too, until the fault is lifted.
  bool once = false;
  /// Kills the program instead of failing the call, as a power cut would.
  bool kill = false;
  /// With `kill`, the signal. Any but SIGKILL goes to the program's process group, as from a
  /// terminal, and lets the call through: the program stops wherever its handler lets it.
  int signal = SIGKILL;
};

/// The memory through which a test steers the shim in every process. Only files inside the
/// installation count, and never its key script or the logs of its runs.
struct FaultPlan {
  static constexpr const char* variable = "RIG_FAULT_PLAN";

  FaultRule rule;
  std::array<char, 256> file{};
  std::array<char, 1024> directory{};
  volatile bool armed = true;
  volatile bool struck = false;
  /// The process that the rule struck.
  volatile int struck_process = 0;
};

/// Points this process's shim at a plan, or at none.
void use_fault_plan(FaultPlan* plan);

}  // namespace rig

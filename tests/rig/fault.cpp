/*
 * Puts a fault rule into a file that is mapped shared, so that the test process and the programs
 * it starts read and change the same counter and flags. The destructor lifts the rule before it
 * unmaps, because running programs keep a mapping of their own.
 */
#include "rig/fault.h"

#include <fcntl.h>
#include <sys/mman.h>

#include <string_view>

#include "host/internal/posix.h"

namespace rig {

Fault::Fault(Installation& installation, const FaultRule& rule)
    : installation_(installation), first_after_(rule.after) {
  const auto path = installation.scratch() / "fault-plan";
  installation.remove(path);
  installation.write(path, std::string(sizeof(FaultPlan), '\0'));
  const host::Descriptor file(open(path.c_str(), O_RDWR | O_CLOEXEC));
  plan_ = new (mmap(nullptr, sizeof(FaultPlan), PROT_READ | PROT_WRITE, MAP_SHARED, file.get(), 0))
      FaultPlan{rule};
  // The rule holds only a pointer, which means nothing in another process, so the text itself goes
  // in.
  std::string_view(rule.file).copy(plan_->file.data(), plan_->file.size() - 1);
  installation.scratch().string().copy(plan_->directory.data(), plan_->directory.size() - 1);

  installation.environment["LD_PRELOAD"] = FAULT_SHIM;
  installation.environment[FaultPlan::variable] = path;
  use_fault_plan(plan_);
}

Fault::~Fault() {
  lift();
  use_fault_plan(nullptr);
  installation_.environment.erase("LD_PRELOAD");
  installation_.environment.erase(FaultPlan::variable);
  munmap(plan_, sizeof(FaultPlan));
}

}  // namespace rig

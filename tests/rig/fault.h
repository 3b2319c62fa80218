#pragma once

#include "rig/fault_plan.h"
#include "rig/installation.h"

namespace rig {

/// While it lives, file calls fail by its rule: in the test process, and in every program that is
/// started in the installation afterwards. Make it before a LocalMachine whose children need it.
///
///   for (long n = 0;; ++n) {
///     Installation site;
///     Fault fault(site, {.call = Call::write, .after = n});
///     site.run({"XFERDRV"}, keys);
///     if (!fault.struck()) break;
///   }
class Fault {
 public:
  Fault(Installation& installation, const FaultRule& rule);
  Fault(const Fault&) = delete;
  Fault& operator=(const Fault&) = delete;
  ~Fault();

  bool struck() const { return plan_->struck; }

  /// How many of the calls that the rule is about have been made so far, in all programs. With an
  /// `after` that is never reached, this counts them in a run.
  long counted() const { return first_after_ - plan_->rule.after + (struck() ? 1 : 0); }

  /// Lets every call through again, also in programs that are running.
  void lift() { plan_->armed = false; }

 private:
  Installation& installation_;
  FaultPlan* plan_;
  long first_after_;
};

}  // namespace rig

#pragma once

#include <string_view>
#include <vector>

#include "host/programs.h"

namespace support {

/// Runs other programs, with the words of a command tail as their arguments. The result is how the
/// child ended, or the DOS error that kept it from starting.
class ProgramStart {
 public:
  explicit ProgramStart(host::Programs& programs) : programs_(programs) {}

  host::Result<host::StatusWord> EX_RUN(std::string_view path, std::string_view tail);

  /// The environment of later EX_RUN calls: "NAME=value" settings with zero bytes between.
  void EX_SETENV(std::string_view environment);

  /// The child always inherits this program's environment, and shares the holds named. A carriage
  /// return or a zero byte ends the tail.
  host::Result<host::StatusWord> EX_RUNCR(std::string_view path, std::string_view tail,
                                          std::vector<const host::Hold*> holds = {});

 private:
  host::Programs& programs_;
  host::StartOptions options_;
};

}  // namespace support

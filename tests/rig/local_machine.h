#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "host/internal/posix.h"
#include "host/machine.h"
#include "rig/installation.h"

namespace rig {

/// Moves the test process into an installation for a while: its directory and its environment.
class Visit {
 public:
  Visit(const Installation& installation, std::string_view keys);
  Visit(const Visit&) = delete;
  Visit& operator=(const Visit&) = delete;
  ~Visit();

 protected:
  host::Descriptor input_;
  host::Descriptor output_;

 private:
  std::filesystem::path home_;
  std::map<std::string, std::optional<std::string>> old_environment_;
};

/// A real machine inside the test process, for testing a library. Its keys are a script.
class LocalMachine : private Visit, public host::Machine {
 public:
  explicit LocalMachine(const Installation& installation, std::string_view keys = "")
      : Visit(installation, keys), Machine(input_.get(), output_.get()) {}

  /// Adds to the script.
  void type(std::string_view keys);

  /// A row of the screen in UTF-8, without trailing blanks.
  std::string row(int number);

  /// The rows that had changed at each wait so far.
  std::string log() const;
};

/// The code of the `ProgramExit` that the action throws; none if it returns.
std::optional<int> exit_code_of(const std::function<void()>& action);

}  // namespace rig

#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "host/internal/posix.h"
#include "rig/installation.h"

namespace rig {

/// How long anything is waited for before it counts as hung. It is no measure of speed.
inline constexpr std::chrono::seconds patience{60};

/// A program running in an installation, in a process group of its own. If its input is a
/// terminal, that becomes its controlling terminal.
class Process {
 public:
  Process(const Installation& installation, const Command& command, int input, int output,
          const std::map<std::string, std::string>& settings = {});
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  /// Kills what still runs, and fails the test if a sanitizer has reported anything, whether or
  /// not a signal ended the program.
  ~Process();

  int id() const { return id_; }

  /// A signal sent from here is no crash, though a sanitizer's report before the end still is.
  void signal(int number);
  /// Nor is one that the test has had sent otherwise, such as by a Fault.
  void expect_signal(int number) { signal_sent_ = number; }

  /// The exit code, or 128 plus the signal, once the program has ended.
  std::optional<int> exit_code();

  /// Waits for the end. `meanwhile` is called again and again.
  int wait(const std::function<void()>& meanwhile = {});

 private:
  std::string name_;
  host::Descriptor errors_;
  int id_;
  int signal_sent_ = 0;
  std::optional<int> exit_code_;
};

/// Looks again and again until the condition holds; false when patience runs out first.
bool eventually(const std::function<bool()>& condition);

/// Runs the action in a child process of the test and gives what it returns, so that a test of what
/// could wait for ever fails at its own deadline. None, after the test has failed, when the child
/// has not returned by then, which kills it, or has ended otherwise. The child has the test's
/// memory and files, and nothing that it does reaches the test but its answer.
std::optional<std::string> answer_within(std::chrono::milliseconds deadline,
                                         const std::function<std::string()>& action);

}  // namespace rig

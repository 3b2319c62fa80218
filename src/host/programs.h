#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/error.h"

namespace host {

class Drives;
class File;
class Heartbeat;
class Hold;
class SharedArea;

/// A program's arguments, without its own name.
using Arguments = std::vector<std::string>;

/// How a child ended, as DOS tells it: the exit code in the low byte and the kind of end in the
/// high byte. A child that a signal ended has 1 there for Ctrl-Break and 2 for any other.
using StatusWord = int;

struct StartOptions {
  /// "NAME=value" settings that are added to the child's environment.
  std::vector<std::string> settings{};
  /// Without inheritance the child keeps only what describes the machine: its drives, its ports,
  /// the terminal and the locale.
  bool inherit_environment = true;
  /// Files on a disk to stand in for the keyboard and the screen.
  File* input = nullptr;
  File* output = nullptr;
  /// The holds that the child shares, as its own while it runs; no other child has any part of
  /// this program's holds.
  std::vector<const Hold*> holds{};
};

/// Starts programs, never through a shell. A child draws on this program's screen and reads its
/// keys.
class Programs {
 public:
  Programs(SharedArea& area, Drives& drives, Heartbeat& heartbeat, int input, int output)
      : area_(area), drives_(drives), heartbeat_(heartbeat), input_(input), output_(output) {}

  /// Runs the program at the path to its end. "NAME.EXE" also finds the host executable "NAME".
  Result<StatusWord> run(std::string_view path, const Arguments& arguments,
                         const StartOptions& options = {});

  /// The same with the DOS program search: the current directory, then those of PATH, unless the
  /// name begins with a drive or a slash.
  Result<StatusWord> search_and_run(std::string_view name, const Arguments& arguments,
                                    const StartOptions& options = {});

  /// The host path of a tool of the host: that very name in a directory of PATH or of the system.
  static std::optional<std::string> find_host_tool(std::string_view name);

  /// COMSPEC, or else the COMMAND beside the running program.
  static std::string command_interpreter();

 private:
  Result<std::string> executable(std::string_view path) const;
  Result<StatusWord> start(const std::string& host_path, const Arguments& arguments,
                           const StartOptions& options);
  StatusWord wait_for(int child, unsigned programs_before);

  SharedArea& area_;
  Drives& drives_;
  Heartbeat& heartbeat_;
  int input_;
  int output_;
};

}  // namespace host

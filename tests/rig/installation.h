#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace rig {

/// A program's name or path and its arguments.
using Command = std::vector<std::string>;

struct Outcome {
  /// 128 plus the signal for a program that a signal ended.
  int exit_code;
  /// Standard output: the screen's rows as they changed, in UTF-8.
  std::string log;
};

/// A temporary installed tree that serves as drive C, with a file behind the printer port.
/// Relative paths start in the working directory, which at first is the sample design.
class Installation {
 public:
  Installation();
  Installation(const Installation&) = delete;
  Installation& operator=(const Installation&) = delete;
  ~Installation();

  std::filesystem::path root() const { return base_ / "C"; }
  std::filesystem::path programs() const { return root() / "PROGRAMS"; }
  std::filesystem::path printer() const { return scratch() / "printer"; }

  /// A directory outside drive C, for whatever else a test needs.
  std::filesystem::path scratch() const { return base_; }

  std::filesystem::path path(const std::filesystem::path& name) const {
    return working_directory / name;
  }

  /// The file's bytes; empty when there is no such file.
  std::string read(const std::filesystem::path& name) const;
  void write(const std::filesystem::path& name, std::string_view bytes) const;
  bool exists(const std::filesystem::path& name) const;
  void remove(const std::filesystem::path& name) const;

  /// The names in a directory, sorted.
  std::vector<std::string> names(const std::filesystem::path& directory = ".") const;

  /// Puts a shell script in the place of a program of the program directory.
  void write_script(const std::string& program, std::string_view commands) const;

  /// Replaces the PARAMS.DAT line that has this line's key, or adds the line.
  void set_parameter(const std::string& line) const;

  /// Runs a program of the installation or of the host to its end, with a script of keys. The
  /// test fails if it hangs, crashes or draws a report from a sanitizer.
  Outcome run(const Command& command, std::string_view keys = "") const;

  std::filesystem::path working_directory;
  /// The whole environment of the programs.
  std::map<std::string, std::string> environment;

 private:
  std::filesystem::path base_;
};

/// The text with CR LF for each '\n'.
std::string dos(std::string_view text);

}  // namespace rig

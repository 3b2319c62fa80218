#pragma once

#include <string>

#include "support/library.h"

namespace outside {

/// The pointer file of a design is this with ".PTR".
inline const std::string pointer_stem = "BL";

namespace message {
inline constexpr int menu = 880;
inline constexpr int choose_picture = 882;
inline constexpr int name_requests = 883;
inline constexpr int confirm = 884;
}  // namespace message

/// What the menu's entries do. Each starts its programs and gives a line about what came of that,
/// which may be empty.
class Tasks {
 public:
  Tasks(support::Library& library, std::string program_directory);

  std::string report(const std::string& program);
  std::string plot();
  std::string upload();
  std::string purge();
  std::string system_parameters(char option);
  std::string stored_defaults();
  std::string new_directory();

 private:
  /// Asks on the message row; true for Y.
  bool confirm(const std::string& question);

  /// Empty where the design has its database, and else what to do about that.
  std::string lacking_database() const;

  /// Empty after exit code 0, and else what went wrong.
  std::string run(const std::string& program, const host::Arguments& arguments);

  struct Answer {
    /// Empty after exit code 0.
    std::string failure;
    /// As the program put it in the first slot of the ParameterBlock.
    std::string text;
  };

  /// Passes the ParameterBlock as the last word.
  Answer ask(const std::string& program, host::Arguments arguments);

  /// Says where the output is, if the program has changed that host file.
  std::string run_into(const std::string& output, const std::string& program,
                       const host::Arguments& arguments);

  support::Library& library_;
  host::Disk& disk_;
  std::string program_directory_;
  std::string block_word_;
};

}  // namespace outside

/*
 * Splits a command tail into arguments and starts the program with them. `EX_SETENV` sets the
 * options that later `EX_RUN` calls use, while `EX_RUNCR` passes its own.
 */
#include "support/program_start.h"

#include <utility>

#include "host/strings.h"
#include "support/stx000_strings.h"

namespace support {
namespace {

using namespace std::string_view_literals;

std::vector<std::string> pieces(std::string_view text, std::string_view separators) {
  const auto words = host::words(text, separators);
  return {words.begin(), words.end()};
}

host::Arguments arguments_of(std::string_view tail) {
  // The `sv` suffix keeps the zero byte in the set of separators. Without a terminator the whole
  // tail is taken.
  return pieces(tail.substr(0, tail.find_first_of("\r\0"sv)), blanks);
}

}  // namespace

host::Result<host::StatusWord> ProgramStart::EX_RUN(std::string_view path, std::string_view tail) {
  return programs_.run(path, arguments_of(tail), options_);
}

void ProgramStart::EX_SETENV(std::string_view environment) {
  // Replaces all the options, so settings from an earlier call do not remain.
  options_ = {.settings = pieces(environment, "\0"sv), .inherit_environment = false};
}

host::Result<host::StatusWord> ProgramStart::EX_RUNCR(std::string_view path, std::string_view tail,
                                                      std::vector<const host::Hold*> holds) {
  return programs_.run(path, arguments_of(tail), {.holds = std::move(holds)});
}

}  // namespace support

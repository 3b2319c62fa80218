// COMMAND /C PROGRAM [ARGUMENT...] [<IN] [>OUT] runs one program and passes its exit code on.
// SORT is the host's sort, in byte order.

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "host/machine.h"
#include "host/strings.h"

namespace {

constexpr int exit_failed = 1;
constexpr int highest_exit_code = 255;

struct CommandLine {
  std::string program;
  host::Arguments arguments;
  std::optional<std::string> input;
  std::optional<std::string> output;
};

/// The command's words, each redirection sign being a word of its own.
host::Arguments words_of(std::span<const std::string> arguments) {
  std::string text;
  for (const std::string& argument : arguments) {
    for (const char c : argument + ' ') {
      // "SORT<IN" becomes "SORT < IN". The blank added to each argument keeps neighbours apart,
      // and an argument that holds blanks itself falls into several words.
      text += c == '<' || c == '>' || c == '|' ? std::string{' ', c, ' '} : std::string{c};
    }
  }
  const auto words = host::words(text, " \t");
  // The pieces point into `text`, so they are copied into strings before it goes out of scope.
  return {words.begin(), words.end()};
}

std::optional<CommandLine> parse(const host::Arguments& arguments) {
  if (arguments.empty() || !host::equal_ignoring_case(arguments[0], "/C")) return std::nullopt;
  CommandLine command;
  // Set between a sign and the file name that must follow it. Redirections may thus stand
  // anywhere, even before the program, and of two for the same side the later one counts.
  std::optional<std::string>* redirection = nullptr;
  for (const std::string& word : words_of(std::span(arguments).subspan(1))) {
    if (word == "<" || word == ">" || word == "|") {
      // Pipes are refused, and so is ">>", which arrives as two signs in a row.
      if (word == "|" || redirection != nullptr) return std::nullopt;
      redirection = word == "<" ? &command.input : &command.output;
    } else if (redirection != nullptr) {
      *std::exchange(redirection, nullptr) = word;
    } else if (command.program.empty()) {
      command.program = word;
    } else {
      command.arguments.push_back(word);
    }
  }
  if (command.program.empty() || redirection != nullptr) return std::nullopt;
  return command;
}

// Never returns, so callers may use a result right after the test that leads here.
[[noreturn]] void fail(host::Machine& machine, const std::string& message) {
  machine.screen().print(message + '\n');
  throw host::ProgramExit{exit_failed};
}

void require(host::Machine& machine, host::DosError error, const std::string& what) {
  if (failed(error)) fail(machine, what + " (error " + std::to_string(number(error)) + ')');
}

host::Result<host::StatusWord> start(host::Machine& machine, const CommandLine& command,
                                     host::StartOptions options) {
  std::string name = command.program;
  if (!host::to_upper(name).ends_with(".EXE")) name += ".EXE";
  // Both "sort" and "Sort.exe" get here as SORT.EXE. With a directory in front the name differs,
  // and the program is searched for like any other.
  if (host::to_upper(name) != "SORT.EXE") {
    return machine.programs().search_and_run(name, command.arguments, options);
  }
  // Redirections have been taken out by `parse`, so "SORT <IN >OUT" has no arguments left.
  if (!command.arguments.empty()) fail(machine, "SORT takes no arguments");
  const auto sort = host::Programs::find_host_tool("sort");
  if (!sort) return host::DosError::file_not_found;
  // In the C locale, sort compares bytes instead of following the user's language.
  options.settings = {"LC_ALL=C"};
  return machine.programs().run(*sort, {}, options);
}

int command_main(host::Machine& machine, const host::Arguments& arguments) {
  const auto command = parse(arguments);
  if (!command) fail(machine, "Usage: COMMAND /C PROGRAM [ARGUMENT...] [<IN] [>OUT]");

  const auto keep = [&](host::Result<host::File> file, const std::string& failure) {
    require(machine, file.error(), failure);
    return std::move(*file);
  };
  // The start options only point at these files, so they have to outlive the run.
  std::optional<host::File> input;
  std::optional<host::File> output;
  // The input is opened first, so that a missing one ends the command before the output is
  // created.
  if (const auto& name = command->input) {
    input = keep(machine.disk().open(*name), "Cannot open " + *name);
  }
  if (const auto& name = command->output) {
    output =
        keep(machine.disk().create(host::WritableName::as_told(*name)), "Cannot create " + *name);
  }

  const auto status =
      start(machine, *command,
            {.input = input ? &*input : nullptr, .output = output ? &*output : nullptr});
  // Only a failure to run the program stops here; its own non-zero exit code is passed on below.
  require(machine, status.error(), "Cannot run " + command->program);
  // Closing can still report an error, and then the command fails whatever the program returned.
  if (output) require(machine, output->close(), "Cannot write " + *command->output);
  // The status of a program that a signal ended is above every exit code.
  return std::min(*status, highest_exit_code);
}

}  // namespace

int main(int argc, char** argv) { return host::run_program(argc, argv, command_main); }

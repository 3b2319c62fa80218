/*
 * Runs programs inside the fuzzing process, on machines that share one installation. `run` builds
 * an argv, leaves the machine in `current_machine` and calls the program's `main`; `run_in_target`
 * then picks the machine up from there. `Files` remembers the installed contents once and puts
 * them back before each input.
 */
#include "fuzz/targets/target.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>

#include "rig/local_machine.h"

namespace host {

/// What a program's `main` calls in a fuzz target, in the place of `run_program`.
int run_in_target(int argc, char** argv, ProgramMain program);

}  // namespace host

namespace fuzz {
namespace {

/// The machine that the `main` that `run` calls is to run on.
host::Machine* current_machine = nullptr;

}  // namespace

const rig::Installation& site() {
  // Made at the first call, so a static `Files` in a target can use it while it is itself being
  // made.
  static const rig::Installation installation;
  return installation;
}

Files::Files(std::vector<std::string_view> names) : names_(std::move(names)) {
  // The names are views and are used again by `feed`, so their text must outlive this object.
  for (const std::string_view name : names_) {
    installed_.push_back(site().exists(name) ? std::optional(site().read(name)) : std::nullopt);
  }
}

std::optional<std::size_t> Files::feed(std::span<const std::uint8_t> input) const {
  for (std::size_t i = 0; i < names_.size(); ++i) {
    // All the files go back, not just the one chosen last, since a run may have changed any of
    // them.
    installed_[i] ? site().write(names_[i], *installed_[i]) : site().remove(names_[i]);
  }
  if (input.empty()) return std::nullopt;
  // With 7 names a first byte of 9 chooses index 2. The list must not be empty, or the modulo
  // would divide by zero.
  const std::size_t chosen = input.front() % names_.size();
  const auto rest = input.subspan(1);
  site().write(names_[chosen],
               std::string_view(reinterpret_cast<const char*>(rest.data()), rest.size()));
  return chosen;
}

int run(const Program& program, const std::vector<std::string>& arguments,
        rig::LocalMachine& machine) {
  std::vector<std::string> words{std::string(program.name)};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  // The pointers lead into the strings of `words`, which must not grow or change from here on.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  current_machine = &machine;
  const int code = program.main(static_cast<int>(words.size()), argv.data());
  current_machine = nullptr;
  if (std::getenv("FUZZ_LOG") != nullptr) {
    std::cerr << "---- " << program.name << " ended with " << code << ", showing:\n";
    for (int row = 0; row < host::screen_rows; ++row) std::cerr << machine.row(row) << '\n';
  }
  return code;
}

int run(const Program& program, const std::vector<std::string>& arguments, std::string_view keys) {
  rig::LocalMachine machine(site(), keys);
  return run(program, arguments, machine);
}

void run_on(std::string_view keys, const std::function<void(rig::LocalMachine&)>& work) {
  rig::LocalMachine machine(site(), keys);
  rig::exit_code_of([&] { work(machine); });
}

}  // namespace fuzz

namespace host {

int run_in_target(int argc, char** argv, ProgramMain program) {
  // Leaves out the program's name; with an argc of 0 the range is empty.
  const Arguments arguments(argv + std::min(argc, 1), argv + argc);
  try {
    return program(*fuzz::current_machine, arguments);
  } catch (const ProgramExit& exit) {
    // Caught here, so that `run` gets a code and goes on to clear the machine and show the screen.
    return exit.code;
  }
}

}  // namespace host

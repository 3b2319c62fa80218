/*
 * Finds executables, runs them as child processes and reports how they ended. `run` and
 * `search_and_run` turn a name into a host path for `start`, which prepares arguments and
 * environment, forks, and learns through a pipe whether the child became the program. `wait_for`
 * collects the child and then tidies the state shared with it. The child finds that shared area
 * through a descriptor whose number is in its environment.
 */
#include "host/programs.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <map>

#include "host/file.h"
#include "host/internal/directory.h"
#include "host/internal/drives.h"
#include "host/internal/heartbeat.h"
#include "host/internal/holds.h"
#include "host/internal/open_file.h"
#include "host/internal/signals.h"
#include "host/strings.h"

namespace host {
namespace {

constexpr StatusWord ended_by_break = 0x100;
constexpr StatusWord ended_abnormally = 0x200;

// The file type is checked as well because directories usually carry execute permission too.
bool is_executable(const std::string& host_path) {
  return is_regular_file(host_path) && access(host_path.c_str(), X_OK) == 0;
}

// Compares with the whole "NAME=value" text: "LANG=" leaves LANGUAGE out, while "TERM" also lets
// TERMINFO through.
bool describes_machine(std::string_view setting) {
  constexpr std::array<std::string_view, 4> prefixes{"WORKBENCH_", "TERM", "LANG=", "LC_"};
  return std::ranges::any_of(prefixes, [&](auto prefix) { return setting.starts_with(prefix); });
}

std::vector<std::string> child_environment(const StartOptions& options, int area_descriptor,
                                           const HandOver& holds) {
  // Keyed by name so that a later setting replaces an earlier one: first what is inherited, then
  // the caller's settings, then the area's descriptor, which a caller therefore cannot override.
  std::map<std::string, std::string> by_name;
  const auto set = [&](const std::string& setting) {
    by_name[setting.substr(0, setting.find('='))] = setting;
  };
  for (char** setting = environ; *setting != nullptr; ++setting) {
    if (options.inherit_environment || describes_machine(*setting)) set(*setting);
  }
  std::ranges::for_each(options.settings, set);
  set(std::string(SharedArea::variable) + "=" + std::to_string(area_descriptor));
  // Only this start hands holds over, whatever this program was handed or given to pass on.
  by_name.erase(holds_variable);
  if (!holds.setting.empty()) set(holds.setting);

  std::vector<std::string> settings;
  settings.reserve(by_name.size());
  for (auto& [name, setting] : by_name) settings.push_back(std::move(setting));
  return settings;
}

// The one extra element stays null and ends the list, as `execve` requires. The pointers lead into
// `texts`, which must stay alive and unchanged while they are used.
std::vector<char*> pointers_to(std::vector<std::string>& texts) {
  std::vector<char*> pointers(texts.size() + 1);
  std::ranges::transform(texts, pointers.begin(), [](std::string& text) { return text.data(); });
  return pointers;
}

}  // namespace

// Tries the name as given, then without ".EXE", so "TOOL.EXE" may find "TOOL". A name that cannot
// be resolved ends the search with its own error. A regular file without execute permission does
// not end it, but turns the final error into `access_denied`.
Result<std::string> Programs::executable(std::string_view path) const {
  constexpr std::string_view extension = ".EXE";
  std::vector names{path};
  if (to_upper(path).ends_with(extension)) {
    names.push_back(path.substr(0, path.size() - extension.size()));
  }
  DosError error = DosError::file_not_found;
  for (const std::string_view name : names) {
    auto resolved = drives_.resolve(name);
    if (!resolved || is_executable(*resolved)) return resolved;
    if (is_regular_file(*resolved)) error = DosError::access_denied;
  }
  return error;
}

Result<StatusWord> Programs::run(std::string_view path, const Arguments& arguments,
                                 const StartOptions& options) {
  const auto program = executable(path);
  if (!program) return program.error();
  return start(*program, arguments, options);
}

Result<StatusWord> Programs::search_and_run(std::string_view name, const Arguments& arguments,
                                            const StartOptions& options) {
  const bool anchored = name.starts_with('/') || name.starts_with('\\') || slice(name, 1, 1) == ":";
  // An anchored name goes to `run` even if nothing is there, so that `run` supplies the exact
  // error. Any other name that fails here goes on to PATH, whose failures all end as
  // `file_not_found`.
  if (anchored || executable(name)) return run(name, arguments, options);
  const std::string search_path = environment("PATH");
  for (const std::string_view directory : words(search_path, ":")) {
    if (const auto program = executable(std::string(directory).append("/").append(name))) {
      return start(*program, arguments, options);
    }
  }
  return DosError::file_not_found;
}

std::optional<std::string> Programs::find_host_tool(std::string_view name) {
  // The system directories come last, so a tool of the same name in PATH wins.
  const std::string search_path = environment("PATH") + ":/usr/bin:/bin";
  for (const std::string_view directory : words(search_path, ":")) {
    std::string candidate = absolute(std::string(directory).append("/").append(name));
    if (is_executable(candidate)) return candidate;
  }
  return std::nullopt;
}

std::string Programs::command_interpreter() {
  const std::string named = environment("COMSPEC");
  return named.empty() ? directory_of(existing_real_path("/proc/self/exe")) + "COMMAND" : named;
}

Result<StatusWord> Programs::start(const std::string& host_path, const Arguments& arguments,
                                   const StartOptions& options) {
  // The screen is shown and the ports are flushed before the child can write to the same places.
  heartbeat_.beat();
  heartbeat_.settle();
  const int input = options.input != nullptr ? options.input->open_->descriptor.get() : input_;
  const int output = options.output != nullptr ? options.output->open_->descriptor.get() : output_;
  if (input < 0 || output < 0) return DosError::invalid_handle;

  std::vector command{host_path};
  command.insert(command.end(), arguments.begin(), arguments.end());
  const HandOver holds = hand_over(options.holds);
  auto settings = child_environment(options, area_.descriptor(), holds);
  const auto argv = pointers_to(command);
  const auto envp = pointers_to(settings);

  // The child writes its errno here if it cannot become the program.
  std::array<int, 2> ends{};
  // Close-on-exec is what reports success: a working `execve` closes the child's end with nothing
  // written, while a failed one leaves it open for the errno byte.
  if (pipe2(ends.data(), O_CLOEXEC) != 0) return last_error();
  const Descriptor report(ends[0]);
  Descriptor reporter(ends[1]);

  // Read before the fork, so that a change the child makes to the count shows in `wait_for`.
  const unsigned programs_before = area_.state().programs;
  signals::watch_children();
  const pid_t child = fork();
  if (child < 0) return DosError::out_of_memory;
  if (child == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // Clears close-on-exec, so that the area and the handed-over holds stay open in the new
    // program. Done after the fork, it leaves the parent's own descriptors flagged, and other
    // children do not get them.
    fcntl(area_.descriptor(), F_SETFD, 0);
    for (const int descriptor : holds.descriptors) fcntl(descriptor, F_SETFD, 0);
    if (dup2(input, STDIN_FILENO) >= 0 && dup2(output, STDOUT_FILENO) >= 0) {
      execve(argv[0], argv.data(), envp.data());
    }
    const auto error = static_cast<char>(errno);
    write_fully(reporter.get(), {&error, 1});
    // `_exit` skips the exit handlers and destructors that belong to the parent's copy of the
    // process.
    _exit(1);
  }
  // The parent's writing end must be closed before the read, which would otherwise never see the
  // end of the pipe after a successful start.
  reporter = Descriptor();

  char error = 0;
  const bool started = ::read(report.get(), &error, 1) != 1;
  // Done for a child that failed to start too, since it would otherwise remain as a zombie.
  const StatusWord status = wait_for(child, programs_before);
  if (started) return status;
  // Goes through unsigned char so that an errno above 127 does not come back negative.
  errno = static_cast<unsigned char>(error);
  return last_error();
}

StatusWord Programs::wait_for(int child, unsigned programs_before) {
  int status = 0;
  {
    const signals::Held held;
    // `sigsuspend` changes the mask and sleeps in one step; separate calls would leave a gap in
    // which the child's end could slip by. A request to end is passed on to the child, but the
    // loop still waits until it is gone.
    while (waitpid(child, &status, WNOHANG) == 0) {
      if (signals::end_requested != 0) kill(child, signals::end_requested);
      sigsuspend(&held.usual_mask());
    }
    // What came from the terminal meanwhile was meant for the child.
    signals::break_requested = 0;
  }

  SharedState& state = area_.state();
  // Frees what the child left allocated: `SharedBlocks::allocate` notes the process id as owner,
  // and a size of 0 marks a free block.
  for (Block& block : state.memory.blocks) {
    if (block.owner == child) block.size = 0;
  }
  // A program that is not ours, or one that died, may have left anything on the terminal.
  if ((state.programs == programs_before || WIFSIGNALED(status)) &&
      state.terminal.contents == TerminalState::Contents::known) {
    state.terminal.contents = TerminalState::Contents::doubtful;
  }
  if (signals::end_requested != 0) heartbeat_.beat();

  // An exit code of 3 gives 0x003, an end by SIGINT 0x100 and one by SIGKILL 0x200.
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return WTERMSIG(status) == SIGINT ? ended_by_break : ended_abnormally;
}

}  // namespace host

/*
 * Starts programs in a session of their own, waits for them with a time limit, and turns crashes,
 * hangs and sanitizer reports into test failures. The exit code is collected by polling and kept,
 * since a process can be waited for only once. The destructor ends whatever still runs and only
 * then reads the error output, which a file in memory has gathered. A second helper runs a
 * function in a forked child, so that one which blocks can be killed.
 */
#include "rig/process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <system_error>
#include <thread>

namespace rig {
namespace {

// Blocked and ignored signals survive exec, so both are reset; otherwise the program would inherit
// them from the test runner.
[[noreturn]] void become(Command command, const std::map<std::string, std::string>& environment) {
  sigset_t none{};
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  for (int number = 1; number < NSIG; ++number) std::signal(number, SIG_DFL);
  clearenv();
  for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
  std::vector<char*> argv;
  for (std::string& word : command) argv.push_back(word.data());
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
  // Reached only if exec failed; 127 is also the shell's code for a command not found. _exit skips
  // the exit handlers copied from the test process.
  _exit(127);
}

}  // namespace

Process::Process(const Installation& installation, const Command& command, int input, int output,
                 const std::map<std::string, std::string>& settings)
    : name_(command.at(0)), errors_(memfd_create("errors", MFD_CLOEXEC)), id_(fork()) {
  if (id_ < 0) throw std::system_error(errno, std::generic_category(), "fork");
  if (id_ > 0) return;
  // The child leads a new session and group whose number is its process id. A signal to its group
  // therefore misses the test, and the terminal can become its controlling one. For input that is
  // no terminal the ioctl fails, without effect.
  setsid();
  ioctl(input, TIOCSCTTY, 0);
  // The copies made by dup2 stay open across exec, though the originals are marked to close.
  dup2(input, STDIN_FILENO);
  dup2(output, STDOUT_FILENO);
  dup2(errors_.get(), STDERR_FILENO);
  if (chdir(installation.working_directory.c_str()) != 0) _exit(127);
  auto environment = settings;
  // insert leaves names that are already there, so the settings win over the installation's
  // environment.
  environment.insert(installation.environment.begin(), installation.environment.end());
  become(command, environment);
}

Process::~Process() {
  // Also ends children that the program left behind in its group, even if it has ended itself.
  kill(-id_, SIGKILL);
  if (!exit_code_) {
    // The child may not have reached setsid yet, and then the group does not exist. Without this
    // kill the wait below could block.
    kill(id_, SIGKILL);
    waitpid(id_, nullptr, 0);
  }
  std::string errors(8192, '\0');
  const ssize_t size = pread(errors_.get(), errors.data(), errors.size(), 0);
  errors.resize(static_cast<std::size_t>(std::max<ssize_t>(size, 0)));
  // A crash signal that the test sent itself is reported as it comes; any other report means that
  // something went wrong, whatever ended the program.
  const bool sent_crash = signal_sent_ == SIGSEGV || signal_sent_ == SIGBUS ||
                          signal_sent_ == SIGFPE || signal_sent_ == SIGILL;
  if (sent_crash && errors.find("Sanitizer:DEADLYSIGNAL") != std::string::npos) errors.clear();
  for (const char* const mark : {"Sanitizer", "runtime error:", "terminate called", "Assertion"}) {
    if (errors.find(mark) != std::string::npos) {
      ADD_FAILURE() << name_ << " reported:\n" << errors;
      break;
    }
  }
}

void Process::signal(int number) {
  signal_sent_ = number;
  kill(id_, number);
}

std::optional<int> Process::exit_code() {
  int status = 0;
  // WNOHANG makes waitpid return 0 while the program runs. Once the code is stored, the process is
  // not waited for again.
  if (exit_code_ || waitpid(id_, &status, WNOHANG) != id_) return exit_code_;
  // A program that SIGTERM (15) ended gives 143.
  exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  if (WIFSIGNALED(status) && signal_sent_ == 0 && WTERMSIG(status) != SIGINT &&
      WTERMSIG(status) != SIGKILL) {
    ADD_FAILURE() << name_ << " was ended by signal " << WTERMSIG(status);
  }
  return exit_code_;
}

// Calls `meanwhile` before each look at the program, and gives -1 if the time runs out.
int Process::wait(const std::function<void()>& meanwhile) {
  const bool ended = eventually([&] {
    if (meanwhile) meanwhile();
    return exit_code().has_value();
  });
  if (!ended) ADD_FAILURE() << name_ << " does not end";
  return exit_code_.value_or(-1);
}

bool eventually(const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  // The condition is tested before the clock, so it gets at least one try.
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

std::optional<std::string> answer_within(std::chrono::milliseconds deadline,
                                         const std::function<std::string()>& action) {
  std::array<int, 2> ends{};
  if (pipe2(ends.data(), O_CLOEXEC) != 0) throw std::system_error(errno, std::generic_category());
  host::Descriptor reading(ends[0]);
  host::Descriptor writing(ends[1]);
  const pid_t child = fork();
  if (child < 0) throw std::system_error(errno, std::generic_category(), "fork");
  if (child == 0) {
    reading = {};
    int code = 0;
    try {
      const std::string answer = action();
      if (host::write_fully(writing.get(), answer) != answer.size()) code = 1;
    } catch (...) {
      code = 1;
    }
    // Neither the test's exit handlers nor its leak check belong to the child.
    _exit(code);
  }
  // The parent must give up its own writing end, or the read would not see the end of the pipe
  // when the child is done.
  writing = {};
  std::string answer;
  const auto end = std::chrono::steady_clock::now() + deadline;
  bool ended = false;
  while (!ended) {
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd watched{.fd = reading.get(), .events = POLLIN, .revents = 0};
    // After a timeout or an interrupting signal the time left is worked out afresh.
    if (poll(&watched, 1, static_cast<int>(left.count())) <= 0) continue;
    std::array<char, 4096> bytes{};
    const ssize_t size = read(reading.get(), bytes.data(), bytes.size());
    if (size > 0) answer.append(bytes.data(), static_cast<std::size_t>(size));
    // A size of 0 is the end of the pipe. Data may come in several parts, so a full or short read
    // alone does not end the loop.
    ended = size == 0 || (size < 0 && errno != EINTR);
  }
  // Must come before waitpid, which has no time limit.
  if (!ended) kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  if (!ended) {
    ADD_FAILURE() << "still waits after " << deadline.count() << " ms";
    return std::nullopt;
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    ADD_FAILURE() << "the child that was to answer ended without an answer";
    return std::nullopt;
  }
  return answer;
}

}  // namespace rig

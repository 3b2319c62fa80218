#pragma once

// What the tests that run whole programs in many rounds share: seeds, a record of every file, and
// a program that runs in the background while others do.

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "host/internal/posix.h"
#include "host/strings.h"
#include "rig/process.h"
#include "rig/rig.h"

namespace whole_system {

/// Calls the round again and again, each with dice from a seed of its own. SEED gives the first
/// seed (else one is drawn and printed) and ROUNDS their number. It stops at the first failure.
template <typename Round>
void for_each_round(int default_rounds, Round round) {
  const std::string asked_seed = host::environment("SEED");
  const std::uint32_t first = asked_seed.empty()
                                  ? std::random_device{}()
                                  : static_cast<std::uint32_t>(std::stoul(asked_seed));
  const int asked_rounds = host::leading_number(host::environment("ROUNDS"));
  const int rounds = asked_rounds > 0 ? asked_rounds : default_rounds;
  std::cout << "SEED=" << first << " ROUNDS=" << rounds << "\n";
  for (int n = 0; n < rounds && !testing::Test::HasFailure(); ++n) {
    const std::uint32_t seed = first + static_cast<std::uint32_t>(n);
    SCOPED_TRACE("to repeat this round: SEED=" + std::to_string(seed) + " ROUNDS=1");
    std::mt19937 dice(seed);
    round(dice);
  }
}

inline int below(std::mt19937& dice, int bound) {
  return std::uniform_int_distribution<int>(0, bound - 1)(dice);
}

/// Looks again and again until the condition holds; false once the seconds have passed first. A
/// test of a wait gives its own deadline by this.
inline bool within(std::chrono::seconds seconds, const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + seconds;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

/// Every file and directory of drive C but the programs, which are links, by its path from the
/// root; a directory has an empty text and a name that ends in '/', a design database its rows.
using Files = std::map<std::string, std::string>;

inline Files files(const rig::Installation& site) {
  Files found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(site.root())) {
    if (entry.is_symlink()) continue;
    const std::string name = entry.path().lexically_relative(site.root());
    if (entry.is_directory()) {
      found[name + "/"] = "";
    } else if (entry.path().filename() == "DESIGN.DB") {
      // Its pages may differ where its rows do not.
      found[name] = site.run({"sqlite3", "-init", "/dev/null", entry.path(), ".dump"}).log;
    } else {
      found[name] = site.read(entry.path());
    }
  }
  return found;
}

/// Names of files that are a design's in all but their name, as `make_lookalikes` makes them:
/// hard links of the database and of the request file, another design beside this one, and a copy
/// of the database elsewhere.
inline const std::vector<std::string> lookalikes{"T.XMT",
                                                 "R.XMT",
                                                 "..\\OTHER\\DESIGN.DB",
                                                 "..\\OTHER\\BL.PTR",
                                                 "..\\OTHER\\ORDERS.LDS",
                                                 "C:\\ELSEWHERE\\SAVED.BAK"};

inline void make_lookalikes(const rig::Installation& site) {
  std::filesystem::create_directories(site.root() / "OTHER");
  for (const char* const name : {"DESIGN.DB", "BL.PTR", "REQUEST.DBF", "ORDERS.LDS"}) {
    std::filesystem::copy(site.path(name), site.root() / "OTHER" / name);
  }
  std::filesystem::create_hard_link(site.path("DESIGN.DB"), site.path("T.XMT"));
  std::filesystem::create_hard_link(site.path("REQUEST.DBF"), site.path("R.XMT"));
  std::filesystem::create_directories(site.root() / "ELSEWHERE");
  std::filesystem::copy(site.path("DESIGN.DB"), site.root() / "ELSEWHERE" / "SAVED.BAK");
}

/// Names each file that differs, rather than showing them all.
inline void expect_same(const Files& files, const Files& expected) {
  for (const auto& [name, bytes] : files) {
    const auto other = expected.find(name);
    if (other == expected.end()) {
      ADD_FAILURE() << name << " is left behind";
    } else if (other->second != bytes) {
      ADD_FAILURE() << name << " has " << bytes.size() << " bytes that differ from the "
                    << other->second.size() << " expected";
    }
  }
  for (const auto& [name, bytes] : expected) {
    EXPECT_TRUE(files.contains(name)) << name << " is missing";
  }
}

/// The printer's text with '\n' for each line end and without today's date.
inline std::string printed(const std::string& bytes) {
  const std::string text = std::regex_replace(bytes, std::regex("\r\n"), "\n");
  return std::regex_replace(text, std::regex(R"(\d\d/\d\d/\d{4})"), "MM/DD/YYYY");
}

/// A program started in the background, with its keys in a pipe and its log in a file of its own.
class Run {
 public:
  /// With `more_keys`, the pipe stays open after the keys, so the program waits at its next
  /// question for as long as this lives.
  Run(const rig::Installation& site, const rig::Command& command, const std::string& keys,
      bool more_keys = false)
      : site_(site), log_path_(site.scratch() / ("log-" + std::to_string(++count()))) {
    int ends[2] = {-1, -1};
    if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    const host::Descriptor input(ends[0]);
    keys_ = host::Descriptor(ends[1]);
    const host::Descriptor output(
        open(log_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    process_ = std::make_unique<rig::Process>(site, command, input.get(), output.get());
    if (!keys.empty() && write(keys_.get(), keys.data(), keys.size()) < 0) ADD_FAILURE() << "keys";
    if (!more_keys) keys_ = {};
  }

  rig::Process& process() { return *process_; }
  std::string log() const { return site_.read(log_path_); }

  /// More keys, for a run that keeps its pipe open.
  void type(const std::string& keys) {
    if (write(keys_.get(), keys.data(), keys.size()) < 0) ADD_FAILURE() << "keys";
  }

  /// The end of the keys, at which a program that waits for one ends with exit code 2.
  void end_keys() { keys_ = {}; }

  rig::Outcome finish() {
    const int exit_code = process_->wait();
    keys_ = {};
    return {exit_code, log()};
  }

 private:
  static int& count() {
    static int made = 0;
    return made;
  }

  const rig::Installation& site_;
  std::filesystem::path log_path_;
  host::Descriptor keys_;
  std::unique_ptr<rig::Process> process_;
};

/// The run's end, once it has come within the seconds; none, and a failure, when it has not.
inline std::optional<rig::Outcome> end_within(std::chrono::seconds seconds, Run& run) {
  if (!within(seconds, [&] { return run.process().exit_code().has_value(); })) {
    ADD_FAILURE() << "the run does not end:\n" << run.log();
    return std::nullopt;
  }
  return run.finish();
}

/// Waits until the fault's rule, which sends SIGSTOP, has stopped the run; then, a moment later,
/// does what the test does meanwhile, and lets the run go on to its end. Each wait has a deadline
/// of seconds of its own; the end is none when one of them has passed.
inline std::optional<rig::Outcome> go_on_after_stop(const rig::Fault& fault, Run& run,
                                                    std::mt19937& dice,
                                                    const std::function<void()>& meanwhile) {
  using namespace std::chrono_literals;
  if (!within(20s, [&] { return fault.struck(); })) {
    ADD_FAILURE() << "the run was never stopped";
    return std::nullopt;
  }
  EXPECT_EQ(fault.struck_process(), run.process().id());
  std::this_thread::sleep_for(std::chrono::milliseconds(below(dice, 50)));
  meanwhile();
  run.process().signal(SIGCONT);
  return end_within(20s, run);
}

}  // namespace whole_system

// Each program is stopped at many points of its run. Every file that another program or a later
// run reads must then be as it was, whole or absent, and the same run again must give the result
// of a run that nothing stopped.

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <csignal>
#include <functional>
#include <limits>
#include <map>
#include <regex>
#include <set>
#include <thread>

#include "whole_system.h"

namespace {

using namespace rig::key;
using whole_system::below;
using whole_system::Files;

const std::string erase = ctrl_backspace + del;
const std::string first_in_list = f2 + home + enter;

/// Files as a stop between two steps of a run may leave them: a name and its contents, each whole.
using Halfway = std::multimap<std::string, std::string>;

struct Job {
  std::string name;
  rig::Command command;
  std::string keys{};
  /// What the design needs first, beside the sample.
  std::function<void(const rig::Installation&)> prepare = [](const rig::Installation&) {};
  /// A text by which the program says that its work is stored, and the file that holds it.
  std::string claim{};
  std::string claimed_file{};
  std::function<Halfway(const Files& before, const Files& after)> halfway =
      [](const Files&, const Files&) { return Halfway{}; };
  /// The program's own exit codes for a stop that it heeds, beside 128 plus the signal.
  std::set<int> stop_codes{};
  /// Whether an exit code of 0 tells that the work is done.
  bool zero_when_done = true;
  /// Work files that only a kill leaves behind, for the user to delete.
  std::set<std::string> left_by_a_kill{};
  /// Calls between two steps of the work at which a power cut comes in many rounds, beside the
  /// calls that the dice draw from all.
  std::vector<rig::FaultRule> steps{};
  /// Whether the next run finishes whatever a power cut left undone.
  bool finished_after_a_power_cut = false;
};

rig::Command report(const std::string& program) { return {program, "C:\\PROGRAMS", "BL"}; }

/// Option B installs the printer's codes first, and then sets the page length.
Halfway printer_without_page_length(const Files& before, const Files& after) {
  const std::string name = "PROGRAMS/PARAMS.DAT";
  const auto page_length = [&](const Files& files) {
    const std::string& text = files.at(name);
    const std::size_t start = text.find("\r\nPL ") + 2;
    return std::pair{start, text.substr(start, text.find('\r', start) - start)};
  };
  std::string halfway = after.at(name);
  const auto [start, line] = page_length(after);
  halfway.replace(start, line.size(), page_length(before).second);
  return {{name, halfway}};
}

/// REQPURGE marks the requests one by one, in their place, and dates the file.
Halfway purged_in_part(const Files& before, const Files& after) {
  const std::string name = "SAMPLE/REQUEST.DBF";
  const std::string& old_file = before.at(name);
  const std::string& new_file = after.at(name);
  std::vector<std::pair<std::size_t, std::size_t>> pieces;
  for (std::size_t at = 0; at < new_file.size(); ++at) {
    if (old_file[at] == new_file[at]) continue;
    if (pieces.empty() || pieces.back().second != at) pieces.emplace_back(at, at);
    pieces.back().second = at + 1;
  }
  Halfway mixed;
  for (std::size_t chosen = 0; chosen < (std::size_t{1} << pieces.size()); ++chosen) {
    std::string file = old_file;
    for (std::size_t n = 0; n < pieces.size(); ++n) {
      const auto [start, end] = pieces[n];
      if ((chosen >> n & 1U) != 0) file.replace(start, end - start, new_file, start, end - start);
    }
    mixed.emplace(name, file);
  }
  return mixed;
}

void pending_translation(const rig::Installation& site) {
  EXPECT_EQ(site.run({"MORBIT", "U"}).exit_code, 0);
  EXPECT_EQ(site.run({"TRELLISK"}).exit_code, 0);
}

/// Gives the file the time that every file has in each installation, which a picture's stamp shows.
void set_one_time(const std::filesystem::path& file) {
  const std::array<timespec, 2> times{timespec{1'700'000'000, 0}, timespec{1'700'000'000, 0}};
  utimensat(AT_FDCWD, file.c_str(), times.data(), 0);
}

/// The sample's picture with so many boxes that its files are written in many pieces.
void large_picture(const rig::Installation& site) {
  const std::string sample = site.read("ORDERS.LDS");
  std::size_t header_end = 0;
  for (int line = 0; line < 6; ++line) header_end = sample.find('\n', header_end) + 1;
  std::string icons;
  for (int n = 0; n < 1500; ++n) {
    icons += "I " + std::to_string(n) + ",0," + std::to_string(n % 64 * 200) + "," +
             std::to_string(n / 64 * 200) + ",100,90,0,\r\n";
  }
  site.write("LARGE.LDS", sample.substr(0, header_end) + icons + rig::dos("/\n/\n/\n"));
  set_one_time(site.path("LARGE.LDS"));
}

void laid_out_picture(const rig::Installation& site) {
  large_picture(site);
  EXPECT_EQ(site.run({"PLOTPREP", "C:\\PROGRAMS", "PLOT.INT", "LARGE.LDS"}).exit_code, 0);
}

const std::vector<Job>& jobs() {
  static const std::vector<Job> all{
      {.name = "R2201", .command = report("R2201"), .keys = enter + "Y" + enter},
      {.name = "R2202", .command = report("R2202"), .keys = enter + "Y" + enter},
      {.name = "R2203", .command = report("R2203"), .keys = "Y" + enter + "Y" + enter},
      {.name = "R2206", .command = report("R2206"), .keys = enter + "Y" + enter},
      {.name = "R2207", .command = report("R2207"), .keys = enter + "Y" + enter},
      {.name = "PLOTPREP",
       .command = {"PLOTPREP", "C:\\PROGRAMS", "PLOT.INT", "LARGE.LDS"},
       .prepare = large_picture},
      {.name = "PICPLOT",
       .command = {"PICPLOT", "C:\\PROGRAMS", "PLOT.INT", "D"},
       .prepare = laid_out_picture},
      {.name = "XFERDRV",
       .command = {"XFERDRV"},
       .keys = "s" + enter + enter + enter + enter,
       .claim = "Upload Request data saved in HARBOUR.UPL",
       .claimed_file = "SAMPLE/HARBOUR.UPL",
       // It ends with 0 on every path, and says on the screen why it stopped.
       .zero_when_done = false},
      {.name = "MERIDOC",
       .command = {"MERIDOC"},
       .keys = "s",
       .prepare = pending_translation,
       // A stage that the stop ended, such as the sort, has failed.
       .stop_codes = {255}},
      {.name = "REQPURGE", .command = {"REQPURGE", "HB"}, .halfway = purged_in_part},
      {.name = "Q63_A",
       .command = {"Q63", "BL.PTR", "A", "x"},
       .keys = ctrl_right + ctrl_backspace + "Orders" + enter},
      {.name = "Q63_B",
       .command = {"Q63", "BL.PTR", "B", "x"},
       .keys = erase + "matrix" + tab + erase + "72" + f9,
       .halfway = printer_without_page_length,
       // A KOLVEN that is killed has failed to update PARAMS.DAT, which is fatal.
       .stop_codes = {1}},
      {.name = "Q63_C",
       .command = {"Q63", "BL.PTR", "C", "x"},
       .keys = erase + "5" + f9,
       .left_by_a_kill = {"SAMPLE/params.tmp"}},
      {.name = "q41",
       .command = {"q41", "C:\\PROGRAMS"},
       .keys =
           first_in_list + first_in_list + "C" + enter + first_in_list + first_in_list + escape},
      {.name = "q57",
       .command = {"q57", "C:\\PROGRAMS", "x"},
       .keys = erase + "C:\\ARCHIVE" + f9,
       // Before the directory is made, and once it is made but before NEWDIR.XMT names it.
       .steps = {{.call = rig::Call::mkdir}, {.call = rig::Call::rename, .file = "NEWDIR.XMT"}},
       .finished_after_a_power_cut = true},
  };
  return all;
}

/// The state of a design after a run of the job.
struct Result {
  Files files;
  std::string printed;
  rig::Outcome outcome;
};

struct Site : rig::Installation {
  explicit Site(const Job& job) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root())) {
      if (!entry.is_symlink()) set_one_time(entry.path());
    }
    job.prepare(*this);
  }

  Result result(const rig::Outcome& outcome) const {
    return {whole_system::files(*this), whole_system::printed(read(printer())), outcome};
  }
};

constexpr std::array call_names{"open",  "read",   "write",  "sync",
                                "close", "rename", "remove", "mkdir"};
constexpr std::array stoppable_calls{rig::Call::open,  rig::Call::read,   rig::Call::write,
                                     rig::Call::close, rig::Call::rename, rig::Call::remove,
                                     rig::Call::mkdir};

/// How many calls of each kind a run that nothing stops makes on the installation's files, so
/// that a stop at one of them always comes.
using CallCounts = std::map<rig::Call, long>;

CallCounts count_calls(const Job& job) {
  CallCounts counts;
  for (const rig::Call call : stoppable_calls) {
    Site site(job);
    const rig::Fault counting(site, {.call = call, .after = std::numeric_limits<long>::max()});
    rig::use_fault_plan(nullptr);
    EXPECT_EQ(site.run(job.command, job.keys).exit_code, 0);
    if (const long count = counting.counted(); count > 0) counts[call] = count;
  }
  return counts;
}

/// How a round stops the program.
struct Stop {
  int signal;
  enum class Way { after_a_while, at_a_file_call, at_a_question, by_ctrl_c_key } way;
  std::chrono::microseconds delay{};
  rig::FaultRule fault{.call = rig::Call::write};
  std::size_t keys_given = 0;
  bool whole_group = false;

  std::string description() const {
    std::string text = "signal " + std::to_string(signal) + (whole_group ? " to the group" : "");
    switch (way) {
      case Way::after_a_while:
        return text + " after " + std::to_string(delay.count()) + " us";
      case Way::at_a_file_call:
        return text + " at the " + std::to_string(fault.after + 1) + ". " +
               call_names.at(static_cast<std::size_t>(fault.call)) + " of " + fault.file;
      case Way::at_a_question:
        return text + " at the question after " + std::to_string(keys_given) + " key bytes";
      case Way::by_ctrl_c_key:
        return "Ctrl-C as a key after " + std::to_string(keys_given) + " key bytes";
    }
    return text;
  }
};

/// Where each key of a script starts, and its end.
std::vector<std::size_t> key_starts(const std::string& keys) {
  std::vector<std::size_t> starts;
  for (std::size_t at = 0; at < keys.size();) {
    starts.push_back(at);
    if (keys[at++] != '\033' || at == keys.size()) continue;
    if (keys[at] != '[' && keys[at] != 'O') continue;
    while (++at < keys.size() && std::isalpha(static_cast<unsigned char>(keys[at])) == 0 &&
           keys[at] != '~') {
    }
    ++at;
  }
  starts.push_back(keys.size());
  return starts;
}

Stop draw_stop(std::mt19937& dice, const Job& job, std::chrono::microseconds clean_time,
               const CallCounts& counts) {
  constexpr std::array signals{SIGINT, SIGTERM, SIGHUP, SIGKILL};
  Stop stop{.signal = signals.at(static_cast<std::size_t>(below(dice, 3))),
            .way = static_cast<Stop::Way>(below(dice, 4))};
  // Ctrl-C in a pick list that a dialogue program started ends the list, and the keys after it
  // then do something else: a different piece of work, not a stopped one.
  const bool dialogue =
      job.name.starts_with('R') || job.name.starts_with('Q') || job.name.starts_with('q');
  stop.whole_group = !(dialogue && stop.signal == SIGINT) && below(dice, 2) == 0;
  switch (stop.way) {
    case Stop::Way::after_a_while:
      stop.delay = std::chrono::microseconds(below(dice, static_cast<int>(clean_time.count()) + 1));
      break;
    case Stop::Way::at_a_file_call: {
      if (!job.steps.empty() && below(dice, 2) == 0) {
        stop.signal = signals.back();
        stop.fault =
            job.steps.at(static_cast<std::size_t>(below(dice, static_cast<int>(job.steps.size()))));
        stop.fault.kill = true;
        stop.fault.signal = stop.signal;
        break;
      }
      // Now and then a power cut instead, after which only the files themselves are judged.
      if (below(dice, 5) == 0) stop.signal = signals.back();
      auto [call, count] = *std::next(counts.begin(), below(dice, static_cast<int>(counts.size())));
      // Early calls more often than late ones, as they are fewer.
      count = std::min<long>(count, 1L << below(dice, 13));
      stop.fault = {.call = call,
                    .after = below(dice, static_cast<int>(count)),
                    .kill = true,
                    .signal = stop.signal};
      break;
    }
    case Stop::Way::at_a_question:
    case Stop::Way::by_ctrl_c_key: {
      if (stop.way == Stop::Way::by_ctrl_c_key) stop.signal = SIGINT;
      const std::vector<std::size_t> starts = key_starts(job.keys);
      stop.keys_given =
          starts.at(static_cast<std::size_t>(below(dice, static_cast<int>(starts.size()))));
    } break;
  }
  return stop;
}

void send(rig::Process& process, int signal, bool whole_group) {
  process.signal(signal);
  if (whole_group) kill(-process.id(), signal);
}

/// How a stopped run went, and whether the stop came while it ran.
struct Stopped {
  rig::Outcome outcome;
  bool came;
  /// A power cut struck one of the program's children, such as a pick list, and the program went
  /// on with its keys.
  bool only_a_child = false;
};

Stopped run_and_stop(Site& site, const Job& job, const Stop& stop) {
  switch (stop.way) {
    case Stop::Way::after_a_while: {
      whole_system::Run run(site, job.command, job.keys);
      std::this_thread::sleep_for(stop.delay);
      // A program that has ended has been reaped, and its number may be another's by now.
      const bool running = !run.process().exit_code().has_value();
      if (running) send(run.process(), stop.signal, stop.whole_group);
      return {run.finish(), running};
    }
    case Stop::Way::at_a_file_call: {
      const rig::Fault fault(site, stop.fault);
      // Only the programs are to be stopped, not the test.
      rig::use_fault_plan(nullptr);
      whole_system::Run run(site, job.command, job.keys);
      run.process().expect_signal(stop.signal);
      const int program = run.process().id();
      const rig::Outcome outcome = run.finish();
      EXPECT_TRUE(fault.struck()) << "the run made fewer such calls than one that nothing stops";
      return {outcome, fault.struck(),
              stop.signal == SIGKILL && fault.struck() && fault.struck_process() != program};
    }
    case Stop::Way::at_a_question: {
      whole_system::Run run(site, job.command, job.keys.substr(0, stop.keys_given), true);
      // The log grows at each wait; the program is at its question once it stops growing.
      std::string seen = "-";
      EXPECT_TRUE(rig::eventually([&] {
        const std::string now = run.log();
        const bool still = now == seen && !now.empty();
        seen = now;
        if (!still) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return still || run.process().exit_code().has_value();
      }));
      const bool running = !run.process().exit_code().has_value();
      if (running) send(run.process(), stop.signal, stop.whole_group);
      // A dialogue program takes Ctrl-C for a key that no field accepts, and waits on.
      run.end_keys();
      return {run.finish(), running};
    }
    case Stop::Way::by_ctrl_c_key:
      return {site.run(job.command, job.keys.substr(0, stop.keys_given) + ctrl_c), true};
  }
  return {};
}

/// The files whose names are there before or after a run that nothing stopped.
Files known(const Files& files, const Files& before, const Files& after) {
  Files found;
  for (const auto& [name, bytes] : files) {
    if (before.contains(name) || after.contains(name)) found.emplace(name, bytes);
  }
  return found;
}

/// The files of names of their own that a stop has left: a temporary, a unique or a journal file.
Files new_names(const Files& files, const Files& before, const Files& after) {
  Files found;
  for (const auto& [name, bytes] : files) {
    if (!before.contains(name) && !after.contains(name)) found.emplace(name, bytes);
  }
  return found;
}

/// What a stop may leave for good, and no later run reads: an upload under a name of its own that
/// was never stored, and after a power cut the new file that was to take the place of another.
bool left_for_good(const std::string& name, bool power_cut) {
  static const std::regex unique(R"((.*/)?[0-9A-F]{8})");
  static const std::regex replacement(R"((.*/)?[0-9A-F]{8}\.\$\$\$)");
  return std::regex_match(name, unique) || (power_cut && std::regex_match(name, replacement));
}

Files without(Files files, const Files& left) {
  for (const auto& [name, bytes] : left) files.erase(name);
  return files;
}

bool as_halfway(const Halfway& halfway, const std::string& name, const std::string& bytes) {
  const auto [first, last] = halfway.equal_range(name);
  return std::any_of(first, last, [&](const auto& whole) { return whole.second == bytes; });
}

/// A short text is shown in a failure.
bool shown_whole(const std::string& bytes) {
  return bytes.size() < 1000 && bytes.find('\0') == std::string::npos;
}

/// Each file is as it was, as a run that nothing stopped leaves it, or absent where it may be.
void expect_as_before_or_after(const Files& before, const Files& after, const Halfway& halfway,
                               const Files& now) {
  for (const auto& [name, bytes] : known(now, before, after)) {
    const auto old_one = before.find(name);
    const auto new_one = after.find(name);
    const bool as_it_was = old_one != before.end() && old_one->second == bytes;
    const bool whole =
        (new_one != after.end() && new_one->second == bytes) || as_halfway(halfway, name, bytes);
    EXPECT_TRUE(as_it_was || whole) << name << " is neither as it was nor whole: " << bytes.size()
                                    << " bytes" << (shown_whole(bytes) ? ":\n" + bytes : "");
  }
  for (const auto& [name, bytes] : after) {
    EXPECT_TRUE(now.contains(name) || !before.contains(name)) << name << " is gone";
  }
}

void expect_claim_holds(const Job& job, const Result& result, const Result& clean) {
  if (job.claim.empty() || result.outcome.log.find(job.claim) == std::string::npos) return;
  EXPECT_EQ(result.files.at(job.claimed_file), clean.files.at(job.claimed_file))
      << "said \"" << job.claim << "\" over another upload";
}

/// After a power cut a design database is judged by its being whole: a program that stores
/// several rows in turn may have stored some of them.
Files as_after_a_power_cut(Files files) {
  for (auto& [name, rows] : files) {
    if (name.ends_with("DESIGN.DB") && rows.ends_with("COMMIT;\n")) rows = "whole";
  }
  return files;
}

void PrintTo(const Job& job, std::ostream* out) { *out << job.name; }

class Stops : public testing::TestWithParam<Job> {};

TEST_P(Stops, LeaveEveryFileAsItWasOrWholeAndALaterRunEndsTheWork) {
  const Job& job = GetParam();
  const Site fresh(job);
  const Files before = whole_system::files(fresh);

  Site alone(job);
  const auto start = std::chrono::steady_clock::now();
  const rig::Outcome clean_outcome = alone.run(job.command, job.keys);
  const auto clean_time = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::steady_clock::now() - start);
  ASSERT_EQ(clean_outcome.exit_code, 0) << clean_outcome.log;
  const Result clean = alone.result(clean_outcome);
  ASSERT_TRUE(clean.files != before || !clean.printed.empty());
  const Halfway halfway = job.halfway(before, clean.files);
  // A run after one that ended its work: MERIDOC then builds from what is left, for one.
  const Result done_again = alone.result(alone.run(job.command, job.keys));
  const CallCounts counts = count_calls(job);
  ASSERT_FALSE(counts.empty());

  whole_system::for_each_round(8, [&](std::mt19937& dice) {
    const Stop stop = draw_stop(dice, job, clean_time, counts);
    SCOPED_TRACE(stop.description());
    Site site(job);
    const Stopped run = run_and_stop(site, job, stop);
    const Result stopped = site.result(run.outcome);
    SCOPED_TRACE("the stopped run said:\n" + stopped.outcome.log);
    const int code = stopped.outcome.exit_code;
    const bool work_was_done = known(stopped.files, before, clean.files) == clean.files;
    if (!run.came) {
      // The run had ended: it is one that nothing stopped.
      EXPECT_EQ(code, 0);
      whole_system::expect_same(stopped.files, clean.files);
      return;
    }
    EXPECT_TRUE(code == 0 || code == host::exit_input_ended || code == 128 + stop.signal ||
                job.stop_codes.contains(code))
        << "the stopped run ended with " << code;
    EXPECT_TRUE(code != 0 || work_was_done || !job.zero_when_done || run.only_a_child)
        << "the stopped run ended with 0 before its work was done";

    const bool power_cut = stop.signal == SIGKILL;
    const auto judged = [&](const Files& files) {
      return power_cut ? as_after_a_power_cut(files) : files;
    };
    expect_as_before_or_after(judged(before), judged(clean.files), halfway, judged(stopped.files));
    expect_claim_holds(job, stopped, clean);
    const Files left = new_names(stopped.files, before, clean.files);
    Files left_for_good_ones;
    for (const auto& [name, bytes] : left) {
      if (left_for_good(name, power_cut) || (power_cut && job.left_by_a_kill.contains(name))) {
        left_for_good_ones.emplace(name, bytes);
      }
    }

    const Result again = site.result(site.run(job.command, job.keys));
    SCOPED_TRACE("the later run said:\n" + again.outcome.log);
    const Result& expected = work_was_done ? done_again : clean;
    const Files later = without(again.files, left_for_good_ones);
    // What a power cut left undone may make the later run stop at a question, where its keys run
    // out, unless the program finishes it.
    const bool may_stay_undone = power_cut && !work_was_done && !job.finished_after_a_power_cut;
    const int later_code = again.outcome.exit_code;
    EXPECT_TRUE(later_code == expected.outcome.exit_code ||
                (later_code == clean.outcome.exit_code && later == clean.files) ||
                (may_stay_undone && later_code == host::exit_input_ended))
        << "the later run ended with " << later_code;
    expect_claim_holds(job, again, clean);
    // Whatever else the stop left, such as a journal, the later run has finished and removed.
    for (const auto& [name, bytes] : without(left, left_for_good_ones)) {
      EXPECT_FALSE(again.files.contains(name))
          << name << " of " << bytes.size() << " bytes, left by the stop, outlives the later run";
    }
    // A power cut between the upload's last two steps may leave the work undone, but never
    // a reduced upload called saved.
    if (work_was_done) {
      // The later run builds again from what is left, as after a run that nothing stopped, or only
      // finishes what the stopped run noted in its journal.
      if (later != clean.files) whole_system::expect_same(later, done_again.files);
    } else if (may_stay_undone) {
      expect_as_before_or_after(judged(before), judged(clean.files), halfway, judged(later));
    } else {
      whole_system::expect_same(later, clean.files);
    }
    if (clean.printed.empty()) {
      EXPECT_EQ(again.printed, "") << "printed where a run that nothing stops prints nothing";
    } else {
      EXPECT_TRUE(again.printed.ends_with(clean.printed))
          << "the later run printed no whole report";
    }
  });
}

INSTANTIATE_TEST_SUITE_P(EveryProgram, Stops, testing::ValuesIn(jobs()),
                         [](const testing::TestParamInfo<Job>& job) { return job.param.name; });

}  // namespace

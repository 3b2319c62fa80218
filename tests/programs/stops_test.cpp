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
#include <map>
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
       .claimed_file = "SAMPLE/HARBOUR.UPL"},
      {.name = "MERIDOC", .command = {"MERIDOC"}, .keys = "s", .prepare = pending_translation},
      {.name = "REQPURGE", .command = {"REQPURGE", "HB"}, .halfway = purged_in_part},
      {.name = "Q63_A",
       .command = {"Q63", "BL.PTR", "A", "x"},
       .keys = ctrl_right + ctrl_backspace + "Orders" + enter},
      {.name = "Q63_B",
       .command = {"Q63", "BL.PTR", "B", "x"},
       .keys = erase + "matrix" + tab + erase + "72" + f9,
       .halfway = printer_without_page_length},
      {.name = "Q63_C", .command = {"Q63", "BL.PTR", "C", "x"}, .keys = erase + "5" + f9},
      {.name = "q41",
       .command = {"q41", "C:\\PROGRAMS"},
       .keys =
           first_in_list + first_in_list + "C" + enter + first_in_list + first_in_list + escape},
      {.name = "q57", .command = {"q57", "C:\\PROGRAMS", "x"}, .keys = erase + "C:\\ARCHIVE" + f9},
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

constexpr std::array call_names{"open", "read", "write", "sync", "close", "rename", "remove"};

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
               call_names.at(static_cast<std::size_t>(fault.call));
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

Stop draw_stop(std::mt19937& dice, const Job& job, std::chrono::microseconds clean_time) {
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
      constexpr std::array calls{rig::Call::open,  rig::Call::read,   rig::Call::write,
                                 rig::Call::close, rig::Call::rename, rig::Call::remove};
      // Now and then a power cut instead, after which only the files themselves are judged.
      if (below(dice, 5) == 0) stop.signal = signals.back();
      stop.fault = {.call = calls.at(static_cast<std::size_t>(below(dice, calls.size()))),
                    .after = below(dice, 1 << below(dice, 9)),
                    .kill = true,
                    .signal = stop.signal};
      break;
    }
    case Stop::Way::at_a_question:
    case Stop::Way::by_ctrl_c_key: {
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

rig::Outcome run_and_stop(Site& site, const Job& job, const Stop& stop) {
  switch (stop.way) {
    case Stop::Way::after_a_while: {
      whole_system::Run run(site, job.command, job.keys);
      std::this_thread::sleep_for(stop.delay);
      send(run.process(), stop.signal, stop.whole_group);
      return run.finish();
    }
    case Stop::Way::at_a_file_call: {
      const rig::Fault fault(site, stop.fault);
      // Only the programs are to be stopped, not the test.
      rig::use_fault_plan(nullptr);
      whole_system::Run run(site, job.command, job.keys);
      run.process().expect_signal(stop.signal);
      return run.finish();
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
      send(run.process(), stop.signal, stop.whole_group);
      // A dialogue program takes Ctrl-C for a key that no field accepts, and waits on.
      run.end_keys();
      return run.finish();
    }
    case Stop::Way::by_ctrl_c_key:
      return site.run(job.command, job.keys.substr(0, stop.keys_given) + ctrl_c);
  }
  return {};
}

/// The files that are there before or after a run that nothing stopped. A work file of a name
/// of its own that a stop leaves is read by no later run; where it is in the way, the later run
/// shows it.
Files known(const Files& files, const Files& before, const Files& after) {
  Files found;
  for (const auto& [name, bytes] : files) {
    if (before.contains(name) || after.contains(name)) found.emplace(name, bytes);
  }
  return found;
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
  const Files done_again = alone.result(alone.run(job.command, job.keys)).files;

  whole_system::for_each_round(8, [&](std::mt19937& dice) {
    const Stop stop = draw_stop(dice, job, clean_time);
    SCOPED_TRACE(stop.description());
    Site site(job);
    const Result stopped = site.result(run_and_stop(site, job, stop));
    SCOPED_TRACE("the stopped run said:\n" + stopped.outcome.log);
    const bool power_cut = stop.signal == SIGKILL;
    const auto judged = [&](const Files& files) {
      return power_cut ? as_after_a_power_cut(files) : files;
    };
    expect_as_before_or_after(judged(before), judged(clean.files), halfway, judged(stopped.files));
    expect_claim_holds(job, stopped, clean);

    const Result again = site.result(site.run(job.command, job.keys));
    SCOPED_TRACE("the later run said:\n" + again.outcome.log);
    expect_claim_holds(job, again, clean);
    // A power cut between the upload's last two steps may leave the work undone, but never
    // a reduced upload called saved.
    const bool work_was_done = known(stopped.files, before, clean.files) == clean.files;
    if (work_was_done) {
      whole_system::expect_same(known(again.files, before, done_again), done_again);
    } else if (power_cut) {
      expect_as_before_or_after(judged(before), judged(clean.files), halfway, judged(again.files));
    } else {
      whole_system::expect_same(known(again.files, before, clean.files), clean.files);
    }
    EXPECT_TRUE(again.printed.ends_with(clean.printed)) << "the later run printed no whole report";
  });
}

INSTANTIATE_TEST_SUITE_P(EveryProgram, Stops, testing::ValuesIn(jobs()),
                         [](const testing::TestParamInfo<Job>& job) { return job.param.name; });

}  // namespace

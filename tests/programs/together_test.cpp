// Several programs at once on one design, again and again: two uploads, reports to one printer,
// the printer and the colours set from two designs that share a program directory, q41 and
// REQPURGE. Each file must end as some order of the same runs one after another would leave it.
// Then q41 connecting and disconnecting while reports read the design and store their defaults.

#include <algorithm>
#include <chrono>
#include <numeric>
#include <optional>
#include <set>
#include <thread>

#include "rig/design.h"
#include "whole_system.h"

namespace {

using namespace rig::key;
using testing::AnyOf;
using testing::HasSubstr;
using testing::Not;
using whole_system::below;

const std::string erase = ctrl_backspace + del;
const std::string first_in_list = f2 + home + enter;
const std::string target = "HARBOUR.UPL";
const std::string old_upload = "the previous upload";
const std::string saved = "Upload Request data saved in HARBOUR.UPL";
const std::string other_design = "../OTHER";

struct Job {
  std::string name;
  rig::Command command;
  std::string keys;
  std::string directory = ".";
};

const Job upload{"XFERDRV", {"XFERDRV"}, "s" + enter + enter + enter + enter};
const Job purge{"REQPURGE", {"REQPURGE", "TEST"}, ""};
const Job connect{
    "q41",
    {"q41", "C:\\PROGRAMS"},
    first_in_list + first_in_list + "C" + enter + first_in_list + first_in_list + escape};
const std::vector<Job> settings{
    {"printer", {"Q63", "BL.PTR", "B", "x"}, erase + "matrix" + tab + erase + "72" + f9},
    {"colours here", {"Q63", "BL.PTR", "C", "x"}, erase + "5" + f9},
    // Both colour forms set the first colour: the later one to be stored wins, as in any order.
    {"colours there", {"Q63", "BL.PTR", "C", "x"}, erase + "9" + f9, other_design},
};
const std::vector<std::string> reports{"R2201", "R2202", "R2203", "R2206", "R2207"};

Job report(const std::string& program) {
  const std::string all = program == "R2203" ? "Y" + enter + "Y" + enter : enter + "Y" + enter;
  return {program, {program, "C:\\PROGRAMS", "BL"}, all};
}

/// The sample with an older upload in the target's place, and a second design beside it that
/// shares its program directory.
struct Site : rig::Installation {
  Site() {
    write(target, old_upload);
    write(other_design + "/BL.PTR", rig::dos("C:\\PROGRAMS\nOTHER\nAnother design\n"));
    std::filesystem::copy_file(path("DESIGN.DB"), path(other_design + "/DESIGN.DB"));
  }

  rig::Outcome run_alone(const Job& job) {
    const auto here = working_directory;
    working_directory = path(job.directory);
    rig::Outcome outcome = run(job.command, job.keys);
    working_directory = here;
    EXPECT_EQ(outcome.exit_code, 0) << job.name << " alone:\n" << outcome.log;
    return outcome;
  }

  /// The files that the settings change.
  std::string settings_files() const {
    std::string text;
    for (const std::string name : {"PARAMS.DAT", "RR.CNF", "LISTING.RP1"}) {
      text += name + ":\n" + read(programs() / name) + "\n";
    }
    return text;
  }

  std::string connections() const {
    return rig::sql(*this,
                    "SELECT * FROM store_entity ORDER BY 1, 2; SELECT * FROM system_default ORDER "
                    "BY 1;");
  }
};

/// What the same runs leave when they run one after another, in any order.
struct Allowed {
  std::set<std::string> uploads{old_upload};
  /// Each report in every way that it may be printed.
  std::map<std::string, std::vector<std::string>> printed;
  std::set<std::string> settings;
  std::string connections;
  std::set<std::string> requests;
};

/// What the dot-matrix printer is sent as a program ends.
const std::string matrix_exit_code = "\x1b@";

/// A report as it is printed before and after the printer is set, and before and after q41
/// connects, with the printer's exit code at its end. A report that starts while the printer is
/// set waits to read its lines.
std::vector<std::string> printed_variants(const std::string& program) {
  std::vector<std::string> variants;
  for (const bool connected : {false, true}) {
    Site site;
    if (connected) site.run_alone(connect);
    for (const Job* const printer : {static_cast<const Job*>(nullptr), &settings.front()}) {
      if (printer != nullptr) site.run_alone(*printer);
      site.remove(site.printer());
      site.run_alone(report(program));
      variants.push_back(whole_system::printed(site.read(site.printer())));
      if (printer != nullptr) {
        EXPECT_TRUE(variants.back().ends_with("\f" + matrix_exit_code)) << variants.back();
      }
    }
  }
  return variants;
}

const Allowed& allowed() {
  static const Allowed found = [] {
    Allowed allowed;
    for (const bool purge_first : {false, true}) {
      Site site;
      if (purge_first) site.run_alone(purge);
      site.run_alone(upload);
      if (!purge_first) site.run_alone(purge);
      allowed.uploads.insert(site.read(target));
      allowed.requests.insert(site.read("REQUEST.DBF"));
    }
    for (const std::string& program : reports) allowed.printed[program] = printed_variants(program);
    std::vector<std::size_t> order{0, 1, 2};
    do {
      Site site;
      for (const std::size_t index : order) site.run_alone(settings.at(index));
      allowed.settings.insert(site.settings_files());
    } while (std::ranges::next_permutation(order).found);
    Site site;
    site.run_alone(connect);
    allowed.connections = site.connections();
    return allowed;
  }();
  return found;
}

/// Fails unless the printer's text is these reports, each whole with its codes, one after another.
void expect_whole_reports(const std::string& text, std::vector<std::string> left) {
  std::size_t at = 0;
  const auto whole_at = [&](const std::string& program) -> std::size_t {
    for (const std::string& whole : allowed().printed.at(program)) {
      if (text.compare(at, whole.size(), whole) == 0) return whole.size();
    }
    return 0;
  };
  while (at < text.size()) {
    const auto next = std::ranges::find_if(left, whole_at);
    if (next == left.end()) break;
    at += whole_at(*next);
    left.erase(next);
  }
  EXPECT_EQ(at, text.size()) << "the printer has " << text.size()
                             << " bytes; after the whole reports there comes:\n"
                             << text.substr(at, 400);
  EXPECT_THAT(left, testing::IsEmpty()) << "not printed whole";
}

/// The uploads, the purge, q41 and the settings, and some of the reports, in a random order.
std::vector<Job> draw_jobs(std::mt19937& dice, std::vector<std::string>& printing) {
  std::vector<Job> jobs{upload, upload, purge, connect};
  jobs.insert(jobs.end(), settings.begin(), settings.end());
  printing = reports;
  std::ranges::shuffle(printing, dice);
  printing.resize(2 + static_cast<std::size_t>(below(dice, 3)));
  for (const std::string& program : printing) jobs.push_back(report(program));
  std::ranges::shuffle(jobs, dice);
  return jobs;
}

/// Whether an upload says that it stored the upload; fails if it says neither that nor that
/// another one is running.
bool upload_saved(const rig::Outcome& outcome) {
  if (outcome.log.find(saved) != std::string::npos) {
    EXPECT_EQ(outcome.exit_code, 0);
    return true;
  }
  // An empty log: it began when the other had stored the upload, and found nothing to do.
  if (!outcome.log.empty()) {
    EXPECT_THAT(outcome.log, HasSubstr("already running"));
    EXPECT_NE(outcome.exit_code, 0);
  }
  return false;
}

/// Checks what each program said, and gives the number of uploads that say they were saved.
int expect_plain_answers(const std::vector<Job>& jobs,
                         std::vector<std::unique_ptr<whole_system::Run>>& runs) {
  int uploads_saved = 0;
  for (std::size_t n = 0; n < jobs.size(); ++n) {
    const rig::Outcome outcome = runs[n]->finish();
    SCOPED_TRACE(jobs[n].name + " said:\n" + outcome.log);
    EXPECT_THAT(outcome.log, Not(AnyOf(HasSubstr("FATAL ERROR"), HasSubstr("database code"))));
    if (jobs[n].name == upload.name) {
      uploads_saved += upload_saved(outcome) ? 1 : 0;
    } else {
      EXPECT_EQ(outcome.exit_code, 0);
    }
  }
  return uploads_saved;
}

void expect_files_as_after_some_order(const Site& site, const std::vector<std::string>& printing) {
  const Allowed& expected = allowed();
  EXPECT_TRUE(expected.uploads.contains(site.read(target)) && site.read(target) != old_upload)
      << site.read(target).size() << " bytes in the upload";
  expect_whole_reports(whole_system::printed(site.read(site.printer())), printing);
  EXPECT_TRUE(expected.settings.contains(site.settings_files())) << site.settings_files();
  EXPECT_EQ(rig::sql(site, "PRAGMA integrity_check;"), "ok\n");
  EXPECT_EQ(site.connections(), expected.connections);
  EXPECT_TRUE(expected.requests.contains(site.read("REQUEST.DBF")));
}

TEST(Together, ProgramsOnOneDesignLoseNothingAndFailNotBecauseAnotherIsBusy) {
  ASSERT_EQ(allowed().uploads.size(), 2U) << "the purge leaves the pending upload alone";

  whole_system::for_each_round(5, [&](std::mt19937& dice) {
    Site site;
    std::vector<std::string> printing;
    const std::vector<Job> jobs = draw_jobs(dice, printing);
    std::vector<std::unique_ptr<whole_system::Run>> runs;
    std::string started;
    for (const Job& job : jobs) {
      std::this_thread::sleep_for(std::chrono::milliseconds(below(dice, 30)));
      site.working_directory = site.path(job.directory);
      runs.push_back(std::make_unique<whole_system::Run>(site, job.command, job.keys));
      site.working_directory = site.root() / "SAMPLE";
      started += " " + job.name;
    }
    SCOPED_TRACE("started:" + started);

    EXPECT_EQ(expect_plain_answers(jobs, runs), 1);
    expect_files_as_after_some_order(site, printing);
  });
}

/// A stored default as a run sets it: to a value that its keys type, or to the one that its form
/// shows.
struct Setting {
  std::string key;
  std::string value;
  /// The label of the field in which the form shows the default.
  std::string label;
};

/// An entity and a data store, by their names and their ids.
struct Pair {
  std::string lds, entity, dfd_set, store;
  int store_id, entity_id;
};

/// One run of the round, and what it does to the design.
struct Visit {
  Job job;
  std::vector<Setting> settings;
  /// q41's connection ('C') or disconnection ('D').
  std::optional<std::pair<char, Pair>> action;
  std::string log{};

  /// Whether the form showed the value as the default, which the keys then typed again.
  bool showed(const Setting& setting) const {
    for (const std::string_view line : host::words(log, "\n")) {
      if (!line.starts_with("  " + setting.label)) continue;
      const std::string_view shown = host::trim(line.substr(2 + setting.label.size()));
      if (!shown.empty()) return shown == setting.value;
    }
    return false;
  }
};

const std::string lds_field = "LDS diagram";
const std::string entity_field = "Entity name or reference";

const std::vector<Pair> pairs{
    {"ORDER_PROCESSING", "CUSTOMER", "SALES", "CUSTOMERS", 1, 1},
    {"ORDER_PROCESSING", "BOOK", "SALES", "CATALOGUE", 3, 4},
    {"ORDER_PROCESSING", "BOOK", "SALES", "ORDERS", 2, 4},
    {"ORDER_PROCESSING", "INVOICE", "SALES", "ORDER_FORMS", 4, 5},
    {"STOCK_CONTROL", "STOCK_ITEM", "PURCHASING", "STOCK", 5, 9},
    {"STOCK_CONTROL", "PUBLISHER", "PURCHASING", "PURCHASES", 6, 6},
    {"STOCK_CONTROL", "PURCHASE_LINE", "PURCHASING", "STOCK", 5, 8},
};

Visit q41_visit(std::mt19937& dice) {
  const Pair& pair =
      pairs.at(static_cast<std::size_t>(below(dice, static_cast<int>(pairs.size()))));
  const char answer = below(dice, 2) == 0 ? 'C' : 'D';
  const auto field = [](const std::string& text) { return erase + text + enter; };
  const std::string keys = field(pair.lds) + field(pair.entity) + answer + enter +
                           field(pair.dfd_set) + field(pair.store) + " " + escape;
  return {{"q41", {"q41", "C:\\PROGRAMS"}, keys},
          {{"ADLDS", pair.lds, lds_field},
           {"ADENT", pair.entity, entity_field},
           {"ADDFD", pair.dfd_set, "DFD set"},
           {"ADDAS", pair.store, "Data store name or ref."}},
          std::pair{answer, pair}};
}

/// A report on one entity, by a diagram and entity that the keys type.
Visit entity_print_visit(std::mt19937& dice) {
  const Pair& pair =
      pairs.at(static_cast<std::size_t>(below(dice, static_cast<int>(pairs.size()))));
  const std::string keys =
      erase + pair.lds + enter + "N" + enter + erase + pair.entity + enter + escape;
  return {{"R2201", {"R2201", "C:\\PROGRAMS", "BL"}, keys},
          {{"ADLDS", pair.lds, lds_field}, {"ADENT", pair.entity, entity_field}},
          {}};
}

/// A report on all objects of the selection that the form shows, which it stores again.
Visit report_visit(const std::string& program) {
  const std::string key = program == "R2206" || program == "R2207" ? "ADDFD" : "ADLDS";
  std::vector<Setting> settings;
  if (program != "R2203") settings.push_back({key, "", ""});
  return {report(program), settings, {}};
}

using Defaults = std::map<std::string, std::string>;
using Connections = std::vector<std::pair<int, int>>;

Defaults stored_defaults(const Site& site) {
  Defaults defaults;
  const std::string rows = rig::sql(site, "SELECT key || '=' || value FROM system_default;");
  for (const std::string_view line : host::words(rows, "\n")) {
    const auto equals = line.find('=');
    defaults[std::string(line.substr(0, equals))] = std::string(line.substr(equals + 1));
  }
  return defaults;
}

Connections stored_connections(const Site& site) {
  Connections connections;
  const std::string rows =
      rig::sql(site, "SELECT store_id || ' ' || entity_id FROM store_entity ORDER BY rowid;");
  for (const std::string_view line : host::words(rows, "\n")) {
    const auto blank = line.find(' ');
    connections.emplace_back(host::leading_number(line.substr(0, blank)),
                             host::leading_number(line.substr(blank + 1)));
  }
  return connections;
}

/// Whether some order of the runs, one after another, leaves these defaults and connections.
bool after_some_order(const std::vector<Visit>& visits, const Defaults& before,
                      const Connections& connected, const Defaults& defaults,
                      const Connections& connections) {
  const auto typed = [](const Setting& setting) { return !setting.label.empty(); };
  std::vector<const Visit*> changing;
  for (const Visit& visit : visits) {
    if (visit.action || std::ranges::any_of(visit.settings, typed)) changing.push_back(&visit);
  }
  std::ranges::sort(changing);
  do {
    Connections now = connected;
    for (const Visit* visit : changing) {
      if (!visit->action) continue;
      const auto& [answer, pair] = *visit->action;
      const std::pair<int, int> connection{pair.store_id, pair.entity_id};
      const auto found = std::ranges::find(now, connection);
      if (answer == 'C' && found == now.end()) now.push_back(connection);
      if (answer == 'D' && found != now.end()) now.erase(found);
    }
    if (now != connections) continue;
    const auto key_fits = [&](const std::string& key) {
      const auto stored = defaults.find(key);
      const std::string value = stored == defaults.end() ? "" : stored->second;
      // From the last run that sets the key backwards, each may have left it alone.
      for (auto visit = changing.rbegin(); visit != changing.rend(); ++visit) {
        for (const Setting& setting : (*visit)->settings) {
          if (setting.key != key || !typed(setting)) continue;
          if (setting.value == value) return true;
          if (!(*visit)->showed(setting)) return false;
        }
      }
      const auto initial = before.find(key);
      return value == (initial == before.end() ? "" : initial->second);
    };
    if (std::ranges::all_of(std::vector<std::string>{"ADLDS", "ADENT", "ADDFD", "ADDAS"},
                            key_fits)) {
      return true;
    }
  } while (std::ranges::next_permutation(changing).found);
  return false;
}

/// Each run's connection and the defaults that its keys type, with the value that its form showed
/// first where that differs.
std::string described(const std::vector<Visit>& visits) {
  std::string text;
  for (const Visit& visit : visits) {
    text += visit.job.name;
    if (visit.action) {
      const auto& [answer, pair] = *visit.action;
      text += std::string(" ") + answer + " " + std::to_string(pair.store_id) + "|" +
              std::to_string(pair.entity_id);
    }
    for (const Setting& setting : visit.settings) {
      if (setting.label.empty()) {
        text += " " + setting.key + " as shown";
        continue;
      }
      text += " " + setting.key + "=" + setting.value;
      if (visit.showed(setting)) text += " (shown)";
    }
    text += "\n";
  }
  return text;
}

/// The settings that the printer and the colours of this design leave, in either order.
const std::set<std::string>& settings_here() {
  static const std::set<std::string> found = [] {
    std::set<std::string> allowed;
    for (const bool printer_first : {false, true}) {
      Site site;
      site.run_alone(settings.at(printer_first ? 0 : 1));
      site.run_alone(settings.at(printer_first ? 1 : 0));
      allowed.insert(site.settings_files());
    }
    return allowed;
  }();
  return found;
}

TEST(Together, ConnectionsAndDefaultsStayAsSomeOrderOfTheRunsLeavesThem) {
  whole_system::for_each_round(4, [&](std::mt19937& dice) {
    Site site;
    const Defaults before = stored_defaults(site);
    const Connections connected = stored_connections(site);
    std::vector<Visit> visits{{settings.at(0), {}, {}}, {settings.at(1), {}, {}}};
    for (int n = 0; n < 2 + below(dice, 2); ++n) visits.push_back(q41_visit(dice));
    for (int n = 0; n < 1 + below(dice, 2); ++n) visits.push_back(entity_print_visit(dice));
    for (const std::string program : {"R2202", "R2203", "R2206", "R2207"}) {
      if (below(dice, 4) != 0) visits.push_back(report_visit(program));
    }
    std::ranges::shuffle(visits, dice);

    // The forms open, and their users take a while to fill them in.
    std::vector<std::unique_ptr<whole_system::Run>> runs;
    std::string started;
    for (const Visit& visit : visits) {
      std::this_thread::sleep_for(std::chrono::milliseconds(below(dice, 100)));
      runs.push_back(std::make_unique<whole_system::Run>(site, visit.job.command, "", true));
      started += " " + visit.job.name;
    }
    SCOPED_TRACE("started:" + started);
    std::vector<std::size_t> typing(visits.size());
    std::iota(typing.begin(), typing.end(), 0);
    std::ranges::shuffle(typing, dice);
    for (const std::size_t n : typing) {
      // Some users press their last key at the same moment.
      const int gap = below(dice, 3) == 0 ? 0 : below(dice, 200);
      std::this_thread::sleep_for(std::chrono::milliseconds(gap));
      runs[n]->type(visits[n].job.keys);
      runs[n]->end_keys();
    }
    for (std::size_t n = 0; n < visits.size(); ++n) {
      const rig::Outcome outcome = runs[n]->finish();
      visits[n].log = outcome.log;
      EXPECT_THAT(outcome.log, Not(AnyOf(HasSubstr("FATAL ERROR"), HasSubstr("database code"))))
          << visits[n].job.name << " said:\n"
          << outcome.log;
      EXPECT_EQ(outcome.exit_code, 0) << visits[n].job.name << " said:\n" << outcome.log;
    }
    EXPECT_EQ(rig::sql(site, "PRAGMA integrity_check;"), "ok\n");
    EXPECT_TRUE(settings_here().contains(site.settings_files())) << site.settings_files();
    const Defaults defaults = stored_defaults(site);
    const Connections connections = stored_connections(site);
    EXPECT_TRUE(after_some_order(visits, before, connected, defaults, connections))
        << "defaults and connections:\n"
        << site.connections() << "runs in the order that they started:\n"
        << described(visits);
  });
}

}  // namespace

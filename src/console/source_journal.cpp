#include "console/source_journal.h"

#include <algorithm>
#include <utility>

#include "console/design_paths.h"

namespace console {

namespace {

host::WritableName journal() { return host::WritableName::own(work_file::source_journal); }

}  // namespace

void SourceJournal::open(const std::vector<std::string>& sources) {
  if (work_files_.keeps() || sources.empty()) return;
  std::vector<std::string> names;
  names.reserve(sources.size());
  for (const std::string& source : sources) {
    names.push_back(design_relative(console_.disk, source));
  }
  open_ = console_.errors.check(console_.disk.replace_lines(journal(), names, host::Links::replace),
                                work_file::source_journal);
}

void SourceJournal::close() {
  if (std::exchange(open_, false)) forget();
}

SourceJournal::Stopped SourceJournal::resume() {
  if (!console_.disk.file_exists(work_file::source_journal)) return Stopped::none;
  const std::vector<host::WritableName> sources = stopped_sources();
  const bool all_there = std::ranges::all_of(sources, [&](const host::WritableName& name) {
    return console_.disk.file_exists(name.path());
  });
  if (all_there) {
    forget();
    return Stopped::untouched;
  }
  delete_stopped(sources);
  return Stopped::used_up;
}

void SourceJournal::finish() {
  if (console_.disk.file_exists(work_file::source_journal)) delete_stopped(stopped_sources());
}

std::vector<host::WritableName> SourceJournal::stopped_sources() {
  const auto lines = console_.disk.read_lines(work_file::source_journal);
  std::vector<host::WritableName> sources;
  if (!lines) return sources;
  for (const std::string& line : *lines) {
    if (!is_plain_name(line)) continue;
    if (auto name = design_.check(line)) sources.push_back(*std::move(name));
  }
  return sources;
}

void SourceJournal::delete_stopped(const std::vector<host::WritableName>& sources) {
  for (const host::WritableName& name : sources) work_files_.discard_if_present(name);
  forget();
}

void SourceJournal::forget() { remove_if_present(console_, journal()); }

}  // namespace console

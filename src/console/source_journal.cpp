#include "console/source_journal.h"

#include <algorithm>
#include <utility>

namespace console {

using work_file::source_journal;

void SourceJournal::open(const std::vector<std::string>& sources) {
  if (work_files_.keeps() || sources.empty()) return;
  std::vector<std::string> names;
  names.reserve(sources.size());
  for (const std::string& source : sources) {
    names.push_back(design_relative(console_.disk, source));
  }
  open_ = console_.errors.check(
      console_.disk.replace_lines(source_journal, names, host::Links::replace), source_journal);
}

void SourceJournal::close() {
  if (std::exchange(open_, false)) forget();
}

SourceJournal::Stopped SourceJournal::resume() {
  if (!console_.disk.file_exists(source_journal)) return Stopped::none;
  const std::vector<std::string> sources = stopped_sources();
  const bool all_there = std::ranges::all_of(
      sources, [&](const std::string& name) { return console_.disk.file_exists(name); });
  if (all_there) {
    forget();
    return Stopped::untouched;
  }
  delete_stopped(sources);
  return Stopped::used_up;
}

void SourceJournal::finish() {
  if (console_.disk.file_exists(source_journal)) delete_stopped(stopped_sources());
}

std::vector<std::string> SourceJournal::stopped_sources() {
  const auto lines = console_.disk.read_lines(source_journal);
  std::vector<std::string> sources;
  if (!lines) return sources;
  const host::WriteGuard design = design_guard(console_.disk);
  for (const std::string& line : *lines) {
    if (is_plain_name(line) && !design.refuses(line)) sources.push_back(line);
  }
  return sources;
}

void SourceJournal::delete_stopped(const std::vector<std::string>& sources) {
  for (const std::string& name : sources) work_files_.discard_if_present(name);
  forget();
}

void SourceJournal::forget() {
  const host::DosError error = console_.disk.remove(source_journal);
  if (error != host::DosError::file_not_found) console_.errors.check(error, source_journal);
}

}  // namespace console

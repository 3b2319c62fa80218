#include "console/store_journal.h"

#include <vector>

#include "console/design_paths.h"
#include "console/work_files.h"

namespace console {
namespace {

host::WritableName journal() { return host::WritableName::own(work_file::store_journal); }

}  // namespace

StoreJournal::StoreJournal(Console& console)
    : console_(console),
      state_(console.disk.file_exists(work_file::store_journal) ? State::open : State::absent) {}

bool StoreJournal::open(const std::string& upload_file, const std::string& target) {
  const std::vector<std::string> lines{design_relative(console_.disk, upload_file), target};
  const host::DosError error = console_.disk.replace_lines(journal(), lines, host::Links::replace);
  if (!console_.errors.check(error, work_file::store_journal)) return false;
  state_ = State::open;
  return true;
}

std::optional<StoreJournal::Entry> StoreJournal::entry() {
  const auto lines = console_.disk.read_lines(work_file::store_journal);
  if (!console_.errors.check(lines.error(), work_file::store_journal)) return std::nullopt;
  if (lines->size() < 2) return Entry{};
  return Entry{(*lines)[0], (*lines)[1]};
}

void StoreJournal::close() {
  remove_if_present(console_, journal());
  state_ = State::absent;
}

}  // namespace console

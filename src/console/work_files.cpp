#include "console/work_files.h"

namespace console {

void remove_if_present(Console& console, const host::WritableName& name) {
  const host::DosError error = console.disk.remove(name);
  if (error != host::DosError::file_not_found) console.errors.check(error, name.path());
}

void WorkFiles::discard(const host::WritableName& name) {
  if (!keep_) console_.errors.check(console_.disk.remove(name), name.path());
}

void WorkFiles::discard_if_present(const host::WritableName& name) {
  if (!keep_) remove_if_present(console_, name);
}

}  // namespace console

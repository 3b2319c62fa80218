/*
 * Lets a host machine run inside the test process, with files in memory as its keyboard and
 * screen. Visit is the first base, so the script, directory and environment are in place before
 * the machine is constructed, and are put back after it is destroyed.
 */
#include "rig/local_machine.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

#include "host/code_page.h"
#include "host/strings.h"

namespace rig {
namespace {

/// Adds to the end of a file without moving its reader.
void append(int descriptor, std::string_view bytes) {
  const off_t position = lseek(descriptor, 0, SEEK_CUR);
  lseek(descriptor, 0, SEEK_END);
  host::write_output(descriptor, bytes);
  // After 3 of 5 bytes have been read, adding 4 puts the offset back to 3, so the next reads give
  // the 2 old bytes and then the new ones.
  lseek(descriptor, position, SEEK_SET);
}

}  // namespace

Visit::Visit(const Installation& installation, std::string_view keys)
    : input_(memfd_create("keys", MFD_CLOEXEC)),
      output_(memfd_create("log", MFD_CLOEXEC)),
      home_(std::filesystem::current_path()) {
  append(input_.get(), keys);
  std::filesystem::current_path(installation.working_directory);
  for (const auto& [name, value] : installation.environment) {
    const char* const old_value = std::getenv(name.c_str());
    // No value records that the variable was unset, which differs from empty: the destructor
    // unsets it again.
    old_environment_[name] = old_value ? std::optional<std::string>(old_value) : std::nullopt;
    setenv(name.c_str(), value.c_str(), 1);
  }
}

Visit::~Visit() {
  std::filesystem::current_path(home_);
  for (const auto& [name, value] : old_environment_) {
    value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
  }
}

void LocalMachine::type(std::string_view keys) { append(input_.get(), keys); }

std::string LocalMachine::row(int number) {
  return std::string(host::trim_right(host::to_utf8(screen().row_text(number))));
}

std::string LocalMachine::log() const {
  std::string text(static_cast<std::size_t>(lseek(output_.get(), 0, SEEK_END)), '\0');
  // pread starts at 0 and leaves the offset at the end, where further output belongs.
  if (pread(output_.get(), text.data(), text.size(), 0) < 0) throw std::runtime_error("no log");
  return text;
}

// Exceptions of other types pass through to the caller.
std::optional<int> exit_code_of(const std::function<void()>& action) {
  try {
    action();
  } catch (const host::ProgramExit& exit) {
    return exit.code;
  }
  return std::nullopt;
}

}  // namespace rig

/*
 * Builds a throwaway copy of the staged tree and runs programs in it. The constructor sets the
 * working directory and the environment, both of which tests may change; file methods resolve
 * names against the first, and a started process takes both. A run passes its keys and its output
 * through files in the scratch directory, beside drive C.
 */
#include "rig/installation.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "host/internal/posix.h"
#include "host/strings.h"
#include "rig/process.h"

namespace rig {

namespace fs = std::filesystem;

Installation::Installation() {
  std::string pattern = fs::temp_directory_path() / "wbXXXXXX";
  // mkdtemp puts the real name into the pattern. The canonical form matters to the fault shim,
  // which compares this path with the resolved links of /proc.
  base_ = fs::canonical(mkdtemp(pattern.data()));
  fs::create_directory(root());
  // A directory is visited before its contents, so the place for each copy exists by then.
  for (const auto& entry : fs::recursive_directory_iterator(STAGE_DIRECTORY)) {
    const fs::path copy = root() / entry.path().lexically_relative(STAGE_DIRECTORY);
    if (entry.is_directory()) {
      fs::create_directory(copy);
    } else if ((entry.status().permissions() & fs::perms::owner_exec) != fs::perms::none) {
      // Programs are linked, while data files are copied so that a test can change them.
      fs::create_symlink(entry, copy);
    } else {
      fs::copy_file(entry, copy);
    }
  }
  working_directory = root() / "SAMPLE";
  environment = {
      {"WORKBENCH_DRIVE_C", root()},
      {"WORKBENCH_LPT1", printer()},
      {"PATH", programs().string() + ":/usr/bin:/bin"},
      {"ASAN_OPTIONS", "verify_asan_link_order=0"},
      {"UBSAN_OPTIONS", "print_stacktrace=1"},
  };
  if (const char* const zone = std::getenv("TZ")) environment["TZ"] = zone;
}

Installation::~Installation() {
  // With an error code remove_all does not throw for a file it cannot delete, which in a
  // destructor would end the test process.
  std::error_code ignored;
  fs::remove_all(base_, ignored);
}

std::string Installation::read(const fs::path& name) const {
  std::ostringstream bytes;
  bytes << std::ifstream(path(name), std::ios::binary).rdbuf();
  return bytes.str();
}

void Installation::write(const fs::path& name, std::string_view bytes) const {
  fs::create_directories(path(name).parent_path());
  // The programs are links into the build tree, which must stay as it is.
  if (fs::is_symlink(path(name))) remove(name);
  std::ofstream(path(name), std::ios::binary) << bytes;
}

bool Installation::exists(const fs::path& name) const { return fs::exists(path(name)); }
// Takes whole directories as well, removes a link and not its target, and accepts a name that does
// not exist.
void Installation::remove(const fs::path& name) const { fs::remove_all(path(name)); }

std::vector<std::string> Installation::names(const fs::path& directory) const {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(path(directory))) {
    found.push_back(entry.path().filename());
  }
  // The iterator gives names in no fixed order.
  std::ranges::sort(found);
  return found;
}

void Installation::write_script(const std::string& program, std::string_view commands) const {
  write(programs() / program, "#!/bin/sh\n" + std::string(commands) + "\n");
  // A newly written file is not executable.
  fs::permissions(programs() / program, fs::perms::owner_all);
}

void Installation::set_parameter(const std::string& line) const {
  const std::string old_text = read(programs() / "PARAMS.DAT");
  std::string text;
  for (const std::string_view old_line : host::words(old_text, "\r\n")) {
    // The key is the first two characters: setting "AB 5" drops each line that begins with AB, and
    // the new line goes last.
    if (!old_line.starts_with(line.substr(0, 2))) text.append(old_line).append("\n");
  }
  write(programs() / "PARAMS.DAT", dos(text + line + "\n"));
}

Outcome Installation::run(const Command& command, std::string_view keys) const {
  const fs::path script = scratch() / "keys";
  const fs::path log = scratch() / "log";
  write(script, keys);
  const host::Descriptor input(open(script.c_str(), O_RDONLY | O_CLOEXEC));
  // O_TRUNC drops the output of an earlier run, so the log read below belongs to this one.
  const host::Descriptor output(open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
  Process process(*this, command, input.get(), output.get());
  const int exit_code = process.wait();
  return {exit_code, read(log)};
}

// "a\nb" becomes "a\r\nb". A CR that is already there stays, so "a\r\n" would become "a\r\r\n";
// pass text with plain '\n' ends.
std::string dos(std::string_view text) {
  std::string converted;
  for (const char c : text) {
    if (c == '\n') converted += '\r';
    converted += c;
  }
  return converted;
}

}  // namespace rig

/*
 * Runs a program on a pseudo-terminal and feeds what it sends to a libvterm emulator, so that a
 * test can ask what the screen shows. Nothing is read in the background: bytes go from the master
 * into output_ and on to the emulator in take_output, which the waiting methods call. The screen
 * queries therefore see the state that the latest wait has left.
 */
#include "rig/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <vterm.h>

#include <array>
#include <cstdlib>

#include "host/strings.h"

namespace rig {
namespace {

/// The BIOS number of one of the terminal's sixteen colours.
int bios_colour(const VTermColor& colour, int by_default) {
  // ANSI counts red as 1 and blue as 4, the BIOS the other way round, so index 1 gives 4 and index
  // 3 gives 6. An index above 15 makes at() throw.
  constexpr std::array bios{0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  return VTERM_COLOR_IS_INDEXED(&colour) ? bios.at(colour.indexed.idx) : by_default;
}

}  // namespace

Terminal::Terminal(const Installation& installation, const Command& command,
                   const TerminalKind& kind)
    : master_(posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC)),
      emulator_(vterm_new(kind.rows, kind.columns), vterm_free),
      screen_(vterm_obtain_screen(emulator_.get())) {
  unlockpt(master_.get());
  // The slave can be opened only once it is unlocked. It stays open here, so the terminal outlives
  // the program and its last output and modes can still be read.
  slave_ = host::Descriptor(open(ptsname(master_.get()), O_RDWR | O_NOCTTY | O_CLOEXEC));
  tcgetattr(slave_.get(), &first_modes_);
  vterm_set_utf8(emulator_.get(), 1);
  vterm_screen_reset(screen_, 1);
  // The size is set before the program starts, so that it finds the right one at once.
  resize(kind.rows, kind.columns);
  process_ = std::make_unique<Process>(installation, command, slave_.get(), slave_.get(),
                                       std::map<std::string, std::string>{{"TERM", kind.term}});
}

void Terminal::resize(int rows, int columns) {
  vterm_set_size(emulator_.get(), rows, columns);
  const winsize size{static_cast<unsigned short>(rows), static_cast<unsigned short>(columns), 0, 0};
  ioctl(master_.get(), TIOCSWINSZ, &size);
}

void Terminal::type(std::string_view keys) { host::write_output(master_.get(), keys); }

void Terminal::take_output() {
  // A painting may arrive in pieces; the pause lets the rest of it come.
  constexpr int quiet_milliseconds = 5;
  std::array<char, 4096> bytes{};
  pollfd watched{master_.get(), POLLIN, 0};
  for (int pause = 0; poll(&watched, 1, pause) == 1; pause = quiet_milliseconds) {
    const ssize_t count = read(master_.get(), bytes.data(), bytes.size());
    if (count <= 0) break;
    output_.append(bytes.data(), static_cast<std::size_t>(count));
  }
  // The emulator cannot take a character in two parts.
  std::size_t whole = output_.size();
  while (whole > emulated_ && (output_[whole - 1] & 0x80) != 0) --whole;
  // Trailing bytes with the high bit set wait until an ASCII byte follows them: of "ab\xC3" two
  // bytes go in, and emulated_ becomes 2.
  vterm_input_write(emulator_.get(), output_.data() + emulated_, whole - emulated_);
  emulated_ = whole;
}

testing::AssertionResult Terminal::reaches(const std::function<bool()>& condition) {
  bool reached = false;
  eventually([&] {
    // Asked before the output is taken, so that what the program wrote just before its end still
    // counts.
    const bool ended = process_->exit_code().has_value();
    take_output();
    reached = condition();
    return reached || ended;
  });
  if (reached) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "the terminal shows:\n" << text();
}

testing::AssertionResult Terminal::shows(std::string_view wanted) {
  return reaches([&] { return text().find(wanted) != std::string::npos; });
}

testing::AssertionResult Terminal::shows(int number, std::string_view wanted) {
  return reaches([&] { return row(number).find(wanted) != std::string::npos; });
}

testing::AssertionResult Terminal::stops_showing(std::string_view unwanted) {
  return reaches([&] { return text().find(unwanted) == std::string::npos; });
}

std::string Terminal::row(int number) const {
  int rows = 0;
  int columns = 0;
  vterm_get_size(emulator_.get(), &rows, &columns);
  // A UTF-8 character has at most four bytes, so 80 columns get 320.
  std::string line(static_cast<std::size_t>(columns) * 4, '\0');
  line.resize(
      vterm_screen_get_text(screen_, line.data(), line.size(), {number, number + 1, 0, columns}));
  return std::string(host::trim_right(line));
}

std::string Terminal::text() const {
  int rows = 0;
  vterm_get_size(emulator_.get(), &rows, nullptr);
  std::string all;
  for (int number = 0; number < rows; ++number) all += row(number) + "\n";
  return all;
}

host::Attribute Terminal::attribute(host::Position at) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, {at.row, at.column}, &cell);
  // Background in the high four bits: ANSI white on blue is 1 << 4 | 7, or 23.
  return static_cast<host::Attribute>(bios_colour(cell.bg, 0) << 4 | bios_colour(cell.fg, 7));
}

host::Position Terminal::cursor() const {
  VTermPos at{};
  vterm_state_get_cursorpos(vterm_obtain_state(emulator_.get()), &at);
  return {at.row, at.col};
}

int Terminal::exit_code() {
  // Output is taken during the wait, since a program whose terminal buffer is full would block and
  // never end.
  const int code = process_->wait([this] { take_output(); });
  take_output();
  return code;
}

bool Terminal::modes_are_sane() const {
  termios modes{};
  tcgetattr(master_.get(), &modes);
  return modes.c_iflag == first_modes_.c_iflag && modes.c_oflag == first_modes_.c_oflag &&
         modes.c_lflag == first_modes_.c_lflag;
}

}  // namespace rig

#include "host/internal/host_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <map>
#include <utility>

#include "host/internal/heartbeat.h"
#include "host/internal/holds.h"

namespace host {
namespace {

using namespace std::chrono_literals;

constexpr std::size_t hold_limit = 16384;
constexpr auto patience = 1s;
constexpr auto retry_interval = 20ms;

speed_t speed_of(int baud_rate) {
  const std::map<int, speed_t> speeds{{110, B110},   {150, B150},   {300, B300},   {600, B600},
                                      {1200, B1200}, {2400, B2400}, {4800, B4800}, {9600, B9600}};
  const auto found = speeds.find(baud_rate);
  return found == speeds.end() ? B9600 : found->second;
}

}  // namespace

int HostPort::creation_flag() const {
  // An unplugged device must not come back as a file of its name.
  return path_.starts_with("/dev/") && !path_.starts_with("/dev/shm/") ? 0 : O_CREAT;
}

Descriptor HostPort::open_for_writing(int flags) const {
  return Descriptor(::open(
      path_.c_str(), flags | O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | creation_flag(), 0666));
}

bool HostPort::connect() {
  if (descriptor_) return true;
  descriptor_ = open_for_writing(O_APPEND);
  struct stat status {};
  if (!descriptor_ || fstat(descriptor_.get(), &status) != 0) return false;
  regular_file_ = S_ISREG(status.st_mode);
  set_up_line();
  return true;
}

void HostPort::configure(const LineSettings& settings) {
  settings_ = settings;
  if (connect()) set_up_line();
}

void HostPort::set_up_line() {
  termios line{};
  if (tcgetattr(descriptor_.get(), &line) != 0) return;
  line.c_oflag &= ~tcflag_t{OPOST};
  line.c_lflag &= ~tcflag_t{ECHO | ECHONL | ICANON | ISIG};
  if (settings_) {
    line.c_cflag &= ~tcflag_t{CSIZE | CSTOPB | PARENB | PARODD};
    line.c_cflag |= CLOCAL | (settings_->word_length == 7 ? CS7 : CS8);
    if (settings_->stop_bits == 2) line.c_cflag |= CSTOPB;
    if (settings_->parity != LineSettings::Parity::none) line.c_cflag |= PARENB;
    if (settings_->parity == LineSettings::Parity::odd) line.c_cflag |= PARODD;
    cfsetspeed(&line, speed_of(settings_->baud_rate));
  }
  tcsetattr(descriptor_.get(), TCSANOW, &line);
}

// A lock on a descriptor of its own, opened for writing, since a reader of a FIFO would take bytes
// or keep the FIFO open for them; a failure may close the one that is written.
Result<Hold> HostPort::hold() {
  heartbeat_.beat();
  auto taken = HoldAccess::take(path_, O_WRONLY | O_NONBLOCK | creation_flag());
  if (!taken && taken.error() != held_by_another) return Hold{};
  return taken;
}

bool HostPort::ready() {
  heartbeat_.beat();
  if (!connect()) return false;
  pollfd watched{descriptor_.get(), POLLOUT, 0};
  return ::poll(&watched, 1, 0) == 1 && watched.revents == POLLOUT;
}

Written HostPort::write(std::string_view bytes) {
  heartbeat_.beat();
  if (bytes.empty()) return {};
  if (may_hold_ && held_.size() + bytes.size() <= hold_limit) {
    held_ += bytes;
    return {bytes.size()};
  }
  if (failed(flush())) return {0, DosError::not_ready};
  return connect() && regular_file_ ? send(bytes) : send_patiently(bytes);
}

Written HostPort::write_at_once(std::string_view bytes) {
  may_hold_ = false;
  return write(bytes);
}

DosError HostPort::flush() {
  if (held_.empty()) return DosError::none;
  const Written written = send(held_);
  held_.erase(0, written.count);
  return written.error;
}

Written HostPort::send(std::string_view bytes) {
  if (!connect()) return {0, DosError::not_ready};
  const std::size_t count = write_fully(descriptor_.get(), bytes);
  const bool complete = count == bytes.size();
  out_of_space_ = !complete && errno == ENOSPC;
  // A FIFO that has lost its reader works again for the next one; anything else is opened anew.
  if (!complete && errno != EAGAIN && errno != EPIPE) descriptor_ = {};
  may_hold_ = complete && regular_file_;
  return {count, complete ? DosError::none : DosError::not_ready};
}

// A device that takes its time is waited for as for a key: what the program reads is let go first.
Written HostPort::send_patiently(std::string_view bytes) {
  std::size_t count = 0;
  bool waited = false;
  for (auto deadline = std::chrono::steady_clock::now() + patience;;) {
    const Written written = send(bytes.substr(count));
    count += written.count;
    const auto now = std::chrono::steady_clock::now();
    if (written.count > 0) deadline = now + patience;
    if (count == bytes.size() || now >= deadline) return {count, written.error};
    if (!std::exchange(waited, true)) heartbeat_.let_go();
    heartbeat_.show_progress();
    pollfd watched{descriptor_.get(), POLLOUT, 0};
    const int milliseconds = static_cast<int>(retry_interval.count());
    if (::poll(&watched, 1, milliseconds) == 1 && watched.revents != POLLOUT) {
      ::poll(nullptr, 0, milliseconds);
    }
  }
}

}  // namespace host

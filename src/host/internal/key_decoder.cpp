/*
 * Turns input bytes into keys, for a terminal as well as for a script file or pipe. next_key takes
 * one byte and hands escape sequences, UTF-8 and the erase keys to helpers, which fetch the bytes
 * they still need through next_byte. Bytes read too far go onto a stack in the shared keyboard
 * state, and next_byte empties that stack before it reads the descriptor again. Whether the input
 * is a terminal is settled once, at construction, and decides how high bytes, erase keys and
 * unknown sequences are treated.
 */
#include "host/internal/key_decoder.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <string_view>

#include "host/code_page.h"
#include "host/internal/shared_area.h"
#include "host/internal/terminal_modes.h"

namespace host {
namespace {

/// How long an ESC waits for the rest of a sequence before it is the Esc key.
constexpr int sequence_milliseconds = 25;
// Ends the collecting of a sequence whose parameters never stop, so that after_escape cannot read
// on without limit.
constexpr std::size_t longest_sequence = 16;
constexpr char escape = 27;
constexpr char ctrl_u = 21;
constexpr char rubout = 127;

struct Sequence {
  std::string_view after_escape;
  Key key;
};

/// xterm's sequences in both cursor key modes, and those of tmux, rxvt and the Linux console.
// clang-format off
constexpr Sequence sequences[] = {
    {"[A", keys::up},           {"OA", keys::up},
    {"[B", keys::down},         {"OB", keys::down},
    {"[C", keys::right},        {"OC", keys::right},
    {"[D", keys::left},         {"OD", keys::left},
    {"[1;5C", keys::ctrl_right}, {"Oc", keys::ctrl_right},
    {"[1;5D", keys::ctrl_left},  {"Od", keys::ctrl_left},
    {"[H", keys::home},         {"OH", keys::home}, {"[1~", keys::home}, {"[7~", keys::home},
    {"[F", keys::end},          {"OF", keys::end},  {"[4~", keys::end},  {"[8~", keys::end},
    {"[2~", keys::insert},      {"[3~", keys::del},
    {"[5~", keys::page_up},     {"[6~", keys::page_down},
    {"[Z", keys::shift_tab},    {"OM", keys::enter},
    {"OP", keys::function(1)},  {"[11~", keys::function(1)}, {"[[A", keys::function(1)},
    {"OQ", keys::function(2)},  {"[12~", keys::function(2)}, {"[[B", keys::function(2)},
    {"OR", keys::function(3)},  {"[13~", keys::function(3)}, {"[[C", keys::function(3)},
    {"OS", keys::function(4)},  {"[14~", keys::function(4)}, {"[[D", keys::function(4)},
    {"[15~", keys::function(5)}, {"[[E", keys::function(5)},
    {"[17~", keys::function(6)}, {"[18~", keys::function(7)}, {"[19~", keys::function(8)},
    {"[20~", keys::function(9)}, {"[21~", keys::function(10)},
};
// clang-format on

/// Whether the bytes after an ESC are the beginning of a sequence that has more to come.
bool is_unfinished(std::string_view bytes) {
  if (bytes.empty() || bytes == "O" || bytes == "[" || bytes == "[[") return true;
  // Digits, ';' and the like lie between '0' and '?' and are parameters; another byte ends the
  // sequence. "[1;5" ends in '5' and waits for more, "[1;5C" is whole.
  return bytes.front() == '[' && bytes.back() >= '0' && bytes.back() <= '?' &&
         bytes.size() < longest_sequence;
}

bool is_readable(int descriptor, int timeout_milliseconds) {
  pollfd watched{descriptor, POLLIN, 0};
  int ready = 0;
  do {
    ready = ::poll(&watched, 1, timeout_milliseconds);
  } while (ready < 0 && errno == EINTR);
  // A failed poll counts as readable too, so that the read which follows meets the error and can
  // end the input.
  return ready != 0;
}

}  // namespace

KeyDecoder::KeyDecoder(int descriptor, KeyboardState& state)
    : descriptor_(descriptor), state_(state), terminal_(isatty(descriptor) == 1) {}

bool KeyDecoder::has_bytes() const {
  if (state_.unread_count > 0) return true;
  // What is typed while the program is in the background is the shell's.
  return !(terminal_ && in_background(descriptor_)) && is_readable(descriptor_, 0);
}

std::optional<char> KeyDecoder::next_byte(int timeout_milliseconds) {
  // The stack is popped from its end; unread() pushes in reverse to suit.
  if (state_.unread_count > 0) return state_.unread.at(--state_.unread_count);
  if (terminal_ && in_background(descriptor_)) return std::nullopt;
  if (!is_readable(descriptor_, timeout_milliseconds)) return std::nullopt;
  char byte = 0;
  const ssize_t count = ::read(descriptor_, &byte, 1);
  // A count of 0 is the end of the input. An interrupted read or one without data is not, and may
  // be tried again.
  ended_ = count == 0 || (count < 0 && errno != EINTR && errno != EAGAIN);
  return count == 1 ? std::optional(byte) : std::nullopt;
}

void KeyDecoder::unread(const std::string& bytes) {
  // Last byte first: "ab" is pushed as b, a and so comes back as a, b.
  for (auto byte = bytes.rbegin(); byte != bytes.rend(); ++byte) {
    state_.unread.at(state_.unread_count++) = *byte;
  }
  // The returned bytes are still to be read, even if the end was met while looking for more.
  ended_ = false;
}

std::optional<Key> KeyDecoder::next_key() {
  const auto byte = next_byte(0);
  if (!byte) return std::nullopt;
  // The flag is in the shared state, so a CR LF pair gives one Enter even when one program reads
  // the CR and the next the LF.
  const bool after_return = std::exchange(state_.after_carriage_return, *byte == '\r');
  switch (*byte) {
    case '\0':
      return std::nullopt;
    case '\r':
      return keys::enter;
    case '\n':
      return after_return ? std::nullopt : std::optional(keys::enter);
    case escape:
      return after_escape();
    case ctrl_u:
      return keys::ctrl_backspace;
    case '\b':
    case rubout:
      return erase_key(*byte);
    default:
      // Only a terminal's high bytes are decoded as UTF-8; those of a file or pipe go to key_of
      // one by one.
      return terminal_ && (*byte & 0x80) != 0 ? after_utf8_lead(*byte) : key_of(*byte);
  }
}

Key KeyDecoder::erase_key(char byte) const {
  termios modes{};
  // Without a terminal there is no erase setting to ask, and the byte is a plain character.
  if (!terminal_ || tcgetattr(descriptor_, &modes) != 0) return key_of(byte);
  // DEL is Backspace on nearly every terminal, whatever its settings claim.
  return byte == rubout || modes.c_cc[VERASE] == '\b' ? keys::backspace : keys::ctrl_backspace;
}

// A lone ESC times out with no bytes and is the Esc key. ESC and "x" are two keys: the x is put
// back and read next. From a file an unknown sequence is put back whole, and its bytes follow the
// Esc as keys.
std::optional<Key> KeyDecoder::after_escape() {
  std::string bytes;
  while (is_unfinished(bytes)) {
    const auto byte = next_byte(sequence_milliseconds);
    if (!byte) break;
    bytes += *byte;
  }
  for (const Sequence& sequence : sequences) {
    if (sequence.after_escape == bytes) return sequence.key;
  }
  // A terminal's other special keys must not leave a form as Esc and type their tail.
  if (terminal_ && bytes.size() > 1) return std::nullopt;
  unread(bytes);
  return keys::escape;
}

std::optional<Key> KeyDecoder::after_utf8_lead(char lead) {
  std::string bytes(1, lead);
  // The leading one bits give the length: 0xE2 is 11100010, three ones, so two more bytes are
  // read. A stray continuation byte such as 0x80 has a single one and reads none.
  for (int more = std::countl_one(static_cast<std::uint8_t>(lead)) - 1; more > 0; --more) {
    const auto byte = next_byte(sequence_milliseconds);
    if (!byte) break;
    bytes += *byte;
  }
  const char character = from_utf8(bytes).front();
  // A typed question mark is below 0x80 and never gets here, so a '?' can be dropped as a
  // character without a key.
  return character == '?' ? std::nullopt : std::optional(key_of(character));
}

void KeyDecoder::give_back() {
  // A pipe cannot seek; its bytes then stay on the shared stack for the next reader. A seek by 0
  // does no more than find this out.
  if (terminal_ || lseek(descriptor_, -static_cast<off_t>(state_.unread_count), SEEK_CUR) < 0) {
    return;
  }
  // Cleared before next_byte below, which would otherwise take from the stack bytes that the seek
  // has already returned.
  state_.unread_count = 0;
  if (!state_.after_carriage_return) return;
  // Skips the LF of a CR LF pair, so that the next program does not read it as an empty line;
  // another byte is stepped back over.
  if (const auto byte = next_byte(0); byte && byte != '\n') lseek(descriptor_, -1, SEEK_CUR);
}

}  // namespace host

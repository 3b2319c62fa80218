#include "host/keyboard.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "host/error.h"
#include "host/internal/heartbeat.h"
#include "host/internal/key_decoder.h"
#include "host/internal/shared_area.h"
#include "host/screen.h"

namespace host {
namespace {

constexpr char ctrl_c = 3;

/// A row of the keyboard, whose scan codes count up from its first key.
struct KeyRow {
  int first_scan_code;
  std::string_view plain;
  std::string_view shifted;
};

constexpr std::array<KeyRow, 5> key_rows{{
    {1, "\0331234567890-=\b\t", "\033!@#$%^&*()_+\177"},
    {16, "qwertyuiop[]\r", "QWERTYUIOP{}"},
    {30, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
    {43, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
    {57, " ", ""},
}};

std::uint8_t scan_code_of(char character) {
  for (const KeyRow& row : key_rows) {
    const auto index = std::min(row.plain.find(character), row.shifted.find(character));
    if (index != std::string_view::npos) {
      return static_cast<std::uint8_t>(row.first_scan_code + static_cast<int>(index));
    }
  }
  return 0;
}

}  // namespace

Key key_of(char character) {
  const auto code = static_cast<std::uint8_t>(character);
  std::uint8_t scan_code = scan_code_of(character);
  if (scan_code == 0 && code < ' ') scan_code = scan_code_of(static_cast<char>(code + '@'));
  return {code, scan_code};
}

Key Keyboard::wait_for_decision() {
  if (const auto key = wait_for_acknowledgement()) return *key;
  throw ProgramExit{exit_input_ended};
}

std::optional<Key> Keyboard::wait_for_acknowledgement() {
  for (;;) {
    heartbeat_.beat();
    heartbeat_.settle();
    if (state_.stored_count > 0) return take_stored();
    if (!decoder_.has_bytes() && !heartbeat_.wait_until_readable(decoder_.descriptor())) continue;
    if (const auto key = decoder_.next_key()) {
      take_in(*key);
    } else if (decoder_.ended()) {
      if (decoder_.is_terminal()) throw ProgramExit{exit_input_ended};
      return std::nullopt;
    }
  }
}

std::optional<std::string> Keyboard::read_line() {
  constexpr std::size_t longest_line = 127;
  std::string line;
  for (;;) {
    const auto key = wait_for_acknowledgement();
    if (!key && line.empty()) return std::nullopt;
    if (!key || key == keys::enter) break;
    if (key == keys::backspace && !line.empty()) {
      line.pop_back();
      screen_.print("\b \b");
    } else if (key->character >= ' ' && key != keys::ctrl_backspace && line.size() < longest_line) {
      line += static_cast<char>(key->character);
      screen_.print({&line.back(), 1});
    }
  }
  screen_.print("\n");
  return line;
}

bool Keyboard::key_waiting() {
  heartbeat_.beat();
  if (decoder_.is_terminal()) heartbeat_.take_terminal();
  while (state_.stored_count == 0 && decoder_.is_terminal() && decoder_.has_bytes()) {
    if (const auto key = decoder_.next_key()) take_in(*key);
    if (decoder_.ended()) throw ProgramExit{exit_input_ended};
  }
  return state_.stored_count > 0;
}

std::optional<Key> Keyboard::poll() {
  if (!key_waiting()) return std::nullopt;
  return take_stored();
}

void Keyboard::take_in(Key key) {
  if (key.character == ctrl_c) {
    heartbeat_.request_break();
  } else {
    store(key);
  }
}

void Keyboard::store(Key key) {
  if (state_.stored_count == state_.stored.size()) return;
  if (key == keys::insert) state_.insert_on = !state_.insert_on;
  state_.stored.at(state_.stored_count++) = key;
}

Key Keyboard::take_stored() {
  const Key key = state_.stored.front();
  std::shift_left(state_.stored.begin(), state_.stored.end(), 1);
  --state_.stored_count;
  return key;
}

bool Keyboard::insert_on() const { return state_.insert_on; }

void Keyboard::on_break(std::function<void()> handler) { heartbeat_.on_break(std::move(handler)); }

void Keyboard::take_break_as_key() {
  on_break([this] { store({}); });
}

}  // namespace host

#include "translator/formatter/responses.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

#include "host/strings.h"
#include "translator/formatter/statements.h"

namespace translator {
namespace {

constexpr std::string_view response_key_from = "02468ACEGIKMOQSUWYbdfhjlnprtvx";
constexpr std::string_view response_key_to = "J.<,%_>:#@Q=ABCDEFGHI123456789";

/// The columns in which both a RESPONSES and a VALID statement name the response.
std::string_view name_columns(std::string_view statement) { return host::slice(statement, 11, 22); }

/// The key code is the word's first character, or the one after its quote; either way the
/// translation takes the second place.
std::string translate_key(std::string_view word) {
  std::string key(word);
  if (key.empty() || key.starts_with('*')) return key;
  if (key.size() == 1) key += ' ';
  const std::size_t code = response_key_from.find(key[key.starts_with(quote) ? 1 : 0]);
  key[1] = code == std::string_view::npos ? ' ' : response_key_to[code];
  return key;
}

void append_response(std::string& line, std::string_view statement) {
  Words words = operands(statement);
  append_word(line, words.next());
  const std::string_view key = words.next();
  append_word(line, words.next());
  append_word(line, translate_key(key));
  append_rest(line, words);
}

}  // namespace

void Responses::store(std::string_view statement) {
  Slot& slot = response_slots_.emplace_back();
  const std::size_t size = statement.copy(slot.characters.data(), slot.characters.size());
  slot.size = static_cast<std::uint8_t>(size);
}

std::optional<std::size_t> Responses::number_of(std::string_view valid_statement) {
  const std::hash<std::string_view> hash_of;
  if (by_name_.empty()) {
    by_name_.reserve(response_slots_.size());
    for (const Slot& slot : response_slots_) {
      by_name_.emplace_back(hash_of(name_columns(slot.text())), by_name_.size() + 1);
    }
    std::ranges::sort(by_name_);
  }
  const std::string_view name = name_columns(valid_statement);
  const std::size_t hash = hash_of(name);
  for (auto entry = std::ranges::lower_bound(by_name_, std::pair{hash, std::size_t{0}});
       entry != by_name_.end() && entry->first == hash; ++entry) {
    if (name_columns(response_slots_[entry->second - 1].text()) == name) return entry->second;
  }
  return std::nullopt;
}

void Responses::write_responses(host::TextWriter& file) {
  if (std::exchange(written_, true)) return;
  std::string line;
  for (const Slot& slot : response_slots_) {
    line = line.empty() ? "/RESPONSES \n\t   " : "/\n\t ";
    append_response(line, slot.text());
    file.write(line);
  }
  file.write("\n");
}

}  // namespace translator

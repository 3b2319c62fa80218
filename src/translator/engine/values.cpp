#include "translator/engine/values.h"

#include "host/strings.h"
#include "translator/model/words.h"

namespace translator {
namespace {

constexpr char continuation = '-';

std::string_view take_word(InputData& data) {
  std::size_t length = 0;
  const std::string_view word = next_word(data.rest(), length);
  data.skip(length);
  return word;
}

/// Takes the opening character at the scan position, the text and the closing quote, if any.
std::string_view take_segment(InputData& data) {
  data.skip(1);
  const std::string_view text = data.rest().substr(0, data.rest().find(quote));
  data.skip(text.size() + 1);
  return text;
}

/// The closing parenthesis stays in the line.
std::string_view take_parenthesised(InputData& data) {
  data.skip(1);
  data.skip(data.rest().find_first_not_of(" \r"));
  const std::string_view text = host::trim_right(data.rest().substr(0, data.rest().find(')')));
  data.skip(text.size());
  return text;
}

/// Moves to the next line if a hyphen at the scan position says that the value goes on there.
bool follow_trailing_hyphen(InputData& data) {
  return data.rest().starts_with(continuation) && data.read_data_line();
}

/// Moves to the next line if a hyphen before its first quote says that it goes on with the value.
bool follow_leading_hyphen(InputData& data) {
  if (!data.read_data_line()) return false;
  const std::string_view line = data.line();
  const std::size_t opening = line.find(quote);
  const bool continues = opening != std::string_view::npos &&
                         host::trim_right(line.substr(0, opening)).ends_with(continuation);
  if (!continues) data.push_back_line();
  return continues;
}

void quoted_value(InputField& field, InputData& data) {
  data.skip_blanks();
  if (field.flags == FieldFlags::parenthesised && data.rest().starts_with('(')) {
    field.append(take_parenthesised(data));
  } else if (field.flags == FieldFlags::quoted && data.rest().starts_with(quote)) {
    do {
      field.append(take_segment(data));
    } while (follow_trailing_hyphen(data));
  } else {
    field.append(take_word(data));
  }
}

void block_value(InputField& field, InputData& data) {
  const auto follow =
      field.flags == FieldFlags::block1 ? follow_trailing_hyphen : follow_leading_hyphen;
  std::size_t row = 0;
  do {
    data.scan_to(data.line().find(quote));
    if (data.rest().empty()) return;
    row = field.store_rows(row, take_segment(data));
  } while (follow(data));
}

/// A value that is more than a word may begin on the next line; false if the file has none.
bool reach_value(InputData& data) {
  return data.rest().find_first_not_of(' ') != std::string_view::npos || data.read_data_line();
}

}  // namespace

void extract_values(const InputTemplate& matched, InputData& data) {
  data.scan_to(matched.wildcard ? 0 : matched.text.size() - 1);
  for (InputField* const field : matched.fields) {
    const bool enclosed =
        field->flags == FieldFlags::quoted || field->flags == FieldFlags::parenthesised;
    if (field->flags == FieldFlags::plain) {
      field->value.clear();
      field->append(take_word(data));
    } else if (enclosed || is_block(field->flags)) {
      if (!reach_value(data)) return;
      field->value.clear();
      enclosed ? quoted_value(*field, data) : block_value(*field, data);
    }
  }
}

}  // namespace translator

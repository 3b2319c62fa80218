/*
 * Turns one field position of an output template into text. `append_field_text` changes the input
 * value in place, picks the wanted part, then substitutes for it or pads and quotes it.
 */
#include "translator/engine/field_text.h"

#include <algorithm>

#include "host/strings.h"
#include "translator/model/words.h"

namespace translator {
namespace {

/// True where it carries.
bool increment_digit(char& digit) {
  if (!host::is_digit(digit)) return false;
  digit = digit == '9' ? '0' : static_cast<char>(digit + 1);
  return digit == '0';
}

/// A part number beyond the last part gives the last.
std::string_view part_of(std::string_view value, const FieldMarks& marks) {
  if (marks.part_number == 0) return value;
  // With '/' as the separator, part 2 of "A/B/C" drops "A/" and yields "B"; part 5 drops twice,
  // finds no more separators and yields "C".
  for (int part = 1; part < marks.part_number; ++part) {
    const std::size_t separator = value.find(marks.separator);
    if (separator != std::string_view::npos) value.remove_prefix(separator + 1);
  }
  return value.substr(0, value.find(marks.separator));
}

// A part wider than the field loses its end when aligned left and otherwise its beginning: "ABC"
// in width 2 gives "AB" or "BC".
void append_aligned(std::string& text, std::string_view part, std::size_t width,
                    const OutputField& field) {
  const std::size_t shown = std::min(width, part.size());
  if (field.alignment == Alignment::left) {
    text.append(part.substr(0, shown)).append(width - shown, field.fill);
  } else {
    text.append(width - shown, field.fill).append(part.substr(part.size() - shown));
  }
}

}  // namespace

// Runs back from the last character while digits carry: "A199" becomes "A200", "99" becomes "00",
// and a value that ends in a letter stays.
void increment_value(std::span<char> value) {
  auto digit = value.rbegin();
  while (digit != value.rend() && increment_digit(*digit)) ++digit;
}

void append_field_text(std::string& text, const FieldPosition& position,
                       const TranslatePairs& pairs) {
  const OutputField& field = *position.field;
  const FieldMarks& marks = position.marks;
  const std::span<char> value = field.input ? field.input->text() : std::span<char>();
  if (field.flags == FieldFlags::number && marks.increment) increment_value(value);
  if (marks.translate) pairs.translate_characters(value);

  const std::string_view part = part_of({value.data(), value.size()}, marks);
  if (part.empty() && marks.substitute) {
    text += *marks.substitute;
    return;
  }
  const bool quoted = field.flags == FieldFlags::quoted;
  if (quoted) text += quote;
  // The quotes lie outside the width. A field without a width takes the length of the whole value,
  // so part "B" of "A/B/C" is padded to five.
  append_aligned(text, part, field.width > 0 ? field.width : value.size(), field);
  if (quoted) text += quote;
}

}  // namespace translator

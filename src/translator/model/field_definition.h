#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace translator {

/// The flags are bits, but only a flag that stands alone has an effect.
enum class FieldFlags {
  plain = 0,
  number = 1,
  quoted = 2,
  parenthesised = 4,
  block1 = 8,
  block2 = 16,
};

constexpr bool is_block(FieldFlags flags) {
  return flags == FieldFlags::block1 || flags == FieldFlags::block2;
}

enum class Alignment { left, right };

/// The attributes that belong to one use of a field rather than to the field.
struct FieldMarks {
  /// Counts from 1; 0 is the whole value.
  int part_number = 0;
  char separator = '.';
  std::optional<char> substitute;
  bool increment = false;
  bool translate = false;
};

struct FieldDefinition {
  std::string name;
  FieldFlags flags = FieldFlags::plain;
  /// 0 where none is written.
  std::size_t width = 0;
  Alignment alignment = Alignment::left;
  char fill = ' ';
  std::string initial_value;
  FieldMarks marks;
};

/// Reads "!name!" or "!name-attributes!", with or without quotes around it. Any other word is a
/// name as it stands.
FieldDefinition parse_field_definition(std::string_view word);

}  // namespace translator

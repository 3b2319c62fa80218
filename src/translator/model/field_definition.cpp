#include "translator/model/field_definition.h"

#include <algorithm>

#include "host/strings.h"
#include "translator/model/words.h"

namespace translator {
namespace {

constexpr std::size_t width_digits = 4;

/// The attributes that are still unread. Each `take` moves on only where it finds what it seeks.
class Attributes {
 public:
  explicit Attributes(std::string_view text) : rest_(text) {}

  bool take(std::string_view attribute) { return take_with_operands(attribute, 0).has_value(); }

  std::optional<std::string_view> take_with_operands(std::string_view attribute,
                                                     std::size_t count) {
    if (!rest_.starts_with(attribute) || rest_.size() < attribute.size() + count) return {};
    advance(attribute.size());
    return advance(count);
  }

  std::string_view take_digits(std::size_t most = std::string_view::npos) {
    return advance(std::min({rest_.find_first_not_of("0123456789"), rest_.size(), most}));
  }

  std::string_view rest() const { return rest_; }

 private:
  std::string_view advance(std::size_t count) {
    const std::string_view taken = rest_.substr(0, count);
    rest_.remove_prefix(count);
    return taken;
  }

  std::string_view rest_;
};

void add_flag(FieldDefinition& field, FieldFlags flag) {
  field.flags = static_cast<FieldFlags>(static_cast<int>(field.flags) | static_cast<int>(flag));
}

void read_attributes(Attributes attributes, FieldDefinition& field) {
  if (const auto part = attributes.take_with_operands("X", 2)) {
    field.marks.part_number = static_cast<unsigned char>(part->front()) - '0';
    field.marks.separator = part->back();
  }
  field.marks.translate = attributes.take("T");
  if (const auto substitute = attributes.take_with_operands("Z", 1)) {
    field.marks.substitute = substitute->front();
  }
  if (attributes.take("N")) {
    add_flag(field, FieldFlags::number);
    field.initial_value = attributes.take_digits();
    field.marks.increment = attributes.take("+");
  }
  if (attributes.take("B1")) {
    add_flag(field, FieldFlags::block1);
  } else if (attributes.take("B2")) {
    add_flag(field, FieldFlags::block2);
  }
  if (attributes.take("Q")) add_flag(field, FieldFlags::quoted);
  if (attributes.take("(")) add_flag(field, FieldFlags::parenthesised);
  field.width =
      static_cast<std::size_t>(host::leading_number(attributes.take_digits(width_digits)));
  if (!attributes.take("L") && attributes.take("R")) field.alignment = Alignment::right;
  if (!attributes.rest().empty()) field.fill = attributes.rest().front();
}

/// Takes the mark off both ends of a word that has something between the two.
bool unwrap(std::string_view& word, char mark) {
  if (word.size() <= 2 || word.front() != mark || word.back() != mark) return false;
  word = word.substr(1, word.size() - 2);
  return true;
}

}  // namespace

FieldDefinition parse_field_definition(std::string_view word) {
  FieldDefinition field;
  if (unwrap(word, quote)) field.flags = FieldFlags::quoted;
  const std::size_t hyphen = unwrap(word, '!') ? word.find('-') : std::string_view::npos;
  field.name = word.substr(0, hyphen);
  if (hyphen != std::string_view::npos) read_attributes(Attributes(word.substr(hyphen + 1)), field);
  return field;
}

}  // namespace translator

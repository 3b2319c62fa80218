#include "translator/model/templates.h"

#include <algorithm>
#include <utility>

#include "host/strings.h"
#include "translator/model/pattern.h"
#include "translator/model/words.h"

namespace translator {
namespace {

/// How the data lines of the two models differ.
struct Form {
  /// What the text gets in the place of a field definition and of a backslash with an n.
  std::string_view field;
  std::string_view line_break;
  /// Quotes around a field definition belong to it, rather than to the text.
  bool quoted_definitions;
};

constexpr Form input_form{.field = "", .line_break = "", .quoted_definitions = true};
constexpr Form output_form{.field = "%s", .line_break = "\n", .quoted_definitions = false};

struct DataLine {
  std::string text;
  /// Every field definition of the line, each followed by a blank.
  std::string definitions;
  std::vector<FieldDefinition> fields;
};

/// The length of the field definition that the text starts with, or 0. One that is not closed takes
/// the rest of the line.
std::size_t field_definition_length(std::string_view text, const Form& form) {
  if (text.starts_with('!')) return std::min(text.find('!', 1), text.size() - 1) + 1;
  if (!form.quoted_definitions || !text.starts_with("'!")) return 0;
  const std::size_t inner = field_definition_length(text.substr(1), form);
  return host::slice(text, 1 + inner).starts_with(quote) ? inner + 2 : 0;
}

/// The definitions up to the first that has no name.
std::vector<FieldDefinition> parse_field_definitions(std::string_view line) {
  std::vector<FieldDefinition> fields;
  for (Words words(line);;) {
    FieldDefinition field = parse_field_definition(words.next());
    if (field.name.empty()) return fields;
    fields.push_back(std::move(field));
  }
}

DataLine take_apart(std::string_view line, const Form& form) {
  std::string text;
  std::string definitions;
  for (std::string_view rest = host::slice(line, 1); !rest.empty();) {
    if (const std::size_t length = field_definition_length(rest, form)) {
      definitions.append(rest.substr(0, length)).append(" ");
      text += form.field;
      rest.remove_prefix(length);
    } else if (rest.starts_with("\\n")) {
      text += form.line_break;
      rest.remove_prefix(2);
    } else {
      text += is_blank(rest.front()) ? ' ' : rest.front();
      rest.remove_prefix(1);
    }
  }
  std::vector<FieldDefinition> fields = parse_field_definitions(definitions);
  return {std::move(text), std::move(definitions), std::move(fields)};
}

/// Cuts the text at each "%s". "%%" is one percent sign, and any other stands for itself.
std::vector<std::string> split_at_fields(std::string_view text) {
  std::vector<std::string> pieces(1);
  while (const auto match = find_pattern(text, "%?")) {
    const std::string_view conversion = text.substr(match->position, match->length);
    pieces.back() += text.substr(0, match->position);
    if (conversion == "%s") {
      pieces.emplace_back();
    } else {
      pieces.back() += conversion == "%%" ? "%" : conversion;
    }
    text.remove_prefix(match->position + match->length);
  }
  pieces.back() += text;
  return pieces;
}

}  // namespace

InputTemplate rearrange_input_data_line(std::string_view line, Fields& fields) {
  const DataLine data = take_apart(line, input_form);
  InputTemplate result{compact_line(data.text), std::ranges::any_of(data.text, host::is_lower), {}};
  // The definitions stand behind the text, so a last word that is not followed by a blank runs
  // into the first of them, and the template ends without the blank.
  if (!data.definitions.empty() && !result.text.empty() && !data.text.ends_with(' ')) {
    result.text.pop_back();
  }
  for (const FieldDefinition& field : data.fields) {
    result.fields.push_back(&fields.add_input_field(field));
  }
  return result;
}

OutputTemplate rearrange_output_data_line(std::string_view line, Fields& fields) {
  const DataLine data = take_apart(line, output_form);
  OutputTemplate result{split_at_fields(data.text), {}};
  for (const FieldDefinition& field : data.fields) {
    result.fields.push_back({&fields.add_output_field(field), field.marks});
  }
  return result;
}

}  // namespace translator

#include "translator/model/fields.h"

#include "host/strings.h"

namespace translator {
namespace {

constexpr std::size_t default_input_width = 32;

std::string_view before_gap(std::string_view text) { return text.substr(0, text.find('\0')); }

template <typename Field>
Field* find_field(std::unordered_map<std::string, Field>& fields, std::string_view name) {
  const auto found = fields.find(host::to_upper(name));
  return found == fields.end() ? nullptr : &found->second;
}

}  // namespace

std::span<char> InputField::text() { return {value.data(), before_gap(value).size()}; }

void InputField::append(std::string_view more) { value += more.substr(0, width - value.size()); }

std::size_t InputField::store_rows(std::size_t row, std::string_view segment) {
  if (segment.empty()) return row + 1;
  if (row * row_size < width) {
    value.resize(row * row_size, '\0');
    append(segment);
  }
  return row + (segment.size() + row_size - 1) / row_size;
}

std::vector<std::string_view> InputField::rows() const {
  std::vector<std::string_view> rows;
  for (std::size_t start = 0; start < value.size(); start += row_size) {
    rows.push_back(before_gap(host::slice(value, start, row_size)));
  }
  return rows;
}

InputField& Fields::add_input_field(const FieldDefinition& definition) {
  const bool has_width = definition.width > 0 && definition.flags != FieldFlags::number;
  InputField field{definition.flags, has_width ? definition.width : default_input_width, {}};
  field.append(definition.initial_value);
  return input_.try_emplace(host::to_upper(definition.name), field).first->second;
}

OutputField& Fields::add_output_field(const FieldDefinition& definition) {
  const OutputField field{definition.flags, definition.width, definition.alignment, definition.fill,
                          find_input_field(definition.name)};
  return output_.try_emplace(host::to_upper(definition.name), field).first->second;
}

InputField* Fields::find_input_field(std::string_view name) { return find_field(input_, name); }

OutputField* Fields::find_output_field(std::string_view name) { return find_field(output_, name); }

}  // namespace translator

#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "translator/model/field_definition.h"

namespace translator {

/// A variable of the whole run, shared by every input definition that names it.
struct InputField {
  static constexpr std::size_t row_size = 80;

  FieldFlags flags;
  std::size_t width;
  /// Never longer than `width`. The rows of a block begin at multiples of `row_size`, and NULs fill
  /// the gaps between them.
  std::string value;

  /// The value as far as it is one piece of text.
  std::span<char> text();

  /// Adds as much as the width has room for.
  void append(std::string_view more);

  /// Stores a segment of a block from the given row on, and gives the first row after it.
  std::size_t store_rows(std::size_t row, std::string_view segment);

  /// The rows of a block, up to the last that is not empty.
  std::vector<std::string_view> rows() const;
};

struct OutputField {
  FieldFlags flags;
  /// 0 is as long as the value.
  std::size_t width;
  Alignment alignment;
  char fill;
  /// Where the value comes from; without one it is empty.
  InputField* input;
};

/// The fields of both models by name, in any case. The first definition of a name fixes the field,
/// and a field stays at its address.
class Fields {
 public:
  InputField& add_input_field(const FieldDefinition& definition);

  /// A new field takes its value from the input field of the same name.
  OutputField& add_output_field(const FieldDefinition& definition);

  InputField* find_input_field(std::string_view name);
  OutputField* find_output_field(std::string_view name);

 private:
  std::unordered_map<std::string, InputField> input_;
  std::unordered_map<std::string, OutputField> output_;
};

}  // namespace translator

/*
 * Turns parallel lists of two-digit numbers into the fields of a form, and finds a field by its
 * number.
 */
#include "support/form_layout.h"

#include "support/parameters.h"

namespace support {

FormLayout FM_LAYOUT(std::string_view rows, std::string_view columns, std::string_view lengths,
                     std::string_view required) {
  FormLayout layout;
  // Two digits and a comma make a step of 3, so field 2 is read from offset 3.
  for (std::size_t offset = 0; offset < rows.size(); offset += 3) {
    const auto value = [offset](std::string_view list) { return fixed_digits(list, offset, 2); };
    layout.push_back({{value(rows), value(columns)}, value(lengths), value(required) > 0});
  }
  return layout;
}

const FormField& FM_FIELDDEF(const FormLayout& layout, int field) {
  // Field 0 wraps to a huge index, so at() throws for it as for a number past the end.
  return layout.at(static_cast<std::size_t>(field - 1));
}

}  // namespace support

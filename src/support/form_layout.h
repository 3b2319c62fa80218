#pragma once

#include <string_view>
#include <vector>

#include "host/screen.h"

namespace support {

struct FormField {
  host::Position at;
  int length = 0;
  bool required = false;
};

using FormLayout = std::vector<FormField>;

/// Each list has a two-digit number for every field, with commas between: "03,05".
FormLayout FM_LAYOUT(std::string_view rows, std::string_view columns, std::string_view lengths,
                     std::string_view required);

/// Fields count from 1.
const FormField& FM_FIELDDEF(const FormLayout& layout, int field);

}  // namespace support

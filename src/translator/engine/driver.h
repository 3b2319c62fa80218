#pragma once

#include <string_view>

#include "console/console.h"
#include "host/writable_name.h"

namespace translator {

struct TranslationFiles {
  std::string_view control;
  std::string_view input_data;
  host::WritableName translation;
};

/// Translates the input data by the control file and the two models that it names, which lie in
/// the program directory. A translation file that cannot be created is a failure too, though the
/// translation then goes to standard output.
[[nodiscard]] bool translate_design(console::Console& console, const TranslationFiles& files);

}  // namespace translator

#pragma once

#include <optional>
#include <string_view>

#include "console/console.h"
#include "translator/model/model.h"

namespace translator {

/// Loads the control file and the models that its first two lines name. A file that cannot be read
/// is reported; a line that names no model fails without a word.
std::optional<Rules> load_rules(console::Console& console, std::string_view control_path);

}  // namespace translator

#pragma once

#include <string_view>

#include "console/console.h"
#include "host/writable_name.h"

namespace translator {

/// Turns the sorted translation into batch statements for the application, dialog and map tools.
/// A failure has been shown when it returns false.
[[nodiscard]] bool format_translation(console::Console& console, std::string_view sorted_file,
                                      const host::WritableName& formatted_file);

}  // namespace translator

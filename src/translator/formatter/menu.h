#pragma once

#include <string_view>

#include "host/text_file.h"

namespace translator {

/// Writes a MENU statement: its heading on a line of its own, then a line for each quoted item.
/// False where it was the heading that the file failed to take.
[[nodiscard]] bool write_menu(std::string_view statement, host::TextWriter& file);

}  // namespace translator

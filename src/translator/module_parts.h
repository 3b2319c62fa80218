#pragma once

#include <string_view>

#include "console/console.h"
#include "translator/upload_file.h"

namespace translator {

/// For each schema module of the list, which may be missing: its schema deletions, its dictionary
/// statements and its schema. Deletions are written only when `replace` is set.
void write_module_parts(console::Console& console, std::string_view module_list, UploadFile& upload,
                        bool replace);

}  // namespace translator

#pragma once

#include <string_view>

#include "console/console.h"
#include "host/writable_name.h"

namespace translator {

/// Any of these but the request file may be missing without a word.
struct UploadSources {
  std::string_view request_base_name;
  std::string_view dictionary;
  std::string_view formatted;
  std::string_view module_list;
};

struct UploadSummary {
  /// False where the dictionary file is missing or empty.
  bool dictionary_copied;
};

/// Writes the upload file from the sources and the files that INPUT.XMT lists; where there is
/// nothing to upload it leaves no such file. It changes no source, and any failure that would leave
/// the upload incomplete ends the program.
UploadSummary build_upload_file(console::Console& console, const UploadSources& sources,
                                const host::WritableName& upload_file);

}  // namespace translator

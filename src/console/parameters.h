#pragma once

#include <optional>
#include <string_view>

#include "console/error_handler.h"
#include "host/disk.h"
#include "host/screen.h"

namespace console {

/// The fields of the S1 line of PARAMS.DAT that the upload programs use.
enum class Colour { alert = 1, window = 3, choice = 4, emphasis = 6, prompt = 7 };

/// The settings of the program directory, read afresh at every call.
class Parameters {
 public:
  Parameters(host::Disk& disk, ErrorHandler& errors) : disk_(disk), errors_(errors) {}

  /// Comma field `n`, from 1, of the first line that begins with the key's two characters in any
  /// case. It is 7 where there is no such field, and 12 where the pointer file is empty.
  int get_param(std::string_view key, std::string_view file_name, int n);

  host::Attribute colour(Colour field);

 private:
  std::optional<int> find_field(host::TextReader& file, std::string_view path, std::string_view key,
                                int n);

  host::Disk& disk_;
  ErrorHandler& errors_;
};

}  // namespace console

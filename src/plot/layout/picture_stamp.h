#pragma once

#include <string>
#include <string_view>

#include "host/clock.h"

namespace plot::layout {

/// The picture's name in capitals with the date and time of its file. A dataflow diagram goes by
/// the name of its directory, since its file is named after its level.
std::string format_picture_stamp(std::string_view picture_path, const host::DateTime& modified,
                                 host::DateOrder order);

}  // namespace plot::layout

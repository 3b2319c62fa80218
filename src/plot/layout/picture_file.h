#pragma once

#include <optional>
#include <string_view>

#include "host/disk.h"
#include "plot/layout/layout_console.h"
#include "plot/layout/picture.h"

namespace plot::layout {

/// A limit out of its range is a fatal error.
void check_limits(ObjectLimits limits, LayoutConsole& console);

/// None when the file cannot be read; whatever else is wrong with it is a fatal error.
std::optional<Picture> read_picture(host::Disk& disk, std::string_view path,
                                    const PictureType& type, ObjectLimits limits,
                                    LayoutConsole& console);

}  // namespace plot::layout

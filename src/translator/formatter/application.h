#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "console/warnings.h"

namespace translator {

/// The two lines of an APPL statement. A number of responses that is too small for
/// `response_count` is raised to it, with a warning.
std::string format_application(std::string_view statement, std::size_t response_count,
                               console::Warnings& warnings);

}  // namespace translator

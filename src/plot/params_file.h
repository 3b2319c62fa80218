#pragma once

#include <string_view>

#include "plot/console.h"
#include "plot/plot_parameters.h"

/// What both programs need to read PARAMS.DAT.
namespace plot {

/// Takes the characters for digits without looking: a blank counts as -16.
int parse_fixed_digits(std::string_view line, std::size_t position, std::size_t count);

/// The "S3" line. An attribute that it is too short to hold is plain.
ScreenAttributes parse_attributes(std::string_view line);

}  // namespace plot

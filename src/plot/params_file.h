#pragma once

#include <string_view>

#include "host/plot_parameters.h"
#include "plot/console.h"

/// What both programs need to read PARAMS.DAT.
namespace plot {

using host::behind_key;
using host::OutputSetting;
using host::value_position;

/// Takes the characters for digits without looking: a blank counts as -16.
int parse_fixed_digits(std::string_view line, std::size_t position, std::size_t count);

/// The "S3" line. An attribute that it is too short to hold is plain.
ScreenAttributes parse_attributes(std::string_view line);

}  // namespace plot

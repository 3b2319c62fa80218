#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/clock.h"

namespace support {

/// Word `n` of the line, counted from 1; empty when the line has fewer.
std::string CO_WORD(std::string_view line, int n);

/// One to five digits as a reference number, right-aligned in five characters; none for any other
/// text.
std::optional<std::string> CO_CHECKREF(std::string_view text);

/// Ten characters, with '/' between the parts; today's date in the country's order by default.
std::string CO_DATE(const host::DateTime& date = host::now(),
                    host::DateOrder order = host::date_order());

}  // namespace support

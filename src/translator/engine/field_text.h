#pragma once

#include <span>
#include <string>

#include "translator/model/model.h"

namespace translator {

/// Adds 1 to the digits at the end of the value, without making it longer.
void increment_value(std::span<char> value);

/// Appends the text of a field. Incrementing and translating change the input value for good.
void append_field_text(std::string& text, const FieldPosition& position,
                       const TranslatePairs& pairs);

}  // namespace translator

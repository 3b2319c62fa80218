#pragma once

#include "translator/engine/input_data.h"
#include "translator/model/model.h"

namespace translator {

/// Reads the fields of a template that the line has matched, from further lines too where a value
/// goes on. The scan position is left behind the last value.
void extract_values(const InputTemplate& matched, InputData& data);

}  // namespace translator

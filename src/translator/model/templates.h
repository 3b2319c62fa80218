#pragma once

#include <string_view>

#include "translator/model/model.h"

namespace translator {

/// Both turn a model's data line into a template, and add its fields to the model's list.
InputTemplate rearrange_input_data_line(std::string_view line, Fields& fields);
OutputTemplate rearrange_output_data_line(std::string_view line, Fields& fields);

}  // namespace translator

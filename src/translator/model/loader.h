#pragma once

#include <span>
#include <string>

#include "translator/model/model.h"

namespace translator {

/// Both take the lines of a model file and silently drop what does not follow its format. The
/// input model comes first, because the output model is linked with it by name.
void load_input_model(Rules& rules, std::span<const std::string> lines);
void load_output_model(Rules& rules, std::span<const std::string> lines);

}  // namespace translator

#pragma once

#include "host/machine.h"

namespace translator {

/// MERIDOC [INPUT CONTROL TRANSLATION UPLOAD]: translates, sorts and formats the input data, if
/// there is any, and builds the upload file. It deletes no input before that file is complete.
int translator_main(host::Machine& machine, const host::Arguments& arguments);

}  // namespace translator

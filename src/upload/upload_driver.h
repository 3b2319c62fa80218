#pragma once

#include "host/machine.h"

namespace upload {

/// XFERDRV: runs the upload chain in the design directory and stores the upload file under the
/// name that OUTPUT.XMT gives. It reads no arguments and returns 0 however far it got.
int upload_driver_main(host::Machine& machine, const host::Arguments& arguments);

}  // namespace upload

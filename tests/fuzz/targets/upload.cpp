// The files that the upload is built from: the request file, the lists of files and modules, the
// dictionary and the module files, with the settings and the error texts.

#include "fuzz/targets/target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::Files files({"REQUEST.DBF", "INPUT.XMT", "SCHEMA.XMT", "!!MODULE.KUR",
                                  "HBORDERS.KUR", "HBORDERS.CSF", "STOCK.UPL", "OUTPUT.XMT",
                                  "../PROGRAMS/ERROR.TXT", "../PROGRAMS/PARAMS.DAT", "BL.PTR"});
  const auto chosen = files.feed({data, size});
  fuzz::run(fuzz::MERIDOC, {}, "\r\r\r");
  // The error texts are read only after a failure.
  if (chosen == 8) fuzz::site().remove("REQUEST.DBF");
  fuzz::run(fuzz::REQPURGE, {"HB"});
  fuzz::run(fuzz::REQPURGE, {});
  return 0;
}

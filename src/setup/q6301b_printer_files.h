#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/holds.h"
#include "support/library.h"

/// The files behind Q63's option B. All routines work in the current directory, which must be the
/// program directory, and end the program on the fatal-error screen when a file fails them.
namespace setup {

/// A printer can be chosen only when it has a set-up file of this kind.
inline constexpr std::string_view draft_setup_extension = "PSB";

struct Printer {
  static constexpr char no_quality = ' ';
  static constexpr char near_letter_quality = 'N';

  std::string name{};
  std::string page_length{};
  char quality = no_quality;

  bool has_quality() const { return quality != no_quality; }
  bool operator==(const Printer&) const = default;
};

/// Whether the name is fit to be the stem of a file name and a part of a command line.
bool is_printer_name(std::string_view name);
bool is_page_length(std::string_view lines);

/// The printer that PARAMS.DAT names.
Printer SP_READPRINTER(support::Library& library);

bool SP_SPECEXISTS(support::Dos& dos, std::string_view name);

/// The name and the quality that a printer's set-up file gives, without a page length. The name is
/// not checked.
Printer SP_READSPEC(support::Library& library, std::string_view name);

std::vector<std::string> SP_LISTFILES(support::Dos& dos, std::string_view extension);

/// Installs a printer whose name and page length have been checked, under the hold on PARAMS.DAT,
/// which KOLVEN shares.
void SP_PRINTERSETUP(support::Library& library, const Printer& printer,
                     const host::Hold& parameters);

}  // namespace setup

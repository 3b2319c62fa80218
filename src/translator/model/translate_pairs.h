#pragma once

#include <span>
#include <string>

namespace translator {

/// The characters that the control file replaces in fields marked T, pair by pair.
struct TranslatePairs {
  std::string from;
  std::string to;

  /// The first pair for a character counts.
  void translate_characters(std::span<char> text) const;
};

/// The pairs of the first hundred TRANSLATE lines.
TranslatePairs load_translate_pairs(std::span<const std::string> control_lines);

}  // namespace translator

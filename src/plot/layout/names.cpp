/*
 * Takes file paths apart and turns level numbers into file names. `split_path` finds the point of
 * the file's name, checks the order of the marks and the extension, and leaves what stands before
 * the point to `split_stem`. The first fault found ends the work and is returned in the result, so
 * the caller has to look at `fault` before it uses the pieces.
 */
#include "plot/layout/names.h"

#include <algorithm>

#include "host/strings.h"

namespace plot::layout {
namespace {

constexpr auto npos = std::string_view::npos;
constexpr std::size_t shortest_path = 3;
constexpr std::size_t longest_name = 8;

/// `point` is that of the file's name.
bool is_out_of_order(std::string_view path, std::size_t point) {
  const std::size_t colon = path.find(':');
  const std::size_t separator = path.find_first_of(path_separators);
  if (point == npos) return colon != npos || separator != npos;
  // A missing separator is `npos`, the greatest value, so "C:AB.X" passes: its colon at 1 is
  // neither beyond `npos` nor beyond the point at 4.
  return colon != npos && (colon > separator || colon > point);
}

/// Takes apart what stands before the extension.
PathFault split_stem(std::string_view stem, SplitPath& split) {
  if (const std::size_t colon = stem.find(':'); colon != npos) {
    if (colon != 1) return PathFault::misplaced_colon;
    split.drive = stem.substr(0, 2);
    // With the drive cut off, a colon that is still found must be a second one.
    stem.remove_prefix(2);
    if (stem.find(':') != npos) return PathFault::second_colon;
  }
  split.name = last_component(stem);
  split.directory = stem.substr(0, stem.size() - split.name.size());
  if (split.name.empty()) return PathFault::no_name;
  return split.name.size() > longest_name ? PathFault::long_name : PathFault::none;
}

std::optional<char> encode_level_number(std::string_view digits) {
  constexpr std::string_view codes = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  // Refusing a leading zero rules out 0 itself and leaves one spelling for each number.
  if (digits.empty() || digits.starts_with('0') || !std::ranges::all_of(digits, host::is_digit)) {
    return std::nullopt;
  }
  const auto number = static_cast<std::size_t>(host::leading_number(digits));
  return number < codes.size() ? std::optional(codes[number]) : std::nullopt;
}

}  // namespace

std::string_view last_component(std::string_view path) {
  const std::size_t separator = path.find_last_of(path_separators);
  return separator == npos ? path : path.substr(separator + 1);
}

SplitPath split_path(std::string_view path) {
  if (path.size() < shortest_path) return {PathFault::too_short};
  // The search starts at the last component, so that the first point in "A.B\C.D" is not taken for
  // that of the file's name.
  const std::size_t point = path.find('.', path.size() - last_component(path).size());
  if (is_out_of_order(path, point)) return {PathFault::out_of_order};
  if (point == npos) return {PathFault::no_point};

  const std::string_view extension = path.substr(point + 1);
  SplitPath split;
  split.extension = extension.substr(0, longest_extension);
  if (extension.find('.') != npos) {
    split.fault = PathFault::second_point;
  } else if (extension.size() > longest_extension) {
    split.fault = PathFault::long_extension;
  } else {
    split.fault = split_stem(path.substr(0, point), split);
  }
  return split;
}

std::optional<std::string> encode_level_name(std::string_view level) {
  std::string name = "-";
  // The hyphen takes one of the eight places, so an eighth number ends the loop without a result.
  // A trailing point leaves an empty number behind it, which fails as well.
  while (name.size() < longest_name) {
    const std::size_t point = level.find('.');
    const auto code = encode_level_number(level.substr(0, point));
    if (!code) break;
    name += *code;
    if (point == npos) return name;
    level.remove_prefix(point + 1);
  }
  return std::nullopt;
}

}  // namespace plot::layout

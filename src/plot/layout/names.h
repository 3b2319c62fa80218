#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace plot::layout {

inline constexpr std::string_view path_separators = "\\/";
inline constexpr std::size_t longest_extension = 3;

enum class PathFault {
  none = 0,
  no_point = 1,
  too_short = 3,
  second_point = 4,
  long_extension = 5,
  misplaced_colon = 6,
  second_colon = 7,
  no_name = 8,
  long_name = 9,
  out_of_order = 10,
};

/// After a fault, the pieces that were not reached are empty.
struct SplitPath {
  PathFault fault = PathFault::none;
  /// With its colon.
  std::string drive{};
  /// With its last separator.
  std::string directory{};
  std::string name{};
  std::string extension{};
};

/// Splits the path of a file whose name has at most eight characters, a point and an extension.
SplitPath split_path(std::string_view path);

/// What follows the last separator.
std::string_view last_component(std::string_view path);

/// The file name of a level of a hierarchical picture: "-12A" for "1.2.10". None unless there are
/// one to seven numbers, each from 1 to 35.
std::optional<std::string> encode_level_name(std::string_view level);

}  // namespace plot::layout

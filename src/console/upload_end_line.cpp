#include "console/upload_end_line.h"

#include <algorithm>
#include <cctype>

#include "host/strings.h"

namespace console {
namespace {

constexpr std::size_t count_digits = 7;

}  // namespace

std::string upload_end_line(std::int64_t lines) {
  return std::string(upload_end_marker) + " " +
         host::pad_left(std::to_string(lines), count_digits, '0');
}

bool is_complete_upload(host::Disk& disk, std::string_view name) {
  // The line before it ends, too.
  const std::string tail_pattern = "\n" + upload_end_line(0);
  auto file = disk.open(name);
  if (!file) return false;
  const auto size = file->size();
  const auto length = static_cast<std::int64_t>(tail_pattern.size());
  if (!size || *size < length || failed(file->seek(*size - length))) return false;
  const auto tail = file->read(tail_pattern.size());
  const std::size_t digits_at = tail_pattern.size() - count_digits;
  return tail && tail->size() == tail_pattern.size() &&
         tail->starts_with(std::string_view(tail_pattern).substr(0, digits_at)) &&
         std::ranges::all_of(tail->substr(digits_at),
                             [](unsigned char c) { return std::isdigit(c) != 0; });
}

}  // namespace console

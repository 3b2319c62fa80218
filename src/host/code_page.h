#pragma once

#include <string>
#include <string_view>

namespace host {

/// The Enter symbol of prompts, ◄┘, in code page 437.
inline constexpr std::string_view enter_symbol = "\x11\xD9";

/// Code page 437 as a screen shows it: the control codes are pictures and 0 is a blank.
std::string to_utf8(std::string_view cp437);

/// A control character, a character that the code page lacks and a broken sequence become '?'.
std::string from_utf8(std::string_view utf8);

/// Whether the text is printable ASCII, which reads the same in UTF-8 and in the code page.
bool is_printable_ascii(std::string_view text);

}  // namespace host

/*
 * Names the byte sequences that terminals send for special keys, as strings that tests can join
 * with typed text.
 */
#pragma once

#include <string>

/// The bytes of the special keys, for a script and for a terminal alike.
namespace rig::key {

inline const std::string enter = "\r";
inline const std::string escape = "\033";
inline const std::string tab = "\t";
inline const std::string shift_tab = "\033[Z";
inline const std::string up = "\033[A";
inline const std::string down = "\033[B";
inline const std::string right = "\033[C";
inline const std::string left = "\033[D";
// The 5 after the semicolon is the xterm modifier for Ctrl.
inline const std::string ctrl_right = "\033[1;5C";
inline const std::string ctrl_left = "\033[1;5D";
inline const std::string home = "\033[H";
inline const std::string end = "\033[F";
inline const std::string insert = "\033[2~";
inline const std::string del = "\033[3~";
inline const std::string page_up = "\033[5~";
inline const std::string page_down = "\033[6~";
// F1 to F4 begin with ESC O, while F9 has the numbered form with ESC [.
inline const std::string f1 = "\033OP";
inline const std::string f2 = "\033OQ";
inline const std::string f3 = "\033OR";
inline const std::string f4 = "\033OS";
inline const std::string f9 = "\033[20~";
// The digits are octal: this is byte 21, the same as Ctrl-U.
inline const std::string ctrl_backspace = "\025";
inline const std::string ctrl_c = "\003";

/// Only Backspace differs between the two.
inline const std::string script_backspace = "\b";
// Octal again: byte 127, DEL, where a script has byte 8.
inline const std::string terminal_backspace = "\177";

}  // namespace rig::key

#include "host/internal/terminfo.h"

// <term.h> makes a macro of every capability's long name, so only this file includes it.
#include <term.h>

namespace host {
namespace {

/// Terminals no longer need the delays, "$<5>", that their descriptions ask for.
std::string without_delays(const char* sequence) {
  std::string text = sequence == nullptr ? "" : sequence;
  for (auto at = text.find("$<"); at != std::string::npos; at = text.find("$<", at)) {
    text.erase(at, text.find('>', at) - at + 1);
  }
  return text;
}

std::string capability(const char* name) { return without_delays(tigetstr(name)); }

}  // namespace

std::string Terminfo::move_to(int row, int column) const {
  return without_delays(tiparm(place_cursor.c_str(), row, column));
}

std::optional<Terminfo> Terminfo::load(int descriptor) {
  int result = 0;
  if (setupterm(nullptr, descriptor, &result) != 0 &&
      setupterm("xterm-256color", descriptor, &result) != 0) {
    return std::nullopt;
  }
  Terminfo info;
  info.place_cursor = capability("cup");
  if (info.place_cursor.empty()) return std::nullopt;
  info.clear_all = capability("clear");
  info.clear_to_screen_end = capability("ed");
  info.plain = capability("sgr0");
  info.bold = capability("bold");
  info.reverse = capability("rev");
  info.hide_cursor = capability("civis");
  info.show_cursor = capability("cnorm");
  info.beep = capability("bel");
  info.last_cell_scrolls = tigetflag("am") > 0 && tigetflag("xenl") <= 0;

  const std::string foreground = capability("setaf");
  const std::string background = capability("setab");
  const int colours = tigetnum("colors");
  if (colours >= 8 && !foreground.empty() && !background.empty()) {
    // Above 256, only the first eight numbers name colours; the others are red, green and blue.
    info.colours = colours >= 16 && colours <= 256 ? 16 : 8;
  }
  for (std::size_t colour = 0; colour < info.colours; ++colour) {
    info.foreground.at(colour) =
        without_delays(tiparm(foreground.c_str(), static_cast<int>(colour)));
    info.background.at(colour) =
        without_delays(tiparm(background.c_str(), static_cast<int>(colour)));
  }
  return info;
}

}  // namespace host

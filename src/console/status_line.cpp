#include "console/status_line.h"

#include <algorithm>
#include <string>

#include "host/code_page.h"

namespace console {
namespace {

constexpr int most_lines_in_a_run = 5;
constexpr std::size_t row_size = host::screen_columns;
/// A long line runs on into the row below.
constexpr std::size_t longest_line = 2 * row_size;

std::string_view first_line(std::string_view text) {
  return text.substr(0, std::min(text.find('\n'), text.find('\0')));
}

std::string compose(std::string_view text, std::string_view file_name) {
  std::string line(first_line(file_name));
  if (!file_name.empty()) line += ": ";
  line += first_line(text);
  return line.substr(0, longest_line - host::enter_symbol.size()).append(host::enter_symbol);
}

}  // namespace

void StatusLine::status_message(std::string_view text, std::string_view file_name) {
  show_and_wait(compose(text, file_name), StatusWait::buffered);
}

void StatusLine::status_message_unbuffered(std::string_view text, std::string_view file_name) {
  show_and_wait(compose(text, file_name), StatusWait::unbuffered);
}

void StatusLine::show(std::string_view text, std::string_view file_name) {
  show_and_wait(compose(text, file_name), program_wait_);
}

void StatusLine::show_and_wait(std::string_view line, StatusWait wait) {
  if (status_message_count_ == most_lines_in_a_run) declare_system_dead(line);

  constexpr host::Position start{message_row, 0};
  const host::Attribute colour = parameters_.colour(Colour::alert);
  const std::size_t area = line.size() > row_size ? longest_line : row_size;
  cells_.write_string_at(start, colour, area, "");
  cells_.write_string_at(start, colour, line.size(), line);
  if (wait == StatusWait::buffered) {
    acknowledgements_.wait_for_character();
  } else {
    acknowledgements_.wait_for_enter();
  }
  cells_.write_string_at(start, colour, area, "");
  ++status_message_count_;
}

void StatusLine::declare_system_dead(std::string_view line) {
  constexpr std::string_view last_words =
      "Not only that, but THE SYSTEM IS DEAD!!! Press ENTER to return to DOS.";
  cells_.set_cursor({message_row, 0});
  for (const std::string_view message : {line, last_words}) {
    screen_.print(std::string(message) + '\n');
    acknowledgements_.wait_for_key();
  }
  throw host::ProgramExit{exit_fatal};
}

}  // namespace console

/*
 * Reports failed file operations on the screen and ends the program unless ERROR.TXT lets it go
 * on. The path is: build a headline, find ERROR.TXT through the pointer file, look up the error
 * number, show its text and wait. If the text cannot be had, the headline and mostly a reason are
 * shown instead, and an exception ends the program.
 */
#include "console/error_handler.h"

#include <algorithm>

#include "console/pointer_file.h"
#include "host/code_page.h"
#include "host/strings.h"

namespace console {
namespace {

constexpr host::Attribute light_red = 12;

/// A line of ERROR.TXT.
struct ErrorText {
  bool program_goes_on;
  std::string text;
};

std::string with_enter_symbol(const std::string& message) {
  return message + ' ' + std::string(host::enter_symbol);
}

std::string catastrophic_line(host::DosError error, std::string_view what,
                              std::string_view file_name) {
  return with_enter_symbol("Catastrophic Error: " + std::to_string(number(error)) + ' ' +
                           std::string(what) + ": " + std::string(file_name));
}

/// What follows the first word and the one blank that ends it.
std::string_view after_word(std::string_view line) {
  // "5 0 Access denied" gives "0 Access denied", and a second call "Access denied". Without a
  // blank the start lies one past the end, which `slice` has to accept.
  line = host::trim_left(line);
  return host::slice(line, std::min(line.find(' '), line.size()) + 1);
}

std::optional<ErrorText> find_text(host::TextReader& file, host::DosError error) {
  while (const auto line = file.read_line()) {
    if (host::leading_number(*line) != number(error)) continue;
    const std::string_view from_flag = after_word(*line);
    return ErrorText{host::leading_number(from_flag) != 0, std::string(after_word(from_flag))};
  }
  // Also the result of a read error, so the caller has to look at the file's error first.
  return std::nullopt;
}

}  // namespace

void ErrorHandler::catastrophic_error(host::DosError error, std::string_view file_name) {
  // Built first, because the failures on the way to the text show it.
  const std::string headline = catastrophic_line(error, "on file", file_name);
  const std::string path = error_file_path(headline);
  auto file = disk_.open_text(path);
  if (!file) {
    give_up(headline, "Failure opening " + path + "; Is that file in your Program Directory?");
  }
  const auto found = find_text(*file, error);
  if (failed(file->error())) give_up(headline);
  if (!found) {
    give_up(headline,
            with_enter_symbol("Unable to find " + std::to_string(number(error)) + " in " + path));
  }

  show(with_enter_symbol(std::string(file_name) + ": " + found->text));
  acknowledgements_.wait_for_character();
  // Running out of memory is fatal whatever the flag says.
  if (error == host::DosError::out_of_memory || !found->program_goes_on) end_program();
  if (const host::DosError closing = file->close(); failed(closing)) {
    // Not sent through `check`, which would come back here and open the same file again.
    give_up(catastrophic_line(closing, "closing", path));
  }
  cells_.restore_cursor();
}

bool ErrorHandler::check(host::DosError outcome, std::string_view file_name) {
  if (failed(outcome)) catastrophic_error(outcome, file_name);
  return !failed(outcome);
}

std::optional<std::string> ErrorHandler::read_checked_line(host::TextReader& file,
                                                           std::string_view file_name) {
  auto line = file.read_piece(checked_line_size);
  // At a plain end of file the error is no failure, so nothing is shown.
  if (!line) check(file.error(), file_name);
  return line;
}

std::string ErrorHandler::error_file_path(const std::string& headline) {
  using enum PointerFile::Failure;
  const PointerFile pointer = read_pointer_file(disk_);
  switch (pointer.failure) {
    case opening:
      give_up(headline, "Failure opening BL.PTR; Is that file in your Design Directory?");
    case reading:
      give_up(headline, "Failure reading BL.PTR; Is that file in your Design Directory?");
    case closing:
      give_up(headline, with_enter_symbol(
                            "Failure closing BL.PTR; Try again after running CHKDSK/F from DOS"));
    case none:
      break;
  }
  return pointer.path_of("ERROR.TXT");
}

void ErrorHandler::show(std::string_view message) {
  // Text past the last cell of the screen is cut off.
  constexpr auto cells_to_screen_end =
      std::size_t{host::screen_rows - message_row} * host::screen_columns;
  cells_.write_string_at({message_row, 0}, light_red, std::min(message.size(), cells_to_screen_end),
                         message);
}

void ErrorHandler::give_up(std::string_view headline, std::string_view reason) {
  for (const std::string_view message : {headline, reason}) {
    if (message.empty()) continue;
    show(message);
    acknowledgements_.wait_for_key();
  }
  end_program();
}

void ErrorHandler::end_program() {
  cells_.restore_cursor();
  // Callers must let this exception pass, or the program goes on after a fatal failure.
  throw host::ProgramExit{exit_fatal};
}

}  // namespace console

/*
 * Stops the program to wait for the user: errors, help, questions and the fatal-error screen. The
 * yes-or-no questions write their prompt on the message row and leave the answer to FM_YESNO,
 * which clears that row. Errors, these questions and the fatal screen first drop the keys typed
 * ahead, so that such a key cannot answer something not yet seen.
 */
#include "host/code_page.h"
#include "host/strings.h"
#include "support/fmx000_forms.h"
#include "support/run_time.h"

namespace support {
namespace {

constexpr KeySet enter_or_escape{key::enter, key::escape};

}  // namespace

void Forms::FM_ERROR(int number) {
  FM_FLUSHKEYS();
  FM_MESSAGE(number);
  FM_BEEP();
  keyboard_.acknowledge_any_key();
  FM_CLEARLINE(message_row);
}

void Forms::FM_HELP(int number) {
  screen_.DS_SAVESCREEN();
  FM_MESSAGE(number + 1);
  keyboard_.acknowledge({key::escape});
  screen_.DS_RESTORESCREEN();
}

TextInput Forms::FM_ASKNAME() {
  constexpr Position field{20, 18};
  FM_MESSAGE(message::name_prompt);
  TextInput name = FM_GETNAME(field, enter_or_escape, "");
  FM_CLEARLINE(field.row);
  return name;
}

bool Forms::FM_ASKYESNO(std::string_view prompt) {
  FM_CLEARLINE(message_row);
  FM_WRITE({message_row, 0}, attributes_.prompt, prompt);
  // A prompt of 10 characters fills columns 0 to 9, and the answer goes to column 11, one blank
  // away.
  return FM_YESNO(static_cast<int>(prompt.size()));
}

bool Forms::FM_CONFIRMDELETE(std::string_view name) {
  int column = 0;
  const auto write = [&](Attribute attribute, std::string_view text) {
    FM_WRITE({message_row, column}, attribute, text);
    column += static_cast<int>(text.size());
  };
  FM_CLEARLINE(message_row);
  write(attributes_.prompt, "Delete ");
  write(attributes_.emphasis, name);
  write(attributes_.prompt, ", are you sure? (Y/N) ");
  // The text already ends in a blank, so 1 is taken off: for the name ABC, column is 32 and the
  // answer goes to 32.
  return FM_YESNO(column - 1);
}

bool Forms::FM_YESNO(int end_column) {
  FM_FLUSHKEYS();
  Input<char> answer;
  do {
    answer = FM_GETCHOICE({message_row, end_column + 1}, enter_or_escape, KeySet::of("YN"), ' ');
    if (answer.empty) FM_BEEP();
  } while (answer.empty && answer.key != key::escape);
  FM_CLEARLINE(message_row);
  // Esc is a no even after Y has been typed.
  return answer.key != key::escape && answer.value == 'Y';
}

void Forms::FM_FLUSHKEYS() {
  while (keyboard_.KB_KEYREADY()) keyboard_.KB_READKEY();
}

void Forms::FM_FATAL(int code, int database_status, std::string_view description) {
  constexpr int first_error_number = 5000;
  const auto line = [this](std::string_view label, std::string_view value = "") {
    // Printed through bios_ and not screen_, because this can run before FM_START has set up the
    // screen.
    bios_.print(std::string(label).append(value) + '\n');
  };
  const auto number = [](int value) { return host::pad_left(std::to_string(value), 14); };
  const std::string stars(product_.banner.size(), '*');

  bios_.print(std::string(30, '\n'));
  line(stars);
  line(product_.banner);
  line(stars);
  line("");
  line("Error code    : ", number(code));
  line("Database code : ", number(database_status));
  line("Description   : ", description);
  bios_.print("\n\n" + std::string(host::enter_symbol) + " to continue ");
  FM_FLUSHKEYS();
  keyboard_.acknowledge({key::enter});
  // Code 16, for example, is reported as 5016.
  run_time_error_stop(bios_, product_.stop_text, first_error_number + code, database_status);
}

}  // namespace support

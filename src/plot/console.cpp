/*
 * Draws text, boxes and prompts directly on the screen and controls how the user can interrupt the
 * program. Esc seen by poll_key and Ctrl-Break seen by heed_break both lead to user_interrupt,
 * which either lets the program go on or cleans up and throws ProgramExit. Two members record what
 * the console is waiting for, so that a break in the middle of a wait is ignored or puts the open
 * question back.
 */
#include "plot/console.h"

#include <utility>

#include "host/strings.h"
#include "plot/fields.h"

namespace plot {
namespace {

constexpr int box_top_row = 9;
constexpr std::string_view interrupt_prompt =
    "G299  User Interrupt. [ENTER to continue, ESC to exit.] ";

bool is_enter(host::Key key) { return key.character == host::keys::enter.character; }
bool is_escape(host::Key key) { return key.character == host::keys::escape.character; }

}  // namespace

Console::Console(host::Machine& machine, int message_width)
    : machine_(machine), message_width_(message_width) {
  machine_.keyboard().on_break([this] { heed_break(); });
}

// The handler holds this object's address, so it has to be removed before the object is gone.
Console::~Console() { machine_.keyboard().on_break({}); }

void Console::put_cell(host::Position at, host::Cell cell) {
  // Only the column is checked; the row must be valid already.
  if (at.column < 0 || at.column >= host::screen_columns) return;
  machine_.screen().move_cursor(at);
  machine_.screen().put(at, cell);
}

void Console::show_text(int row, int column, host::Attribute attribute, std::string_view text) {
  for (const char character : text) put_cell({row, column++}, {character, attribute});
}

void Console::clear_screen() { machine_.screen().clear(host::whole_screen, host::plain_attribute); }

void Console::blank_message_row() {
  machine_.screen().clear({message_row, 0, message_row, message_width_ - 1}, attributes_.normal);
}

void Console::show_box(std::initializer_list<std::string_view> lines) {
  // The first line sets the width, so the list must not be empty. On 80 columns a width of 40
  // gives (80 - 40 - 2) / 2 = 19 as the left column, the 2 being the frame's sides.
  const std::size_t width = lines.begin()->size();
  const int column = (host::screen_columns - static_cast<int>(width) - 2) / 2;
  int row = box_top_row;
  const auto show_row = [&](const char* left, const std::string& inside, const char* right) {
    show_text(row++, column, attributes_.normal, left + inside + right);
  };
  const std::string edge(width, '\xCD');
  show_row("\xC9", edge, "\xBB");
  for (const std::string_view line : lines) show_row("\xBA", host::pad_right(line, width), "\xBA");
  show_row("\xC8", edge, "\xBC");
}

std::string Console::page_counter(int page, int page_count) {
  return "Page " + right_aligned(page, 3) + " of " + right_aligned(page_count, 3);
}

void Console::show_prompt(std::string_view prompt) {
  // Only a view is kept, so the prompt's text must stay alive until it is answered.
  open_prompt_ = prompt;
  blank_message_row();
  show_text(message_row, 0, attributes_.error, prompt);
}

bool Console::ask(std::string_view prompt) {
  show_prompt(prompt);
  host::Key key = machine_.keyboard().wait_for_decision();
  for (; !is_enter(key) && !is_escape(key); key = machine_.keyboard().wait_for_decision()) beep();
  // Cleared as soon as the answer is there, or a later break would put the old question back on
  // the screen.
  open_prompt_ = {};
  blank_message_row();
  return is_enter(key);
}

void Console::wait_for_enter(OtherKeys other_keys) {
  // While this is set, heed_break does nothing. The wait ends on Enter, and also when the keyboard
  // returns no key.
  waiting_for_enter_ = true;
  while (const auto key = machine_.keyboard().wait_for_acknowledgement()) {
    if (is_enter(*key)) break;
    if (other_keys == OtherKeys::beep) beep();
  }
  waiting_for_enter_ = false;
}

void Console::poll_key() {
  if (const auto key = machine_.keyboard().poll(); key && is_escape(*key)) user_interrupt();
}

void Console::heed_break() {
  // The copy is needed because the ask() inside user_interrupt overwrites open_prompt_ and leaves
  // it empty.
  const std::string_view interrupted_prompt = open_prompt_;
  // A break during the interrupt prompt itself is ignored, which keeps that question from being
  // nested in itself.
  if (waiting_for_enter_ || interrupted_prompt == interrupt_prompt) return;
  user_interrupt();
  if (!interrupted_prompt.empty()) show_prompt(interrupted_prompt);
}

void Console::user_interrupt() {
  if (ask(interrupt_prompt)) return show_resumption();
  show_text(message_row, 0, attributes_.error, user_abort);
  // Clean-up has to run before the throw, which leaves this function for good.
  run_clean_up();
  throw host::ProgramExit{exit_user_abort};
}

void Console::run_clean_up() {
  // The function is taken out before it is called, so a clean-up that leads back here finds
  // nothing left to run.
  if (const auto clean_up = std::exchange(clean_up_, {})) clean_up();
}

}  // namespace plot

/*
 * Sets up the dialogue layer and gives it its basic writing and input routines. FM_START has to
 * run before these, since it fills the colour table and copies five entries into attributes_,
 * which the clearing and input routines use. Text, digits and names all go through FM_GETFIELD and
 * a FieldEditor made for that one call, while single-letter choices read the keyboard directly.
 * The capitals setting belongs to the shared keyboard, so FM_GETNAME and FM_GETCHOICE switch it
 * off again when their input ends.
 */
#include "support/fmx000_forms.h"

#include <algorithm>

#include "host/strings.h"
#include "support/parameters.h"
#include "support/stx000_strings.h"

namespace support {
namespace {

constexpr int parameters_missing_code = 16;

/// A line that ends early leaves the rest of its entries alone.
void read_colour_line(Screen& screen, std::string_view line, int first_entry) {
  constexpr int entries_per_line = 9;
  // Positions count from 1 here and 0 ends the loop, hence the - 1 for the index. S1 fills entries
  // 0 to 8 and S2 entries 9 to 17.
  std::size_t position = ST_SKIPSET(line, 3);
  for (int n = 0; n < entries_per_line && position > 0 && position <= line.size(); ++n) {
    screen.DS_SETATTR(static_cast<Attribute>(fixed_digits(line, position - 1, 3)), first_entry + n);
    position += number_distance;
  }
}

std::string normalised_name(std::string_view text) {
  std::string name;
  // Blanks and underscores both part words, so BLUE SKY and BLUE_SKY give the same name.
  for (const std::string_view word : host::words(text, " _")) {
    name.append(name.empty() ? "" : " ").append(word);
  }
  return ST_BLANKSTOUNDERSCORES(name);
}

bool is_name_or_reference(std::string_view text) {
  constexpr std::size_t longest_reference = 5;
  // Without a capital letter, 123 passes as a reference, but 123456 is too long and 12_3 holds an
  // underscore. An empty text passes too, so a name field can be left blank.
  return std::ranges::any_of(text, host::is_upper) ||
         (text.size() <= longest_reference && text.find('_') == std::string_view::npos);
}

}  // namespace

void Forms::FM_START(std::string_view program_directory) {
  keyboard_.KB_UPPEROFF();
  keyboard_.KA_BREAKOFF();
  screen_.DS_INIT();
  FM_READPARAMS(program_directory);
  // These are copies, taken once the parameter file has filled the table. A later call of
  // FM_READPARAMS alone changes the table but not attributes_.
  attributes_ = {.input = screen_.DS_GETATTR(entry::input),
                 .background = screen_.DS_GETATTR(entry::background),
                 .notice = screen_.DS_GETATTR(entry::notice),
                 .emphasis = screen_.DS_GETATTR(entry::emphasis),
                 .prompt = screen_.DS_GETATTR(entry::prompt)};
  messages_.MS_OPEN(program_directory);
}

void Forms::FM_READPARAMS(std::string_view program_directory) {
  const auto lines = disk_.read_lines(parameters_path(program_directory));
  // FM_FATAL does not return, so lines holds a value from here on.
  if (!lines) FM_FATAL(parameters_missing_code, 0, "System parameter file missing");
  for (const std::string& line : *lines) {
    if (line.starts_with("S1")) read_colour_line(screen_, line, 0);
    if (line.starts_with("S2")) read_colour_line(screen_, line, 9);
  }
}

void Forms::FM_WRITE(Position at, Attribute attribute, std::string_view text) {
  screen_.DS_WRITESTRING(at, attribute, text);
}

void Forms::FM_CLEARFIELD(Position at, int length) {
  FM_WRITE(at, attributes_.input, fit("", length));
}

void Forms::FM_ERASEFIELD(Position at, int length) {
  FM_WRITE(at, attributes_.background, fit("", length));
}

void Forms::FM_CLEARLINE(int row) { screen_.DS_CLEARROW(row, attributes_.background); }

void Forms::FM_CLEARAREA(int bottom, int left, int top, int right) {
  // The parameters run bottom, left, top, right, but Frame takes the top first. All four are plain
  // ints, so the compiler would not notice a swap.
  screen_.DS_CLEARWINDOW({top, left, bottom, right}, attributes_.background);
}

void Forms::FM_CLEARSCREEN() { screen_.DS_CLEARSCREEN(attributes_.background); }

void Forms::show_field(const FormField& field, std::string_view text) {
  FM_WRITE(field.at, attributes_.input, fit(text, field.length));
}

void Forms::FM_SETUPPER(bool on) { on ? keyboard_.KB_UPPERON() : keyboard_.KB_UPPEROFF(); }

TextInput Forms::FM_GETFIELD(Position at, const KeySet& exit, int width, const KeySet& allowed,
                             std::string_view text, int position) {
  return FieldEditor(screen_, keyboard_)
      .ED_EDIT({at, width, attributes_.input}, allowed, exit, text, position);
}

TextInput Forms::FM_GETTEXT(Position at, const KeySet& exit, int width, std::string_view text,
                            int position) {
  return FM_GETFIELD(at, exit, width, KeySet::range(' ', '~'), text, position);
}

TextInput Forms::FM_GETDECIMAL(Position at, const KeySet& exit, int width, std::string_view text,
                               int position) {
  return FM_GETFIELD(at, exit, width, characters::digits, text, position);
}

TextInput Forms::FM_GETNAME(Position at, const KeySet& exit, std::string_view text, int position) {
  constexpr KeySet allowed = characters::letters_and_digits | KeySet::of(" _");
  TextInput name{.value = std::string(text), .position = position};
  for (;; FM_ERROR(message::invalid_name)) {
    // Normalising can shorten the name. A cursor place beyond its end becomes 0, which starts
    // behind the text instead of out among the blanks.
    if (name.position > std::ssize(name.value)) name.position = 0;
    FM_SETUPPER(true);
    name = FM_GETFIELD(at, exit, name_width, allowed, name.value, name.position);
    FM_SETUPPER(false);
    if (name.key == key::escape) return name;
    name.value = normalised_name(name.value);
    name.empty = name.value.empty();
    if (name.key == key::up || is_name_or_reference(name.value)) break;
  }
  // The screen still shows the name as it was typed, so the normalised form is written over it.
  show_field({at, name_width}, name.value);
  return name;
}

Input<char> Forms::FM_GETCHOICE(Position at, const KeySet& exit, const KeySet& choices,
                                char character) {
  FM_SETUPPER(true);
  KeyCode code = 0;
  do {
    FM_SHOWCHAR(at, attributes_.input, character);
    code = keyboard_.KB_GETKEY(choices | exit);
    // A choice only replaces the character shown. The loop goes on until an exit key, so the user
    // can still pick another.
    if (choices.contains(code)) character = static_cast<char>(code);
  } while (!exit.contains(code));
  FM_SETUPPER(false);
  return {code, character, 1, character == ' '};
}

int Forms::FM_CHECKREQUIRED(const std::vector<bool>& filled, const FormLayout& layout) {
  // A field that the layout does not describe is not required.
  for (std::size_t n = 0; n < filled.size() && n < layout.size(); ++n) {
    if (layout[n].required && !filled[n]) {
      FM_ERROR(message::field_required);
      // Element 0 belongs to field 1, so a gap at n = 1 gives 2.
      return static_cast<int>(n) + 1;
    }
  }
  return all_filled;
}

}  // namespace support

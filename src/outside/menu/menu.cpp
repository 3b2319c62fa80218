// MENU starts the workbench's programs in the design of the current directory.

#include <algorithm>
#include <array>

#include "host/strings.h"
#include "outside/menu/tasks.h"
#include "support/parameters.h"
#include "support/stx000_strings.h"

namespace outside {
namespace {

namespace key = support::key;

// One line of the menu and what it starts. Drawing, key handling and the start all work from this
// table, so a new entry needs no other code as long as the rows suffice.
struct Entry {
  /// Only the first entry of a group has one.
  std::string_view heading;
  // Must be a digit or a capital, because a typed key is turned into a capital before it is
  // compared. It must also be unique, since the first match wins.
  char letter;
  std::string_view label;
  std::string_view programs;
  // Returns the outcome to show under the menu. The lambdas capture nothing, so they convert to
  // this plain pointer and the table can be constant.
  std::string (*start)(Tasks&);
};

constexpr auto entries = std::to_array<Entry>({
    {"Reports", '1', "Entity descriptions", "R2201", [](Tasks& t) { return t.report("R2201"); }},
    {"", '2', "Relationship descriptions", "R2202", [](Tasks& t) { return t.report("R2202"); }},
    {"", '3', "Data inventory", "R2203", [](Tasks& t) { return t.report("R2203"); }},
    {"", '4', "Data store / entity cross reference", "R2206",
     [](Tasks& t) { return t.report("R2206"); }},
    {"", '5', "Dataflow inventory", "R2207", [](Tasks& t) { return t.report("R2207"); }},
    {"Diagrams", 'P', "Plot a picture", "PLOTPREP, PICPLOT", [](Tasks& t) { return t.plot(); }},
    {"Mainframe", 'U', "Build the pending upload", "XFERDRV, MERIDOC",
     [](Tasks& t) { return t.upload(); }},
    {"", 'R', "Purge requests", "REQPURGE", [](Tasks& t) { return t.purge(); }},
    {"Set-up", 'A', "Listing title", "Q63", [](Tasks& t) { return t.system_parameters('A'); }},
    {"", 'B', "Printer", "Q63", [](Tasks& t) { return t.system_parameters('B'); }},
    {"", 'C', "Colours and pens", "Q63", [](Tasks& t) { return t.system_parameters('C'); }},
    {"", 'D', "Defaults and data store contents", "q41",
     [](Tasks& t) { return t.stored_defaults(); }},
    {"", 'N', "New design directory", "q57", [](Tasks& t) { return t.new_directory(); }},
});

constexpr int title_column = 38;
constexpr std::size_t title_width = 40;
constexpr int first_entry_row = 2;
/// The outcome ends on this row, and takes the rows above it that it needs.
constexpr int last_outcome_row = 20;
constexpr int outcome_rows = 3;
constexpr int heading_column = 2;
constexpr int entry_column = 16;
// Labels fill columns 16 to 56, which leaves two blank columns before the programs at 59.
constexpr int entry_width = 41;
constexpr int programs_column = 59;

class Menu {
 public:
  Menu(support::Library& library, const std::string& program_directory)
      : library_(library), forms_(library.forms), tasks_(library, program_directory) {}

  void run() {
    std::string outcome;
    // The outcome of one task is shown while the next choice is awaited. The menu is then drawn
    // without it before the chosen task starts.
    while (choose(outcome)) {
      draw("");
      outcome = entries.at(selected_).start(tasks_);
    }
    // Each `draw` hides the cursor, so it has to be brought back on leaving.
    library_.screen.DS_SHOWCURSOR();
  }

 private:
  /// False when the user leaves instead.
  bool choose(std::string_view outcome) {
    for (;;) {
      draw(outcome);
      const support::KeyCode code = library_.keyboard.KB_GETKEY(support::KeySet::range(0, 255));
      const auto* const named =
          std::ranges::find(entries, host::to_upper(static_cast<char>(code)), &Entry::letter);
      // A letter also moves the selection, so the entry stays marked after its task and Enter
      // starts it again.
      if (named != entries.end()) selected_ = static_cast<std::size_t>(named - entries.begin());
      if (named != entries.end() || code == key::enter) return true;
      if (code == key::escape || code == key::ctrl_break) return false;
      if (code == key::up || code == key::down) {
        // Wraps round at both ends. With 13 entries, up from 0 gives (0 + 12) % 13 = 12, and down
        // from 12 gives 13 % 13 = 0. Adding 12 instead of subtracting 1 keeps the unsigned index
        // from going below zero.
        selected_ = (selected_ + (code == key::up ? entries.size() - 1 : 1)) % entries.size();
      } else {
        forms_.FM_BEEP();
      }
    }
  }

  void draw(std::string_view outcome) {
    const support::FormAttributes& colours = forms_.attributes();
    forms_.FM_MESSAGE(message::menu);
    draw_listing_title();
    // Starts one row early because each heading first moves down one, which also leaves a blank
    // row between groups. The first group takes rows 2 to 6, the next starts on 8, and the last
    // entry lands on 17, just above the three rows that an outcome may need.
    int row = first_entry_row - 1;
    for (const Entry& entry : entries) {
      if (!entry.heading.empty())
        forms_.FM_WRITE({++row, heading_column}, colours.notice, entry.heading);
      draw_entry(row++, entry);
    }
    draw_outcome(outcome);
    library_.screen.DS_HIDECURSOR();
  }

  /// Broken into rows at blanks, where it has them; one row, below a gap, if it fits.
  void draw_outcome(std::string_view outcome) {
    std::vector<std::string_view> rows;
    while (!outcome.empty() && rows.size() < outcome_rows) {
      std::size_t end = outcome.size();
      // The last permitted row is not broken: it takes all the remaining text and is cut with a
      // mark when written.
      if (end > host::screen_columns && rows.size() + 1 < outcome_rows) {
        // The search starts at the character just behind a full row, so a word that ends exactly
        // at the edge stays whole. Without a usable blank the text is cut at the full width.
        end = outcome.rfind(' ', host::screen_columns);
        if (end == std::string_view::npos || end == 0) end = host::screen_columns;
      }
      rows.push_back(outcome.substr(0, end));
      outcome = host::trim_left(outcome.substr(end));
    }
    // One row is placed as if there were two: 20 - 2 + 1 = 19, with row 18 left as the gap. Two
    // rows take 19 and 20, three take 18 to 20.
    int row = last_outcome_row - static_cast<int>(std::max<std::size_t>(rows.size(), 2)) + 1;
    for (const std::string_view text : rows) {
      forms_.FM_WRITE({row++, 0}, forms_.attributes().notice,
                      support::cut_with_mark(text, host::screen_columns));
    }
  }

  /// It is read each time, because one of the programs changes it.
  void draw_listing_title() {
    const std::string title =
        support::read_pointer_file(library_.machine.disk(), pointer_stem + ".PTR").listing_title;
    // Padded to the full 40 columns, so that a short title ends at the right edge and covers a
    // longer one drawn before.
    forms_.FM_WRITE({0, title_column}, library_.screen.DS_GETATTR(support::entry::banner),
                    host::pad_left(title.substr(0, title_width), title_width));
  }

  void draw_entry(int row, const Entry& entry) {
    const support::FormAttributes& colours = forms_.attributes();
    // Comparing addresses works because `draw` passes references to the table's own elements.
    const bool selected = &entry == &entries.at(selected_);
    forms_.FM_WRITE({row, entry_column}, selected ? colours.input : colours.background,
                    support::fit("    " + std::string(entry.label), entry_width));
    // Written after the label, whose four leading blanks leave room for it: the letter stands in
    // column 17 and the label starts in column 20.
    forms_.FM_SHOWCHAR({row, entry_column + 1}, selected ? colours.input : colours.emphasis,
                       entry.letter);
    forms_.FM_WRITE({row, programs_column}, colours.background, entry.programs);
  }

  support::Library& library_;
  support::Forms& forms_;
  Tasks tasks_;
  std::size_t selected_ = 0;
};

int menu_main(host::Machine& machine, const host::Arguments& /*arguments*/) {
  // Read before the library starts, because it names the program directory and because a failure
  // can then be told on the plain screen.
  const auto pointer = support::read_pointer_file(machine.disk(), pointer_stem + ".PTR");
  if (failed(pointer.reading_error())) {
    machine.screen().print("Start MENU in a design directory: here it cannot read " + pointer_stem +
                           ".PTR.\n");
    return support::exit_run_time_error;
  }
  support::Library library(machine, support::calderway);
  library.start(pointer.program_directory);
  Menu(library, pointer.program_directory).run();
  return 0;
}

}  // namespace
}  // namespace outside

int main(int argc, char** argv) { return host::run_program(argc, argv, outside::menu_main); }

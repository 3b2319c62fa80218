/*
 * Reads a picture from its text file into tables indexed by slot. `PictureReader` goes through the
 * file once, in fixed order: description, version, the editor's lines, then the sections for
 * icons, links and notes. Its methods share `line_`, which holds the current line after
 * `normalise_line`. A read error looks like the end of the file while reading goes on;
 * `read_picture` checks for it afterwards and discards the picture.
 */
#include "plot/layout/picture_file.h"

#include <initializer_list>
#include <new>

#include "host/strings.h"
#include "plot/fields.h"
#include "plot/layout/normalise_line.h"
#include "plot/numbers.h"

namespace plot::layout {
namespace {

constexpr ObjectLimits highest_limits{.icons = 4095, .links = 3276, .notes = 4095};
constexpr std::size_t longest_line = 119;
constexpr std::size_t longest_description = 84;

/// Lines 3 to 6 keep the state of the picture's editor.
constexpr int editor_lines = 4;

/// What stands between the first "<" and the last ">".
std::string extract_delimited(std::string_view line) {
  const std::string_view opened = host::slice(line, line.find('<'));
  // The last ">" counts, so a text may contain that character itself: "<A > B>" gives "A > B".
  const std::size_t closing = opened.rfind('>');
  return std::string(closing == std::string_view::npos ? "" : opened.substr(1, closing - 1));
}

/// The numbers of an object's line, up to the first thing that is no number or no comma.
class Values {
 public:
  explicit Values(std::string_view text) : rest_(text) {}

  // Takes one number and the comma right behind it. `rest_` is emptied first, so whatever else
  // follows ends the list for good: "7,,9" gives 7 and then nothing, and the 9 is not reached.
  std::optional<std::int32_t> next() {
    const std::string_view number = host::trim_left(rest_);
    const std::string_view digits = number.substr(number.find_first_of("+-") == 0 ? 1 : 0);
    const std::string_view behind = host::trim_left(digits, "0123456789");
    rest_ = {};
    if (behind.size() == digits.size()) return std::nullopt;
    if (behind.starts_with(',')) rest_ = behind.substr(1);
    return host::leading_number(number);
  }

  /// The words for which the line has no value stay as they are.
  void fill(std::initializer_list<int*> words) {
    for (int* const word : words) {
      if (const auto value = next()) *word = low_word(*value);
    }
  }

 private:
  std::string_view rest_;
};

class PictureReader {
 public:
  PictureReader(host::TextReader& file, LayoutConsole& console) : file_(file), console_(console) {}

  Picture read(const PictureType& type, ObjectLimits limits) {
    Picture picture{type};
    picture.description = next_header_text().substr(0, longest_description);
    // After a read error the line is empty and would not match. That case is let through, so that
    // `read_picture` can return none instead of a version error being reported.
    if (next_header_text() != type.version && !failed(file_.error())) {
      console_.fatal_error("C73  Picture version error");
    }
    for (int line = 0; line < editor_lines; ++line) next_line();
    read_section('I', picture.icons, limits.icons, "C32  Illegal icon pointer in Line : ");
    read_section('L', picture.links, limits.links, "C33  Illegal link pointer in Line : ");
    read_section('N', picture.notes, limits.notes, "C34  Illegal note pointer in Line : ");
    // Has to wait until the tables are filled, because links and notes are checked against the
    // icons.
    picture.drop_dangling_objects();
    return picture;
  }

 private:
  /// False at the end of the file.
  bool next_line() {
    const auto line = file_.read_piece(longest_line);
    line_ = normalise_line(line.value_or(""));
    return line.has_value();
  }

  std::string next_header_text() {
    next_line();
    return extract_delimited(line_);
  }

  void read_section(char letter, auto& table, int limit, std::string_view illegal_slot) {
    try {
      // Room for the highest permitted slot is taken at once, so the `resize` below does not have
      // to allocate table storage.
      table.reserve(limit);
    } catch (const std::bad_alloc&) {
      console_.fatal_error("C28  Dynamic Storage Full");
    }
    while (next_line() && !line_.starts_with('/')) {
      // A line with another letter, or without a slot number, yields no values and is passed over.
      // "I5,2,100,200,30,40" puts an icon of definition 2 into slot 5, with its corner at (100,
      // 200) and a size of 30 by 40.
      Values values(line_.starts_with(letter) ? host::slice(line_, 1) : "");
      if (const auto slot = values.next()) {
        if (*slot < 0 || *slot >= limit) console_.fatal_error(illegal_slot, line_);
        // Slots may come in any order. Those skipped on the way keep their defaults, which mark
        // them as empty.
        if (*slot >= std::ssize(table)) table.resize(*slot + 1);
        fill(table[*slot], values);
      }
      console_.poll_key();
    }
  }

  static void fill(Icon& icon, Values& values) {
    values.fill({&icon.definition, &icon.corner.x, &icon.corner.y, &icon.size.x, &icon.size.y});
  }

  static void fill(Link& link, Values& values) {
    // The second and third numbers are read just to get to the ones behind them.
    int unused = 0;
    auto& [from, to] = link.line;
    values.fill({&link.icon, &unused, &unused, &link.end_flags, &from.x, &from.y, &to.x, &to.y});
  }

  void fill(Note& note, Values& values) {
    // The numbers end at the "<", and the text is then taken from `line_`, which must still hold
    // the same line.
    values.fill({&note.position.x, &note.position.y, &note.owner});
    store_note_text(note);
  }

  void store_note_text(Note& note) {
    // The text is set even when the line has none, so a second line for the same note slot is
    // fatal. A repeated icon or link overwrites the values it gives.
    if (note.text) console_.fatal_error("C27  Note text pointer is not NULL");
    try {
      note.text = extract_delimited(line_);
    } catch (const std::bad_alloc&) {
      console_.fatal_error(note.owner != empty_slot ? "C28  Dynamic space full"
                                                    : "C85  Dynamic memory full - Can't save text");
    }
  }

  host::TextReader& file_;
  LayoutConsole& console_;
  std::string line_;
};

}  // namespace

void check_limits(ObjectLimits limits, LayoutConsole& console) {
  const auto check = [&console](int limit, int highest, std::string_view message) {
    if (limit < 1 || limit > highest) console.fatal_error(message);
  };
  check(limits.icons, highest_limits.icons, "C81  Invalid number of Icons");
  check(limits.links, highest_limits.links, "C82  Invalid number of Links");
  check(limits.notes, highest_limits.notes, "C83  Invalid number of Notes");
}

std::optional<Picture> read_picture(host::Disk& disk, std::string_view path,
                                    const PictureType& type, ObjectLimits limits,
                                    LayoutConsole& console) {
  auto file = disk.open_text(path);
  if (!file) return std::nullopt;
  Picture picture = PictureReader(*file, console).read(type, limits);
  // Checked before closing, so that a picture cut short by a read error is not returned.
  if (failed(file->error())) return std::nullopt;
  if (failed(file->close())) {
    console.fatal_error(join_strings("C35  Failed to close input file : ", path));
  }
  return picture;
}

}  // namespace plot::layout

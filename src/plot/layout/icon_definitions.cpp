/*
 * Reads an icon definition file line by line into a PictureType. The first three characters of a
 * line pick its meaning: it opens or closes a definition, adds a fragment to the open one, or
 * changes a setting. The reader keeps the open definition, the coordinate factor and the running
 * counts between lines, so the order of lines matters. A broken limit or a bad value ends the
 * program through the console, so callers get a result only from a file that passed these checks.
 */
#include "plot/layout/icon_definitions.h"

#include <array>
#include <utility>

#include "host/strings.h"
#include "plot/fields.h"
#include "plot/hardware_file.h"
#include "plot/layout/normalise_line.h"
#include "plot/numbers.h"

namespace plot::layout {
namespace {

constexpr std::size_t longest_line = 79;
constexpr std::size_t keyword_length = 3;
constexpr std::size_t longest_name = 32;
constexpr std::size_t longest_text = 32;
constexpr std::size_t longest_version = 16;
constexpr std::size_t longest_xpl_value = 4;
constexpr std::size_t most_definitions = 20;
constexpr int most_fragments = 450;
constexpr int most_texts = 39;
constexpr double least_scale = 0.00001;

// Colours outside 0 to 15 become first_colour. 0 passes, since it stands for the inherited colour.
int usable_colour(int colour) {
  return colour >= 0 && colour < colour_count ? colour : first_colour;
}

/// The letters may stand anywhere behind the keyword, but count only as capitals.
int marker_flags(std::string_view line) {
  constexpr std::array<std::pair<char, int>, 4> letters{
      {{'S', first_end}, {'E', second_end}, {'C', Fragment::anchor}, {'X', Fragment::tip}}};
  int flags = 0;
  for (const auto& [letter, flag] : letters) {
    if (line.find(letter, keyword_length) != std::string_view::npos) flags |= flag;
  }
  return flags;
}

class DefinitionReader {
 public:
  explicit DefinitionReader(LayoutConsole& console) : console_(console) {}

  void take_line(const std::string& line) {
    // A line adds at most one to the count, so testing for equality is enough. Once the count is
    // 450, whatever line follows is fatal, even a setting.
    if (fragment_count_ == most_fragments) {
      console_.fatal_error("C14  Too many picture fragments in definition file");
    }
    const std::string keyword = host::to_upper(line.substr(0, keyword_length));
    // The fields begin behind the keyword and one separating character.
    Fields fields(host::slice(line, keyword_length + 1));
    if (keyword == "DEF") {
      begin_definition(fields);
    } else if (keyword == "MOV") {
      add({Fragment::Kind::move, next_point(fields), marker_flags(line)});
    } else if (keyword == "LIN") {
      add({Fragment::Kind::line, next_point(fields), marker_flags(line)});
    } else if (keyword == "TXT") {
      add_text(fields);
    } else if (keyword == "END") {
      // Counts towards the limit whether or not a definition is open.
      ++fragment_count_;
      definition_open_ = false;
    } else {
      take_setting(keyword, fields, line);
    }
  }

  const PictureType& type() const { return type_; }

 private:
  void take_setting(std::string_view keyword, Fields& fields, const std::string& line) {
    if (keyword == "ISC") {
      // Affects just the points read after it: following a factor of 2, a move to 10,5 is stored
      // as (20,10).
      factor_ = fields.next_word();
    } else if (keyword == "SCL") {
      type_.scale = fields.next_real();
      // Three factors must be above least_scale, though the first alone is kept. A missing one
      // reads as 0 and is therefore fatal.
      if (std::min({type_.scale, fields.next_real(), fields.next_real()}) <= least_scale) {
        console_.fatal_error("C20  Bad scale factors : " + line);
      }
    } else if (keyword == "REF") {
      type_.note_cell.width = truncated<std::int16_t>(fields.next_real());
      type_.note_cell.height = truncated<std::int16_t>(fields.next_real());
    } else if (keyword == "VER") {
      type_.version = normalise_line(next_field(fields, longest_version));
    } else if (keyword == "FTA") {
      type_.note_colour = usable_colour(fields.next_word());
    } else if (keyword == "HDG") {
      type_.hierarchical = true;
    } else if (keyword == "ADT" && line.size() > keyword_length) {
      type_.directory_mode = fields.next_word();
    } else if (keyword == "XPL") {
      // Read for the length check alone; the value is dropped. Keywords that match none of these
      // branches are ignored.
      next_field(fields, longest_xpl_value);
    }
  }

  // Takes name, kind, line type, a skipped field and colour in that order. "BOX,I,2,0,4" gives the
  // icon BOX with line type 2 and colour 4.
  void begin_definition(Fields& fields) {
    if (definition_open_) {
      // While a definition is open it is the last in the list, so back() names the right one.
      console_.fatal_error("C15  Unterminated definition of " + type_.definitions.back().name);
    }
    if (type_.definitions.size() == most_definitions) {
      console_.fatal_error("C16  Too many icon definitions");
    }
    IconDefinition& definition = type_.definitions.emplace_back();
    definition.name = next_field(fields);
    if (definition.name.size() > longest_name) {
      console_.fatal_error("C17  Icon name is too long : " + definition.name);
    }
    definition.kind = kind_of(next_field(fields), definition.name);
    definition.line_type = fields.next_word();
    // Steps over a field that is not kept; without this the colour would be read from it.
    fields.next_field();
    definition.colour = usable_colour(fields.next_word());
    definition_open_ = true;
  }

  // The letter arrives in capitals from next_field, so small letters work too. No return follows
  // the last line because fatal_error never comes back.
  IconDefinition::Kind kind_of(const std::string& letter, const std::string& name) {
    if (letter == "I") return IconDefinition::Kind::icon;
    if (letter == "L") return IconDefinition::Kind::link_type;
    if (letter == "V") return IconDefinition::Kind::stretched_icon;
    console_.fatal_error("C18  Bad icon type, " + letter + ", in definition of : " + name);
  }

  void add_text(Fields& fields) {
    add({Fragment::Kind::text, next_point(fields), fields.next_word()});
    // The text itself is not stored, but one longer than 32 characters is fatal.
    next_field(fields, longest_text);
    // The 40th text is the first one too many, counting those outside definitions.
    if (++text_count_ > most_texts) console_.fatal_error("C19  Too many text fragments");
  }

  /// A fragment outside any definition only uses up room.
  void add(Fragment fragment) {
    ++fragment_count_;
    if (definition_open_) type_.definitions.back().fragments.push_back(fragment);
  }

  Point next_point(Fields& fields) const {
    return {low_word(fields.next_word() * factor_), low_word(fields.next_word() * factor_)};
  }

  // The length is checked before the field is put in capitals. Callers with a tighter limit pass
  // their own; the name uses the default and is then checked for its own message.
  std::string next_field(Fields& fields, std::size_t longest = longest_line) {
    const std::string_view field = fields.next_field();
    if (field.size() > longest) console_.fatal_error("C12  Unexpected extract string length");
    return host::to_upper(field);
  }

  LayoutConsole& console_;
  PictureType type_;
  bool definition_open_ = false;
  int factor_ = 1;
  /// The ends of definitions count too.
  int fragment_count_ = 0;
  int text_count_ = 0;
};

}  // namespace

PictureType read_spec_file(host::Disk& disk, std::string_view path, LayoutConsole& console) {
  // Built up front because a failed open and a failed read report the same message.
  const std::string missing = join_strings("C13  Missing spec file : ", path);
  auto file = disk.open_text(path);
  if (!file) console.fatal_error(missing);
  DefinitionReader reader(console);
  while (const auto line = file->read_piece(longest_line)) {
    reader.take_line(normalise_line(*line));
  }
  // The loop also ends when reading fails, so without this check a partly read file would pass for
  // a whole one.
  if (failed(file->error())) console.fatal_error(missing);
  // The reader is local, so its result is copied out.
  return reader.type();
}

}  // namespace plot::layout

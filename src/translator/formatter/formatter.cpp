#include "translator/formatter/formatter.h"

#include <algorithm>
#include <new>
#include <string>
#include <utility>

#include "translator/formatter/application.h"
#include "translator/formatter/menu.h"
#include "translator/formatter/responses.h"
#include "translator/formatter/statements.h"

namespace translator {
namespace {

/// What FILLER text has for the characters that could not pass through the earlier stages.
constexpr char filler_line_feed = 0x1E;
constexpr char filler_blank = 0x1F;

/// True the first time that it is asked.
class Once {
 public:
  bool first() { return !std::exchange(asked_, true); }

 private:
  bool asked_ = false;
};

/// What lasts from one run of RESPONSES statements to the next.
struct Section {
  Responses responses;
  Once functions_header;
  Once tasks_header;
};

/// Each `format_` function takes the statements of one group, and leaves the next one current.
class Formatter {
 public:
  Formatter(host::TextReader& sorted, host::TextWriter& file, console::Warnings& warnings)
      : statements_(sorted), file_(file), warnings_(warnings) {}

  void format_groups() {
    while (!at(GroupKind::end_of_file) && !host::failed(file_.error())) format_group();
  }

  bool failed_in_menu_heading() const { return failed_in_menu_heading_; }

 private:
  bool at(GroupKind kind) const { return statements_.kind() == kind; }
  std::string_view statement() const { return statements_.text(); }
  void next() { statements_.read_group_line(); }

  /// The statement behind its group word and one blank.
  std::string_view body() const { return statement().substr(statement().find(' ') + 1); }

  void format_group() {
    switch (statements_.kind()) {
      case GroupKind::global_records:
        return format_global_records();
      case GroupKind::responses:
        return store_responses();
      case GroupKind::functions:
        return format_functions();
      case GroupKind::tasks:
        return format_tasks();
      case GroupKind::dialog:
        return format_dialog();
      default:
        write_single_statement();
        return next();
    }
  }

  /// The parts of a function are dropped where they belong to none.
  void write_single_statement() {
    if (at(GroupKind::application)) {
      if (application_tool_.first()) file_.write_line("/TOOL VEPA");
      file_.write(format_application(statement(), section_.responses.response_count(), warnings_));
    } else if (at(GroupKind::filler)) {
      std::string text(body());
      std::ranges::replace(text, filler_line_feed, '\n');
      std::ranges::replace(text, filler_blank, ' ');
      file_.write_line(text);
    } else if (at(GroupKind::map) || at(GroupKind::other)) {
      if (at(GroupKind::map) && map_tool_.first()) file_.write_line("/TOOL MAPPING");
      file_.write_line(statement());
    }
  }

  void format_global_records() {
    for (Once header; at(GroupKind::global_records); next()) {
      std::string line = header.first() ? "/GLOBAL-RECORDS\n\t" : "\t  ";
      Words words = operands(statement());
      append_rest(line, words);
      file_.write_line(line);
    }
    file_.write_line("/EOG");
  }

  void store_responses() {
    section_ = {};
    for (; at(GroupKind::responses); next()) section_.responses.store(statement());
  }

  void format_functions() {
    section_.responses.write_responses(file_);
    while (at(GroupKind::functions)) {
      file_.write(section_.functions_header.first() ? "/FUNCTIONS\n\t   " : "/\n\t");
      file_.write(body());
      next();
      format_function_parts();
      section_.responses.count_function();
    }
    file_.write("\n");
  }

  void format_function_parts() {
    for (Once table_header, records_header;;) {
      if (at(GroupKind::valid)) {
        if (table_header.first()) file_.write("\n\t\t  /RESPONSE-TABLE ");
        format_response_table();
      } else if (at(GroupKind::using_records)) {
        if (records_header.first()) file_.write("\n\t\t  /USING-RECORDS ");
        format_using_records();
      } else if (at(GroupKind::menu)) {
        if (!write_menu(statement(), file_)) failed_in_menu_heading_ = true;
        next();
      } else {
        return;
      }
    }
  }

  void format_response_table() {
    for (; at(GroupKind::valid); next()) {
      const auto number = section_.responses.number_of(statement());
      if (number) write_word(format_count(*number));
    }
    write_word(" /EOR");
  }

  void format_using_records() {
    for (; at(GroupKind::using_records); next()) write_word(operands(statement()).next());
    file_.write(" /EOU");
  }

  void format_tasks() {
    section_.responses.write_responses(file_);
    for (; at(GroupKind::tasks); next()) {
      file_.write(section_.tasks_header.first() ? "/TASKS  " : "\t   ");
      Words words = operands(statement());
      write_word(words.next());
      write_word(words.next());
      file_.write("\n");
    }
    file_.write_line("/EOT ");
  }

  /// A dialog that is ended at once by a lone full stop is left out, and so is the full stop.
  void format_dialog() {
    Words words = operands(statement());
    std::string line = "/DIALOG ";
    append_word(line, words.next());
    if (const std::string_view version = words.next(); version != "0") append_word(line, version);
    next();
    Words following(statement());
    if (following.next() == "/FILLER" && following.next() == ".") return next();
    if (dialog_tool_.first()) file_.write_line("/TOOL VEPG");
    file_.write_line(line);
  }

  void write_word(std::string_view word) {
    file_.write(word);
    file_.write(" ");
  }

  Statements statements_;
  host::TextWriter& file_;
  console::Warnings& warnings_;
  Section section_;
  Once application_tool_;
  Once dialog_tool_;
  Once map_tool_;
  bool failed_in_menu_heading_ = false;
};

bool fail(console::Console& console, std::string_view message) {
  console.status.show(message);
  return false;
}

}  // namespace

bool format_translation(console::Console& console, std::string_view sorted_file,
                        const host::WritableName& formatted_file) {
  auto sorted = console.disk.open_text(sorted_file);
  if (!sorted) return fail(console, " cannot open input file ");
  auto formatted = console.disk.create_text(formatted_file);
  if (!formatted) return fail(console, " cannot create output file");

  std::string reported_name = formatted_file.path();
  try {
    Formatter formatter(*sorted, *formatted, console.warnings);
    formatter.format_groups();
    if (formatter.failed_in_menu_heading()) reported_name += '+';
  } catch (const std::bad_alloc&) {
    return fail(console, " not enough memory ");
  }
  return console.errors.check(sorted->error(), sorted_file) &&
         console.errors.check(formatted->close(), reported_name);
}

}  // namespace translator

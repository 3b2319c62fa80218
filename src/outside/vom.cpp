// VOM, the pick program for the objects of the design database.

#include <algorithm>

#include "database/database.h"
#include "host/strings.h"
#include "outside/pick_list.h"
#include "support/dsx000_screen.h"

namespace {

using database::Status;
using outside::PickEntry;
using support::PickColumn;
using support::PickRequest;

constexpr int exit_unreadable = 1;

/// Thrown with the status that keeps the list from being shown.
struct Unreadable {
  Status status;
};

// Status::none is an ordinary answer here, such as the end of a set. Any status other than that
// and done ends the pick by way of pick_object.
bool found(Status status) {
  if (status != Status::done && status != Status::none) throw Unreadable{status};
  return status == Status::done;
}

template <typename T>
T value_of(database::Reading<T> reading) {
  // Unlike in found(), Status::none is a failure here, because there is no value to return.
  if (reading.status != Status::done) throw Unreadable{reading.status};
  return std::move(reading.value);
}

template <typename T>
T known(std::optional<T> named) {
  // A set or item name that the database doesn't know takes the same way out as a failed read,
  // under a status chosen here.
  if (!named) throw Unreadable{Status::wrong_record_type};
  return *named;
}

/// The members of a set, under the owner that the caller has made current.
class SetSource final : public outside::PickSource {
 public:
  // The set's name is looked up before the body runs, so an unknown one throws before DML_ATTACH.
  SetSource(host::Machine& machine, const PickRequest& request)
      : design_(machine), set_(known(database::set_named(request.source))) {
    found(design_.DML_ATTACH());
    // Columns outside these ranges are left out because current_entry uses line - 1 and column - 1
    // as offsets, and a negative width would turn into a huge size.
    std::ranges::copy_if(request.columns, std::back_inserter(columns_), [](const auto& column) {
      return column.line >= 1 && column.line < host::screen_rows && column.column >= 1 &&
             column.column < host::screen_columns && column.width >= 0;
    });
    // The answer is the item of the first column marked as selected, or of the first column if
    // none is marked.
    const auto selected = std::ranges::find(columns_, true, &PickColumn::selected);
    if (!columns_.empty())
      answer_ = (selected == columns_.end() ? columns_.front() : *selected).item;
    for (const PickColumn& column : columns_) lines_ = std::max(lines_, column.line);
  }

  int size() override { return value_of(design_.DML_COUNT_MEMBERS(set_)); }
  int lines_per_entry() override { return lines_; }

  std::vector<PickEntry> entries(int first, int count) override {
    std::vector<PickEntry> entries;
    // Only the first entry is found by number; the rest follow from the record that is current, so
    // nothing in between may move that position. The count is tested first, so no record is
    // fetched beyond the page. The result is shorter than count if the set ends early.
    while (std::ssize(entries) < count && found(entries.empty() ? design_.DML_FIND_NTH(set_, first)
                                                                : design_.DML_FIND_NEXT(set_))) {
      entries.push_back(current_entry());
    }
    return entries;
  }

  std::optional<int> index_of(std::string_view value) override {
    const auto key = database::sort_key(set_);
    // If the answer is the item that the set is sorted by, the search can start at the key;
    // otherwise it starts at the first member. The test of key itself matters, because a missing
    // sort key and an answer that names no item would compare as equal.
    bool more = key && key == database::item_named(answer_)
                    ? found(design_.DML_FIND_KEY(set_, value))
                    : found(design_.DML_FIND_FIRST(set_));
    while (more && text_of(answer_) != value) more = found(design_.DML_FIND_NEXT(set_));
    if (!more) return std::nullopt;
    // The number of members before the current record is its index counted from 0, so this must
    // follow the search directly.
    return value_of(design_.DML_COUNT_PRECEDING(set_));
  }

 private:
  PickEntry current_entry() {
    PickEntry entry{text_of(answer_), std::vector<std::string>(static_cast<std::size_t>(lines_))};
    for (const PickColumn& column : columns_) {
      const std::string text =
          text_of(column.item).substr(0, static_cast<std::size_t>(column.width));
      const auto start = static_cast<std::size_t>(column.column - 1);
      std::string& line = entry.lines[static_cast<std::size_t>(column.line - 1)];
      // Padding first makes sure that the start lies within the line, since replace throws beyond
      // its end. With "AB" in the line and a column at 5, the line becomes "AB" and two blanks,
      // and the text goes in at offset 4. Where columns overlap, the later one overwrites.
      line = host::pad_right(line, start).replace(start, text.size(), text);
    }
    return entry;
  }

  /// "ITEM" is an item of the current record, ">SET ITEM" one of its owner, and "{text" that text.
  std::string text_of(std::string_view item) {
    if (item.empty() || item.starts_with('{')) return std::string(host::slice(item, 1));
    if (!item.starts_with('>')) {
      return value_of(design_.DML_GET_ITEM(known(database::item_named(item))));
    }
    // For ">ABC DEF" the blank is at 4, so the set is "ABC" and the item "DEF". Without a blank
    // the position is the length of the text, which keeps the arithmetic in range and leaves no
    // item name.
    const std::size_t blank = std::min(item.find(' '), item.size());
    return value_of(
        design_.DML_GET_OWNER_ITEM(known(database::item_named(host::slice(item, blank + 1))),
                                   known(database::set_named(item.substr(1, blank - 1)))));
  }

  database::Database design_;
  database::Set set_;
  std::vector<PickColumn> columns_;
  /// The column text that the caller gets.
  std::string answer_;
  int lines_ = 1;
};

/// Says so on the message row, and ends the pick with nothing chosen.
void give_up(host::Machine& machine, host::FarAddress address, Status status) {
  // The request is read afresh, because the copy in run_pick_program is gone once the exception
  // has left it. The answer is written before the wait for a key.
  PickRequest request = support::read_pick_request(machine.blocks(), address);
  request.key = support::key::escape;
  support::write_pick_answer(machine.blocks(), address, request);

  host::Screen& screen = machine.screen();
  const auto show = [&](const std::string& text) {
    // Padding to the full width lets a shorter text replace a longer one, and lets show("") blank
    // the row.
    screen.write({support::message_row, 0}, request.attributes.frame,
                 host::pad_right(text, host::screen_columns));
  };
  show("The list cannot be read from the design (database code " + std::to_string(number(status)) +
       "). Press a key.");
  screen.bell();
  // Ctrl-Break acknowledges it too, as it did in the list.
  machine.keyboard().take_break_as_key();
  machine.keyboard().wait_for_acknowledgement();
  show("");
}

int pick_object(host::Machine& machine, const host::Arguments& arguments) {
  try {
    // The source is made and used inside this call, so an Unreadable from its constructor or from
    // a later page reaches the handler below.
    return outside::run_pick_program(machine, arguments, [&](const PickRequest& request) {
      return std::make_unique<SetSource>(machine, request);
    });
  } catch (const Unreadable& failure) {
    give_up(machine, support::pick_request_address(arguments).value_or(support::nil),
            failure.status);
    return exit_unreadable;
  }
}

}  // namespace

int main(int argc, char** argv) { return host::run_program(argc, argv, pick_object); }

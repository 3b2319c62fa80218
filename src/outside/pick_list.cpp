/*
 * Shows the entries of a PickSource in a framed window and hands the chosen value back in the
 * PickRequest. run_pick_program reads the request from memory, checks its frame, has the source
 * made and calls pick, then writes the answer back to the same address. pick runs browse, which
 * alternates between drawing a ListView and waiting for a key. ListView holds one page of entries,
 * and its select() is where the selection and the scroll position change.
 */
#include "outside/pick_list.h"

#include <algorithm>

#include "host/strings.h"
#include "support/stx000_strings.h"

namespace outside {
namespace {

namespace key = support::key;
using support::KeyCode;
using support::PickRequest;

constexpr int exit_no_request = 1;
constexpr support::KeySet moving_keys{key::up,        key::down, key::page_up,
                                      key::page_down, key::home, key::end};

// Both corners must be on the screen with at least one row and column between them: top 5 and
// bottom 7 leave just row 6. ListView relies on this, because its clamp of the entry height needs
// a height of 1 or more.
bool has_room(support::Frame frame) {
  return support::on_screen({frame.top, frame.left}) &&
         support::on_screen({frame.bottom, frame.right}) && frame.bottom - frame.top > 1 &&
         frame.right - frame.left > 1;
}

/// A source's entries in an open window, one of them selected.
class ListView {
 public:
  // The sizes are computed from one another in the order in which the members are declared, so
  // that order matters. A frame from row 5 to row 16 has 10 rows inside; with 3 lines per entry a
  // page holds 3 entries and the last row stays blank.
  ListView(support::Screen& screen, support::Windows& windows, const PickRequest& request,
           PickSource& source)
      : screen_(screen),
        windows_(windows),
        request_(request),
        source_(source),
        size_(source.size()),
        width_(request.frame.right - request.frame.left - 1),
        height_(request.frame.bottom - request.frame.top - 1),
        entry_height_(std::clamp(source.lines_per_entry(), 1, height_)),
        page_size_(height_ / entry_height_) {
    // A preset that the source can't find falls back to the first entry.
    const std::string& preset = request.result.text;
    select(preset.empty() ? 0 : source.index_of(preset).value_or(0), 0);
  }

  // The targets may lie outside the list, since select() brings them into range. Paging shifts the
  // selection and the top by the same amount, so the bar keeps its row until an end of the list
  // gets in the way.
  void move(KeyCode code) {
    switch (code) {
      case key::up:
        return select(selected_ - 1, first_);
      case key::down:
        return select(selected_ + 1, first_);
      case key::page_up:
        return select(selected_ - page_size_, first_ - page_size_);
      case key::page_down:
        return select(selected_ + page_size_, first_ + page_size_);
      case key::home:
        return select(0, first_);
      default:
        return select(size_ - 1, first_);
    }
  }

  /// None in an empty list.
  std::optional<std::string> selection() const {
    // The value comes from the loaded page, not from the source. In an empty list the page is
    // empty too, so index 0 is already past its end.
    const auto index = static_cast<std::size_t>(selected_ - first_);
    if (index >= page_.size()) return std::nullopt;
    return page_[index].value;
  }

  void draw() {
    for (int row = 0; row < height_; ++row) {
      // Dividing the row by the entry height marks all lines of an entry: with 3 lines each, rows
      // 3 to 5 belong to the second entry shown. The test of selection() keeps "(none)" from being
      // highlighted.
      const bool selected = selection() && first_ + row / entry_height_ == selected_;
      const std::string text = text_of_row(row);
      windows_.DW_WRITE(request_.window, {row + 1, 1},
                        selected ? request_.attributes.selection : request_.attributes.text,
                        std::ssize(text) < width_ ? support::fit(text, width_) : text);
    }
    draw_counter();
  }

 private:
  /// Scrolls no further from `first` than it takes to show the selected entry.
  void select(int index, int first) {
    // The inner max keeps the bounds in order for an empty list, where size_ - 1 is -1 and
    // std::clamp would be undefined.
    selected_ = std::clamp(index, 0, std::max(size_ - 1, 0));
    // The first clamp keeps the selection on the page, the second keeps the page within the list.
    // Page Down with 40 entries, pages of 10, top 25 and selection 27 asks for 37 and 35; the top
    // passes 28..37 unchanged and is then cut to 30, so entries 30 to 39 show.
    first = std::clamp(first, selected_ - page_size_ + 1, selected_);
    first = std::clamp(first, 0, std::max(size_ - page_size_, 0));
    // Moving within the page costs no access to the source. The test for an empty page makes the
    // constructor's call load entries although the top is 0 already.
    if (size_ > 0 && (first != first_ || page_.empty())) {
      page_ = source_.entries(first, std::min(page_size_, size_ - first));
    }
    first_ = first;
  }

  std::string text_of_row(int row) const {
    if (page_.empty() && row == 0) return " (none)";
    const auto entry = static_cast<std::size_t>(row / entry_height_);
    const auto line = static_cast<std::size_t>(row % entry_height_);
    if (entry >= page_.size() || line >= page_[entry].lines.size()) return "";
    return support::ST_TRIM(page_[entry].lines[line], support::Trim::trailing);
  }

  /// "3 of 40" in the bottom of the frame.
  void draw_counter() {
    constexpr char frame_line = '\xCD';
    const std::string counter =
        ' ' + std::to_string(selected_ + 1) + " of " + std::to_string(size_) + ' ' + frame_line;
    std::string bottom(static_cast<std::size_t>(width_), frame_line);
    // The counter is set against the right end: " 3 of 40 " and its line character take 10 places,
    // so in an edge of 20 it starts at offset 10. If it would fill the edge or more, the plain
    // line is drawn instead.
    if (size_ > 0 && counter.size() < bottom.size()) {
      bottom.replace(bottom.size() - counter.size(), counter.size(), counter);
    }
    screen_.DS_WRITESTRING({request_.frame.bottom, request_.frame.left + 1},
                           request_.attributes.frame, bottom);
  }

  support::Screen& screen_;
  support::Windows& windows_;
  const PickRequest& request_;
  PickSource& source_;
  int size_;
  int width_;
  int height_;
  int entry_height_;
  int page_size_;
  int first_ = 0;
  int selected_ = 0;
  /// The entries from `first_` on.
  std::vector<PickEntry> page_;
};

/// Esc ends every pick, whatever keys the request names.
KeyCode browse(ListView& list, support::Keyboard& keyboard, const support::KeySet& request_keys) {
  const support::KeySet ending_keys = request_keys | support::KeySet{key::escape};
  for (;;) {
    list.draw();
    const KeyCode code = keyboard.KB_GETKEY(ending_keys | moving_keys);
    // Ending keys are tested first, so a moving key that the request also names ends the pick
    // instead of moving the bar.
    if (ending_keys.contains(code)) return code;
    list.move(code);
  }
}

}  // namespace

// The range must lie within the list, as it isn't checked here. ListView::select asks for no more
// than size_ - first entries.
std::vector<PickEntry> ListSource::entries(int first, int count) {
  return {entries_.begin() + first, entries_.begin() + first + count};
}

std::optional<int> ListSource::index_of(std::string_view value) {
  // Only the value sought is converted, so this relies on the entries' own values being in upper
  // case.
  const auto found = std::ranges::find(entries_, host::to_upper(value), &PickEntry::value);
  if (found == entries_.end()) return std::nullopt;
  return static_cast<int>(found - entries_.begin());
}

void pick(support::Screen& screen, support::Keyboard& keyboard, support::Windows& windows,
          PickSource& source, PickRequest& request) {
  // The constructor already fetches the first page, so a source that throws there does so before
  // the window is opened.
  ListView list(screen, windows, request, source);
  screen.DS_HIDECURSOR();
  // The window is still open if the caller picks again without closing it.
  windows.DW_CLOSE(request.window);
  windows.DW_OPEN(request.window, request.frame, request.attributes.frame);

  const KeyCode code = browse(list, keyboard, request.keys);
  // Esc and a choice from an empty list end alike: the key becomes Esc and the request's result
  // text stays as it was.
  const auto chosen = code == key::escape ? std::nullopt : list.selection();
  request.key = chosen ? code : key::escape;
  if (chosen) request.result.text = *chosen;
}

int run_pick_program(host::Machine& machine, const host::Arguments& arguments,
                     const MakePickSource& make_source) {
  support::Bios bios(machine.screen(), machine.keyboard());
  const auto address = support::pick_request_address(arguments).value_or(support::nil);
  PickRequest request = support::read_pick_request(machine.blocks(), address);
  // A request without a window is taken as a start by hand, so a message is printed and no answer
  // is written.
  if (request.window == support::nil) {
    bios.print("This program shows the pick lists of other programs, which start it.\n");
    return exit_no_request;
  }
  if (!has_room(request.frame)) {
    // The caller gets the answer of a cancelled pick when the frame can't hold a list.
    request.key = key::escape;
    support::write_pick_answer(machine.blocks(), address, request);
    return exit_no_request;
  }

  support::Screen screen(bios);
  support::Keyboard keyboard(bios, screen);
  support::Windows windows(machine.blocks(), screen);
  keyboard.KA_BREAKOFF();
  // The source is a temporary that lives until pick returns, so nothing may keep a reference to it
  // beyond this statement.
  pick(screen, keyboard, windows, *make_source(request), request);
  support::write_pick_answer(machine.blocks(), address, request);
  return 0;
}

}  // namespace outside

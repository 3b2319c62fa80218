#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/machine.h"
#include "support/dw000_windows.h"
#include "support/kbx000_keyboard.h"
#include "support/pick_blocks.h"

namespace outside {

struct PickEntry {
  /// What the caller gets when the entry is chosen.
  std::string value;
  /// As they are shown, from the first column inside the frame.
  std::vector<std::string> lines;
};

/// The rows of a pick list, counted from 0. The list asks only for those that it shows.
class PickSource {
 public:
  virtual ~PickSource() = default;

  virtual int size() = 0;
  virtual int lines_per_entry() { return 1; }
  virtual std::vector<PickEntry> entries(int first, int count) = 0;
  /// Where the entry with this value stands. It is asked only for a preset selection.
  virtual std::optional<int> index_of(std::string_view value) = 0;
};

/// Rows that are all at hand. A preset selection is found in any case.
class ListSource final : public PickSource {
 public:
  explicit ListSource(std::vector<PickEntry> entries) : entries_(std::move(entries)) {}

  int size() override { return static_cast<int>(entries_.size()); }
  std::vector<PickEntry> entries(int first, int count) override;
  std::optional<int> index_of(std::string_view value) override;

 private:
  std::vector<PickEntry> entries_;
};

/// Opens the request's window, lets the user choose a row and notes the choice in the request.
void pick(support::Screen& screen, support::Keyboard& keyboard, support::Windows& windows,
          PickSource& source, support::PickRequest& request);

using MakePickSource = std::function<std::unique_ptr<PickSource>(const support::PickRequest&)>;

/// The whole of a pick program: it shows the source's rows in the window of the request that the
/// arguments name, writes the user's choice into that request and gives the exit code. The window
/// stays open for the caller to close.
int run_pick_program(host::Machine& machine, const host::Arguments& arguments,
                     const MakePickSource& make_source);

}  // namespace outside

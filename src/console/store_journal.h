#pragma once

#include <optional>
#include <string>

#include "console/console.h"

namespace console {

/// STORE.XMT. It lives from before MERIDOC starts until the upload is stored, or is known to have
/// used up nothing: meanwhile MERIDOC may have deleted the sources of an upload that only the
/// upload file holds. It names that file and the target relative to the design directory, so that
/// a design that is moved or copied keeps its own upload.
class StoreJournal {
 public:
  struct Entry {
    /// A file right in the design directory, by its name alone.
    std::string upload_file;
    std::string target;
  };

  enum class State {
    /// Every upload of the design is stored, or has all its sources still.
    absent,
    /// The upload file may hold the one whole copy of an upload.
    open,
  };

  explicit StoreJournal(Console& console);

  State state() const { return state_; }

  /// Before MERIDOC starts; false where it could not be written, as the user has been told.
  bool open(const std::string& upload_file, const std::string& target);

  /// What a stopped run left. None where it names nothing, or cannot be read (as the user has been
  /// told).
  std::optional<Entry> entry();

  /// Once the upload is stored, or was never made. Also while DEBUG.XMT keeps the work files.
  void close();

 private:
  Console& console_;
  State state_;
};

}  // namespace console

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "host/text_file.h"

namespace translator {

/// One run of RESPONSES statements, held until functions or tasks need it.
class Responses {
 public:
  void store(std::string_view statement);

  /// The number, from 1, of the first response with the name that a VALID statement refers to.
  std::optional<std::size_t> number_of(std::string_view valid_statement);

  /// Writes the responses and a line end; a later call writes nothing.
  void write_responses(host::TextWriter& file);

  /// The count also takes in every function that has been completed since the run.
  std::size_t response_count() const { return response_slots_.size() + functions_; }
  void count_function() { ++functions_; }

 private:
  /// The start of a statement. A run may be very long, so a slot costs no more than its text.
  struct Slot {
    std::array<char, 79> characters;
    std::uint8_t size;

    std::string_view text() const { return {characters.data(), size}; }
  };

  std::deque<Slot> response_slots_;
  /// For each slot the hash of its name and its number; made and sorted at the first search.
  std::vector<std::pair<std::size_t, std::size_t>> by_name_;
  std::size_t functions_ = 0;
  bool written_ = false;
};

}  // namespace translator

/*
 * Turns pick windows and requests into fixed-size byte blocks in shared memory and back. Each
 * `transfer` overload names the offsets of one layout and runs with an `Encoder` to write or a
 * `Decoder` to read, so both directions share the same offsets. `read` decodes a copy of the
 * block; `write` fetches the block first, lays the fields over it and puts the whole back. The
 * address of a request travels to the other program as two decimal numbers in its command tail.
 */
#include "support/pick_blocks.h"

#include <algorithm>

#include "support/record_fields.h"
#include "support/stx000_strings.h"

namespace support {
namespace {

/// Each layout is written down once, as a `transfer` function, and run with one of these two.
class Encoder {
 public:
  explicit Encoder(std::string bytes) : bytes_(std::move(bytes)) {}
  const std::string& bytes() const { return bytes_; }

  template <typename Value>
  void byte(std::size_t at, Value value) {
    put_byte(bytes_, at, static_cast<std::uint8_t>(value));
  }
  void word(std::size_t at, int value) { put_integer(bytes_, at, value); }
  void text(std::size_t at, std::size_t capacity, std::string_view value) {
    host::put_counted_text(bytes_, at, capacity, value);
  }
  // Copies at most `size` characters; a shorter value leaves the block's old bytes behind it. Only
  // the first offset is checked, so the whole field must lie within the block.
  void raw(std::size_t at, std::size_t size, std::string_view value) {
    value.copy(&bytes_.at(at), size);
  }
  void keys(std::size_t at, const KeySet& value) { raw(at, KeySet::encoded_size, value.encode()); }
  // Cuts the list itself and not only the number, because the loop that follows in `transfer` runs
  // over the list's size. For this `write` has its own copy of the record.
  template <typename List>
  void count(std::size_t at, std::size_t most, List& list) {
    list.resize(std::min(list.size(), most));
    word(at, static_cast<int>(list.size()));
  }

 private:
  std::string bytes_;
};

class Decoder {
 public:
  explicit Decoder(std::string bytes) : bytes_(std::move(bytes)) {}

  // Any nonzero byte reads as a true flag and is written back as 1. A `PickKind` byte is not
  // compared with the enumerators.
  template <typename Value>
  void byte(std::size_t at, Value& value) const {
    value = static_cast<Value>(get_byte(bytes_, at));
  }
  // The number is read as signed, so `not_open` comes back as -1. The cast restores unsigned
  // fields: a segment of 40000 is read as -25536 and becomes 40000 again.
  template <typename Value>
  void word(std::size_t at, Value& value) const {
    value = static_cast<Value>(get_integer(bytes_, at));
  }
  void text(std::size_t at, std::size_t capacity, std::string& value) const {
    value = host::get_counted_text(bytes_, at, capacity);
  }
  void raw(std::size_t at, std::size_t size, std::string& value) const {
    value = bytes_.substr(at, size);
  }
  void keys(std::size_t at, KeySet& value) const { value = KeySet::decode(bytes_.substr(at)); }
  // The number in the block may be anything: -1 gives an empty list, and 9 columns give 6, so the
  // loops over the list stay inside its area.
  template <typename List>
  void count(std::size_t at, std::size_t most, List& list) const {
    list.resize(std::min(static_cast<std::size_t>(std::max(get_integer(bytes_, at), 0)), most));
  }

 private:
  std::string bytes_;
};

void transfer(auto& block, std::size_t at, Frame& frame) {
  block.word(at, frame.bottom);
  block.word(at + 2, frame.left);
  block.word(at + 4, frame.top);
  block.word(at + 6, frame.right);
}

void transfer(auto& block, PickWindow& window) {
  transfer(block, 0, window.frame);
  // The cells follow the 8 bytes of the frame row by row, two bytes each; a block of 4008 bytes
  // has room for 2000 of them.
  std::size_t at = 8;
  for (auto& row : window.cells) {
    for (host::Cell& cell : row) {
      block.byte(at++, cell.character);
      block.byte(at++, cell.attribute);
    }
  }
}

void transfer(auto& block, std::size_t at, PickColumn& column) {
  // The text takes 41 bytes with its count, and one byte is left over before the first number at
  // 42.
  block.text(at, 40, column.item);
  block.word(at + 42, column.line);
  block.word(at + 44, column.column);
  block.word(at + 46, column.width);
  block.byte(at + 48, column.selected);
}

void transfer(auto& block, std::size_t at, PickText& text) {
  block.text(at, 8, text.label);
  block.text(at + 10, 40, text.text);
  block.byte(at + 52, text.flag);
}

/// Bytes 616 to 784, which are the pick program's.
void transfer_answer(auto& block, auto& request) {
  // The text's 41 bytes end at 657, and the 127 bytes from there reach up to the key at 784.
  block.text(616, PickResult::text_capacity, request.result.text);
  block.raw(657, 127, request.result.rest);
  block.byte(784, request.key);
}

void transfer(auto& block, PickRequest& request) {
  block.word(0, request.window.offset);
  block.word(2, request.window.segment);
  block.byte(4, request.window_changed);
  block.byte(5, request.list_changed);
  transfer(block, 6, request.frame);
  block.byte(14, request.attributes.frame);
  block.byte(15, request.attributes.text);
  block.byte(16, request.attributes.selection);
  block.byte(17, request.kind);
  block.text(18, 40, request.source);
  // The count must come before the loop, as it gives the list its size when decoding. Six columns
  // of 50 bytes from 62 end at 362, where the count of the texts stands; four texts of 54 bytes
  // from 364 end at 580, where the keys begin.
  block.count(60, PickRequest::most_columns, request.columns);
  for (std::size_t n = 0; n < request.columns.size(); ++n) {
    transfer(block, 62 + 50 * n, request.columns[n]);
  }
  block.count(362, PickRequest::most_texts, request.texts);
  for (std::size_t n = 0; n < request.texts.size(); ++n) {
    transfer(block, 364 + 54 * n, request.texts[n]);
  }
  block.keys(580, request.keys);
  transfer_answer(block, request);
}

/// The part of a request that ends a pick: what a pick program writes.
struct PickAnswer {
  // The size of the whole request, because the offsets of the answer count from the request's
  // start.
  static constexpr std::size_t size = PickRequest::size;
  PickResult result;
  KeyCode key = 0;
};

void transfer(auto& block, PickAnswer& answer) { transfer_answer(block, answer); }

template <typename Record>
Record read(const host::SharedBlocks& blocks, host::FarAddress at) {
  const Decoder decoder(blocks.read(at, Record::size));
  Record record;
  transfer(decoder, record);
  return record;
}

template <typename Record>
void write(host::SharedBlocks& blocks, host::FarAddress at, Record record) {
  // Bytes that belong to no field stay as they are: the other program may be using them.
  Encoder encoder(blocks.read(at, Record::size));
  transfer(encoder, record);
  blocks.write(at, encoder.bytes());
}

}  // namespace

PickWindow read_pick_window(const host::SharedBlocks& blocks, host::FarAddress at) {
  return read<PickWindow>(blocks, at);
}

void write_pick_window(host::SharedBlocks& blocks, host::FarAddress at, const PickWindow& window) {
  write(blocks, at, window);
}

PickRequest read_pick_request(const host::SharedBlocks& blocks, host::FarAddress at) {
  return read<PickRequest>(blocks, at);
}

void write_pick_request(host::SharedBlocks& blocks, host::FarAddress at,
                        const PickRequest& request) {
  write(blocks, at, request);
}

void write_pick_answer(host::SharedBlocks& blocks, host::FarAddress at,
                       const PickRequest& request) {
  // Writing the whole request back could alter the caller's part: a column count of 9, read as 6,
  // would be stored as 6.
  write(blocks, at, PickAnswer{request.result, request.key});
}

std::string pick_command_tail(host::FarAddress request) {
  return host::pad_left(std::to_string(request.segment), 8) + ' ' +
         host::pad_left(std::to_string(request.offset), 8);
}

std::optional<host::FarAddress> pick_request_address(const host::Arguments& arguments) {
  // Segment and offset come in the order in which `pick_command_tail` writes them. The bounds keep
  // the casts below from losing anything: 65536 is refused and does not become 0.
  if (arguments.size() != 2) return std::nullopt;
  const auto segment = whole_number(arguments[0], 0, UINT16_MAX);
  const auto offset = whole_number(arguments[1], 0, UINT16_MAX);
  if (!segment || !offset) return std::nullopt;
  return host::FarAddress{static_cast<std::uint16_t>(*segment),
                          static_cast<std::uint16_t>(*offset)};
}

}  // namespace support

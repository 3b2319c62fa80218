#include "plot/layout/intermediate_writer.h"

#include <utility>

#include "plot/fields.h"

namespace plot::layout {
namespace {

constexpr std::string_view write_failure = "C89  Failed to close intermediate file";

/// The file's units are square, and nine of the picture's units up are as long as eight across.
int squared_height(int height) { return static_cast<int>(muldiv(height, 8, 9)); }

}  // namespace

IntermediateWriter::IntermediateWriter(host::Machine& machine, LayoutConsole& console,
                                       host::WritableName path)
    : machine_(machine), console_(console), path_(std::move(path)), file_(open_intermediate()) {}

/// The file takes its name only once it is whole, so a run that ends early leaves none behind.
host::TextWriter IntermediateWriter::open_intermediate() {
  auto file = machine_.disk().create_replacement(path_, host::Links::replace);
  if (!file) console_.fatal_error(write_failure);
  return host::TextWriter(std::move(*file));
}

void IntermediateWriter::close_intermediate() {
  if (failed(file_.close())) discard();
}

/// The new file never takes the name, and an older one of that name goes too.
void IntermediateWriter::discard() {
  const host::DosError removal = machine_.disk().remove(path_);
  const bool removed = !failed(removal) || removal == host::DosError::file_not_found;
  machine_.screen().print(
      join_strings(removed ? "File removed" : "Failed to remove", " \"", path_.path(), "\"\n"));
  console_.fatal_error(write_failure);
}

void IntermediateWriter::emit_line(std::string_view line) {
  console_.poll_key();
  file_.write_line(line);
  if (failed(file_.error())) discard();
}

void IntermediateWriter::begin_page(const Page& page) {
  page_ = page;
  written_style_.reset();
  emit_line(format_line(page.line));
}

void IntermediateWriter::emit_style_if_changed() {
  if (written_style_ == current_style_) return;
  written_style_ = current_style_;
  emit_line(format_line(current_style_));
}

Point IntermediateWriter::on_page(Point point) const {
  const Point offset = point - page_.origin;
  return {offset.x, squared_height(offset.y)};
}

void IntermediateWriter::emit_vector(Segment segment) {
  const Point from = on_page(segment.from);
  const Point to = on_page(segment.to);
  emit_style_if_changed();
  emit_line(format_line(VectorLine{from.x, from.y, to.x, to.y}));
}

void IntermediateWriter::emit_string(PlacedText text, CharacterCell cell) {
  const Point at = on_page(text.position);
  emit_style_if_changed();
  emit_line(
      format_line(StringLine{at.x, at.y, {cell.width, squared_height(cell.height)}, text.text}));
}

void IntermediateWriter::emit_clipped_vector(Segment segment) {
  if (const auto visible = clip_segment(segment, page_.window)) emit_vector(*visible);
}

void IntermediateWriter::emit_clipped_text(PlacedText text, CharacterCell cell, bool may_overhang) {
  if (const auto visible = clip_text(text, cell, page_.window, may_overhang)) {
    emit_string(*visible, cell);
  }
}

}  // namespace plot::layout

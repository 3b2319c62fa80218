#pragma once

#include <optional>
#include <string>

#include "host/machine.h"
#include "host/writable_name.h"
#include "plot/intermediate_lines.h"
#include "plot/layout/clipping.h"
#include "plot/layout/layout_console.h"
#include "plot/layout/page_fitting.h"

namespace plot::layout {

/// Writes the intermediate file, turning picture coordinates into those of the current page. The
/// file takes its name when it is closed whole; until then an older one of that name stays. A file
/// that cannot be written whole is removed, the older one with it, and that is a fatal error.
class IntermediateWriter {
 public:
  IntermediateWriter(host::Machine& machine, LayoutConsole& console, host::WritableName path);

  void emit_title(const TitleLine& title) { emit_line(format_line(title)); }
  void begin_page(const Page& page);

  /// The style of what follows. It is written only when something is drawn in it.
  void select_style(StyleLine style) { current_style_ = style; }

  void emit_clipped_vector(Segment segment);
  void emit_clipped_text(PlacedText text, CharacterCell cell, bool may_overhang);

  void close_intermediate();

 private:
  host::TextWriter open_intermediate();
  void emit_line(std::string_view line);
  void emit_style_if_changed();
  void emit_vector(Segment segment);
  void emit_string(PlacedText text, CharacterCell cell);
  Point on_page(Point point) const;
  [[noreturn]] void discard();

  host::Machine& machine_;
  LayoutConsole& console_;
  host::WritableName path_;
  host::TextWriter file_;
  Page page_{};
  StyleLine current_style_{};
  std::optional<StyleLine> written_style_;
};

}  // namespace plot::layout

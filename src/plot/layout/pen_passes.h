#pragma once

#include <map>
#include <variant>
#include <vector>

#include "plot/hardware_file.h"
#include "plot/layout/intermediate_writer.h"
#include "plot/layout/picture.h"

namespace plot::layout {

/// A picture's elements sorted by pen, so that the plotter takes each pen once a page. Styles and
/// bounds are worked out once; a page then costs little more than what it shows.
class PenPasses {
 public:
  PenPasses(const Picture& picture, const HardwareOption& option);

  /// Writes the page line and one pass for each pen, in ascending order.
  void emit_page(const Page& page, IntermediateWriter& writer) const;

 private:
  using Object = std::variant<const Icon*, const Link*, const Note*>;

  struct Element {
    Object object;
    int line_type;
    Rectangle bounds;
  };

  void collect_pens();
  void add(Object object, int colour, int line_type);
  int note_colour(const Note& note) const;
  std::vector<Segment> segments_of(Object object) const;
  Rectangle bounds_of_object(Object object) const;
  void emit_page_elements(int pen, Rectangle window, IntermediateWriter& writer) const;

  const Picture& picture_;
  const HardwareOption& option_;
  /// By pen; within a pass icons come first, then links, then notes, each in slot order.
  std::map<int, std::vector<Element>> passes_;
  /// The colour of the element added last, which one of `inherited_colour` takes over.
  int current_colour_ = first_colour;
};

}  // namespace plot::layout

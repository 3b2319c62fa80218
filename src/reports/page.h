#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "support/lpx000_listing.h"

namespace reports {

/// A fixed text and the print column, from 1, where it starts.
struct Label {
  int column = 0;
  std::string_view text{};
};

struct HeadingLayout {
  /// The blanks before the field in which the listing title is centred.
  int indent;
  Label title;
  int date_column;
  /// Empty in a report that has no selection line.
  std::string_view selection_label{};
  int selection_column = 0;
};

/// The block that names an object on each of its pages.
struct BlockLayout {
  std::string_view reference_label;
  std::string_view name_label;
  /// Empty for objects without a type.
  std::string_view type_label{};
  Label continuation;
  int closing_line_ends;
};

struct ObjectTitle {
  std::string reference;
  std::string name;
  std::string type{};
};

/// A value and the label that stands above it.
struct Field {
  int column;
  std::string_view label;
  std::string_view value;
};

/// The lines that a panel takes, and the columns of its fields.
namespace panel {
inline constexpr int height = 8;
inline constexpr int left = 6;
inline constexpr int middle = 31;
inline constexpr int right = 56;
}  // namespace panel

/// What all reports print in the same way: headings, object blocks, labels and values. A slow
/// printer holds up no other program that changes the design, since a port that is slow to take
/// bytes is waited for as a key is.
class Page {
 public:
  Page(support::Listing& listing, const HeadingLayout& heading, const BlockLayout& block)
      : listing_(listing), heading_(heading), block_(block) {}

  void select(std::string_view name) { selection_ = name; }

  void RP_HEADING();
  /// Prints the object's first block; those on its later pages carry a continuation number.
  void begin_object(ObjectTitle object);

  /// Between objects: starts a page with its heading unless so many lines fit.
  void need(std::int64_t lines);
  /// Within an object: the same, with the object's block below the heading. True on a new page.
  bool keep_together(std::int64_t lines);

  void label(int column, std::string_view text);
  void labels(std::initializer_list<Label> texts);
  void value(int column, std::string_view text);
  /// A line of labels, an empty line and the line of their values, which is left open.
  void fields(std::initializer_list<Field> row);
  /// The same behind an empty line, and closed.
  void panel_row(std::initializer_list<Field> row);
  void panel(std::initializer_list<Field> upper, std::initializer_list<Field> lower);
  void end_lines(int count = 1) { out().LP_NEWLINES(count); }

 private:
  void RP_OBJECTBLOCK();
  void rule();
  /// The listing, for printing.
  support::Listing& out() { return listing_; }

  support::Listing& listing_;
  HeadingLayout heading_;
  BlockLayout block_;
  std::string selection_;
  ObjectTitle object_;
  std::int64_t continuation_ = 0;
};

}  // namespace reports

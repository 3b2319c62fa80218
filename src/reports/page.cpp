#include "reports/page.h"

#include <utility>

namespace reports {
namespace {

using support::PrintStyle;
using support::Style;

constexpr PrintStyle label_style{Style::normal};
constexpr PrintStyle value_style{Style::double_strike, Style::normal};

/// "Page" and the date stand in the last ten columns of the usual eighty.
constexpr int corner_column = 71;
constexpr int corner_width = 10;
constexpr int page_number_column = 77;
constexpr int page_number_width = 4;

constexpr int name_column = 21;
constexpr int type_column = 55;
constexpr int continuation_width = 2;

}  // namespace

void Page::RP_HEADING() {
  const support::ListingState& state = listing_.state();
  rule();
  end_lines();
  listing_.LP_REPEAT(' ', heading_.indent);
  listing_.LP_ALIGN(state.listing_title, state.page_columns - corner_width - heading_.indent,
                    support::Alignment::centre);
  label(corner_column, "Page");
  listing_.LP_INTAT(page_number_column, state.page_number, page_number_width, value_style);
  end_lines(2);
  labels({heading_.title, {heading_.date_column, "Date"}});
  value(corner_column, state.date);
  end_lines(2);
  if (!heading_.selection_label.empty()) {
    label(1, heading_.selection_label);
    value(heading_.selection_column, selection_);
  }
  end_lines();
  rule();
  end_lines(3);
}

void Page::rule() {
  out().LP_SETSTYLE(label_style);
  listing_.LP_REPEAT('-', listing_.state().page_columns);
}

void Page::begin_object(ObjectTitle object) {
  object_ = std::move(object);
  continuation_ = 0;
  RP_OBJECTBLOCK();
}

void Page::RP_OBJECTBLOCK() {
  const bool typed = !block_.type_label.empty();
  labels({{1, block_.reference_label}, {name_column, block_.name_label}});
  if (typed) label(type_column, block_.type_label);
  if (continuation_ > 0) labels({block_.continuation});
  end_lines(2);
  value(1, object_.reference);
  value(name_column, object_.name);
  if (typed) value(type_column, object_.type);
  if (continuation_ > 0) {
    listing_.LP_INTAT(block_.continuation.column, continuation_, continuation_width, value_style);
  }
  end_lines(block_.closing_line_ends);
  ++continuation_;
}

void Page::need(std::int64_t lines) {
  if (out().LP_NEEDLINES(lines)) RP_HEADING();
}

bool Page::keep_together(std::int64_t lines) {
  if (!out().LP_NEEDLINES(lines)) return false;
  RP_HEADING();
  RP_OBJECTBLOCK();
  return true;
}

void Page::label(int column, std::string_view text) { out().LP_TEXTAT(column, text, label_style); }

void Page::labels(std::initializer_list<Label> texts) {
  for (const Label& text : texts) label(text.column, text.text);
}

void Page::value(int column, std::string_view text) { out().LP_TEXTAT(column, text, value_style); }

void Page::fields(std::initializer_list<Field> row) {
  for (const Field& field : row) label(field.column, field.label);
  end_lines(2);
  for (const Field& field : row) value(field.column, field.value);
}

void Page::panel_row(std::initializer_list<Field> row) {
  end_lines();
  fields(row);
  end_lines();
}

void Page::panel(std::initializer_list<Field> upper, std::initializer_list<Field> lower) {
  panel_row(upper);
  panel_row(lower);
}

}  // namespace reports

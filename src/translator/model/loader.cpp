/*
 * Turns the lines of a model into the tree of sentences and clauses held in the rules. A format
 * line and the line after it together become one node with its template. Clauses join the sentence
 * that was placed last, and references are looked up among the sentences already placed, so the
 * order of the lines decides the result.
 */
#include "translator/model/loader.h"

#include <memory>
#include <optional>
#include <utility>

#include "host/strings.h"
#include "translator/model/connections.h"
#include "translator/model/templates.h"
#include "translator/model/words.h"

namespace translator {
namespace {

/// A reference that is missing or not in brackets is empty, which no sentence is called.
struct FormatLine {
  std::string_view name;
  bool is_sentence;
  std::vector<int> level_numbers;
  std::string_view end_reference;
  std::string_view break_header;
  std::string_view break_footer;
};

bool is_data_line(std::string_view line) { return !line.empty() && is_blank(line.front()); }

// Everything from the first semicolon on is cut off. The words count by position: name, kind,
// level numbers, then three references. A reference in the middle can be left out only if a word
// without brackets holds its place.
std::optional<FormatLine> parse_format_line(std::string_view line) {
  if (is_data_line(line)) return std::nullopt;
  Words words(line.substr(0, line.find(';')));
  const auto next_name = [&] { return bracket_name(words.next()).value_or(""); };
  const std::string_view name = next_name();
  const std::string kind = host::to_upper(words.next());
  if (name.empty() || (kind != "SENTENCE" && kind != "CLAUSE")) return std::nullopt;
  // Braced initialisers run from left to right, and the calls here rely on it, since each takes
  // the next word of the line.
  return FormatLine{.name = name,
                    .is_sentence = kind == "SENTENCE",
                    .level_numbers = parse_level_number(words.next()),
                    .end_reference = next_name(),
                    .break_header = next_name(),
                    .break_footer = next_name()};
}

class Loader {
 public:
  Loader(Rules& rules, ModelKind kind)
      : rules_(rules), kind_(kind), model_(kind == ModelKind::input ? rules.input : rules.output) {}

  void load(std::span<const std::string> lines) {
    // A format line that is the last line of all has no partner and defines nothing.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
      const auto format = parse_format_line(lines[i]);
      if (!format) continue;
      // The line after a format line is used up even where it is no data line.
      const std::string_view next = lines[++i];
      const std::string_view data_line = is_data_line(next) ? next : "";
      if (format->is_sentence) {
        add_sentence(*format, data_line);
      } else {
        add_clause(*format, data_line);
      }
    }
  }

 private:
  template <typename Node>
  std::unique_ptr<Node> define(std::string_view name, std::string_view data_line) {
    auto node = std::make_unique<Node>();
    node->name = name;
    if (kind_ == ModelKind::input) {
      node->input = rearrange_input_data_line(data_line, rules_.fields);
    } else {
      node->output = rearrange_output_data_line(data_line, rules_.fields);
    }
    return node;
  }

  void add_sentence(const FormatLine& format, std::string_view data_line) {
    auto sentence = define<SentenceNode>(format.name, data_line);
    // Looked up before the sentence is placed, so a sentence cannot refer to itself.
    sentence->end_reference = model_.find_sentence(format.end_reference);
    if (kind_ == ModelKind::output) set_break(*sentence, format);
    // A sentence that finds no place leaves the current one as it was, and the clauses that follow
    // go there.
    if (auto* placed = connect_sentence(rules_, kind_, std::move(sentence), format.level_numbers)) {
      current_sentence_ = placed;
    }
  }

  void add_clause(const FormatLine& format, std::string_view data_line) {
    auto clause = define<ClauseNode>(format.name, data_line);
    if (!current_sentence_) return;
    connect_clause(*current_sentence_, std::move(clause), format.level_numbers);
  }

  // With a known sentence HEAD, "[HEAD-C]" breaks on change, while "[HEAD]" and "[HEAD-X]" break
  // each time. The C must be a capital, though the name is found in any case. Without a known
  // header the mode stays none and the footer is ignored.
  void set_break(SentenceNode& sentence, const FormatLine& format) const {
    const std::string_view name = format.break_header.substr(0, format.break_header.find('-'));
    sentence.break_header = model_.find_sentence(name);
    if (!sentence.break_header) return;
    const bool on_change = format.break_header.substr(name.size()).starts_with("-C");
    sentence.break_mode = on_change ? BreakMode::on_change : BreakMode::each_time;
    sentence.break_footer = model_.find_sentence(format.break_footer);
  }

  Rules& rules_;
  ModelKind kind_;
  const Model& model_;
  SentenceNode* current_sentence_ = nullptr;
};

}  // namespace

void load_input_model(Rules& rules, std::span<const std::string> lines) {
  Loader(rules, ModelKind::input).load(lines);
}

void load_output_model(Rules& rules, std::span<const std::string> lines) {
  Loader(rules, ModelKind::output).load(lines);
}

}  // namespace translator

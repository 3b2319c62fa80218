#include "translator/formatter/application.h"

#include "host/strings.h"
#include "translator/formatter/statements.h"

namespace translator {
namespace {

void warn_of_responses(console::Warnings& warnings, std::string_view application,
                       std::size_t specified, std::size_t response_count) {
  const std::string actual = std::to_string(response_count);
  warnings.show_warning("WARNING: Specified MAX NUMBER of RESPONSES <" + std::to_string(specified) +
                        "> in " + std::string(application));
  warnings.show_warning("is less than the actual NUMBER of RESPONSES <" + actual + ">.\t Using <" +
                        actual + ">.");
}

}  // namespace

std::string format_application(std::string_view statement, std::size_t response_count,
                               console::Warnings& warnings) {
  Words tokens = operands(statement);
  std::string text = "/APPL ";
  std::string_view name = tokens.next_token();
  append_word(text, name);
  if (!name.empty()) {
    name = tokens.next_token();
    append_word(text, name);
  }
  const std::string_view version = tokens.next_token();
  append_word(text, version == "0" ? "*" : version);

  const std::string_view limit = tokens.next_token();
  if (limit.empty() || !host::is_digit(limit.front())) {
    append_word(text, format_count(response_count));
    append_word(text, limit);
  } else if (const auto most = static_cast<std::size_t>(host::leading_number(limit));
             most < response_count) {
    warn_of_responses(warnings, name, most, response_count);
    append_word(text, format_count(response_count));
  } else {
    append_word(text, limit);
  }

  text += "\n\t";
  append_rest(text, tokens, &Words::next_token);
  return text + '\n';
}

}  // namespace translator

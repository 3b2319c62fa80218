/*
 * Runs a whole translation: loads the rules, opens the input and the translation, then passes
 * sentences from the recogniser to the writer until the input ends. Both work on the same `Rules`,
 * so the writer must be done with a sentence before the next is recognised and its fields are
 * overwritten.
 */
#include "translator/engine/driver.h"

#include <string>

#include "translator/engine/control_file.h"
#include "translator/engine/recogniser.h"
#include "translator/engine/writer.h"

namespace translator {
namespace {

/// False where the input model lacks the sentence that ends a statement.
bool translate_statements(Rules& rules, host::TextReader& input, const Writer::Output& output) {
  Writer writer(rules.translate_pairs, output);
  // Written before the check below, so a model without the end sentence still leaves the header in
  // the output.
  writer.write_output_sentence(rules.output.find_sentence("HEADER"));
  if (!rules.input.find_sentence(end_of_statement_name)) return false;

  Recogniser recogniser(rules.input, input, writer);
  while (const SentenceNode* const sentence = recogniser.recognize_line()) {
    writer.write_translation(*sentence);
  }
  // Footers still held back belong to earlier statements and have to come before the trailer.
  writer.write_remaining_footers();
  writer.write_output_sentence(rules.output.find_sentence("TRAILER"));
  return true;
}

}  // namespace

bool translate_design(console::Console& console, const TranslationFiles& files) {
  auto rules = load_rules(console, files.control);
  if (!rules) return false;
  auto input = console.disk.open_text(files.input_data);
  if (!console.errors.check(input.error(), files.input_data)) return false;
  auto translation = console.disk.create_text(files.translation);
  if (!translation) console.status.show("Output file open error:" + files.translation.path());

  console.progress("Reading input data file : " + std::string(files.input_data) + "...");
  const bool translated = translate_statements(*rules, *input, [&](std::string_view text) {
    translation ? translation->write(text) : console.machine.screen().print(text);
  });
  // Both checks stand outside the final condition: joined with `&&` there, a failed translation
  // would leave read and write errors unreported.
  const bool read = console.errors.check(input->error(), files.input_data);
  const bool written =
      translation && console.errors.check(translation->close(), files.translation.path());
  return translated && read && written;
}

}  // namespace translator

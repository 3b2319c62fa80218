// Runs a program as a menu would, with a ParameterBlock's address as its last word, and then shows
// slot '1'. It ends with the program's exit code.

#include "host/machine.h"
#include "support/mnu000_answers.h"

namespace {

constexpr int exit_abnormal = 100;

int run_and_read_answer(host::Machine& machine, const host::Arguments& arguments) {
  using support::ParameterBlock;
  const std::string address =
      ParameterBlock::address_word(machine.blocks().allocate(ParameterBlock::size).value());
  ParameterBlock answers(machine.blocks());
  answers.MN_ATTACH(address);
  answers.MN_PUTSLOT('1', "an earlier answer");

  host::Arguments words(arguments.begin() + 1, arguments.end());
  words.push_back(address);
  const auto status = machine.programs().search_and_run(arguments.front(), words);
  machine.screen().clear({23, 0, 23, 79}, host::plain_attribute);
  machine.screen().write({23, 0}, host::plain_attribute, "<" + answers.MN_GETSLOT('1') + ">");
  return status && *status <= UINT8_MAX ? *status : exit_abnormal;
}

}  // namespace

int main(int argc, char** argv) { return host::run_program(argc, argv, run_and_read_answer); }

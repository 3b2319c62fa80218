// A program that does on the host layer what its arguments say, one word after the other.

#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <map>

#include "host/clock.h"
#include "host/machine.h"
#include "host/strings.h"

namespace {

using host::Arguments;
using host::Machine;

// Prints "ready" first, so that a test knows when to type, then one "character/scan code" pair for
// each key, as in "97/30 " for a, with an i after it while insert is on. The q that ends the loop
// is printed too.
void show_keys(Machine& machine) {
  machine.screen().print("ready\n");
  for (auto key = host::Key{}; key.character != 'q';) {
    key = machine.keyboard().wait_for_decision();
    machine.screen().print(std::to_string(key.character) + "/" + std::to_string(key.scan_code) +
                           (machine.keyboard().insert_on() ? "i " : " "));
  }
}

/// Under strict seccomp, any system call but read, write and exit kills the process.
void draw_without_system_calls(Machine& machine) {
  // Exit code 77 tells the test that strict mode is not to be had here, which makes it skip
  // instead of fail.
  if (prctl(PR_SET_SECCOMP, 1) != 0) _exit(77);
  // The positions run through 400 different cells, some so close to the edge that the text crosses
  // it: n = 79 starts at row 4, column 79, and n = 399 at the last cell of the screen.
  for (int n = 0; n < 100000; ++n) machine.screen().write({n % 25, n % 80}, 0x1E, "cell");
  // The plain exit call is made directly because the C library's own exit functions use
  // exit_group, which strict mode does not allow.
  syscall(SYS_exit, 0);
}

int probe(Machine& machine, const Arguments& arguments) {
  host::Screen& screen = machine.screen();
  std::size_t next = 0;
  const auto word = [&] { return arguments.at(next++); };
  const auto number = [&] { return host::leading_number(word()); };
  const auto say = [&](const std::string& label, int value) {
    screen.print(label + " " + std::to_string(value) + "\n");
  };
  // Both lists live until the probe ends, so what a step opened or holds stays in force for later
  // steps and for the processes they start. The lock step works on the file opened last and so
  // needs a successful open before it.
  std::vector<host::File> files;
  std::vector<host::Hold> holds;

  // Steps take their own words through the shared index, so the next step starts where the last
  // one stopped reading. An unknown step makes the map's at() throw.
  const std::map<std::string, std::function<void()>> steps{
      {"print", [&] { screen.print(word()); }},
      {"draw",
       [&] {
         // The words are read into named values first, and inside braces, because both fix the
         // order from left to right; the arguments of a call could be evaluated in any order.
         const host::Position at{number(), number()};
         const auto attribute = static_cast<host::Attribute>(number());
         screen.write(at, attribute, word());
       }},
      {"keys", [&] { show_keys(machine); }},
      {"decide", [&] { say("key", machine.keyboard().wait_for_decision().character); }},
      {"acknowledge", [&] { machine.keyboard().wait_for_acknowledgement(); }},
      {"on-break", [&] { machine.keyboard().on_break([&] { screen.print("break\n"); }); }},
      {"work",
       [&] {
         while (!machine.keyboard().poll()) machine.pause(std::chrono::milliseconds(1));
       }},
      {"run",
       [&] {
         // The count says how many of the following words belong to the child: in "run PROBE 2
         // hold D print x" the child gets "hold D", and this process prints x afterwards.
         const std::string name = word();
         const auto count = static_cast<std::size_t>(number());
         Arguments tail;
         while (tail.size() < count) tail.push_back(word());
         const auto status = machine.programs().search_and_run(name, tail);
         // An error is shown as a negative number, so that it cannot be taken for the status of a
         // child that did run.
         say("status", status ? *status : -host::number(status.error()));
       }},
      // The same, with every hold taken so far shared with the child.
      {"share",
       [&] {
         const std::string name = word();
         const auto count = static_cast<std::size_t>(number());
         Arguments tail;
         while (tail.size() < count) tail.push_back(word());
         host::StartOptions options;
         // The options point into the vector, which is safe to do because no step can add a hold
         // before this start has returned.
         for (const host::Hold& hold : holds) options.holds.push_back(&hold);
         const auto status = machine.programs().search_and_run(name, tail, options);
         say("status", status ? *status : -host::number(status.error()));
       }},
      {"poke",
       [&] {
         const host::FarAddress at{static_cast<std::uint16_t>(number()),
                                   static_cast<std::uint16_t>(number())};
         machine.blocks().write(at, word());
       }},
      {"open",
       [&] {
         // Any number but 1 opens the file without denying others anything.
         const auto sharing = number() == 1 ? host::Sharing::exclusive : host::Sharing::deny_none;
         auto file = machine.disk().open(host::WritableName::own(word()), host::Access::read_write,
                                         sharing);
         say("open", host::number(file.error()));
         if (file) files.push_back(std::move(*file));
       }},
      {"hold",
       [&] {
         auto hold = machine.disk().hold(word());
         say("hold", host::number(hold.error()));
         if (hold) holds.push_back(*std::move(hold));
       }},
      {"lock", [&] { say("lock", host::number(files.back().lock(number(), 4))); }},
      {"replace",
       [&] {
         say("replace",
             host::number(machine.disk().replace_lines(host::WritableName::own(word()), {"new"})));
       }},
      {"send",
       [&] { say("sent", static_cast<int>(machine.ports().printer().write(word()).count)); }},
      {"order", [&] { say("order", static_cast<int>(host::date_order())); }},
      {"quietly", [&] { draw_without_system_calls(machine); }},
      {"raise", [&] { std::raise(number()); }},
      {"exit", [&] { throw host::ProgramExit{number()}; }},
  };
  while (next < arguments.size()) steps.at(word())();
  // Not reached after an "exit" step, which leaves by throwing ProgramExit with its code.
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return host::run_program(argc, argv, probe); }

/*
 * Puts together the services that a program runs on and wraps the process around it. `run_program`
 * prepares streams and signals and builds a Machine on standard input and output; `run_on` then
 * calls the program and settles its exit code. The services share one area of state and one
 * heartbeat, through which pauses, settling and steps without stops pass. Bytes held by the ports
 * are flushed when settling, after the program and again in the destructor.
 */
#include "host/machine.h"

#include <fcntl.h>
#include <unistd.h>

#include <thread>

#include "host/internal/drives.h"
#include "host/internal/heartbeat.h"
#include "host/internal/holds.h"
#include "host/internal/key_decoder.h"
#include "host/internal/signals.h"

namespace host {
namespace {

constexpr int exit_output_lost = 2;

std::unique_ptr<Display> open_display(int output, SharedState& state) {
  auto terminal = open_terminal_display(output, state);
  return terminal ? std::move(terminal) : open_log_display(output, state);
}

/// Otherwise the first file that the program opens would be taken for its keyboard or screen.
void reopen_closed_streams() {
  // `open` takes the lowest free descriptor, so going upwards gives each closed stream /dev/null
  // under its own number.
  for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (fcntl(stream, F_GETFD) < 0) open("/dev/null", O_RDWR);
  }
}

int run_on(Machine& machine, ProgramMain program, const Arguments& arguments) {
  int code = 0;
  try {
    code = program(machine, arguments);
  } catch (const ProgramExit& exit) {
    code = exit.code;
  }
  // Reached after a `ProgramExit` too. A failed flush replaces only a code of 0: a program that
  // ended with 5 still gives 5, one that ended with 0 gives 2.
  if (machine.ports().flush()) return code;
  machine.screen().print("\nThe end of the output could not be written to its port.\n");
  return code != 0 ? code : exit_output_lost;
}

}  // namespace

struct Machine::Services {
  Services(int input, int output)
      : display(open_display(output, area.state())),
        heartbeat(area, *display, input),
        screen(area.state().screen, *display),
        decoder(input, area.state().keyboard),
        keyboard(area.state().keyboard, decoder, heartbeat, screen),
        ports(heartbeat, screen),
        disk(drives, ports, heartbeat),
        programs(area, drives, heartbeat, input, output),
        blocks(area.state().memory) {}

  // Members are built in this order and destroyed in reverse, so each may be handed only those
  // above it; the ports, for example, need the heartbeat and the screen.
  SharedArea area;
  Drives drives;
  std::unique_ptr<Display> display;
  Heartbeat heartbeat;
  Screen screen;
  KeyDecoder decoder;
  Keyboard keyboard;
  Ports ports;
  Disk disk;
  Programs programs;
  SharedBlocks blocks;
};

Machine::Machine(int input, int output) : services_(std::make_unique<Services>(input, output)) {
  take_over_handed_holds();
  // Even an empty task is worth setting here, since the call also installs the flush of the ports.
  before_waiting({});
}

Machine::~Machine() {
  ports().flush();
  if (services_->area.is_first()) services_->decoder.give_back();
}

Screen& Machine::screen() { return services_->screen; }
Keyboard& Machine::keyboard() { return services_->keyboard; }
Disk& Machine::disk() { return services_->disk; }
Ports& Machine::ports() { return services_->ports; }
Programs& Machine::programs() { return services_->programs; }
SharedBlocks& Machine::blocks() { return services_->blocks; }

void Machine::pause(std::chrono::milliseconds time) {
  services_->heartbeat.beat();
  std::this_thread::sleep_for(time);
}

void Machine::settle() {
  services_->heartbeat.beat();
  services_->heartbeat.settle();
}

void Machine::without_stops(const std::function<void()>& step) {
  // The beat follows the step, so that a stop held back meanwhile is acted on right after it.
  services_->heartbeat.hold_stops(step);
  services_->heartbeat.beat();
}

void Machine::before_waiting(std::function<void()> task) {
  services_->heartbeat.on_let_go(std::move(task));
  services_->heartbeat.on_settle([this] { ports().flush(); });
}

int run_program(int argc, char** argv, ProgramMain program) {
  reopen_closed_streams();
  signals::install();
  try {
    Machine machine(STDIN_FILENO, STDOUT_FILENO);
    // With an `argc` of 0, `argv + 1` would lie beyond the end; the minimum makes the range empty
    // instead.
    return run_on(machine, program, Arguments(argv + std::min(argc, 1), argv + argc));
  } catch (const Terminated& end) {
    signals::die_by(end.signal);
  }
}

}  // namespace host

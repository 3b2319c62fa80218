#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "host/disk.h"
#include "host/error.h"
#include "host/keyboard.h"
#include "host/port.h"
#include "host/programs.h"
#include "host/screen.h"
#include "host/shared_blocks.h"

namespace host {

/// All that a program has of DOS and the BIOS. Files that it opened must not outlive it.
class Machine {
 public:
  /// The descriptors are where the keys come from and where the screen goes.
  Machine(int input, int output);
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;
  ~Machine();

  Screen& screen();
  Keyboard& keyboard();
  Disk& disk();
  Ports& ports();
  Programs& programs();
  SharedBlocks& blocks();

  /// Sleeps between two tries of something, with the screen up to date and Ctrl-Break heeded.
  void pause(std::chrono::milliseconds time);

  /// What every wait for a key or a child does first: shows the screen, logs what changed and runs
  /// the before-waiting task.
  void settle();

  /// Sets the one task that runs before every wait for a key, a child, another program's hold
  /// (`wait_until`) or a port that is slow to take bytes; an empty one ends that.
  void before_waiting(std::function<void()> task);

  /// Runs a step that must not be cut in two: Ctrl-Break, SIGTERM and SIGHUP are acted on only
  /// once it is over, though a child that it waits for still gets them. After SIGTERM the time
  /// to tidy up still runs meanwhile.
  void without_stops(const std::function<void()>& step);

 private:
  struct Services;
  std::unique_ptr<Services> services_;
};

/// A program: it returns its exit code, or throws it as a `ProgramExit`.
using ProgramMain = int (*)(Machine& machine, const Arguments& arguments);

/// The whole of `main`: runs the program on this process's terminal or streams.
int run_program(int argc, char** argv, ProgramMain program);

}  // namespace host

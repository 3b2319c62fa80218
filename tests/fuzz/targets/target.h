#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/machine.h"
#include "rig/local_machine.h"

/// Each program's own `main`, under its name, linked into the targets that run it.
int R2201_main(int argc, char** argv);
int R2202_main(int argc, char** argv);
int R2203_main(int argc, char** argv);
int R2206_main(int argc, char** argv);
int R2207_main(int argc, char** argv);
int Q63_main(int argc, char** argv);
int q41_main(int argc, char** argv);
int q57_main(int argc, char** argv);
int MERIDOC_main(int argc, char** argv);
int REQPURGE_main(int argc, char** argv);
int PLOTPREP_main(int argc, char** argv);
int PICPLOT_main(int argc, char** argv);
int VOK_main(int argc, char** argv);
int VOM_main(int argc, char** argv);
int KOLVEN_main(int argc, char** argv);
int MORBIT_main(int argc, char** argv);
int TRELLISK_main(int argc, char** argv);
int MENU_main(int argc, char** argv);

namespace fuzz {

/// The installation that every run of a target shares, made at the first.
const rig::Installation& site();

/// The files, by their paths from the sample design, that a target's inputs stand for.
class Files {
 public:
  explicit Files(std::vector<std::string_view> names);

  /// Puts every file back as it was installed. Then the input's first byte chooses one of them,
  /// whose bytes become the rest of the input; its index is returned. An empty input changes none.
  std::optional<std::size_t> feed(std::span<const std::uint8_t> input) const;

 private:
  std::vector<std::string_view> names_;
  /// None for a file that was not installed.
  std::vector<std::optional<std::string>> installed_;
};

struct Program {
  int (*main)(int argc, char** argv);
  std::string_view name;
};

inline constexpr Program R2201{R2201_main, "R2201"};
inline constexpr Program R2202{R2202_main, "R2202"};
inline constexpr Program R2203{R2203_main, "R2203"};
inline constexpr Program R2206{R2206_main, "R2206"};
inline constexpr Program R2207{R2207_main, "R2207"};
inline constexpr Program Q63{Q63_main, "Q63"};
inline constexpr Program q41{q41_main, "q41"};
inline constexpr Program q57{q57_main, "q57"};
inline constexpr Program MERIDOC{MERIDOC_main, "MERIDOC"};
inline constexpr Program REQPURGE{REQPURGE_main, "REQPURGE"};
inline constexpr Program PLOTPREP{PLOTPREP_main, "PLOTPREP"};
inline constexpr Program PICPLOT{PICPLOT_main, "PICPLOT"};
inline constexpr Program VOK{VOK_main, "VOK"};
inline constexpr Program VOM{VOM_main, "VOM"};
inline constexpr Program KOLVEN{KOLVEN_main, "KOLVEN"};
inline constexpr Program MORBIT{MORBIT_main, "MORBIT"};
inline constexpr Program TRELLISK{TRELLISK_main, "TRELLISK"};
inline constexpr Program MENU{MENU_main, "MENU"};

/// Runs a program's `main` in this process on a machine of `site()` with a script of keys, as
/// its own process would run it, and gives its exit code. With FUZZ_LOG set in the environment,
/// its last screen goes to standard error.
int run(const Program& program, const std::vector<std::string>& arguments,
        std::string_view keys = "");

/// The same on a machine that is already running, as a child runs on its parent's screen.
int run(const Program& program, const std::vector<std::string>& arguments,
        rig::LocalMachine& machine);

/// Runs work on a machine of `site()`; a `ProgramExit` ends it.
void run_on(std::string_view keys, const std::function<void(rig::LocalMachine&)>& work);

}  // namespace fuzz

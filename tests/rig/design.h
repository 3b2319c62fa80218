#pragma once

#include <gtest/gtest.h>

#include <string>

#include "rig/installation.h"
#include "rig/terminal.h"

/// The design database as other tools meet it: through the sqlite3 shell.
namespace rig {

/// Runs SQL on DESIGN.DB and gives what it printed. The test fails if the SQL does.
inline std::string sql(const Installation& site, const std::string& statements) {
  const Outcome outcome =
      site.run({"sqlite3", "-init", "/dev/null", "-bail", "DESIGN.DB"}, statements);
  EXPECT_EQ(outcome.exit_code, 0) << statements;
  return outcome.log;
}

/// Replaces the sample design by one that holds only what the statements put in.
inline void new_design(const Installation& site, const std::string& statements) {
  site.remove("DESIGN.DB");
  sql(site, "PRAGMA synchronous = OFF;\n" + site.read(site.programs() / "DESIGN.SQL") + statements);
}

/// Another program that keeps DESIGN.DB to itself for as long as this lives.
class DesignLock {
 public:
  explicit DesignLock(const Installation& site) : shell_(site, {"sqlite3", "DESIGN.DB"}) {
    shell_.type("BEGIN EXCLUSIVE; SELECT 'lock' || 'ed';\r");
    EXPECT_TRUE(shell_.shows("locked"));
  }

 private:
  Terminal shell_;
};

}  // namespace rig

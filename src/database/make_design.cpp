// A tool of the build: make_design DATABASE SCRIPT... makes a new database from SQL scripts.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "database/internal/sqlite.h"

namespace {

std::string contents(const std::string& path) {
  std::ifstream file(path);
  std::ostringstream text;
  // Inserting a buffer that yields no characters sets failbit, so this one test catches a script
  // that cannot be opened and also an empty one.
  if (!(text << file.rdbuf())) throw database::Failure{{}, "cannot be read"};
  return text.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: make_design DATABASE SCRIPT...\n";
    return 2;
  }
  const std::string target = argv[1];
  // Names the file that a failure message blames: the database until the first script is begun,
  // then the script in hand.
  std::string at_work = target;
  std::filesystem::remove(target);
  try {
    database::Connection connection(target, database::Connection::Mode::create);
    for (const std::string& script : std::vector<std::string>(argv + 2, argv + argc)) {
      at_work = script;
      connection.execute(contents(script));
    }
  } catch (const database::Failure& failure) {
    std::cerr << at_work << ": " << failure.reason << '\n';
    // Unwinding has destroyed the connection by now, and no half-made database is left behind.
    std::filesystem::remove(target);
    return 1;
  }
}

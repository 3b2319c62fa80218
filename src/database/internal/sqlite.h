#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "database/status.h"

struct sqlite3;
struct sqlite3_stmt;

namespace database {

/// Thrown inside the library; a DML operation hands it out as its status.
struct Failure {
  Status status;
  std::string reason{};
};

/// A prepared statement. Parameters count from 1 and columns from 0.
class Statement {
 public:
  /// Ends the statement's run, and with that its hold on the database.
  Statement& reset();

  Statement& bind(int parameter, std::int64_t value);
  Statement& bind(int parameter, std::string_view value);

  /// Goes to the next row; false when there is none.
  bool step();

  bool is_null(int column) const;
  bool is_integer(int column) const;
  std::int64_t integer(int column) const;
  /// Valid until the next step or reset.
  std::string_view text(int column) const;

 private:
  friend class Connection;
  explicit Statement(sqlite3_stmt* handle);
  void check(int code) const;

  std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> handle_;
};

class Connection {
 public:
  enum class Mode { existing, create };
  Connection(const std::string& host_path, Mode mode);
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  Statement prepare(const std::string& sql);
  void execute(const std::string& sql);

  /// The first column of the query's first row.
  std::int64_t number(const std::string& sql);

  bool in_transaction() const;
  /// Resets every statement and rolls back.
  void end_transaction();
  /// Ends every statement's run.
  void reset_statements();
  /// Resets every statement and commits. Busy leaves the transaction open, to be committed later.
  void commit();

  /// How long a statement tries again while another program has the lock that it needs, before
  /// it gives up with `Status::busy`. It tries every millisecond, so that it takes the lock in the
  /// short moments that it is free even while others take it again and again.
  void wait_at_most(std::chrono::milliseconds bound) { wait_bound_ = bound; }

  std::int64_t last_row() const;

 private:
  static int wait_a_moment(void* connection, int tries);

  std::unique_ptr<sqlite3, int (*)(sqlite3*)> handle_;
  std::chrono::milliseconds wait_bound_;
  std::chrono::steady_clock::time_point waiting_since_;
};

}  // namespace database

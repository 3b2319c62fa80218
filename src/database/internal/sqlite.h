#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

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

  /// While another program has the lock that a statement needs, the statement tries again for a
  /// while before it gives up with `Status::busy`: for the connection's usual bound, or for a
  /// shorter one while a `WaitBound` lives. It tries every millisecond, so that it takes the lock
  /// in the short moments that it is free even while others take it again and again.
  class WaitBound {
   public:
    WaitBound(Connection& connection, std::chrono::milliseconds bound)
        : connection_(connection), usual_(std::exchange(connection.wait_bound_, bound)) {}
    WaitBound(const WaitBound&) = delete;
    WaitBound& operator=(const WaitBound&) = delete;
    ~WaitBound() { connection_.wait_bound_ = usual_; }

   private:
    Connection& connection_;
    std::chrono::milliseconds usual_;
  };

  std::int64_t last_row() const;

 private:
  static int wait_a_moment(void* connection, int tries);

  std::unique_ptr<sqlite3, int (*)(sqlite3*)> handle_;
  std::chrono::milliseconds wait_bound_;
  std::chrono::steady_clock::time_point waiting_since_;
};

}  // namespace database

#include "database/internal/sqlite.h"

#include <sqlite3.h>

#include <thread>

namespace database {
namespace {

/// How long a statement tries for another program's lock, unless a `WaitBound` says otherwise.
constexpr std::chrono::milliseconds busy_wait{2000};
constexpr std::chrono::milliseconds try_interval{1};

Status status_of(int code) {
  switch (code) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return Status::busy;
    case SQLITE_FULL:
      return Status::full;
    case SQLITE_READONLY:
      return Status::write_protected;
    case SQLITE_CONSTRAINT:
      return Status::change_refused;
    case SQLITE_ERROR:  // a table or a column is missing
    case SQLITE_NOTADB:
      return Status::no_database;
    default:
      return Status::storage_failure;
  }
}

void require_ok(int code, sqlite3* connection) {
  if (code != SQLITE_OK) throw Failure{status_of(code), sqlite3_errmsg(connection)};
}

}  // namespace

Statement::Statement(sqlite3_stmt* handle) : handle_(handle, sqlite3_finalize) {}

void Statement::check(int code) const { require_ok(code, sqlite3_db_handle(handle_.get())); }

Statement& Statement::reset() {
  // The result only repeats that of the last step.
  sqlite3_reset(handle_.get());
  return *this;
}

Statement& Statement::bind(int parameter, std::int64_t value) {
  check(sqlite3_bind_int64(handle_.get(), parameter, value));
  return *this;
}

Statement& Statement::bind(int parameter, std::string_view value) {
  check(sqlite3_bind_text(handle_.get(), parameter, value.empty() ? "" : value.data(),
                          static_cast<int>(value.size()), SQLITE_TRANSIENT));
  return *this;
}

bool Statement::step() {
  const int code = sqlite3_step(handle_.get());
  if (code != SQLITE_ROW && code != SQLITE_DONE) check(code);
  return code == SQLITE_ROW;
}

bool Statement::is_null(int column) const {
  return sqlite3_column_type(handle_.get(), column) == SQLITE_NULL;
}

bool Statement::is_integer(int column) const {
  return sqlite3_column_type(handle_.get(), column) == SQLITE_INTEGER;
}

std::int64_t Statement::integer(int column) const {
  return sqlite3_column_int64(handle_.get(), column);
}

std::string_view Statement::text(int column) const {
  const auto* const bytes = sqlite3_column_text(handle_.get(), column);
  const auto size = static_cast<std::size_t>(sqlite3_column_bytes(handle_.get(), column));
  if (bytes == nullptr) return {};
  return {reinterpret_cast<const char*>(bytes), size};
}

Connection::Connection(const std::string& host_path, Mode mode)
    : handle_(nullptr, sqlite3_close_v2), wait_bound_(busy_wait) {
  // Counting the memory takes a lock for each allocation. Only a process's first call has an
  // effect.
  sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
  const int flags =
      SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (mode == Mode::create ? SQLITE_OPEN_CREATE : 0);
  sqlite3* opened = nullptr;
  const int code = sqlite3_open_v2(host_path.c_str(), &opened, flags, nullptr);
  handle_.reset(opened);
  require_ok(code, opened);
  // SQLite's own wait sleeps longer and longer between its tries, up to a tenth of a second: among
  // programs that change the design often, one could then miss every moment that the lock is free.
  sqlite3_busy_handler(opened, wait_a_moment, this);
  sqlite3_db_config(opened, SQLITE_DBCONFIG_ENABLE_FKEY, 1, nullptr);
  // A view in the place of a table, or a trigger on one, could go on for ever while it holds the
  // design locked; and neither can be stopped.
  sqlite3_db_config(opened, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
  sqlite3_db_config(opened, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
  sqlite3_db_config(opened, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
}

Statement Connection::prepare(const std::string& sql) {
  sqlite3_stmt* prepared = nullptr;
  require_ok(sqlite3_prepare_v2(handle_.get(), sql.c_str(), -1, &prepared, nullptr), handle_.get());
  return Statement(prepared);
}

void Connection::execute(const std::string& sql) {
  require_ok(sqlite3_exec(handle_.get(), sql.c_str(), nullptr, nullptr, nullptr), handle_.get());
}

std::int64_t Connection::number(const std::string& sql) {
  Statement query = prepare(sql);
  return query.step() ? query.integer(0) : 0;
}

bool Connection::in_transaction() const { return sqlite3_get_autocommit(handle_.get()) == 0; }

void Connection::reset_statements() {
  sqlite3_stmt* statement = nullptr;
  while ((statement = sqlite3_next_stmt(handle_.get(), statement)) != nullptr) {
    sqlite3_reset(statement);
  }
}

void Connection::end_transaction() {
  reset_statements();
  if (in_transaction()) sqlite3_exec(handle_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Connection::commit() {
  reset_statements();
  if (in_transaction()) execute("COMMIT");
}

int Connection::wait_a_moment(void* connection, int tries) {
  auto& self = *static_cast<Connection*>(connection);
  const auto now = std::chrono::steady_clock::now();
  if (tries == 0) self.waiting_since_ = now;
  if (now - self.waiting_since_ >= self.wait_bound_) return 0;
  std::this_thread::sleep_for(try_interval);
  return 1;
}

std::int64_t Connection::last_row() const { return sqlite3_last_insert_rowid(handle_.get()); }

}  // namespace database

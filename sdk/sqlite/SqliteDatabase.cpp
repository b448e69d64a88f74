/*
 * Wraps an SQLite connection and its prepared statements so that they are released by destructors
 * and errors become exceptions. A statement is prepared on an open database, gets its parameters
 * through Bind, and is then stepped, its columns being read after each Step that returned true.
 * Statements refer to their database and report errors through its Fail, so the database must
 * outlive them.
 */
#include "sdk/sqlite/SqliteDatabase.h"

#include "engine/core/DescribeException.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>

namespace sdk {

namespace {

// The file only its owner reads and writes, whatever the umask: made so before SQLite opens it,
// its journals (which SQLite makes with the database file's permissions) are private too. A file
// that cannot be made here is left to SQLite to report.
void MakePrivate(const std::filesystem::path& path) {
  if (path == ":memory:" || path.empty()) return;
  // Without O_TRUNC an existing database keeps its contents. The mode given here applies only to a
  // new file and is cut by the umask, so fchmod sets it again for both cases.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (fd < 0) return;
  (void)::fchmod(fd, S_IRUSR | S_IWUSR);
  ::close(fd);
}

}  // namespace

SqliteDatabase::SqliteDatabase(const std::filesystem::path& path, std::string owner) : owner_(std::move(owner)) {
  MakePrivate(path);
  if (sqlite3_open_v2(path.string().c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    // SQLite usually hands back a connection even when opening fails, and null when it had no
    // memory for one. The message belongs to the connection, so it is copied before the close,
    // which must happen here because a constructor that throws gets no destructor call.
    const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw std::runtime_error(owner_ + " " + eng::MessageValue(path.filename().string()) + ": " +
                             eng::MessageValue(message));
  }
  sqlite3_busy_timeout(db_, 2000);
}

// sqlite3_close refuses to close while prepared statements remain, so each SqliteStatement must be
// gone by now.
SqliteDatabase::~SqliteDatabase() { sqlite3_close(db_); }

// Reads the connection's latest error, so call it straight after the failing call, before another
// one replaces the message.
void SqliteDatabase::Fail() const { throw std::runtime_error(owner_ + ": " + sqlite3_errmsg(db_)); }

void SqliteDatabase::Exec(const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    // Copied first because the text is SQLite's own allocation and is freed before the throw.
    const std::string message = error ? error : "unknown error";
    sqlite3_free(error);
    throw std::runtime_error(owner_ + ": " + message);
  }
}

SqliteStatement::SqliteStatement(SqliteDatabase& db, const char* sql) : db_(db) {
  if (sqlite3_prepare_v2(db.Handle(), sql, -1, &stmt_, nullptr) != SQLITE_OK) db.Fail();
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(stmt_); }

SqliteStatement& SqliteStatement::Bind(int index, const std::string& text) {
  // SQLITE_TRANSIENT makes SQLite take its own copy, so the caller's string may be a temporary.
  if (sqlite3_bind_text(stmt_, index, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT) != SQLITE_OK)
    db_.Fail();
  return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, std::int64_t value) {
  if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) db_.Fail();
  return *this;
}

bool SqliteStatement::Step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  // Fail does not return, so a busy database or a broken constraint leaves as an exception and is
  // not mistaken for the end of the rows.
  db_.Fail();
}

std::string SqliteStatement::Text(int column) const {
  // The text is fetched before its length, since fetching may convert the value and change its
  // byte count. SQL NULL gives a null pointer and so an empty string. Columns count from 0, unlike
  // parameters.
  const unsigned char* text = sqlite3_column_text(stmt_, column);
  return text ? std::string(reinterpret_cast<const char*>(text),
                            static_cast<size_t>(sqlite3_column_bytes(stmt_, column)))
              : std::string();
}

std::int64_t SqliteStatement::Integer(int column) const { return sqlite3_column_int64(stmt_, column); }

}  // namespace sdk

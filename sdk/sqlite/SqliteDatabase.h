#pragma once
// The embedded database file the stand-ins keep their state in (the store's ledger, the cloud's
// documents): one connection, statements with bound parameters only. Every failure throws
// std::runtime_error whose text begins with the owner's name ("store ledger: ...").
#include <cstdint>
#include <filesystem>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace sdk {

class SqliteDatabase {
 public:
  // Opens (or creates) the file; ":memory:" is a database for this connection only. Waits up to
  // two seconds for another process's lock. The file and its journals are made private (0600,
  // whatever the umask), as every file of the data folder is.
  SqliteDatabase(const std::filesystem::path& path, std::string owner);
  ~SqliteDatabase();
  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;

  // Runs statements without parameters (the schema).
  void Exec(const char* sql);
  sqlite3* Handle() const { return db_; }
  const std::string& Owner() const { return owner_; }
  [[noreturn]] void Fail() const;

 private:
  sqlite3* db_ = nullptr;
  std::string owner_;
};

// One prepared statement; parameters are numbered from 1.
class SqliteStatement {
 public:
  SqliteStatement(SqliteDatabase& db, const char* sql);
  ~SqliteStatement();
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  SqliteStatement& Bind(int index, const std::string& text);
  SqliteStatement& Bind(int index, std::int64_t value);
  // True while a row is there.
  bool Step();
  std::string Text(int column) const;
  std::int64_t Integer(int column) const;

 private:
  SqliteDatabase& db_;
  sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace sdk

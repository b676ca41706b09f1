// A SQLite connection and its statements, closed on every path; failures become
// HistoryError naming the database file.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace pexor {

// A history database that cannot be opened, read or written. busy() is true when
// another connection held the lock for longer than the busy timeout.
class HistoryError : public std::runtime_error {
 public:
  HistoryError(const std::string& file, const std::string& reason, bool busy = false)
      : std::runtime_error(file + ": " + reason), file_(file), reason_(reason), busy_(busy) {}
  const std::string& file() const { return file_; }
  const std::string& reason() const { return reason_; }
  bool busy() const { return busy_; }

 private:
  std::string file_;
  std::string reason_;
  bool busy_;
};

enum class OpenMode { kReadOnly, kReadWriteCreate };

class Statement;

class Database {
 public:
  Database(const std::string& file, OpenMode mode);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  const std::string& file() const { return file_; }
  void SetBusyTimeout(int milliseconds);
  // The WAL and its index stay beside the file after the last writer closes, so that
  // readers without write access to the directory can still open it.
  void KeepWalFiles();
  // Runs statements that take no parameters and whose rows are not wanted.
  void Execute(std::string_view sql);
  // The single value of a one-row statement without parameters.
  std::int64_t QueryInteger(std::string_view sql);
  std::string QueryText(std::string_view sql);
  std::int64_t LastInsertRowId() const;

  // Throws the HistoryError for a failed call that returned code.
  [[noreturn]] void Fail(int code) const;

 private:
  friend class Statement;
  std::string file_;
  sqlite3* db_ = nullptr;
};

class Statement {
 public:
  Statement(Database& database, std::string_view sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Parameters are numbered from 1.
  Statement& Bind(int index, std::int64_t value);
  Statement& Bind(int index, double value);
  Statement& Bind(int index, std::string_view text);
  Statement& Bind(int index, const std::string& text) {
    return Bind(index, std::string_view(text));
  }
  Statement& Bind(int index, const std::optional<std::string>& text);
  Statement& Bind(int index, std::optional<std::int64_t> value);
  Statement& BindNull(int index);
  // True while a row is ready; false when done.
  bool Step();
  // Runs a statement that yields no rows, then makes it ready for new parameters.
  void Run();
  void Reset();

  std::int64_t Integer(int column) const;
  double Real(int column) const;
  std::string Text(int column) const;
  bool IsNull(int column) const;

 private:
  Database& database_;
  sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace pexor

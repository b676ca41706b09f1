/*
 * Opens a SQLite connection and runs prepared statements on it, turning a failed open, prepare,
 * bind, step or exec into a HistoryError that also tells whether a lock was the cause. A Statement
 * holds a reference to its Database and reports through its Fail, so it must be gone before the
 * connection is. Parameters are bound first, then Step moves through the rows while the column
 * readers look at the current one; Run does the whole cycle and clears the parameters for the next
 * round.
 */
#include "history/sqlite_database.hpp"

#include <sqlite3.h>

namespace pexor {

namespace {

// Extended codes keep the primary code in the low byte: SQLITE_BUSY_SNAPSHOT is 517, and 517 &
// 0xff is 5, SQLITE_BUSY.
bool IsBusy(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

}  // namespace

Database::Database(const std::string& file, OpenMode mode) : file_(file) {
  const int flags = mode == OpenMode::kReadOnly ? SQLITE_OPEN_READONLY
                                                : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  // The name is always a file name: a relative "file:..." would be taken as a URI
  // carrying settings of its own.
  const std::string name = file.empty() || file.front() == '/' ? file : "./" + file;
  // NOMUTEX drops the connection's own lock, so two threads must not use it or its statements at
  // the same time.
  const int code = sqlite3_open_v2(name.c_str(), &db_, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  if (code != SQLITE_OK) {
    const std::string reason = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    // No destructor runs for a constructor that throws, so the handle is closed here, after its
    // message has been copied.
    sqlite3_close(db_);
    db_ = nullptr;
    throw HistoryError(file_, reason, IsBusy(code));
  }
  sqlite3_extended_result_codes(db_, 1);
  // The file may come from anywhere: its schema runs no functions with side effects.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
}

Database::~Database() {
  sqlite3_close(db_);
}

void Database::SetBusyTimeout(int milliseconds) {
  sqlite3_busy_timeout(db_, milliseconds);
}

void Database::KeepWalFiles() {
  int keep = 1;
  sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &keep);
}

void Database::Fail(int code) const {
  // The message belongs to the connection's latest call, so Fail has to follow the failed call
  // before another one replaces it.
  std::string reason = sqlite3_errmsg(db_);
  if (reason.empty() || reason == "not an error")
    reason = sqlite3_errstr(code);
  throw HistoryError(file_, reason, IsBusy(code));
}

void Database::Execute(std::string_view sql) {
  // sqlite3_exec wants a terminated string, which a view does not promise.
  std::string text(sql);
  const int code = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, nullptr);
  if (code != SQLITE_OK)
    Fail(code);
}

std::int64_t Database::QueryInteger(std::string_view sql) {
  Statement statement(*this, sql);
  // No row and a NULL value both read as 0; rows after the first are not looked at.
  return statement.Step() ? statement.Integer(0) : 0;
}

std::string Database::QueryText(std::string_view sql) {
  Statement statement(*this, sql);
  return statement.Step() ? statement.Text(0) : std::string();
}

std::int64_t Database::LastInsertRowId() const {
  return sqlite3_last_insert_rowid(db_);
}

Statement::Statement(Database& database, std::string_view sql) : database_(database) {
  const int code =
      sqlite3_prepare_v2(database_.db_, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr);
  // A failed prepare leaves stmt_ null, so there is nothing to finalize when this throws.
  if (code != SQLITE_OK)
    database_.Fail(code);
}

Statement::~Statement() {
  sqlite3_finalize(stmt_);
}

Statement& Statement::Bind(int index, std::int64_t value) {
  // SQLite refuses to bind once a statement has been stepped, until it is reset.
  const int code = sqlite3_bind_int64(stmt_, index, value);
  if (code != SQLITE_OK)
    database_.Fail(code);
  return *this;
}

Statement& Statement::Bind(int index, double value) {
  const int code = sqlite3_bind_double(stmt_, index, value);
  if (code != SQLITE_OK)
    database_.Fail(code);
  return *this;
}

Statement& Statement::Bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller may pass a temporary string.
  const int code =
      sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  if (code != SQLITE_OK)
    database_.Fail(code);
  return *this;
}

Statement& Statement::Bind(int index, const std::optional<std::string>& text) {
  if (text)
    return Bind(index, std::string_view(*text));
  return BindNull(index);
}

Statement& Statement::Bind(int index, std::optional<std::int64_t> value) {
  if (value)
    return Bind(index, *value);
  return BindNull(index);
}

Statement& Statement::BindNull(int index) {
  const int code = sqlite3_bind_null(stmt_, index);
  if (code != SQLITE_OK)
    database_.Fail(code);
  return *this;
}

bool Statement::Step() {
  const int code = sqlite3_step(stmt_);
  if (code == SQLITE_ROW)
    return true;
  if (code == SQLITE_DONE)
    return false;
  sqlite3_reset(stmt_);
  database_.Fail(code);
}

void Statement::Run() {
  while (Step()) {
  }
  Reset();
}

void Statement::Reset() {
  sqlite3_reset(stmt_);
  // A reset alone keeps the old values; cleared, a parameter left out of the next round is NULL
  // and not the previous row's value.
  sqlite3_clear_bindings(stmt_);
}

std::int64_t Statement::Integer(int column) const {
  return sqlite3_column_int64(stmt_, column);
}

double Statement::Real(int column) const {
  return sqlite3_column_double(stmt_, column);
}

std::string Statement::Text(int column) const {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  // The size is asked for after the text, because the conversion to text can change it.
  const int size = sqlite3_column_bytes(stmt_, column);
  return text == nullptr ? std::string() : std::string(text, static_cast<std::size_t>(size));
}

bool Statement::IsNull(int column) const {
  // Ask this before Text, Integer or Real on the same column: once a value has been converted its
  // reported type is undefined.
  return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

}  // namespace pexor

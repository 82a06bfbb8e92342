/*
 * Keeps typed preferences in one SQLite table, with an in-memory overlay for changes that another
 * process's lock keeps out of the file. OpenFile picks between the file, a fresh file after moving
 * a damaged one aside, and an in-memory database. Setters and DeleteKey go through Change, which
 * commits at once or puts the change into `held`; RetryHeldWrites, Save and the destructor later
 * drain `held` into the file. Reads must look at `held` before the table, because a held change is
 * newer than the row it covers.
 */
#include "engine/platform/PreferenceStore.h"

#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>
#include <map>
#include <system_error>
#include <type_traits>
#include <utility>
#include <variant>

#include "engine/platform/DataDirectory.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

constexpr const char* kInMemory = ":memory:";
// Another process holding the write lock keeps a frame waiting this long at most; the change
// is then held in memory. Closing the store waits longer for the last held changes.
constexpr int kBusyTimeoutMs = 20;
constexpr int kClosingBusyTimeoutMs = 1000;

// sqlite3_close_v2 puts off the real close until the last statement is finalized, so the file may
// stay open while a statement lives.
struct DatabaseCloser {
  void operator()(sqlite3* database) const { sqlite3_close_v2(database); }
};
struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Returns a cached statement to its unbound state once a call is done with it, so
// that bound text views never outlive the call.
struct StatementUse {
  sqlite3_stmt* statement;
  ~StatementUse() {
    // The reset also ends the read transaction of a SELECT left standing on its row, which would
    // otherwise hold back checkpoints.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
  }
};

// Damaged makes OpenFile move the file aside and start a new one; Failed leaves the file where it
// is and falls back to memory.
enum class OpenOutcome { Ready, Damaged, Failed };

bool IsDamage(int code) {
  // Extended result codes carry the primary code in their low byte: SQLITE_CORRUPT_VTAB is 267,
  // and 267 & 0xff is 11, SQLITE_CORRUPT.
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

bool IsLocked(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

struct TableColumn {
  std::string name, type;
  // The column's 1-based place in the primary key, 0 for a column outside it.
  int primaryKey;
  bool operator==(const TableColumn&) const = default;
};

// The stamp has no colons or spaces, so it can be part of a file name; its 16 characters fit the
// buffer with room to spare.
std::string UtcStamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm parts{};
  gmtime_r(&now, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
  return text;
}

// The storage class of the row picks the alternative of the variant. NULL, blobs and integers
// beyond 32 bits, such as 2147483648, give no value, so readers treat them as absent instead of
// truncating them.
std::optional<PreferenceValue> ColumnValue(sqlite3_stmt* statement, int column) {
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER: {
      const sqlite3_int64 number = sqlite3_column_int64(statement, column);
      if (number < std::numeric_limits<std::int32_t>::min() || number > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
      }
      return PreferenceValue(static_cast<std::int32_t>(number));
    }
    case SQLITE_FLOAT:
      return PreferenceValue(static_cast<float>(sqlite3_column_double(statement, column)));
    case SQLITE_TEXT: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
      // The byte count is asked for after the text, as it refers to the converted UTF-8 form, and
      // it keeps any NUL inside the string.
      return PreferenceValue(std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))));
    }
    default:
      return std::nullopt;
  }
}

void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  // SQLITE_STATIC makes SQLite use the caller's bytes without a copy, so the text must outlive the
  // step and stay put until the binding is cleared or the statement finalized.
  sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

void BindValue(sqlite3_stmt* statement, int index, const PreferenceValue& value) {
  if (const auto* number = std::get_if<std::int32_t>(&value)) {
    sqlite3_bind_int64(statement, index, *number);
  } else if (const auto* real = std::get_if<float>(&value)) {
    // Every float fits a double exactly, so ColumnValue's narrowing gives back the same number.
    sqlite3_bind_double(statement, index, *real);
  } else {
    BindText(statement, index, std::get<std::string>(value));
  }
}

}  // namespace

struct PreferenceStore::Connection {
  std::filesystem::path file;
  // Declared ahead of the statements because members are destroyed in reverse order: the
  // statements are finalized first, then the database closes.
  Database database;
  Statement select;
  Statement upsert;
  Statement remove;
  Statement removeAll;
  Statement selectAll;
  // Set by Fail, or by hand for faults SQLite does not report as an error code; Outcome() and the
  // messages of the opening functions read this pair.
  int failureCode = SQLITE_OK;
  std::string failure;
  // Newest value per key (none: deleted) of the changes another process kept from the file.
  std::map<std::string, std::optional<PreferenceValue>, std::less<>> held;
  // Counts down only while changes are held; Change starts it with the first held change.
  int framesUntilRetry = 0;

  // Locked is kept apart from Failed because only a locked change is worth holding and trying
  // again.
  enum class Step { Done, Locked, Failed };

  explicit Connection(std::filesystem::path path) : file(std::move(path)) {}

  bool IsMemory() const { return file == kInMemory; }

  // Returns false so that callers can write `code == SQLITE_OK || Fail(code)`. Without a handle
  // there is no connection message, so the general text for the code is used.
  bool Fail(int code) {
    failureCode = code;
    failure = database ? sqlite3_errmsg(database.get()) : sqlite3_errstr(code);
    return false;
  }

  bool Execute(const char* sql) {
    const int code = sqlite3_exec(database.get(), sql, nullptr, nullptr, nullptr);
    return code == SQLITE_OK || Fail(code);
  }

  bool Prepare(Statement& statement, const char* sql) {
    sqlite3_stmt* prepared = nullptr;
    // The persistent flag tells SQLite that the statement will be kept and reused for long. On an
    // error `prepared` stays null, which later calls test for.
    const int code = sqlite3_prepare_v3(database.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &prepared, nullptr);
    statement.reset(prepared);
    return code == SQLITE_OK || Fail(code);
  }

  // quick_check reads every page, which is how a truncated file shows itself.
  OpenOutcome CheckPages() {
    Statement check;
    if (!Prepare(check, "PRAGMA quick_check")) return IsDamage(failureCode) ? OpenOutcome::Damaged : OpenOutcome::Failed;
    const int code = sqlite3_step(check.get());
    if (code != SQLITE_ROW) {
      Fail(code);
      return IsDamage(code) ? OpenOutcome::Damaged : OpenOutcome::Failed;
    }
    const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    // A sound database gives the single row "ok"; otherwise the first row describes a problem and
    // is enough for the message.
    if (verdict == nullptr || std::string_view(verdict) != "ok") {
      // The step itself succeeded, so there is no error code to take over and the damage is
      // recorded by hand.
      failureCode = SQLITE_CORRUPT;
      failure = verdict ? verdict : "quick_check failed";
      return OpenOutcome::Damaged;
    }
    return OpenOutcome::Ready;
  }

  // Opens the file and brings it to the point where all five statements are prepared. The steps
  // build on each other: settings, page check, table, layout check, statements. The first that
  // fails decides the outcome, and its code and message stay in `failureCode` and `failure`.
  OpenOutcome Open() {
    sqlite3* opened = nullptr;
    const int code = sqlite3_open_v2(file.c_str(), &opened, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // SQLite usually hands out a handle even when opening fails, and it must be closed too, so
    // ownership is taken before the code is looked at.
    database.reset(opened);
    if (code != SQLITE_OK) {
      Fail(code);
      return OpenOutcome::Failed;
    }
    sqlite3_extended_result_codes(database.get(), 1);
    sqlite3_busy_timeout(database.get(), kBusyTimeoutMs);
    // WAL with synchronous=NORMAL: a commit is in the journal before the call returns,
    // which survives the process dying; only a power cut can take the last commits.
    if (!Execute("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;")) return Outcome();
    if (const OpenOutcome pages = CheckPages(); pages != OpenOutcome::Ready) return pages;
    // The value column has no declared type, so SQLite applies no conversion: 1.0 stays a REAL and
    // the text "5" stays TEXT. The getters depend on this to tell the types apart.
    if (!Execute("CREATE TABLE IF NOT EXISTS preferences (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID")) {
      return Outcome();
    }
    // CREATE TABLE IF NOT EXISTS leaves an existing table as it is, whatever its columns, so the
    // layout needs its own check.
    if (!HasOwnLayout()) return OpenOutcome::Damaged;
    const bool ready =
        Prepare(select, "SELECT value FROM preferences WHERE key = ?1") &&
        Prepare(upsert,
                "INSERT INTO preferences (key, value) VALUES (?1, ?2) "
                "ON CONFLICT (key) DO UPDATE SET value = excluded.value") &&
        Prepare(remove, "DELETE FROM preferences WHERE key = ?1") &&
        Prepare(removeAll, "DELETE FROM preferences") &&
        Prepare(selectAll, "SELECT key, value FROM preferences ORDER BY key");
    return ready ? OpenOutcome::Ready : Outcome();
  }

  OpenOutcome Outcome() const { return IsDamage(failureCode) ? OpenOutcome::Damaged : OpenOutcome::Failed; }

  // A preferences table laid out by another program (other columns or types) cannot hold the
  // game's values: writing there fails or changes their types.
  bool HasOwnLayout() {
    Statement info;
    if (!Prepare(info, "PRAGMA table_info(preferences)")) return true;  // the statements below report it
    std::vector<TableColumn> columns;
    while (sqlite3_step(info.get()) == SQLITE_ROW) {
      const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 1));
      const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 2));
      // In the rows of table_info, columns 1, 2 and 5 are the name, the declared type and the
      // primary key position.
      columns.push_back({name ? name : "", type ? type : "", sqlite3_column_int(info.get(), 5)});
    }
    if (columns == std::vector<TableColumn>{{"key", "TEXT", 1}, {"value", "", 0}}) return true;
    // Reported as damage so that OpenFile moves the foreign file aside instead of writing into it.
    failureCode = SQLITE_CORRUPT;
    failure = "its preferences table is laid out by another program";
    return false;
  }

  // Finalizes the statements before the handle goes, so that the file is really closed by the time
  // OpenFile renames it. `failure` is left alone, since the warning still quotes it.
  void Close() {
    select.reset();
    upsert.reset();
    remove.reset();
    removeAll.reset();
    selectAll.reset();
    database.reset();
  }

  Step StepToDone(sqlite3_stmt* statement, std::string_view action, std::string_view key) {
    const int code = sqlite3_step(statement);
    if (code == SQLITE_DONE) return Step::Done;
    // Not logged here: Change and WriteHeldChanges keep a locked change for later and report it in
    // their own way.
    if (IsLocked(code)) return Step::Locked;
    Log::Error("preferences: cannot {} \"{}\" in {}: {}", action, key, file.string(), sqlite3_errmsg(database.get()));
    return Step::Failed;
  }

  // Stores the value under the key, or deletes the key when there is no value.
  Step Commit(std::string_view key, const std::optional<PreferenceValue>& value) {
    // Both statements take the key as their first parameter; only the upsert has a second one for
    // the value.
    sqlite3_stmt* statement = (value ? upsert : remove).get();
    if (statement == nullptr) return Step::Failed;
    StatementUse use{statement};
    BindText(statement, 1, key);
    if (value) BindValue(statement, 2, *value);
    return StepToDone(statement, value ? "store" : "delete", key);
  }

  // A statement run once with two keys as its parameters; the first column of its first row.
  std::optional<int> QueryTwoKeys(const char* sql, std::string_view a, std::string_view b) {
    // Finalized on return, which also drops the bindings to `a` and `b`, so no StatementUse is
    // needed.
    Statement statement;
    if (database == nullptr || !Prepare(statement, sql)) return std::nullopt;
    BindText(statement.get(), 1, a);
    BindText(statement.get(), 2, b);
    const int code = sqlite3_step(statement.get());
    if (code == SQLITE_ROW) return sqlite3_column_int(statement.get(), 0);
    if (code == SQLITE_DONE) return sqlite3_changes(database.get());
    return std::nullopt;
  }
};

namespace {

// Appends the time and, if that name is taken, a counter: "x.damaged-<stamp>", then
// "x.damaged-<stamp>-2", then "-3". The check matters because a rename would replace an earlier
// damaged copy.
std::filesystem::path FreeDamagedName(const std::filesystem::path& file) {
  const std::string base = file.string() + ".damaged-" + UtcStamp();
  std::filesystem::path candidate = base;
  for (int attempt = 2; std::filesystem::exists(candidate); ++attempt) {
    candidate = base + "-" + std::to_string(attempt);
  }
  return candidate;
}

// The journal belongs to the damaged file: a fresh database must not replay it.
bool MoveAside(const std::filesystem::path& file, const std::filesystem::path& target) {
  std::error_code failure;
  std::filesystem::rename(file, target, failure);
  // If the main file cannot be moved, its journal is left beside it, and OpenFile goes on in
  // memory.
  if (failure) {
    Log::Error("preferences: cannot move the damaged {} aside: {}", file.string(), failure.message());
    return false;
  }
  const std::filesystem::path journal = file.string() + "-wal";
  // The journal takes the new name plus "-wal", the name under which SQLite looks for it next to
  // the moved database. The "-shm" file is only an index of the journal and can be rebuilt, so it
  // is deleted.
  if (std::filesystem::exists(journal)) std::filesystem::rename(journal, target.string() + "-wal", failure);
  std::filesystem::remove(file.string() + "-shm", failure);
  return true;
}

// Why this run may not write an existing preferences file, or empty when it may: SQLite
// needs the file and, for its journal, the folder.
std::string WhyNotWritable(const std::filesystem::path& file) {
  std::error_code failure;
  // A missing file is no obstacle: the caller goes on to create it.
  if (!std::filesystem::exists(file, failure)) return "";
  if (access(file.c_str(), W_OK) != 0) return "the file is read-only";
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  if (access(folder.c_str(), W_OK) != 0) return "its folder cannot be written";
  return "";
}

// A file name as an SQLite URI path: the characters that start a query or fragment escaped.
std::string UriPath(const std::filesystem::path& file) {
  std::string uri = "file:";
  for (const char c : file.string()) {
    // The percent sign is escaped as well, or a name that really contains "%3f" would be decoded
    // to a question mark. For example, "a?b" becomes "file:a%3fb".
    if (c == '%' || c == '?' || c == '#') uri += c == '%' ? "%25" : c == '?' ? "%3f" : "%23";
    else uri += c;
  }
  return uri;
}

// Every value of a preferences file, read without writing anything: read-only, else (when even
// reading wants a journal it cannot make) as an unchanging file.
std::vector<PreferenceEntry> ReadWithoutWriting(const std::filesystem::path& file) {
  std::vector<PreferenceEntry> entries;
  // The first pass opens the file normally for reading; the second adds immutable=1, with which
  // SQLite does no locking and wants no journal.
  for (const std::string& suffix : {std::string(""), std::string("?immutable=1")}) {
    sqlite3* opened = nullptr;
    const int code = sqlite3_open_v2((UriPath(file) + suffix).c_str(), &opened, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                                     nullptr);
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> database(opened, &sqlite3_close);
    sqlite3_stmt* statement = nullptr;
    if (code != SQLITE_OK ||
        sqlite3_prepare_v2(opened, "SELECT key, value FROM preferences ORDER BY key", -1, &statement, nullptr) != SQLITE_OK) {
      sqlite3_finalize(statement);
      continue;
    }
    int step;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
      const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
      if (auto value = ColumnValue(statement, 1)) {
        entries.push_back({std::string(key, static_cast<std::size_t>(sqlite3_column_bytes(statement, 0))), *value});
      }
    }
    sqlite3_finalize(statement);
    // Only a pass that reached the end counts. Rows from one that broke off are dropped, so the
    // second pass cannot list them twice.
    if (step == SQLITE_DONE) return entries;
    entries.clear();
  }
  return entries;
}

}  // namespace

PreferenceStore::PreferenceStore(std::unique_ptr<Connection> connection) : connection_(std::move(connection)) {}

// Gives held changes one last attempt with the longer busy timeout. Without held changes there is
// nothing to do, because every other change was committed when it was made.
PreferenceStore::~PreferenceStore() {
  if (connection_->held.empty()) return;
  if (connection_->database) sqlite3_busy_timeout(connection_->database.get(), kClosingBusyTimeoutMs);
  Save();
}

// Hands out a store even when opening failed. Statements that were not prepared are then null, for
// which reads give the fallback and writes return false.
std::unique_ptr<PreferenceStore> PreferenceStore::OpenInMemory() {
  auto connection = std::make_unique<Connection>(kInMemory);
  if (connection->Open() != OpenOutcome::Ready) {
    Log::Error("preferences: cannot open an in-memory database: {}", connection->failure);
  }
  return std::unique_ptr<PreferenceStore>(new PreferenceStore(std::move(connection)));
}

std::unique_ptr<PreferenceStore> PreferenceStore::OpenInDataDirectory() {
  return OpenFile(DataDirectory::Path() / kFileName);
}

// The file stays exactly as it is: its values are read into memory, where this run's changes live.
std::unique_ptr<PreferenceStore> PreferenceStore::OpenReadOnlyCopy(const std::filesystem::path& file,
                                                                   const std::string& reason) {
  const std::vector<PreferenceEntry> entries = ReadWithoutWriting(file);
  Log::Warning("preferences: {} cannot be written ({}); this run read {} values from it and keeps its changes in memory",
               file.string(), reason, entries.size());
  std::unique_ptr<PreferenceStore> store = OpenInMemory();
  for (const PreferenceEntry& entry : entries) {
    // Each value goes through the setter of its own type, so the copy answers the typed getters as
    // the file would have.
    std::visit(
        [&](const auto& value) {
          using Value = std::decay_t<decltype(value)>;
          if constexpr (std::is_same_v<Value, std::int32_t>) store->SetInt(entry.key, value);
          else if constexpr (std::is_same_v<Value, float>) store->SetFloat(entry.key, value);
          else store->SetString(entry.key, value);
        },
        entry.value);
  }
  return store;
}

// Tries the choices in order: an unwritable file is copied into memory, a damaged one is moved
// aside and replaced once, and whatever still does not open ends in an in-memory store. The caller
// therefore gets a store in each case and can ask IsPersistent() which kind.
std::unique_ptr<PreferenceStore> PreferenceStore::OpenFile(const std::filesystem::path& file) {
  // Checked before Open, which would try to switch the journal mode and create the table.
  if (const std::string reason = WhyNotWritable(file); !reason.empty()) return OpenReadOnlyCopy(file, reason);
  // Not examined, because a folder that could not be made shows up as a failure to open the file.
  std::error_code ignored;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
  auto connection = std::make_unique<Connection>(file);
  OpenOutcome outcome = connection->Open();
  if (outcome == OpenOutcome::Damaged) {
    connection->Close();
    const std::filesystem::path aside = FreeDamagedName(file);
    Log::Warning("preferences: {} is damaged ({}); moved aside as {}, starting with defaults", file.string(),
                 connection->failure, aside.filename().string());
    // If the move fails, `outcome` is still Damaged and the check below falls back to memory.
    if (MoveAside(file, aside)) {
      connection = std::make_unique<Connection>(file);
      outcome = connection->Open();
    }
  }
  if (outcome != OpenOutcome::Ready) {
    Log::Error("preferences: cannot open {} ({}); this run keeps preferences in memory only", file.string(),
               connection->failure);
    return OpenInMemory();
  }
  return std::unique_ptr<PreferenceStore>(new PreferenceStore(std::move(connection)));
}

std::optional<PreferenceValue> PreferenceStore::Get(std::string_view key) const {
  // A held deletion is found here as an empty optional and returned as such, although the file
  // still has the old row.
  if (const auto found = connection_->held.find(key); found != connection_->held.end()) return found->second;
  sqlite3_stmt* statement = connection_->select.get();
  if (statement == nullptr) return std::nullopt;
  StatementUse use{statement};
  BindText(statement, 1, key);
  const int code = sqlite3_step(statement);
  // The value is copied out of the row before `use` resets the statement.
  if (code == SQLITE_ROW) return ColumnValue(statement, 0);
  if (code != SQLITE_DONE) {
    Log::Error("preferences: cannot read \"{}\": {}", key, sqlite3_errmsg(connection_->database.get()));
  }
  return std::nullopt;
}

// The stored type must match, as nothing is converted: a key written by SetFloat gives the
// fallback here. GetFloat and GetString follow the same rule.
std::int32_t PreferenceStore::GetInt(std::string_view key, std::int32_t fallback) const {
  const auto value = Get(key);
  const auto* number = value ? std::get_if<std::int32_t>(&*value) : nullptr;
  return number ? *number : fallback;
}

float PreferenceStore::GetFloat(std::string_view key, float fallback) const {
  const auto value = Get(key);
  const auto* real = value ? std::get_if<float>(&*value) : nullptr;
  return real ? *real : fallback;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view fallback) const {
  auto value = Get(key);
  auto* text = value ? std::get_if<std::string>(&*value) : nullptr;
  return text ? std::move(*text) : std::string(fallback);
}

// Commits at once while nothing is held; after the first locked change, later ones go straight
// into `held` without trying the file. That saves each one the busy timeout and keeps the order:
// if a newer value went to the file while an older one for the same key was held, the later drain
// would overwrite it. A held change counts as accepted and returns true.
bool PreferenceStore::Change(std::string_view key, std::optional<PreferenceValue> value) {
  Connection& connection = *connection_;
  if (connection.held.empty()) {
    const Connection::Step step = connection.Commit(key, value);
    if (step != Connection::Step::Locked) return step == Connection::Step::Done;
    Log::Warning("preferences: {} is locked by another process; changes are kept in memory and written once it is free",
                 connection.file.string());
    connection.framesUntilRetry = kRetryFrames;
  }
  // Replaces an earlier held change to the same key, so only the newest is written; an empty value
  // records a deletion.
  connection.held.insert_or_assign(std::string(key), std::move(value));
  return true;
}

void PreferenceStore::WriteHeldChanges() {
  auto& held = connection_->held;
  if (held.empty()) return;
  // Taken before the loop, which empties the map.
  const std::size_t count = held.size();
  for (auto change = held.begin(); change != held.end();) {
    // Stops at the first locked change, leaving it and those after it for the next attempt. A
    // change that failed otherwise has been logged by StepToDone and is dropped, so it cannot
    // block the rest.
    if (connection_->Commit(change->first, change->second) == Connection::Step::Locked) return;
    change = held.erase(change);
  }
  Log::Info("preferences: {} is free again; wrote the {} changes kept in memory", connection_->file.string(), count);
}

void PreferenceStore::RetryHeldWrites() {
  // The countdown moves only while something is held. Were kRetryFrames 3, the first two calls
  // would leave 2 and 1, and the third would reach 0 and write.
  if (connection_->held.empty() || --connection_->framesUntilRetry > 0) return;
  // Restarted before the attempt, so that a file still locked gets the full pause again.
  connection_->framesUntilRetry = kRetryFrames;
  WriteHeldChanges();
}

std::size_t PreferenceStore::HeldChanges() const { return connection_->held.size(); }

bool PreferenceStore::SetInt(std::string_view key, std::int32_t value) { return Change(key, value); }

bool PreferenceStore::SetFloat(std::string_view key, float value) {
  // SQLite stores NaN as NULL, which ColumnValue reads as no value, so the key would seem to be
  // missing. Infinities are let through.
  if (std::isnan(value)) {
    Log::Warning("preferences: refused to store NaN under \"{}\"", key);
    return false;
  }
  return Change(key, value);
}

bool PreferenceStore::SetString(std::string_view key, std::string_view value) {
  return Change(key, PreferenceValue(std::string(value)));
}

bool PreferenceStore::HasKey(std::string_view key) const { return Get(key).has_value(); }

// Unlike HasKey, counts the row without reading its value, so an entry whose value ColumnValue
// rejects, such as a blob, is still found. The key is the primary key, so the count is 0 or 1.
bool PreferenceStore::HoldsKey(std::string_view key) const {
  if (const auto found = connection_->held.find(key); found != connection_->held.end()) return found->second.has_value();
  return connection_->QueryTwoKeys("SELECT count(*) FROM preferences WHERE key = ?1 OR key = ?2", key, key) == 1;
}

// Copies inside SQLite, so the value keeps its storage class even where PreferenceValue could not
// hold it. True only when one row was inserted: a missing source or an existing target inserts
// none. A locked file gives false too, and the copy is not held for later.
bool PreferenceStore::CopyEntry(std::string_view from, std::string_view to) {
  if (!connection_->held.empty()) return false;  // the file is not to be had now
  return connection_->QueryTwoKeys("INSERT INTO preferences (key, value) SELECT ?2, value FROM preferences "
                                   "WHERE key = ?1 AND NOT EXISTS (SELECT 1 FROM preferences WHERE key = ?2)",
                                   from, to) == 1;
}

bool PreferenceStore::SameEntry(std::string_view a, std::string_view b) const {
  if (connection_->held.contains(a) || connection_->held.contains(b)) return HoldsKey(a) && Get(a) == Get(b);
  return connection_->QueryTwoKeys("SELECT first.value IS second.value FROM preferences AS first, preferences AS "
                                   "second WHERE first.key = ?1 AND second.key = ?2",
                                   a, b) == 1;
}

// Deleting a key that is not there also succeeds, since the statement completes with no rows
// changed.
bool PreferenceStore::DeleteKey(std::string_view key) { return Change(key, std::nullopt); }

bool PreferenceStore::DeleteAll() {
  // Held changes are older than this call; written later, they would bring keys back.
  connection_->held.clear();
  sqlite3_stmt* statement = connection_->removeAll.get();
  if (statement == nullptr) return false;
  StatementUse use{statement};
  return connection_->StepToDone(statement, "delete", "every key") == Connection::Step::Done;
}

// Writes what is held, then moves committed changes from the journal into the main file. The
// commits themselves do not depend on it, as Change has already made them.
void PreferenceStore::Save() {
  WriteHeldChanges();
  if (!connection_->held.empty()) {
    Log::Error("preferences: {} is still locked by another process; {} changes are not written yet",
               connection_->file.string(), connection_->held.size());
  }
  // An in-memory database has no journal to move.
  if (!IsPersistent()) return;
  // A passive checkpoint copies what it can without waiting for other processes; the rest stays in
  // the journal for a later one, so the result is not examined.
  sqlite3_wal_checkpoint_v2(connection_->database.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

// Lists the table and then lays the held changes over it. With a=1 and b=2 in the file, and b
// deleted and c=3 held, the result is a=1 and c=3.
std::vector<PreferenceEntry> PreferenceStore::AllEntries() const {
  std::vector<PreferenceEntry> entries;
  sqlite3_stmt* statement = connection_->selectAll.get();
  if (statement == nullptr) return entries;
  StatementUse use{statement};
  int code;
  while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    // Rows whose value has no PreferenceValue form are left out, in line with Get.
    if (auto value = ColumnValue(statement, 1)) {
      entries.push_back({std::string(key, static_cast<std::size_t>(sqlite3_column_bytes(statement, 0))),
                         std::move(*value)});
    }
  }
  if (code != SQLITE_DONE) {
    Log::Error("preferences: cannot list the keys: {}", sqlite3_errmsg(connection_->database.get()));
  }
  if (connection_->held.empty()) return entries;
  // The map orders keys by their bytes, as SQLite's default collation does, so the list has the
  // same order with or without held changes.
  std::map<std::string, PreferenceValue> merged;
  for (auto& entry : entries) merged.emplace(std::move(entry.key), std::move(entry.value));
  for (const auto& [key, value] : connection_->held) {
    if (value) {
      merged.insert_or_assign(key, *value);
    } else {
      merged.erase(key);
    }
  }
  entries.clear();
  for (auto& [key, value] : merged) entries.push_back({key, std::move(value)});
  return entries;
}

bool PreferenceStore::IsPersistent() const { return !connection_->IsMemory(); }

// For an in-memory store this is the name ":memory:", not a path on disk.
const std::filesystem::path& PreferenceStore::File() const { return connection_->file; }

}  // namespace engine

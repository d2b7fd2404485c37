#include "library/DemoIndex.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <span>
#include <unordered_set>
#include <utility>

#include "library/FoldedText.h"
#include "library/PackedFacts.h"

namespace kv {
namespace {

// The layout of the tables below; a database of a lower number is built
// anew, one of a higher number (a later version of the program) only read.
constexpr int kSchemaVersion = 4;

// Rows are appended in the order the demos are scanned (newest first), and
// the key is looked up through its own small index. Kept in key order
// instead, a store of demos scattered over the folder's names would change
// most pages of the table, and write each of them again to the log.
constexpr char kSchema[] =
    "CREATE TABLE IF NOT EXISTS demos ("
    " folder TEXT NOT NULL, file_name TEXT NOT NULL, recorded INTEGER NOT NULL,"
    // The players' plain names, folded, each followed by "\n": what FindPlayer searches.
    " player_search TEXT NOT NULL,"
    // Every other fact, packed (library/PackedFacts.h): the database only
    // stores and returns them.
    " facts BLOB NOT NULL,"
    " UNIQUE (folder, file_name));"
    "PRAGMA user_version = 4;";

// Every column, in the order ReadDemo reads them.
#define KV_DEMO_COLUMNS "folder, file_name, recorded, facts"

// The values a stored row binds: every column and the player search text.
constexpr int kStoreColumns = 5;
// Demos are stored this many to a statement: each run of a statement opens
// and closes its cursors and checks its end, which costs about as much as a
// row's own work.
constexpr std::size_t kRowsPerStore = 16;

// How a store treats a demo whose folder and name the library holds.
enum class Held {
  kReplaced,  // the new row takes the old one's place
  // The statement stops at that row, keeping the rows before it. It then
  // needs no journal of its own to undo them, which a statement that may
  // replace rows keeps of every page it changes.
  kStops,
};

// The statement that stores `rows` demos, whose values are numbered row by
// row in the order of KV_DEMO_COLUMNS and the player search text.
std::string StoreSql(std::size_t rows, Held held) {
  std::string sql = held == Held::kReplaced ? "INSERT OR REPLACE" : "INSERT OR FAIL";
  sql += " INTO demos (" KV_DEMO_COLUMNS ", player_search) VALUES ";
  for (std::size_t row = 0; row < rows; ++row) {
    sql += row == 0 ? "(" : ", (";
    for (int column = 0; column < kStoreColumns; ++column) sql += column == 0 ? "?" : ", ?";
    sql += ")";
  }
  return sql;
}

constexpr char kRebuiltDamaged[] = "The demo library was damaged; it is built anew.";
constexpr char kRebuiltOlder[] = "The demo library was made by an older version; it is built anew.";
constexpr char kNewerSchema[] =
    "The demo library was made by a newer version of the program; it is read, not written.";
constexpr char kNotWritable[] = "The demo library cannot be written; new demos are scanned but not kept.";
constexpr char kLocked[] = "The demo library is locked by another program; demo facts are not kept this time.";
constexpr char kBusyWrite[] = "The demo library is busy in another program; some demo facts were not kept.";
constexpr char kDamagedNow[] = "The demo library is damaged; it is built anew at the next start.";

// A prepared statement, finalized with the object.
class Statement {
 public:
  Statement() = default;
  Statement(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement_, nullptr) != SQLITE_OK) {
      sqlite3_finalize(statement_);
      statement_ = nullptr;
    }
  }
  ~Statement() { sqlite3_finalize(statement_); }
  Statement(Statement&& other) noexcept : statement_(std::exchange(other.statement_, nullptr)) {}
  Statement& operator=(Statement&& other) noexcept {
    std::swap(statement_, other.statement_);
    return *this;
  }

  sqlite3_stmt* get() const { return statement_; }

 private:
  sqlite3_stmt* statement_ = nullptr;
};

// One use of a prepared statement: bound, stepped, and reset at the end of
// the scope so that it holds no lock.
class Use {
 public:
  explicit Use(const Statement& statement) : statement_(statement.get()) {}
  ~Use() {
    if (statement_ == nullptr) return;
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  Use(const Use&) = delete;
  Use& operator=(const Use&) = delete;

  bool Ready() const { return statement_ != nullptr; }
  Use& Text(int index, std::string_view text) {
    sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
  }
  // A text that stays as it is until the statement is stepped: not copied.
  Use& HeldText(int index, std::string_view text) {
    sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    return *this;
  }
  Use& HeldBlob(int index, std::string_view bytes) {
    sqlite3_bind_blob(statement_, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_STATIC);
    return *this;
  }
  Use& Int(int index, std::int64_t value) {
    sqlite3_bind_int64(statement_, index, value);
    return *this;
  }
  // SQLITE_ROW, SQLITE_DONE or an error code.
  int Step() { return sqlite3_step(statement_); }
  sqlite3_stmt* get() const { return statement_; }

 private:
  sqlite3_stmt* statement_;
};

// The column's bytes, valid until the statement steps again.
std::string_view ColumnBytes(sqlite3_stmt* statement, int column) {
  const void* bytes = sqlite3_column_blob(statement, column);
  if (bytes == nullptr) return {};
  return {static_cast<const char*>(bytes), static_cast<std::size_t>(sqlite3_column_bytes(statement, column))};
}

std::string ColumnText(sqlite3_stmt* statement, int column) { return std::string(ColumnBytes(statement, column)); }

// The players' search text (the player_search column) put into `text`, which
// is replaced; its room is reused.
void PutPlayerSearchText(const std::vector<IndexedPlayer>& players, std::string& text) {
  text.clear();
  for (const IndexedPlayer& player : players) {
    text += player.plain_name;
    FoldInPlace(std::span(text).last(player.plain_name.size()));
    text += '\n';
  }
}

// The demo of the statement's row, whose columns are KV_DEMO_COLUMNS.
IndexedDemo ReadDemo(sqlite3_stmt* row) {
  IndexedDemo demo;
  demo.key.folder = ColumnText(row, 0);
  demo.key.file_name = ColumnText(row, 1);
  demo.recorded = sqlite3_column_int64(row, 2);
  UnpackFacts(ColumnBytes(row, 3), demo);
  return demo;
}

bool IsDamaged(int code) {
  const int primary = code & 0xFF;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool IsBusy(int code) {
  const int primary = code & 0xFF;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// How a database file came out of its first checks.
enum class Opened { kReady, kEmpty, kNewer, kDamaged, kOlder, kLocked, kFailed };

}  // namespace

struct DemoIndex::Database {
  sqlite3* db = nullptr;
  State state = State::kUnavailable;
  std::string message;

  // The packed facts and search texts of the demos a store binds; kept from
  // store to store for their room.
  std::array<std::string, kRowsPerStore> packed_facts, player_search;

  Statement find, folder_demos, folder_files, store, store_many, store_many_new, folder_names, forget, folders,
      find_player, begin, commit, rollback;

  ~Database() { Close(); }

  void Close() {
    for (Statement* statement :
         {&find, &folder_demos, &folder_files, &store, &store_many, &store_many_new, &folder_names, &forget, &folders,
          &find_player, &begin, &commit, &rollback}) {
      *statement = Statement();
    }
    sqlite3_close_v2(db);
    db = nullptr;
  }

  int Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

  bool OpenFile(const std::string& path, int flags, int busy_timeout_ms) {
    Close();
    if (sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
      Close();
      return false;
    }
    sqlite3_busy_timeout(db, busy_timeout_ms);
    return true;
  }

  static Opened Failure(int code) {
    return IsDamaged(code) ? Opened::kDamaged : IsBusy(code) ? Opened::kLocked : Opened::kFailed;
  }

  Opened Check() {
    // The version and the tables in one statement, so in one view of the
    // file: another program may be making the tables meanwhile.
    Statement layout(db, "SELECT (SELECT user_version FROM pragma_user_version), (SELECT count(*) FROM sqlite_schema)");
    if (!layout.get()) return Failure(sqlite3_errcode(db));
    std::int64_t version = 0, tables = 0;
    {
      Use use(layout);
      const int code = use.Step();
      if (code != SQLITE_ROW) return Failure(code);
      version = sqlite3_column_int64(use.get(), 0);
      tables = sqlite3_column_int64(use.get(), 1);
    }
    if (version > kSchemaVersion) return Opened::kNewer;
    // A new file, or one that is no library of ours.
    if (version == 0) return tables == 0 ? Opened::kEmpty : Opened::kOlder;
    if (version < kSchemaVersion) return Opened::kOlder;
    Statement check(db, "PRAGMA quick_check(1)");
    if (!check.get()) return IsBusy(sqlite3_errcode(db)) ? Opened::kLocked : Opened::kDamaged;
    Use use(check);
    const int code = use.Step();
    if (code == SQLITE_ROW) return ColumnText(use.get(), 0) == "ok" ? Opened::kReady : Opened::kDamaged;
    return IsBusy(code) ? Opened::kLocked : Opened::kDamaged;
  }

  // Turns the write-ahead log on (two programs may then read while one
  // writes) and makes the tables; the error code when another program holds
  // the file past the timeout or it cannot be written. The pages are four
  // times SQLite's usual size: the library is written in large transactions
  // and read a folder at a time, and each page costs a write to the log and
  // one to the file, so larger ones take a quarter of the system calls.
  int MakeSchema() {
    Exec("PRAGMA page_size=16384");
    Exec("PRAGMA journal_mode=WAL");
    int code = Exec("BEGIN IMMEDIATE");
    if (code != SQLITE_OK) return code;
    code = Exec(kSchema);
    if (code != SQLITE_OK) {
      Exec("ROLLBACK");
      return code;
    }
    code = Exec("COMMIT");
    if (code != SQLITE_OK) Exec("ROLLBACK");
    return code;
  }

  void Prepare() {
    find = Statement(db, "SELECT " KV_DEMO_COLUMNS " FROM demos WHERE folder = ?1 AND file_name = ?2");
    folder_demos = Statement(db, "SELECT " KV_DEMO_COLUMNS " FROM demos WHERE folder = ?1");
    folder_files = Statement(db, "SELECT file_name, facts FROM demos WHERE folder = ?1");
    folder_names = Statement(db, "SELECT file_name FROM demos WHERE folder = ?1");
    folders = Statement(db, "SELECT DISTINCT folder FROM demos ORDER BY folder");
    find_player = Statement(
        db, "SELECT " KV_DEMO_COLUMNS " FROM demos WHERE instr(player_search, ?1) > 0 ORDER BY recorded DESC");
    if (state != State::kReadWrite) return;
    store = Statement(db, StoreSql(1, Held::kReplaced).c_str());
    store_many = Statement(db, StoreSql(kRowsPerStore, Held::kReplaced).c_str());
    store_many_new = Statement(db, StoreSql(kRowsPerStore, Held::kStops).c_str());
    forget = Statement(db, "DELETE FROM demos WHERE folder = ?1 AND file_name = ?2");
    begin = Statement(db, "BEGIN IMMEDIATE");
    commit = Statement(db, "COMMIT");
    rollback = Statement(db, "ROLLBACK");
  }

  void Open(const std::string& path, int busy_timeout_ms) {
    std::error_code ignored;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ignored);

    for (int attempt = 0; attempt < 2; ++attempt) {
      if (!OpenFile(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, busy_timeout_ms)) {
        OpenReadOnly(path, busy_timeout_ms, kNotWritable);
        return;
      }
      const Opened opened = Check();
      if (opened == Opened::kDamaged || opened == Opened::kOlder) {
        if (attempt == 0 && Remove(path)) {
          message = opened == Opened::kDamaged ? kRebuiltDamaged : kRebuiltOlder;
          continue;
        }
        Fail(kDamagedNow);
        return;
      }
      if (opened == Opened::kNewer) {
        OpenReadOnly(path, busy_timeout_ms, kNewerSchema);
        return;
      }
      if (opened == Opened::kLocked) {
        Fail(kLocked);
        return;
      }
      if (opened == Opened::kFailed) {
        Fail(kNotWritable);
        return;
      }
      if (sqlite3_db_readonly(db, "main") == 1) {
        OpenReadOnly(path, busy_timeout_ms, kNotWritable);
        return;
      }
      const int code = opened == Opened::kEmpty ? MakeSchema() : SQLITE_OK;
      if (code != SQLITE_OK) {
        if (IsBusy(code)) {
          Fail(kLocked);
        } else {
          OpenReadOnly(path, busy_timeout_ms, kNotWritable);
        }
        return;
      }
      // Settings of the connection, not of the file. With the log, a commit
      // then waits for no disk, and a crash of the program loses nothing.
      // A statement that may replace rows keeps the pages it changes in a
      // journal of its own until it ends, to undo them should it fail
      // halfway. That journal is a few pages, held in memory: in a temporary
      // file, each of them would cost a write.
      Exec("PRAGMA synchronous=NORMAL");
      Exec("PRAGMA temp_store=MEMORY");
      state = State::kReadWrite;
      Prepare();
      return;
    }
  }

  // Reads an existing database without ever writing it.
  void OpenReadOnly(const std::string& path, int busy_timeout_ms, const char* why) {
    message = why;
    if (!OpenFile(path, SQLITE_OPEN_READONLY, busy_timeout_ms)) {
      state = State::kUnavailable;
      return;
    }
    state = State::kReadOnly;
    Prepare();
  }

  void Fail(const char* why) {
    Close();
    state = State::kUnavailable;
    message = why;
  }

  // Deletes the database file and its log; false when it stays.
  bool Remove(const std::string& path) {
    Close();
    std::error_code error;
    for (const char* suffix : {"-wal", "-shm"}) std::filesystem::remove(path + suffix, error);
    std::filesystem::remove(path, error);
    return !error;
  }

  // Takes note of a failed statement: a damaged file is given up for this
  // run (the connection stays open, for a statement may be in use), a busy
  // one only loses this write.
  void Failed(int code) {
    if (IsDamaged(code)) {
      state = State::kUnavailable;
      message = kDamagedNow;
    } else if (IsBusy(code)) {
      message = kBusyWrite;
    }
  }

  // Stores the demos with one statement of as many rows, when there is one,
  // else one by one.
  bool StoreRows(std::span<const IndexedDemo> demos) {
    const bool whole = demos.size() == kRowsPerStore && store_many.get() && store_many_new.get();
    if (demos.size() != 1 && !whole) {
      for (const IndexedDemo& demo : demos) {
        if (!StoreRows({&demo, 1})) return false;
      }
      return true;
    }
    for (std::size_t row = 0; row < demos.size(); ++row) {
      PackFacts(demos[row], packed_facts[row]);
      PutPlayerSearchText(demos[row].players, player_search[row]);
    }
    // Most demos a store brings are new to the library. A demo it holds
    // already (a changed file), or one named twice, stops the statement for
    // new demos at its row; the statement that replaces rows then stores all
    // of them, the rows stored before the stop included.
    int code = StepWith(whole ? store_many_new : store, demos);
    if (whole && (code & 0xFF) == SQLITE_CONSTRAINT) code = StepWith(store_many, demos);
    if (code == SQLITE_DONE) return true;
    Failed(code);
    return false;
  }

  // Runs a store statement with the demos' values, their packed facts and
  // search texts made beforehand. Every bound text lives until the step, so
  // none is copied.
  int StepWith(const Statement& statement, std::span<const IndexedDemo> demos) {
    Use use(statement);
    for (std::size_t row = 0; row < demos.size(); ++row) {
      const IndexedDemo& demo = demos[row];
      const int at = static_cast<int>(row) * kStoreColumns;
      use.HeldText(at + 1, demo.key.folder)
          .HeldText(at + 2, demo.key.file_name)
          .Int(at + 3, demo.recorded)
          .HeldBlob(at + 4, packed_facts[row])
          .HeldText(at + 5, player_search[row]);
    }
    return use.Step();
  }

  bool Run(const Statement& statement) {
    Use use(statement);
    const int code = use.Step();
    if (code == SQLITE_DONE) return true;
    Failed(code);
    return false;
  }

  // Runs `work` in one write transaction; false, with nothing written, when
  // the transaction or the work fails.
  template <typename Work>
  bool Transaction(Work work) {
    if (state != State::kReadWrite || !store.get()) return false;
    if (!Run(begin)) return false;
    if (work() && Run(commit)) return true;
    if (db != nullptr && !sqlite3_get_autocommit(db)) Run(rollback);
    return false;
  }

  std::vector<IndexedDemo> Rows(const Statement& statement, std::string_view text) {
    std::vector<IndexedDemo> demos;
    if (state == State::kUnavailable || !statement.get()) return demos;
    Use use(statement);
    use.Text(1, text);
    int code = SQLITE_OK;
    while ((code = use.Step()) == SQLITE_ROW) demos.push_back(ReadDemo(use.get()));
    if (code != SQLITE_DONE) Failed(code);
    return demos;
  }
};

DemoIndex::DemoIndex(const std::string& path) : DemoIndex(path, kBusyTimeoutMs) {}

DemoIndex::DemoIndex(const std::string& path, int busy_timeout_ms) : database_(std::make_unique<Database>()) {
  database_->Open(path, busy_timeout_ms);
}

DemoIndex::~DemoIndex() = default;

DemoIndex::State DemoIndex::state() const { return database_->state; }

const std::string& DemoIndex::StatusMessage() const { return database_->message; }

std::optional<IndexedDemo> DemoIndex::Find(const DemoFileKey& key) {
  Database& d = *database_;
  if (d.state == State::kUnavailable || !d.find.get()) return std::nullopt;
  Use use(d.find);
  use.Text(1, key.folder).Text(2, key.file_name);
  const int code = use.Step();
  if (code != SQLITE_ROW) {
    if (code != SQLITE_DONE) d.Failed(code);
    return std::nullopt;
  }
  IndexedDemo demo = ReadDemo(use.get());
  if (!(demo.key == key)) return std::nullopt;
  return demo;
}

std::vector<IndexedDemo> DemoIndex::FolderDemos(const std::string& folder) {
  return database_->Rows(database_->folder_demos, folder);
}

std::vector<DemoIndex::StoredFile> DemoIndex::FolderFiles(const std::string& folder) {
  Database& d = *database_;
  std::vector<StoredFile> files;
  if (d.state == State::kUnavailable || !d.folder_files.get()) return files;
  Use use(d.folder_files);
  use.Text(1, folder);
  int code = SQLITE_OK;
  while ((code = use.Step()) == SQLITE_ROW) {
    IndexedDemo demo;
    demo.key.folder = folder;
    demo.key.file_name = ColumnText(use.get(), 0);
    UnpackFacts(ColumnBytes(use.get(), 1), demo, FactsPart::kFile);
    files.push_back({std::move(demo.key), std::move(demo.listed)});
  }
  if (code != SQLITE_DONE) d.Failed(code);
  return files;
}

bool DemoIndex::Store(const IndexedDemo& demo) {
  return database_->Transaction([&] { return database_->StoreRows({&demo, 1}); });
}

bool DemoIndex::Store(const std::vector<IndexedDemo>& demos) {
  return database_->Transaction([&] {
    for (std::size_t at = 0; at < demos.size(); at += kRowsPerStore) {
      const std::size_t rows = std::min(kRowsPerStore, demos.size() - at);
      if (!database_->StoreRows(std::span(demos).subspan(at, rows))) return false;
    }
    return true;
  });
}

void DemoIndex::ForgetMissing(const std::string& folder, const std::vector<std::string>& present) {
  Database& d = *database_;
  if (d.state != State::kReadWrite || !d.folder_names.get()) return;
  d.Transaction([&] {
    const std::unordered_set<std::string_view> kept(present.begin(), present.end());
    std::vector<std::string> gone;
    {
      Use names(d.folder_names);
      names.Text(1, folder);
      int code = SQLITE_OK;
      while ((code = names.Step()) == SQLITE_ROW) {
        std::string name = ColumnText(names.get(), 0);
        if (!kept.contains(name)) gone.push_back(std::move(name));
      }
      if (code != SQLITE_DONE) {
        d.Failed(code);
        return false;
      }
    }
    for (const std::string& name : gone) {
      Use forget(d.forget);
      forget.Text(1, folder).Text(2, name);
      const int code = forget.Step();
      if (code != SQLITE_DONE) {
        d.Failed(code);
        return false;
      }
    }
    return true;
  });
}

std::vector<std::string> DemoIndex::Folders() {
  Database& d = *database_;
  std::vector<std::string> folders;
  if (d.state == State::kUnavailable || !d.folders.get()) return folders;
  Use use(d.folders);
  int code = SQLITE_OK;
  while ((code = use.Step()) == SQLITE_ROW) folders.push_back(ColumnText(use.get(), 0));
  if (code != SQLITE_DONE) d.Failed(code);
  return folders;
}

std::vector<IndexedDemo> DemoIndex::FindPlayer(std::string_view text) {
  // No name holds a line break, which parts the names in the searched text.
  if (text.empty() || text.find('\n') != std::string_view::npos) return {};
  return database_->Rows(database_->find_player, FoldedText(text));
}

std::string DemoIndexPath(const std::string& data_dir) { return data_dir + "/demo-library.sqlite"; }

}  // namespace kv

// The store keeps every value in memory; Save() pushes the keys changed since
// the last Save (and deletions) in one IMMEDIATE transaction on a WAL
// database with synchronous=FULL. Opening validates the file (header, schema,
// quick_check) and moves a damaged one aside; a file that cannot be opened
// for any other reason is left alone and the store runs in memory on
// defaults, Save() reporting failure, so a permission problem never costs
// the player's progress.
#include "engine/storage/Prefs.h"

#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <variant>

#include "engine/core/Log.h"
#include "engine/storage/DataPaths.h"

namespace ke {

namespace fs = std::filesystem;

namespace {

// Holds the preferences of the process in one Store, reached through S(), and mirrors them to
// SQLite on request. Reads are answered from the values map after a lazy open; writes change the
// map and note the key in changed or deleted, or set clearAll, and Save() replays those notes
// through WritePending(). OpenDir() tries the file, moves a damaged one aside and tries once more;
// a null db afterwards means the store works from memory. The Prefs methods take the mutex before
// calling Store, whose own methods take no lock and rely on the caller holding it.
enum ValueType { kInt = 0, kFloat = 1, kString = 2 };
using Value = std::variant<int, float, std::string>;

// Suffixes SQLite adds to the database name for its write-ahead log, shared-memory index and
// rollback journal. They have to move or go together with prefs.db, because a log left beside a
// new file belongs to a different database.
const char* const kSidecars[] = {"-wal", "-shm", "-journal"};

// A key sits in changed or in deleted, not in both: Set() takes it out of deleted and DeleteKey()
// out of changed. A null db while opened is true is a valid state, in which values works as usual
// but Save() returns false.
struct Store {
  std::recursive_mutex mutex;
  bool opened = false;
  std::string dir;
  sqlite3* db = nullptr;
  std::map<std::string, Value> values;
  std::set<std::string> changed;
  std::set<std::string> deleted;
  bool clearAll = false;
  bool reportedNoDb = false;

  std::string DbPath() const { return dir + "/prefs.db"; }

  void CloseDb() {
    if (db) sqlite3_close_v2(db);
    db = nullptr;
  }

  void ForgetPending() {
    changed.clear();
    deleted.clear();
    clearAll = false;
  }

  int lastCode = SQLITE_OK;  // primary result code of the last failure

  // The mask keeps the primary code, so an extended one such as 266 (a read error) becomes 10,
  // SQLITE_IOERR, and can be compared with the plain constants. The message is copied into err
  // before its SQLite-owned buffer is freed.
  bool Exec(const char* sql, std::string& err) {
    char* msg = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) == SQLITE_OK) return true;
    lastCode = sqlite3_errcode(db) & 0xff;
    err = msg ? msg : sqlite3_errmsg(db);
    sqlite3_free(msg);
    return false;
  }

  // Opens and validates the file; fills `values`. False with `err` when the
  // file is unusable; then Damaged() tells whether to move it aside.
  bool TryOpen(std::string& err) {
    // Damaged() judges by lastCode, so a code left from an earlier attempt must not survive into
    // this one.
    lastCode = SQLITE_OK;
    if (sqlite3_open_v2(DbPath().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
      lastCode = db ? (sqlite3_errcode(db) & 0xff) : SQLITE_CANTOPEN;
      err = db ? sqlite3_errmsg(db) : "cannot open";
      CloseDb();
      return false;
    }
    // Lets a statement wait up to two seconds for another connection's lock before it fails as
    // busy.
    sqlite3_busy_timeout(db, 2000);
    if (!Exec("PRAGMA journal_mode=WAL", err) || !Exec("PRAGMA synchronous=FULL", err)) return false;
    if (!CheckIntegrity(err) || !CheckSchema(err)) return false;
    return LoadRows(err);
  }

  // quick_check gives the single row "ok" for a sound file and problem descriptions otherwise. The
  // step itself succeeds in both cases, so a bad report sets SQLITE_CORRUPT by hand; without it
  // Damaged() would not have the file moved aside.
  bool CheckIntegrity(std::string& err) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr) != SQLITE_OK) {
      err = sqlite3_errmsg(db);
      lastCode = sqlite3_errcode(db) & 0xff;
      return false;
    }
    bool ok = false;
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(st, 0);
      ok = text && std::string(reinterpret_cast<const char*>(text)) == "ok";
      if (!ok) {
        err = text ? reinterpret_cast<const char*>(text) : "integrity check failed";
        lastCode = SQLITE_CORRUPT;
      }
    } else {
      err = sqlite3_errmsg(db);
      lastCode = sqlite3_errcode(db) & 0xff;
    }
    sqlite3_finalize(st);
    return ok;
  }

  bool CheckSchema(std::string& err) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type='table'", -1, &st, nullptr) != SQLITE_OK) {
      err = sqlite3_errmsg(db);
      lastCode = sqlite3_errcode(db) & 0xff;
      return false;
    }
    std::set<std::string> tables;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
      tables.insert(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
      err = sqlite3_errmsg(db);
      lastCode = sqlite3_errcode(db) & 0xff;
      return false;
    }
    // No tables means a new or empty file, which gets its table here. The value column has no
    // declared type, so SQLite keeps what was bound without converting it: the string "12" stays
    // TEXT, which LoadRows() requires for kString.
    if (tables.empty())
      return Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)", err);
    if (!tables.count("prefs")) {
      err = "no preferences table";
      lastCode = SQLITE_FORMAT;
      return false;
    }
    std::vector<std::string> cols;
    sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &st, nullptr);
    while (st && sqlite3_step(st) == SQLITE_ROW)
      cols.push_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
    sqlite3_finalize(st);
    if (cols != std::vector<std::string>{"key", "type", "value"}) {
      err = "unexpected preferences table layout";
      lastCode = SQLITE_FORMAT;
      return false;
    }
    return true;
  }

  bool LoadRows(std::string& err) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &st, nullptr) != SQLITE_OK) {
      err = sqlite3_errmsg(db);
      lastCode = sqlite3_errcode(db) & 0xff;
      return false;
    }
    // Rows are gathered in a local map, so a read error halfway leaves values unchanged.
    std::map<std::string, Value> loaded;
    int skipped = 0;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      const unsigned char* k = sqlite3_column_text(st, 0);
      const int type = sqlite3_column_int(st, 1);
      const int stored = sqlite3_column_type(st, 2);
      if (!k) {
        ++skipped;
        continue;
      }
      const std::string key(reinterpret_cast<const char*>(k), size_t(sqlite3_column_bytes(st, 0)));
      // The type tag and SQLite's storage class have to agree: a row tagged kInt but holding text
      // is skipped, while kFloat also accepts an integer. A skipped row stays in the table until a
      // save replaces, deletes or clears it.
      if (type == kInt && stored == SQLITE_INTEGER) {
        loaded[key] = int(sqlite3_column_int64(st, 2));
      } else if (type == kFloat && (stored == SQLITE_FLOAT || stored == SQLITE_INTEGER)) {
        loaded[key] = float(sqlite3_column_double(st, 2));
      } else if (type == kString && stored == SQLITE_TEXT) {
        const unsigned char* v = sqlite3_column_text(st, 2);
        loaded[key] = std::string(reinterpret_cast<const char*>(v), size_t(sqlite3_column_bytes(st, 2)));
      } else {
        ++skipped;
      }
    }
    if (rc != SQLITE_DONE) {
      err = sqlite3_errmsg(db);
      lastCode = sqlite3_errcode(db) & 0xff;
      sqlite3_finalize(st);
      return false;
    }
    sqlite3_finalize(st);
    if (skipped > 0) Log::Error("Preferences store damaged", std::to_string(skipped) + " unreadable entries skipped");
    values = std::move(loaded);
    return true;
  }

  // Only a file SQLite calls corrupt or not a database, or one it read fine
  // but whose tables are not ours (SQLITE_FORMAT, set by CheckSchema), is
  // moved aside. Anything else (no permission, locked, read-only, missing
  // folder) is not the file's fault: it is left exactly as it is, never
  // written, and the store runs on defaults in memory.
  bool Damaged() const {
    if (lastCode != SQLITE_NOTADB && lastCode != SQLITE_CORRUPT && lastCode != SQLITE_FORMAT) return false;
    std::error_code ec;
    return fs::is_regular_file(DbPath(), ec);
  }

  // Moves prefs.db and its side files to prefs.db.damaged-<n>.
  void MoveAside(const std::string& why) {
    CloseDb();
    std::error_code ec;
    // Takes the first free number, since a rename can replace an existing file: with damaged-1 and
    // damaged-2 present the copy becomes damaged-3.
    int n = 1;
    while (fs::exists(DbPath() + ".damaged-" + std::to_string(n), ec)) ++n;
    const std::string target = DbPath() + ".damaged-" + std::to_string(n);
    fs::rename(DbPath(), target, ec);
    if (ec) {
      fs::remove(DbPath(), ec);  // cannot keep a copy; at least start clean
    }
    // The suffix goes after the new name (prefs.db.damaged-3-wal) because SQLite looks for a log
    // under the database's name plus -wal, so the kept copy can still find its own.
    for (const char* s : kSidecars) {
      std::error_code e2;
      if (fs::exists(DbPath() + s, e2)) fs::rename(DbPath() + s, target + s, e2);
    }
    Log::Error("Preferences store damaged", why + " (kept as " + fs::path(target).filename().string() + ")");
  }

  void OpenDir(const std::string& d) {
    CloseDb();
    values.clear();
    ForgetPending();
    // Set before the attempt and kept on failure, so EnsureOpen() does not go back to the disk at
    // each access; Open(), ResetForTests() or Close() starts over.
    opened = true;
    reportedNoDb = false;
    dir = d;
    if (dir.empty()) {
      Log::Error("Preferences store unavailable", "no data folder; settings will not be kept");
      return;
    }
    std::string err;
    if (TryOpen(err)) return;
    CloseDb();
    values.clear();
    // lastCode still holds the result of the failed attempt, as CloseDb() leaves it alone. There
    // is a single second try, so a folder that keeps failing ends in memory mode instead of a
    // loop.
    if (Damaged()) {
      MoveAside(err);
      if (TryOpen(err)) return;
      CloseDb();
      values.clear();
    }
    CloseDb();
    values.clear();
    Log::Error("Preferences store unavailable", DbPath() + ": " + err);
  }

  void EnsureOpen() {
    if (!opened) OpenDir(DataPaths::PersistentDataPath());
  }

  // Writes the pending notes but leaves them in place; Save() drops them after success, so a
  // failed write can be repeated. IMMEDIATE takes the write lock at the start, so a competing
  // writer is met before a row is touched.
  bool WritePending(std::string& err, int& code) {
    code = SQLITE_OK;
    if (!Exec("BEGIN IMMEDIATE", err)) {
      code = sqlite3_errcode(db);
      return false;
    }
    sqlite3_stmt* del = nullptr;
    sqlite3_stmt* put = nullptr;
    bool ok = true;
    // Clearing comes before the inserts: DeleteAll() followed by SetInt("a", 1) must leave the row
    // a.
    if (clearAll) ok = Exec("DELETE FROM prefs", err);
    if (ok)
      ok = sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE key = ?1", -1, &del, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", -1, &put,
                              nullptr) == SQLITE_OK;
    for (auto it = deleted.begin(); ok && it != deleted.end(); ++it) {
      sqlite3_bind_text(del, 1, it->data(), int(it->size()), SQLITE_TRANSIENT);
      ok = sqlite3_step(del) == SQLITE_DONE;
      sqlite3_reset(del);
    }
    for (auto it = changed.begin(); ok && it != changed.end(); ++it) {
      auto v = values.find(*it);
      if (v == values.end()) continue;
      sqlite3_bind_text(put, 1, it->data(), int(it->size()), SQLITE_TRANSIENT);
      // The variant index is stored as the type tag, so the order of alternatives in Value must
      // match ValueType: a string has index 2, kString. Reordering either would misread existing
      // files.
      sqlite3_bind_int(put, 2, int(v->second.index()));
      if (auto* i = std::get_if<int>(&v->second))
        sqlite3_bind_int64(put, 3, *i);
      else if (auto* f = std::get_if<float>(&v->second))
        sqlite3_bind_double(put, 3, double(*f));
      else {
        const std::string& s = std::get<std::string>(v->second);
        sqlite3_bind_text(put, 3, s.data(), int(s.size()), SQLITE_TRANSIENT);
      }
      ok = sqlite3_step(put) == SQLITE_DONE;
      sqlite3_reset(put);
    }
    if (ok)
      ok = sqlite3_finalize(del) == SQLITE_OK && sqlite3_finalize(put) == SQLITE_OK;
    else {
      sqlite3_finalize(del);
      sqlite3_finalize(put);
    }
    if (ok && Exec("COMMIT", err)) return true;
    // Exec() fills err itself, but a failed prepare or step does not. Message and code are taken
    // before ROLLBACK, which would replace them on the connection.
    if (err.empty()) err = sqlite3_errmsg(db);
    code = sqlite3_errcode(db);
    std::string ignored;
    Exec("ROLLBACK", ignored);
    return false;
  }

  bool Save() {
    EnsureOpen();
    if (!db) {
      if (!reportedNoDb) Log::Error("Preferences save failed", "no database open; settings are kept for this run only");
      reportedNoDb = true;
      return false;
    }
    if (!clearAll && changed.empty() && deleted.empty()) return true;
    std::string err;
    int code = SQLITE_OK;
    if (WritePending(err, code)) {
      ForgetPending();
      return true;
    }
    if ((code & 0xff) == SQLITE_CORRUPT || (code & 0xff) == SQLITE_NOTADB) {
      // The file went bad under us: start a fresh one holding everything we have.
      auto keep = values;
      MoveAside(err);
      std::string e2;
      if (TryOpen(e2)) {
        values = std::move(keep);
        // Marks the whole map as pending, because the fresh file is empty: with 40 keys in memory
        // and one changed, 40 rows are written.
        clearAll = true;
        deleted.clear();
        changed.clear();
        for (auto& [k, v] : values) changed.insert(k);
        if (WritePending(err, code)) {
          ForgetPending();
          return true;
        }
      } else {
        values = std::move(keep);
      }
    }
    Log::Error("Preferences save failed", err);
    return false;
  }

  void Set(const std::string& key, Value v) {
    EnsureOpen();
    values[key] = std::move(v);
    changed.insert(key);
    deleted.erase(key);
  }
};

// Built on the first call, which makes it usable from the constructors of other static objects.
// Nothing in Store saves on destruction, so changes not passed to Save() do not reach the disk.
Store& S() {
  static Store s;
  return s;
}

template <class T>
T Get(const std::string& key, const T& def) {
  Store& s = S();
  std::lock_guard<std::recursive_mutex> lock(s.mutex);
  s.EnsureOpen();
  auto it = s.values.find(key);
  if (it == s.values.end()) return def;
  // Types are not converted: after SetInt("a", 3), GetFloat("a", 1.5f) gives 1.5. The result is
  // copied while the lock is held.
  const T* v = std::get_if<T>(&it->second);
  return v ? *v : def;
}

}  // namespace

int Prefs::GetInt(const std::string& key, int def) { return Get<int>(key, def); }
float Prefs::GetFloat(const std::string& key, float def) { return Get<float>(key, def); }
std::string Prefs::GetString(const std::string& key, const std::string& def) { return Get<std::string>(key, def); }

void Prefs::SetInt(const std::string& key, int value) {
  std::lock_guard<std::recursive_mutex> lock(S().mutex);
  S().Set(key, value);
}
void Prefs::SetFloat(const std::string& key, float value) {
  std::lock_guard<std::recursive_mutex> lock(S().mutex);
  S().Set(key, value);
}
void Prefs::SetString(const std::string& key, const std::string& value) {
  std::lock_guard<std::recursive_mutex> lock(S().mutex);
  S().Set(key, value);
}

bool Prefs::HasKey(const std::string& key) {
  Store& s = S();
  std::lock_guard<std::recursive_mutex> lock(s.mutex);
  s.EnsureOpen();
  return s.values.count(key) > 0;
}

void Prefs::DeleteKey(const std::string& key) {
  Store& s = S();
  std::lock_guard<std::recursive_mutex> lock(s.mutex);
  s.EnsureOpen();
  s.values.erase(key);
  s.changed.erase(key);
  // A pending clear wipes the row anyway. Otherwise the key is noted even if values has no such
  // entry, so a row skipped at load is removed too.
  if (!s.clearAll) s.deleted.insert(key);
}

void Prefs::DeleteAll() {
  Store& s = S();
  std::lock_guard<std::recursive_mutex> lock(s.mutex);
  s.EnsureOpen();
  s.values.clear();
  // ForgetPending() also resets clearAll, so the flag has to be set after it.
  s.ForgetPending();
  s.clearAll = true;
}

bool Prefs::Save() {
  std::lock_guard<std::recursive_mutex> lock(S().mutex);
  return S().Save();
}

bool Prefs::Open(const std::string& dataDir) {
  Store& s = S();
  std::lock_guard<std::recursive_mutex> lock(s.mutex);
  s.OpenDir(dataDir);
  // False still leaves a working store in memory; an empty dataDir gives the same.
  return s.db != nullptr;
}

namespace {
// The folder the last reset made for itself: removed by the next reset and at
// exit, so a test run leaves no folders behind (a folder a test names itself
// is the test's own and is left alone).
struct OwnTempDir {
  std::string path;
  void Drop() {
    std::error_code ec;
    if (!path.empty()) fs::remove_all(path, ec);
    path.clear();
  }
  ~OwnTempDir() { Drop(); }
};
OwnTempDir s_ownTempDir;
}  // namespace

void Prefs::ResetForTests(const std::string& dataDir) {
  Store& s = S();
  std::lock_guard<std::recursive_mutex> lock(s.mutex);
  s.CloseDb();
  // Passing the folder made by the last reset reuses it; another name, or none, removes it first.
  if (dataDir != s_ownTempDir.path) s_ownTempDir.Drop();
  std::string dir = dataDir;
  if (dir.empty()) dir = s_ownTempDir.path = DataPaths::MakeTempDir("kestovan-prefs-");
  std::error_code ec;
  fs::create_directories(dir, ec);
  fs::remove(dir + "/prefs.db", ec);
  // A leftover log could be replayed into the new database, so the side files go too.
  for (const char* side : kSidecars) fs::remove(dir + "/prefs.db" + side, ec);
  s.OpenDir(dir);
}

void Prefs::Close() {
  Store& s = S();
  std::lock_guard<std::recursive_mutex> lock(s.mutex);
  s.CloseDb();
  s.values.clear();
  s.ForgetPending();
  // The next access opens the DataPaths folder, even if Open() had chosen another.
  s.opened = false;
  s.dir.clear();
}

std::string Prefs::dataDir() {
  Store& s = S();
  std::lock_guard<std::recursive_mutex> lock(s.mutex);
  // Does not open the store, and names the folder even when its database failed to open.
  return s.opened ? s.dir : std::string();
}

}  // namespace ke

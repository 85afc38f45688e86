/*
 * Runs the preferences store against a real SQLite file in a new temporary folder for each test. A
 * set value can be read at once, but only Save puts it in prefs.db; opening the folder again then
 * shows what was really kept. Prefs is one static store shared by the whole process, so the
 * fixture points it at the new folder first and closes it at the end. Logged errors are collected,
 * which lets tests tell a normal open from one that found damage.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/DataPaths.h"
#include "engine/storage/Prefs.h"

using namespace ke;
namespace fs = std::filesystem;

namespace {

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = DataPaths::MakeTempDir("kestovan-prefs-test-");
    Prefs::ResetForTests(dir);
    Log::SetSink([this](bool isError, const std::string& line) {
      if (isError) errors.push_back(line);
    });
  }
  // The sink captures this fixture, so it goes first. The store is closed before its folder is
  // deleted, and the error_code overload keeps a failed cleanup from throwing.
  void TearDown() override {
    Log::SetSink(nullptr);
    Prefs::Close();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // Opens the same folder again without saving, so pending changes are dropped. A failed ASSERT
  // leaves only this helper; the calling test carries on.
  void Reopen() { ASSERT_TRUE(Prefs::Open(dir)); }
  std::string db() const { return dir + "/prefs.db"; }

  std::string dir;
  std::vector<std::string> errors;
};

TEST_F(PrefsTest, ValuesRoundTripThroughSave) {
  Prefs::SetInt("coins", 1250);
  Prefs::SetInt("Coins", -3);  // keys are case-sensitive
  Prefs::SetFloat("distancekm", 12.375f);
  Prefs::SetString("secfirstlaunch", "378691200");
  // Quotes and SQL text must come back unchanged, as plain data.
  Prefs::SetString("quote", "it's \"odd\"; DROP TABLE prefs; --");
  Prefs::SetString("empty", "");
  ASSERT_TRUE(Prefs::Save());
  Reopen();
  EXPECT_EQ(Prefs::GetInt("coins"), 1250);
  EXPECT_EQ(Prefs::GetInt("Coins"), -3);
  EXPECT_FALSE(Prefs::HasKey("COINS"));
  EXPECT_FLOAT_EQ(Prefs::GetFloat("distancekm"), 12.375f);
  EXPECT_EQ(Prefs::GetString("secfirstlaunch", "0"), "378691200");
  EXPECT_EQ(Prefs::GetString("quote"), "it's \"odd\"; DROP TABLE prefs; --");
  EXPECT_TRUE(Prefs::HasKey("empty"));
  EXPECT_EQ(Prefs::GetString("empty", "x"), "");
  EXPECT_TRUE(errors.empty());
}

TEST_F(PrefsTest, UnsavedChangesAreLostOnReopen) {
  Prefs::SetInt("stars", 4);
  ASSERT_TRUE(Prefs::Save());
  // Visible until the reopen but never saved, so the read below falls back to 4.
  Prefs::SetInt("stars", 5);
  Reopen();
  EXPECT_EQ(Prefs::GetInt("stars"), 4);
}

TEST_F(PrefsTest, EachKeyKeepsItsTypeAndOtherTypesReadTheDefault) {
  Prefs::SetInt("i", 7);
  Prefs::SetFloat("f", 0.5f);
  Prefs::SetString("s", "text");
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_EQ(Prefs::GetInt("i", -1), 7);
    // Numbers are not converted between types: the stored 7 gives the default -1.0, not 7.0.
    EXPECT_FLOAT_EQ(Prefs::GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(Prefs::GetString("i", "d"), "d");
    EXPECT_EQ(Prefs::GetInt("f", -1), -1);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("f", -1.0f), 0.5f);
    EXPECT_EQ(Prefs::GetInt("s", -1), -1);
    EXPECT_EQ(Prefs::GetString("s"), "text");
    EXPECT_EQ(Prefs::GetInt("missing", 42), 42);
    ASSERT_TRUE(Prefs::Save());
    Reopen();  // the second pass reads what the database kept
  }
  Prefs::SetString("i", "now text");  // setting with another type replaces the type
  ASSERT_TRUE(Prefs::Save());
  Reopen();
  EXPECT_EQ(Prefs::GetInt("i", -1), -1);
  EXPECT_EQ(Prefs::GetString("i"), "now text");
}

TEST_F(PrefsTest, DeletionsAreSaved) {
  Prefs::SetInt("a", 1);
  Prefs::SetInt("b", 2);
  Prefs::SetInt("c", 3);
  ASSERT_TRUE(Prefs::Save());
  // The key is already in the database, so this Save has to remove its row and not merely leave it
  // unwritten.
  Prefs::DeleteKey("a");
  ASSERT_TRUE(Prefs::Save());
  Reopen();
  EXPECT_FALSE(Prefs::HasKey("a"));
  EXPECT_EQ(Prefs::GetInt("b"), 2);

  // The clearing and the new key reach the database in the same Save. The clearing has to take
  // effect first, or "d" would be lost with the rest.
  Prefs::DeleteAll();
  Prefs::SetInt("d", 4);  // set after DeleteAll survives it
  EXPECT_FALSE(Prefs::HasKey("b"));
  ASSERT_TRUE(Prefs::Save());
  Reopen();
  EXPECT_FALSE(Prefs::HasKey("b"));
  EXPECT_FALSE(Prefs::HasKey("c"));
  EXPECT_EQ(Prefs::GetInt("d"), 4);
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A valid SQLite file that is not our store.
void MakeDb(const std::string& path, const char* sql) {
  // sqlite3_open would reuse an existing file, so the old store has to go, along with the
  // write-ahead log that belongs to it. The error_code overloads accept files that aren't there.
  std::error_code ec;
  fs::remove(path, ec);
  fs::remove(path + "-wal", ec);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

struct DamageCase {
  const char* name;
  std::function<void(const std::string& dbPath)> damage;
};

TEST_F(PrefsTest, DamagedStoreIsMovedAsideAndReplacedByDefaults) {
  const DamageCase cases[] = {
      {"garbage bytes", [](const std::string& p) { WriteFile(p, std::string(4096, '\x5a') + "not a database"); }},
      {"truncated header", [](const std::string& p) { WriteFile(p, "SQLite format 3"); }},
      {"wrong schema", [](const std::string& p) { MakeDb(p, "CREATE TABLE scores(id INTEGER);"); }},
      {"wrong columns",
       [](const std::string& p) { MakeDb(p, "CREATE TABLE prefs(k TEXT); INSERT INTO prefs VALUES('x');"); }},
  };
  // Counts the damaged copies. All cases share one folder and the earlier copies stay there, so
  // the suffix runs from .damaged-1 to .damaged-4.
  int round = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Gives the store a real value to lose. Reading the default 5 further down, and not 99, shows
    // that nothing was carried over from the damaged file.
    Prefs::SetInt("coins", 99);
    ASSERT_TRUE(Prefs::Save());
    // The file is altered only while the store is closed, so the damage is first met by Open.
    Prefs::Close();
    c.damage(db());
    errors.clear();
    EXPECT_TRUE(Prefs::Open(dir));
    ++round;
    EXPECT_EQ(Prefs::GetInt("coins", 5), 5);
    EXPECT_TRUE(fs::exists(db() + ".damaged-" + std::to_string(round)));
    ASSERT_EQ(errors.size(), 1u);
    // Searching backwards from position 0 can only match at the start, so this is a prefix check.
    EXPECT_EQ(errors[0].rfind("Preferences store damaged - ", 0), 0u) << errors[0];
    Prefs::SetInt("rank", 300);  // a fresh Save works and lasts
    EXPECT_TRUE(Prefs::Save());
    Reopen();
    EXPECT_EQ(Prefs::GetInt("rank"), 300);
  }
}

// SQLite treats a zero-length file as a new database, so the store must open it without logging an
// error or moving it aside.
TEST_F(PrefsTest, EmptyFileIsANewStoreNotADamagedOne) {
  Prefs::Close();
  WriteFile(db(), "");
  Reopen();
  EXPECT_FALSE(Prefs::HasKey("x"));
  Prefs::SetInt("x", 1);
  EXPECT_TRUE(Prefs::Save());
  EXPECT_TRUE(errors.empty());
  EXPECT_FALSE(fs::exists(db() + ".damaged-1"));
}

// Restores an environment variable when the test ends.
class EnvGuard {
 public:
  explicit EnvGuard(const char* name) : m_name(name) {
    // Copied into a string because later setenv calls may invalidate the pointer from getenv. A
    // variable that was unset leaves m_old without a value, and the destructor then unsets it
    // again.
    if (const char* v = getenv(name)) m_old = v;
  }
  ~EnvGuard() {
    if (m_old)
      setenv(m_name, m_old->c_str(), 1);
    else
      unsetenv(m_name);
  }
  // An empty value removes the variable instead of setting it to empty text.
  void Set(const std::string& v) { v.empty() ? unsetenv(m_name) : setenv(m_name, v.c_str(), 1); }

 private:
  // Not copied, so the name must outlive the guard; the string literals used here do.
  const char* m_name;
  std::optional<std::string> m_old;
};

TEST_F(PrefsTest, DataFolderComesFromTheEnvironment) {
  EnvGuard kd("KESTOVAN_DATA_DIR"), xdg("XDG_DATA_HOME"), home("HOME");
  struct Case {
    std::string kestovan, xdgHome, homeDir, expected;
  };
  // One source drops out per row, which shows the order of preference: KESTOVAN_DATA_DIR is used
  // as it stands, XDG_DATA_HOME gets /kestovan added, and HOME gets /.local/share/kestovan.
  const Case cases[] = {
      {dir + "/own", dir + "/xdg", dir + "/home", dir + "/own"},
      {"", dir + "/xdg", dir + "/home", dir + "/xdg/kestovan"},
      {"", "", dir + "/home", dir + "/home/.local/share/kestovan"},
  };
  for (const auto& c : cases) {
    kd.Set(c.kestovan);
    xdg.Set(c.xdgHome);
    home.Set(c.homeDir);
    EXPECT_EQ(DataPaths::PersistentDataPath(), c.expected);
    // The test never creates these folders, so PersistentDataPath has to do it.
    EXPECT_TRUE(fs::is_directory(c.expected));
  }
  // The store opens lazily in that folder on first use.
  kd.Set(dir + "/lazy");
  // With the store closed, the SetInt below has to open it and look up the folder afresh. The new
  // folder lies inside dir, so TearDown removes it too.
  Prefs::Close();
  Prefs::SetInt("pad", 2);
  EXPECT_EQ(Prefs::dataDir(), dir + "/lazy");
  EXPECT_TRUE(Prefs::Save());
  EXPECT_TRUE(fs::exists(dir + "/lazy/prefs.db"));
}

}  // namespace

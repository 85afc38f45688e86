#pragma once
// Saved preferences: ints, floats and strings by case-sensitive key, kept in
// memory and written to SQLite ("prefs.db" in the data folder) by Save(), all
// changes in one transaction, so a crash leaves either the old or the new set.
// Each key keeps the type it was last set with; reading it as another type
// gives the default. The store opens lazily from DataPaths on first use. A
// database SQLite reports as corrupt (or not a database) is moved aside
// (prefs.db.damaged-<n>), reported, and replaced by an empty store; one that
// cannot be opened (permission, lock, missing folder) is reported as
// unavailable and left untouched while the game runs on defaults in memory.
// Main thread, though calls are locked.
#include <string>

namespace ke {

class Prefs {
 public:
  static int GetInt(const std::string& key, int defaultValue = 0);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  // Writes every change since the last Save; false (logged) when it could
  // not, and the changes stay pending for the next Save.
  static bool Save();

  // Drops unsaved changes and opens the store of `dataDir`.
  static bool Open(const std::string& dataDir);
  // A fresh, empty store in `dataDir` (its prefs.db is deleted); with no
  // folder a new temporary one is made. Tests call this in SetUp.
  static void ResetForTests(const std::string& dataDir = "");
  // Closes the database (unsaved changes are dropped); the next call reopens.
  static void Close();
  // Folder of the open store (empty while closed).
  static std::string dataDir();
};

}  // namespace ke

#pragma once
// Where the game keeps its files: $KESTOVAN_DATA_DIR when set (tests, portable
// installs), else $XDG_DATA_HOME/kestovan, else ~/.local/share/kestovan.
#include <string>

namespace ke {

class DataPaths {
 public:
  // Created on first use; an empty string when no folder can be made.
  static std::string PersistentDataPath();
  // Overrides the folder for this process (empty: back to the environment).
  static void SetPersistentDataPathForTests(const std::string& dir);
  // A new empty folder under the system's temporary folder.
  static std::string MakeTempDir(const std::string& prefix = "kestovan-");
};

}  // namespace ke

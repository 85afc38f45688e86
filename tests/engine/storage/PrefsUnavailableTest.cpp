// A store the game cannot open is not a damaged store: it is reported as
// unavailable, the game runs on defaults, and the file is left exactly as it
// was, so the player's values are back once the problem goes away.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/DataPaths.h"
#include "engine/storage/Prefs.h"

using namespace ke;
namespace fs = std::filesystem;

namespace {

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

class PrefsUnavailableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = DataPaths::MakeTempDir("kestovan-prefs-unavail-");
    Prefs::ResetForTests(dir);
    Prefs::SetInt("coins", 99);
    Prefs::SetString("vehicle", "Plane");
    ASSERT_TRUE(Prefs::Save());
    Prefs::Close();
  }
  void TearDown() override {
    Log::SetSink(nullptr);
    Prefs::Close();
    std::error_code ec;
    fs::permissions(db(), fs::perms::owner_read | fs::perms::owner_write, ec);
    fs::remove_all(dir, ec);
  }
  std::string db() const { return dir + "/prefs.db"; }

  // Opens the store of `where` the way the game does at start, plays a
  // little and saves; true when it behaved as an unavailable store must.
  static bool RunUnavailable(const std::string& where) {
    std::vector<std::string> errors;
    Log::SetSink([&](bool isError, const std::string& line) {
      if (isError) errors.push_back(line);
    });
    bool ok = !Prefs::Open(where);
    ok = ok && Prefs::GetInt("coins", 5) == 5;  // defaults, not the saved 99
    Prefs::SetInt("coins", 1);
    ok = ok && Prefs::GetInt("coins") == 1;  // this run still keeps what it sets
    ok = ok && !Prefs::Save();
    Prefs::Close();
    Log::SetSink(nullptr);
    ok = ok && !errors.empty() && errors[0].rfind("Preferences store unavailable - ", 0) == 0;
    return ok;
  }

  std::string dir;
};

TEST_F(PrefsUnavailableTest, UnreadableStoreKeepsItsBytesAndValues) {
  const std::string before = Bytes(db());
  const auto namesBefore = Names(dir);
  ASSERT_FALSE(before.empty());
  fs::permissions(db(), fs::perms::none);
  fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                           fs::perms::others_exec);
  // The run happens in a child: as root, it gives up root first, or the
  // missing permission would not stop it.
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
    _exit(RunUnavailable(dir) ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the unreadable store was not treated as unavailable";

  EXPECT_EQ(Names(dir), namesBefore) << "nothing moved aside or added";
  fs::permissions(db(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(Bytes(db()), before);
  ASSERT_TRUE(Prefs::Open(dir));
  EXPECT_EQ(Prefs::GetInt("coins"), 99);
  EXPECT_EQ(Prefs::GetString("vehicle"), "Plane");
}

TEST_F(PrefsUnavailableTest, StoreThatCannotBeOpenedIsLeftAlone) {
  const struct {
    const char* name;
    std::string where;  // data folder given to the store
  } cases[] = {
      {"missing folder", dir + "/gone/deeper"},
      {"store path is a folder", dir + "/blocked"},
  };
  fs::create_directories(dir + "/blocked/prefs.db");
  const auto namesBefore = Names(dir);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(RunUnavailable(c.where));
    EXPECT_EQ(Names(dir), namesBefore);
  }
  EXPECT_FALSE(fs::exists(dir + "/gone"));
  EXPECT_TRUE(fs::is_directory(dir + "/blocked/prefs.db"));
  EXPECT_EQ(Names(dir + "/blocked"), std::vector<std::string>{"prefs.db"});
  ASSERT_TRUE(Prefs::Open(dir));  // the real store was never touched
  EXPECT_EQ(Prefs::GetInt("coins"), 99);
}

}  // namespace

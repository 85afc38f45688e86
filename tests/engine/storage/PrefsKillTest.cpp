// A process that sets and saves in a loop is killed at random moments after
// it has saved again; every value Save() returned for must be there
// afterwards, the three keys of one Save must agree (one transaction), and
// the store must always open cleanly.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/storage/DataPaths.h"
#include "engine/storage/Prefs.h"

using namespace ke;

namespace {

int ReadSide(const std::string& path) {
  std::ifstream in(path);
  int v = 0;
  return (in >> v) ? v : 0;
}

TEST(PrefsKillTest, EverySavedValueSurvivesSigkill) {
  const std::string dir = DataPaths::MakeTempDir("kestovan-prefs-kill-");
  ASSERT_FALSE(dir.empty());
  const std::string side = dir + "/saved.txt";
  Prefs::ResetForTests(dir);
  Prefs::Close();

  std::random_device rd;
  const unsigned seed = rd();
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> waitMs(0, 20);
  SCOPED_TRACE("seed " + std::to_string(seed));

  std::vector<std::string> errors;
  Log::SetSink([&](bool isError, const std::string& line) {
    if (isError) errors.push_back(line);
  });
  int lastSaved = 0;
  for (int round = 0; round < 40; ++round) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      execl(KESTOVAN_PREFS_SAVE_LOOP, KESTOVAN_PREFS_SAVE_LOOP, dir.c_str(), side.c_str(), nullptr);
      _exit(127);
    }
    // Kill only once this child has saved at least once more, so every round
    // tests a save in flight whatever the machine's speed (a sanitizer build
    // starts slowly); the deadline only catches a child that stopped saving.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (ReadSide(side) <= lastSaved && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(waitMs(rng)));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child ended by itself, status " << status << " in round " << round;

    const int reported = ReadSide(side);
    ASSERT_GT(reported, lastSaved) << "the child made no save in round " << round;
    lastSaved = reported;
    ASSERT_TRUE(Prefs::Open(dir)) << "round " << round;
    const int k = Prefs::GetInt("k", 0);  // 0 until the first Save lands
    EXPECT_GE(k, lastSaved) << "round " << round;
    if (k > 0) {
      EXPECT_EQ(Prefs::GetString("s"), std::to_string(k)) << "round " << round;
      EXPECT_FLOAT_EQ(Prefs::GetFloat("f"), float(k) * 0.5f) << "round " << round;
    }
    Prefs::Close();
  }
  Log::SetSink(nullptr);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace

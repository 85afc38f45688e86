// The command line is read whole: a value that is not entirely a number in
// range, or anything unknown, ends the program with exit code 64 and the
// usage line, before any frame runs.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

struct RunResult {
  int code = -1;
  std::string err;
};

RunResult Kestovan(const std::string& args) {
  const fs::path log = fs::temp_directory_path() / ("kestovan-cli-" + std::to_string(::getpid()) + ".txt");
  const std::string cmd =
      "'" + std::string(KESTOVAN_BINARY) + "' --headless --scene Menu " + args + " >/dev/null 2>'" + log.string() + "'";
  const int rc = std::system(cmd.c_str());
  RunResult r;
  r.code = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  std::ifstream in(log);
  r.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  std::error_code ec;
  fs::remove(log, ec);
  return r;
}

TEST(CommandLineTest, BadValuesExit64WithTheUsageLine) {
  const char* cases[] = {
      "--frames 99999999999",  // used to wrap around and run for hours
      "--frames 10000001",
      "--frames abc",
      "--frames -1",
      "--frames 12x",
      "--frames ' 5'",
      "--frames ''",
      "--frames 1e3",
      "--frames",
      "--dt 0.5xyz",
      "--dt 0",
      "--dt 1",
      "--dt -0.02",
      "--dt nan",
      "--dt inf",
      "--dt ''",
      "--dt",
      "--fast",
      "extra",
  };
  for (const char* args : cases) {
    const RunResult r = Kestovan(args);
    EXPECT_EQ(r.code, 64) << args;
    EXPECT_NE(r.err.find("usage: kestovan"), std::string::npos) << args << ": " << r.err;
    EXPECT_EQ(r.err.find("headless run done"), std::string::npos) << args;
  }
}

TEST(CommandLineTest, GoodValuesRunThatManyFrames) {
  const struct {
    const char* args;
    const char* done;
  } cases[] = {
      {"--frames 0", "done: 0 frames"},
      {"--frames 3 --dt 0.05", "done: 3 frames"},
      {"--dt 0.016666 --frames 2", "done: 2 frames"},
  };
  for (const auto& c : cases) {
    const RunResult r = Kestovan(c.args);
    EXPECT_EQ(r.code, 0) << c.args << ": " << r.err;
    EXPECT_NE(r.err.find(c.done), std::string::npos) << c.args << ": " << r.err;
  }
}

}  // namespace

namespace {

// The developer map run: a scene without missions is an error; the play
// scene's missions land in Minimap.png beside the data folder.
TEST(CommandLineTest, GenerateMapWritesBesideTheDataFolderOrSaysWhyNot) {
  const fs::path root = fs::temp_directory_path() / ("kestovan-cli-map-" + std::to_string(::getpid()));
  fs::create_directories(root / "data");
  const char* before = std::getenv("KESTOVAN_DATA_DIR");
  const std::string saved = before ? before : "";
  ::setenv("KESTOVAN_DATA_DIR", (root / "data").c_str(), 1);
  const RunResult none = Kestovan("--generate-map");
  EXPECT_EQ(none.code, 5);
  EXPECT_NE(none.err.find("no mission records"), std::string::npos) << none.err;
  EXPECT_FALSE(fs::exists(root / "Minimap.png"));
  const RunResult play = Kestovan("--scene FreeFlight --generate-map");
  EXPECT_EQ(play.code, 0) << play.err;
  EXPECT_TRUE(fs::exists(root / "Minimap.png"));
  if (before)
    ::setenv("KESTOVAN_DATA_DIR", saved.c_str(), 1);
  else
    ::unsetenv("KESTOVAN_DATA_DIR");
  std::error_code ec;
  fs::remove_all(root, ec);
}

}  // namespace

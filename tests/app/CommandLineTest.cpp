// The command line is read whole: a value that is not entirely a number in
// range, or anything unknown, ends the program with exit code 64 and the
// usage line, before any frame runs.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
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

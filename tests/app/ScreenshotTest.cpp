/*
 * Runs the built program as a separate process and judges it by its exit code, the picture it
 * saves and its error output. The windowed tests start it under a virtual X display with software
 * drawing, then read the PNG back and check its size and its number of colours. They skip
 * themselves when the viewer is not built in or xvfb-run is absent; the unknown-scene test runs
 * headless and needs neither. A temporary folder made for each test holds the pictures and logs.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

int RunCommand(const std::string& cmd) {
  // system() returns a wait status, not an exit code. A shell that did not exit normally gives -1,
  // which no check here takes for success.
  const int rc = std::system(cmd.c_str());
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

bool ReadPng(const std::string& path, int& w, int& h, std::vector<uint32_t>& pixels) {
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, path.c_str())) return false;
  img.format = PNG_FORMAT_RGBA;
  // RGBA at 8 bits a channel is four bytes, so one uint32_t holds one pixel; the row stride of 0
  // passed below means tightly packed rows.
  std::vector<uint32_t> buf(size_t(img.width) * img.height);
  if (!png_image_finish_read(&img, nullptr, buf.data(), 0, nullptr)) return false;
  // The outputs are written only after both reads succeed, so a failed read leaves the caller's
  // values as they were.
  w = int(img.width);
  h = int(img.height);
  pixels = std::move(buf);
  return true;
}

class KestovanBinary : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("kestovan-shot-" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  fs::path dir;
};

TEST_F(KestovanBinary, ScreenshotOfTheViewerSceneIsNotBlank) {
#ifdef KESTOVAN_NO_VIEWER
  GTEST_SKIP() << "built without the viewer";
#endif
  if (RunCommand("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  const fs::path shot = dir / "viewer.png";
  const std::string cmd = "LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s '-screen 0 1280x720x24' '" +
                          std::string(KESTOVAN_BINARY) + "' --scene ViewerTest --frames 5 --screenshot '" +
                          shot.string() + "' >'" + (dir / "log.txt").string() + "' 2>&1";
  const int rc = RunCommand(cmd);
  ASSERT_EQ(rc, 0) << "kestovan failed; see " << cmd;
  ASSERT_TRUE(fs::exists(shot));
  int w = 0, h = 0;
  std::vector<uint32_t> px;
  ASSERT_TRUE(ReadPng(shot.string(), w, h, px));
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 720);
  // Counts distinct pixel values: a window that was only cleared would give 1.
  std::set<uint32_t> colours(px.begin(), px.end());
  EXPECT_GT(colours.size(), 50u) << "the picture is (nearly) one flat colour";
}

// The play scene in a window on small and wide screens: the window takes the
// screen's size and draws the scene and its heads-up display there (the
// display's rectangles at these sizes are checked by the layout test).
TEST_F(KestovanBinary, PlaySceneFillsSmallAndWideScreens) {
#ifdef KESTOVAN_NO_VIEWER
  GTEST_SKIP() << "built without the viewer";
#endif
  if (RunCommand("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  struct Size {
    int w, h;
  };
  for (const Size s : {Size{500, 700}, Size{1280, 400}}) {
    const std::string tag = std::to_string(s.w) + "x" + std::to_string(s.h);
    SCOPED_TRACE(tag);
    const fs::path shot = dir / ("play-" + tag + ".png");
    // The program is given no size. The tag only shapes the virtual screen, as in 500x700x24, and
    // the window has to pick its size up from there.
    const std::string cmd = "LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s '-screen 0 " + tag + "x24' '" +
                            std::string(KESTOVAN_BINARY) + "' --scene FreeFlight --frames 20 --screenshot '" +
                            shot.string() + "' >'" + (dir / "log.txt").string() + "' 2>&1";
    ASSERT_EQ(RunCommand(cmd), 0) << "kestovan failed; see " << cmd;
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    ASSERT_TRUE(ReadPng(shot.string(), w, h, px));
    EXPECT_EQ(w, s.w);
    EXPECT_EQ(h, s.h);
    std::set<uint32_t> colours(px.begin(), px.end());
    EXPECT_GT(colours.size(), 50u) << "the picture is (nearly) one flat colour";
  }
}

TEST_F(KestovanBinary, UnknownSceneFailsWithAMessage) {
  const std::string log = (dir / "log.txt").string();
  const int rc =
      RunCommand("'" + std::string(KESTOVAN_BINARY) + "' --headless --scene NoSuchScene --frames 1 2>'" + log + "'");
  EXPECT_NE(rc, 0);
  FILE* f = std::fopen(log.c_str(), "r");
  ASSERT_NE(f, nullptr);
  // The message has to fall within the first 511 bytes of the log to be found.
  char buf[512] = {};
  const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  EXPECT_NE(std::string(buf, n).find("unknown scene \"NoSuchScene\""), std::string::npos);
}

}  // namespace

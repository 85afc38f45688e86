// Sets and saves in a loop until killed: prefs_save_loop <data dir> <side file>.
// After each Save that returned true the counter is written to the side file
// (fixed width, fsync'd), so the parent knows what must have survived.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"

int main(int argc, char** argv) {
  if (argc != 3) return 64;
  ke::Log::SetQuiet(true);
  if (!ke::Prefs::Open(argv[1])) return 1;
  const int fd = open(argv[2], O_WRONLY | O_CREAT, 0644);
  if (fd < 0) return 2;
  int i = ke::Prefs::GetInt("k", 0);
  for (;;) {
    ++i;
    ke::Prefs::SetInt("k", i);
    ke::Prefs::SetString("s", std::to_string(i));
    ke::Prefs::SetFloat("f", float(i) * 0.5f);
    if (!ke::Prefs::Save()) return 3;
    char buf[17];
    std::snprintf(buf, sizeof buf, "%16d", i);
    if (pwrite(fd, buf, 16, 0) != 16) return 4;
    fsync(fd);
  }
}

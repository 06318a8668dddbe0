// The real executable, headless, starts a run of stage 0 through the run harness: the finger steers
// the car left and right, the road's markings scroll, and nothing fetches a picture no pack holds.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string executable() {
  const char* bin = std::getenv("FW_BINARY_DIR");
  return std::string(bin ? bin : "../..") + "/src/fennowhirl";
}

std::string read(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The x of the first object of class `cls` in a display-list dump; NaN when there is none.
double xOf(const std::string& tree, const std::string& cls) {
  std::istringstream lines(tree);
  for (std::string line; std::getline(lines, line);) {
    const size_t at = line.find_first_not_of(' ');
    if (at == std::string::npos || line.compare(at, cls.size() + 1, cls + " ") != 0) continue;
    const size_t x = line.find(" x=");
    if (x != std::string::npos) return std::stod(line.substr(x + 3));
  }
  return std::nan("");
}

// The pixels of a screenshot's band of rows [y0, y1), as ARGB.
std::vector<uint32_t> band(const fs::path& png, int y0, int y1) {
  std::vector<uint32_t> out;
  SDL_Surface* s = IMG_Load(png.string().c_str());
  if (!s) return out;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(s);
  for (int y = y0; y < y1 && y < argb->h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
    out.insert(out.end(), row, row + argb->w);
  }
  SDL_FreeSurface(argb);
  return out;
}

TEST(RunScreen, HarnessRunSteersTheCarBothWaysOnAScrollingRoad) {
  const fs::path dir = fs::temp_directory_path() / ("fw_e2e_run_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  auto p = [&](const char* name) { return (dir / name).string(); };
  std::ofstream(dir / "s.txt") << "40 harness startrun 0\n"
                               << "70 screenshot " << p("a.png") << "\n"
                               << "71 tree " << p("start.txt") << "\n"
                               << "72 down 160 300\n74 move 140 300\n76 move 120 300\n78 move 100 300\n"
                               << "80 tree " << p("left.txt") << "\n"
                               << "82 move 150 300\n84 move 200 300\n86 move 250 300\n88 up 250 300\n"
                               << "90 tree " << p("right.txt") << "\n"
                               << "93 screenshot " << p("b.png") << "\n";
  const std::string cmd = executable() + " --headless --frames 100 --seed 3 --date 2026-05-04T18:00 --locale en-US" +
                          " --data-dir " + p("data") + " --script " + p("s.txt") + " --log " + p("log.txt") + " 2>" +
                          p("err.txt");
  const int status = std::system(cmd.c_str());
  const std::string log = read(dir / "log.txt") + read(dir / "err.txt");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log;
  EXPECT_NE(log.find("harness: run live on stage, 0"), std::string::npos) << log;
  EXPECT_EQ(log.find("missing texture"), std::string::npos) << log;

  const std::string start = read(dir / "start.txt");
  EXPECT_NE(start.find("texture=\"bg101\""), std::string::npos) << start;
  EXPECT_DOUBLE_EQ(xOf(start, "Hero"), 160);
  const double left = xOf(read(dir / "left.txt"), "Hero");
  const double right = xOf(read(dir / "right.txt"), "Hero");
  EXPECT_LT(left, 160);
  EXPECT_GT(right, left);
  EXPECT_GT(right, 160);

  // The centre marking and the speed streaks move between the two pictures.
  const auto a = band(dir / "a.png", 200, 400);
  const auto b = band(dir / "b.png", 200, 400);
  ASSERT_FALSE(a.empty());
  ASSERT_EQ(a.size(), b.size());
  EXPECT_NE(a, b);
  fs::remove_all(dir);
}

}  // namespace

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

// The horizontal centre on the stage of the first object drawn with `texture` in a display-list dump
// (the dump gives each object's box on the stage); NaN when there is none.
double centreOf(const std::string& tree, const std::string& texture) {
  std::istringstream lines(tree);
  const std::string tag = "texture=\"" + texture + "\"";
  for (std::string line; std::getline(lines, line);) {
    if (line.find(tag) == std::string::npos) continue;
    const size_t x = line.find(" x="), w = line.find(" width=");
    if (x != std::string::npos && w != std::string::npos)
      return std::stod(line.substr(x + 3)) + std::stod(line.substr(w + 7)) / 2;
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
  // The car's bonnet: on the road's centre at the start, then left of it, then right of it.
  const std::string bonnet = "내차1 본네트";
  const double centre = centreOf(start, bonnet);
  EXPECT_NEAR(centre, 160, 8) << start;
  const double left = centreOf(read(dir / "left.txt"), bonnet);
  const double right = centreOf(read(dir / "right.txt"), bonnet);
  EXPECT_LT(left, centre - 20);
  EXPECT_GT(right, centre + 20);

  // The centre marking and the speed streaks move between the two pictures.
  const auto a = band(dir / "a.png", 200, 400);
  const auto b = band(dir / "b.png", 200, 400);
  ASSERT_FALSE(a.empty());
  ASSERT_EQ(a.size(), b.size());
  EXPECT_NE(a, b);
  fs::remove_all(dir);
}

}  // namespace

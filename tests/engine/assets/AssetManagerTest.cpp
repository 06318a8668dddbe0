/*
 * Drives an asset manager through its whole cycle: packs are queued, loadQueue() takes them over,
 * pumped frames do the decoding and report ratios to a callback, and textures are then looked up
 * by name. Nothing is decoded until runFrames() is called, so lookups come after it. The tests
 * share a fixture that supplies one small picture and a list of reported ratios. Many of them
 * interrupt a load, by purging, destroying or restarting the manager between frames or from inside
 * the callback, and then pump more frames to show that no stale report arrives.
 */
#include "engine/assets/AssetManager.h"

#include <memory>

#include "engine/util/Embedded.h"
#include "support/AtlasXml.h"
#include "support/Frames.h"
#include "support/Pictures.h"
#include "support/QuietLog.h"
#include "support/TextureNames.h"

namespace engine {
namespace {

using testsupport::atlasXml;
using testsupport::textureNames;

// GoogleTest builds a new fixture object for each test, so ratios starts empty every time.
class Manager : public testsupport::QuietLogTest {
 protected:
  void SetUp() override { picture = testsupport::png(32, 8); }
  // Queues n small atlas packs "p0".."p(n-1)", each with sub-images "<pack>_a" and "<pack>_b".
  void enqueueAtlases(AssetManager& m, int n) {
    for (int i = 0; i < n; ++i) {
      std::string p("p");  // appended, not "p" + ...: GCC 12 warns falsely on that (-Wrestrict)
      p += std::to_string(i);
      m.enqueue(p, picture, atlasXml({p + "_a", p + "_b"}));
    }
  }
  // Records every progress call.
  AssetManager::Progress recorder() {
    // The callback holds a plain pointer to the fixture. That works because managers are locals of
    // a test body and are gone before the fixture is, and it lets a late report show up as an
    // extra ratio.
    return [this](double r) { ratios.push_back(r); };
  }
  std::vector<uint8_t> picture;
  std::vector<double> ratios;
};

TEST_F(Manager, LoadsOverLaterFramesAndReportsOneOnceAtTheEnd) {
  AssetManager m("test");
  enqueueAtlases(m, 3);
  EXPECT_EQ(m.numQueuedAssets(), 3u);
  m.loadQueue(recorder());
  // Taken by the load: nothing is waiting any more, nothing decoded yet.
  EXPECT_EQ(m.numQueuedAssets(), 0u);
  EXPECT_TRUE(m.isLoading());
  EXPECT_TRUE(ratios.empty());
  EXPECT_FALSE(m.hasTexture("p0_a"));
  testsupport::runFrames(10);
  ASSERT_FALSE(ratios.empty());
  // The final 1.0 must come exactly once; code that starts the next step on it would otherwise run
  // twice.
  EXPECT_EQ(std::count(ratios.begin(), ratios.end(), 1.0), 1);
  EXPECT_EQ(ratios.back(), 1.0);
  for (size_t i = 0; i < ratios.size(); ++i) {
    EXPECT_GE(ratios[i], 0.0);
    EXPECT_LE(ratios[i], 1.0);
    if (i > 0) {
      // Strictly greater, so repeating a ratio fails as well as going backwards.
      EXPECT_GT(ratios[i], ratios[i - 1]);
    }
  }
  EXPECT_FALSE(m.isLoading());
  for (const char* n : {"p0_a", "p1_b", "p2_a"}) EXPECT_TRUE(m.getTexture(n)) << n;
  EXPECT_TRUE(m.getTextureAtlas("p1"));
}

TEST_F(Manager, EmptyQueueReportsOneAtOnce) {
  AssetManager m;
  // With nothing to load, 1.0 is reported from inside loadQueue(), before any frame runs. A caller
  // must be ready for its callback at that point. The frames pumped below show that no second
  // report follows.
  m.loadQueue(recorder());
  EXPECT_EQ(ratios, std::vector<double>{1.0});
  EXPECT_FALSE(m.isLoading());
  testsupport::runFrames(3);
  EXPECT_EQ(ratios, std::vector<double>{1.0});
}

TEST_F(Manager, PurgeAbandonsARunningLoad) {
  AssetManager m;
  enqueueAtlases(m, 4);
  m.loadQueue(recorder());
  testsupport::runFrames(1);
  // One report has arrived, so the purge hits a load that has already begun its work and not one
  // that is merely waiting.
  ASSERT_EQ(ratios.size(), 1u);
  m.purge();
  EXPECT_FALSE(m.isLoading());
  testsupport::runFrames(10);
  EXPECT_EQ(ratios.size(), 1u);
  EXPECT_FALSE(m.hasTexture("p0_a"));
  // The manager is usable again and only the new request completes.
  std::vector<double> second;
  enqueueAtlases(m, 1);
  // A load of a single pack reports just 1.0. The old callback staying at one ratio, and "p1_a"
  // staying absent, show that the purged packs were not picked up again.
  m.loadQueue([&](double r) { second.push_back(r); });
  testsupport::runFrames(3);
  EXPECT_EQ(second, std::vector<double>{1.0});
  EXPECT_EQ(ratios.size(), 1u);
  EXPECT_TRUE(m.hasTexture("p0_a"));
  EXPECT_FALSE(m.hasTexture("p1_a"));
}

TEST_F(Manager, PurgeFromInsideTheProgressCallbackStopsTheLoad) {
  AssetManager m;
  enqueueAtlases(m, 3);
  m.loadQueue([&](double r) {
    ratios.push_back(r);
    // The callback throws away the very load that is calling it, so the loader has to notice this
    // once the callback returns and make no further report.
    m.purge();
  });
  testsupport::runFrames(10);
  EXPECT_EQ(ratios.size(), 1u);
  EXPECT_FALSE(m.isLoading());
}

TEST_F(Manager, DestroyedManagerIsNotTouchedByItsPendingLoad) {
  auto m = std::make_unique<AssetManager>();
  enqueueAtlases(*m, 3);
  m->loadQueue(recorder());
  testsupport::runFrames(1);
  // The frame hooks keep running after the manager is gone. The recorder writes to the fixture,
  // which is still alive, so a stray report would raise the count checked below.
  m.reset();
  testsupport::runFrames(10);  // under AddressSanitizer a stale access would fail here
  EXPECT_EQ(ratios.size(), 1u);
}

TEST_F(Manager, ManagerDestroyedInsideItsOwnCallback) {
  auto m = std::make_unique<AssetManager>();
  enqueueAtlases(*m, 3);
  m->loadQueue([&](double r) {
    ratios.push_back(r);
    // The manager is destroyed while its own loading code is still on the call stack. After the
    // callback returns, that code must not use any member of the manager.
    m.reset();
  });
  testsupport::runFrames(10);
  EXPECT_EQ(ratios.size(), 1u);
}

TEST_F(Manager, NewLoadStartedFromTheFinalCallbackRuns) {
  AssetManager m;
  enqueueAtlases(m, 1);
  std::vector<double> second;
  m.loadQueue([&](double r) {
    ratios.push_back(r);
    // Only the final report starts the next load. By then the first load must already count as
    // finished, or the loadQueue() call made here could not begin a new one.
    if (r < 1.0) return;
    m.enqueue("single", picture);
    m.loadQueue([&](double r2) { second.push_back(r2); });
  });
  testsupport::runFrames(5);
  // Each load reports to its own callback: the second 1.0 goes to the other list and not to this
  // one.
  EXPECT_EQ(ratios, std::vector<double>{1.0});
  EXPECT_EQ(second, std::vector<double>{1.0});
  EXPECT_TRUE(m.hasTexture("single"));
}

TEST_F(Manager, FetchesAcrossAtlasesAndSinglePictures) {
  AssetManager m;
  m.enqueue("monsters", picture, atlasXml({"적2_02", "적2_01", "보스101"}));
  m.enqueue("bosses", picture, atlasXml({"적2_00", "보스1001", "적2"}));
  m.enqueue("bg101", picture);
  m.loadQueue(nullptr);
  testsupport::runFrames(5);
  struct Case {
    std::string prefix;
    std::vector<std::string> expected;
  };
  // Matches come from all packs together, sorted by name and not in queue order, and a name equal
  // to the prefix counts. Sorting is by character and not by number: after "보스10" the next
  // characters are 0 and 1, so "보스1001" precedes "보스101".
  const Case cases[] = {
      {"적2", {"적2", "적2_00", "적2_01", "적2_02"}},
      {"보스10", {"보스1001", "보스101"}},
      {"bg1", {"bg101"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(textureNames(m.getTextures(c.prefix)), c.expected) << c.prefix;
    EXPECT_EQ(m.getTextureNames(c.prefix), c.expected) << c.prefix;
  }
  // A single-picture pack is fetched whole under its pack name.
  auto bg = m.getTexture("bg101");
  ASSERT_TRUE(bg);
  EXPECT_FLOAT_EQ(bg->width(), 32);
  EXPECT_FLOAT_EQ(bg->height(), 8);
  EXPECT_EQ(m.getTexture("nothing"), nullptr);
  EXPECT_EQ(logged("missing texture nothing"), 1u);
}

TEST_F(Manager, RemoveDisposeAndPurge) {
  AssetManager m;
  enqueueAtlases(m, 2);
  m.enqueue("bg", picture);
  m.loadQueue(nullptr);
  testsupport::runFrames(5);

  m.removeTextureAtlas("p0");
  EXPECT_FALSE(m.hasTexture("p0_a"));
  EXPECT_TRUE(m.hasTexture("p1_a"));
  m.removeTexture("bg");
  EXPECT_FALSE(m.hasTexture("bg"));

  // A picture still on screen outlives the manager letting it go.
  auto held = m.getTexture("p1_a");
  // This pack is queued but not loaded, which sets the two calls apart: dispose() leaves one
  // waiting and purge() leaves none.
  enqueueAtlases(m, 1);
  m.dispose();
  EXPECT_FALSE(m.hasTexture("p1_a"));
  EXPECT_EQ(held->data()->width, 32);
  EXPECT_EQ(m.numQueuedAssets(), 1u);  // dispose keeps the queue
  m.purge();
  EXPECT_EQ(m.numQueuedAssets(), 0u);
}

TEST_F(Manager, PackQueuedTwiceKeepsOneAtlas) {
  AssetManager m;
  enqueueAtlases(m, 1);
  enqueueAtlases(m, 1);
  m.loadQueue(recorder());
  testsupport::runFrames(5);
  EXPECT_EQ(std::count(ratios.begin(), ratios.end(), 1.0), 1);
  // The prefix finds two names and not four, so the second copy of the pack adds no duplicates.
  EXPECT_EQ(textureNames(m.getTextures("p0")), (std::vector<std::string>{"p0_a", "p0_b"}));
}

TEST_F(Manager, BadPicturesAndDescriptionsAreLoggedAndTheLoadCompletes) {
  AssetManager m("broken");
  const std::vector<uint8_t> junk = {1, 2, 3, 4, 5, 6, 7, 8};
  m.enqueue("junkpicture", junk);
  m.enqueue("junkxml", picture, std::string_view("<TextureAtlas><SubTexture"));
  // The good pack is queued after both bad ones, so finding its texture proves that the load went
  // on past them.
  enqueueAtlases(m, 1);
  m.loadQueue(recorder());
  testsupport::runFrames(5);
  EXPECT_EQ(ratios.back(), 1.0);
  EXPECT_EQ(logged("junkpicture"), 1u);
  EXPECT_EQ(logged("junkxml"), 1u);
  EXPECT_TRUE(m.hasTexture("p0_a"));
  // The picture of an unreadable description still shows, whole.
  EXPECT_TRUE(m.hasTexture("junkxml"));
}

TEST_F(Manager, EmbeddedPacksAndAMissingOne) {
  const std::string xml = atlasXml({"titlebutton"});
  Embedded::put("art/packs/testtitle.png", picture);
  Embedded::put("art/packs/testtitle.xml", xml);
  Embedded::put("art/packs/testbg.png", picture);
  AssetManager m("title");
  m.enqueuePack("testtitle");
  m.enqueuePack("testbg");
  m.enqueuePack("testnowhere");
  // A pack with no picture is logged by enqueuePack() itself and never queued, which leaves two of
  // the three. The same count after the load shows that it is not logged again.
  EXPECT_EQ(logged("testnowhere"), 1u);
  EXPECT_EQ(m.numQueuedAssets(), 2u);
  m.loadQueue(recorder());
  testsupport::runFrames(5);
  EXPECT_EQ(ratios.back(), 1.0);
  EXPECT_TRUE(m.hasTexture("titlebutton"));
  EXPECT_TRUE(m.hasTexture("testbg"));
  EXPECT_EQ(logged("testnowhere"), 1u);
  // The embedded store is reached through static calls and outlives this test, so the entries are
  // taken out again. The checks above are EXPECTs, which do not return early, so these lines are
  // reached even when one fails.
  Embedded::remove("art/packs/testtitle.png");
  Embedded::remove("art/packs/testtitle.xml");
  Embedded::remove("art/packs/testbg.png");
}

TEST_F(Manager, TwoManagersLoadIndependently) {
  AssetManager a, b;
  std::vector<double> ra, rb;
  enqueueAtlases(a, 3);
  b.enqueue("one", picture);
  a.loadQueue([&](double r) { ra.push_back(r); });
  b.loadQueue([&](double r) { rb.push_back(r); });
  testsupport::runFrames(1);
  // One frame completes b although a was started first, so loads do not wait for each other.
  // Purging b afterwards must leave a's load alone.
  EXPECT_EQ(rb, std::vector<double>{1.0});
  b.purge();
  testsupport::runFrames(5);
  EXPECT_EQ(ra.back(), 1.0);
  EXPECT_TRUE(a.hasTexture("p2_b"));
}

}  // namespace
}  // namespace engine

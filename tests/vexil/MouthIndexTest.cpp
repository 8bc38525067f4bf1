// Talking frames: the mouth file's lines, the frame built once with the mouth copied over the
// portrait, and the unbuilt key when something is missing.
#include "vexil/util/MouthIndex.h"

#include <gtest/gtest.h>

#include "kite/KtG.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "vellum/display/BitmapData.h"
#include "vexil/BattleScreenFixture.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::make;
using vellum::display::BitmapData;

class MouthIndexTest : public test::BattleScreenFixture {
 protected:
  // The bitmap is made with alpha, so the colour's top byte counts: 0x80FF0000 is a half-clear
  // red. An entry already under the id is replaced.
  void image(const std::string& id, int32_t w, int32_t h, uint32_t colour) {
    auto b = make<BitmapData>(w, h, true, colour);
    library->entries[id] = {"IMAGE", b->encode(b->rect()), ""};
  }
  const std::string hd = "assets/gfx/_hd/cutscenes/char/";
};

TEST(MouthIndexLines, EachLineGivesANameAndAPositionOrNone) {
  struct Case {
    const char* text;
    const char* name;
    bool placed;
    double x, y;
  };
  // A position needs two numbers with a comma between them: "4052" has none and "x,2" has only one
  // number. 7.e416 is beyond the largest double, about 1.8e308, so it gives no position either.
  // Text after a second colon is dropped, and a name given twice keeps its last position. A line
  // without a usable position still enters its name.
  const Case cases[] = {
      {"ann:40,52", "ann", true, 40, 52},
      {"ann:40,52\r\n", "ann", true, 40, 52},
      {"ann:4052", "ann", false, 0, 0},
      {"ann", "ann", false, 0, 0},
      {"ann:1,2:9,9", "ann", true, 1, 2},
      {"ann:x,2", "ann", false, 0, 0},
      {"ann:2,7.e416", "ann", false, 0, 0},
      {"ann:1,2\nann:3,4", "ann", true, 3, 4},
      {"\n\nann:5,6\n\n", "ann", true, 5, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto m = make<MouthIndex>(true);
    // Making the index already reads the style's own file, so it is emptied for the size below to
    // count this case's lines alone.
    m->index.clear();
    m->parseMouthTxt(c.text);
    ASSERT_EQ(m->index.size(), 1u) << "blank lines give no entry";
    const auto found = m->index.find(c.name);
    ASSERT_NE(found, m->index.end());
    ASSERT_EQ(found->second.has_value(), c.placed);
    // An entry without a position holds an empty optional, which must not be dereferenced.
    if (!c.placed) continue;
    EXPECT_EQ(found->second->x, c.x);
    EXPECT_EQ(found->second->y, c.y);
  }
  EXPECT_TRUE(MouthIndex::rectify("1,2,3,4").has_value());
  EXPECT_FALSE(MouthIndex::rectify("1,2,3").has_value());
}

TEST_F(MouthIndexTest, TheFrameIsThePortraitWithTheMouthCopiedInOnceAndCached) {
  // The text has to be in the library before the index is made, because the lines are read then.
  addText(hd + "mouth.txt", "ann:40,52\n");
  image(hd + "ann.png", 100, 120, 0xFF808080u);
  // Half-clear: copied as it is, so the frame is half-clear there too.
  image(hd + "ann_mouth.png", 10, 6, 0x80FF0000u);
  auto m = make<MouthIndex>(true);
  EXPECT_TRUE(m->exists);
  const std::string key = m->getTalkFrame(hd + "ann.png");
  EXPECT_EQ(key, hd + "ann_talk.png");
  auto graphic = kite::KtG::bitmap->get(key);
  ASSERT_TRUE(graphic);
  const auto& f = *graphic->bitmap;
  EXPECT_EQ(f.width(), 100);
  EXPECT_EQ(f.height(), 120);
  // The 10 by 6 mouth at 40,52 covers x 40 to 49 and y 52 to 57. Its first and last pixels keep
  // alpha 0x80, where blending over the opaque portrait would give 0xFF; the neighbours checked
  // next keep the portrait's grey.
  EXPECT_EQ(f.getPixel32(40, 52) >> 24, 0x80u);
  EXPECT_EQ(f.getPixel32(49, 57) >> 24, 0x80u);
  EXPECT_EQ(f.getPixel32(50, 57), 0xFF808080u);
  EXPECT_EQ(f.getPixel32(39, 52), 0xFF808080u);
  EXPECT_EQ(f.getPixel32(40, 58), 0xFF808080u);
  // A bare name and the portrait's full path lead to the same key.
  EXPECT_EQ(m->getTalkFrame("ann"), key);
  // The same graphic object is expected, so a rebuild with equal pixels would fail too.
  EXPECT_EQ(kite::KtG::bitmap->get(key), graphic) << "built once";
}

TEST_F(MouthIndexTest, AMouthPastTheEdgeIsClippedAndMissingPartsGiveTheUnbuiltKey) {
  // The edge mouth would reach 105 by 125 on a 100 by 120 portrait, so only its first 5 by 5
  // pixels land. "nopos" has a picture but no comma in its position, "nomouth" a position but no
  // picture.
  addText(hd + "mouth.txt", "edge:95,115\nnopos:12\nnomouth:1,1\n");
  for (const char* name : {"edge", "nopos", "nomouth"}) image(hd + name + ".png", 100, 120, 0xFF808080u);
  image(hd + "edge_mouth.png", 10, 10, 0xFFFF0000u);
  image(hd + "nopos_mouth.png", 10, 10, 0xFFFF0000u);
  auto m = make<MouthIndex>(true);
  const auto edge = kite::KtG::bitmap->get(m->getTalkFrame("edge"));
  ASSERT_TRUE(edge);
  EXPECT_EQ(edge->bitmap->width(), 100);
  EXPECT_EQ(edge->bitmap->height(), 120);
  EXPECT_EQ(edge->bitmap->getPixel32(99, 119), 0xFFFF0000u);
  for (const char* name : {"nopos", "nomouth", "unlisted"}) {
    SCOPED_TRACE(name);
    const std::string key = m->getTalkFrame(name);
    // A key comes back even when no frame was built, so only the cache tells whether there is one.
    EXPECT_EQ(key, hd + name + "_talk.png");
    EXPECT_FALSE(kite::KtG::bitmap->checkCache(key));
  }
}

TEST_F(MouthIndexTest, EachStyleReadsItsOwnFolder) {
  const std::string orig = "assets/gfx/_orig/cutscenes/char/";
  addText(orig + "mouth.txt", "ann:1,1\n");
  auto original = make<MouthIndex>(false);
  EXPECT_EQ(original->path, orig);
  EXPECT_TRUE(original->exists);
  EXPECT_EQ(original->getTalkFrame(orig + "ann.png"), orig + "ann_talk.png");
  // Each name is listed in one folder only, so finding "ann" here would mean the folders were
  // mixed.
  addText(hd + "mouth.txt", "bob:1,1\n");
  auto high = make<MouthIndex>(true);
  EXPECT_EQ(high->index.count("ann"), 0u);
  EXPECT_EQ(high->index.count("bob"), 1u);
}

}  // namespace
}  // namespace com::corvanta::vexil

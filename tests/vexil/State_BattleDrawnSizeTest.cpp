// What the battle draws at six window sizes, measured in the picture as a player sees it: the
// placed hero, a rat, the keeper, a damage number and the placement ghost at the 800 x 600
// sizes times the creatures' whole step (1 below the 56-pixel squares of 1,050 rows, 2 there),
// the panels' rows and letters at the 800 x 600 sizes times the height's scale (within a
// tenth), each on one line and none covered; and the battle itself, the same at every size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "GoldenImage.h"
#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/addons/ui/KtUI9SliceSprite.h"
#include "kite/addons/ui/KtUIBar.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/input/mouse/KtMouse.h"
#include "vellum/display/BitmapData.h"
#include "vellum/geom/Point.h"
#include "vellum/geom/Rectangle.h"
#include "vexil/BattleScreenFixture.h"
#include "vexil/GoldenLines.h"
#include "vexil/battle/BattleField.h"
#include "vexil/battle/BattleSim.h"
#include "vexil/creatures/DefenderSprite.h"
#include "vexil/creatures/EnemySprite.h"
#include "vexil/effects/Factory_Effect.h"
#include "vexil/effects/NumberEffect.h"
#include "vexil/hud/KtUIBoostBar.h"
#include "vexil/hud/KtUIHealthBar.h"
#include "vexil/hud/UI_BattleCharacterMenu.h"
#include "vexil/hud/UI_BattleDefenderMenu.h"
#include "vexil/hud/UI_BattleEnemyMenu.h"
#include "vexil/hud/UI_EnemyWaveBar.h"
#include "vexil/progress/AchievementData.h"
#include "vexil/progress/AchievementPopup.h"
#include "vexil/spells/Spell.h"
#include "vexil/ui/UI_CharacterPreview.h"
#include "vexil/ui/UI_StatTextIcon.h"

namespace com::corvanta::vexil {
namespace {

using vellum::core::cast;
using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;

struct SizeCase {
  int32_t w, h;
  // The creatures' whole step on the squares this window gives (32, 40, 38, 40, 56, 56 pixels).
  int32_t step;
};
// A row in a test's line: its window, not its bytes.
void PrintTo(const SizeCase& c, std::ostream* out) { *out << "a window of " << c.w << "x" << c.h; }

// A box of the picture, ends included.
struct Box {
  int32_t x0 = 0, y0 = 0, x1 = -1, y1 = -1;
  int32_t w() const { return x1 - x0 + 1; }
  int32_t h() const { return y1 - y0 + 1; }
  bool empty() const { return x1 < x0; }
};

// Whether a pixel is within `tolerance` of the colour on every channel.
bool near(uint32_t pixel, uint32_t rgb, int32_t tolerance) {
  for (int32_t s : {0, 8, 16})
    if (std::abs(int32_t((pixel >> s) & 0xFF) - int32_t((rgb >> s) & 0xFF)) > tolerance)
      return false;
  return true;
}

// The largest 8-connected patch of that colour inside the box (its shades within
// `tolerance`: the ghost's head is two).
Box largestPatch(const BitmapData& shot, uint32_t rgb, const Box& within, int32_t tolerance = 0) {
  const int32_t x0 = std::max(0, within.x0), y0 = std::max(0, within.y0);
  const int32_t x1 = std::min(shot.width() - 1, within.x1),
                y1 = std::min(shot.height() - 1, within.y1);
  if (x1 < x0 || y1 < y0) return {};
  const int32_t w = x1 - x0 + 1, h = y1 - y0 + 1;
  std::vector<int8_t> seen(size_t(w) * size_t(h), 0);
  Box best;
  int64_t bestCount = 0;
  std::vector<std::pair<int32_t, int32_t>> stack;
  for (int32_t y = y0; y <= y1; ++y)
    for (int32_t x = x0; x <= x1; ++x) {
      const size_t at = size_t(y - y0) * size_t(w) + size_t(x - x0);
      if (seen[at] || !near(shot.getPixel32(x, y), rgb, tolerance)) continue;
      Box patch{x, y, x, y};
      int64_t count = 0;
      stack.assign(1, {x, y});
      seen[at] = 1;
      while (!stack.empty()) {
        const auto [px, py] = stack.back();
        stack.pop_back();
        ++count;
        patch = {std::min(patch.x0, px), std::min(patch.y0, py), std::max(patch.x1, px),
                 std::max(patch.y1, py)};
        for (int32_t dy = -1; dy <= 1; ++dy)
          for (int32_t dx = -1; dx <= 1; ++dx) {
            const int32_t nx = px + dx, ny = py + dy;
            if (nx < x0 || nx > x1 || ny < y0 || ny > y1) continue;
            const size_t n = size_t(ny - y0) * size_t(w) + size_t(nx - x0);
            if (seen[n] || !near(shot.getPixel32(nx, ny), rgb, tolerance)) continue;
            seen[n] = 1;
            stack.emplace_back(nx, ny);
          }
      }
      if (count > bestCount) {
        bestCount = count;
        best = patch;
      }
    }
  return best;
}

// Every pixel of that colour inside the box.
Box colourBox(const BitmapData& shot, uint32_t rgb, const Box& within) {
  Box out{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  for (int32_t y = std::max(0, within.y0); y <= std::min(shot.height() - 1, within.y1); ++y)
    for (int32_t x = std::max(0, within.x0); x <= std::min(shot.width() - 1, within.x1); ++x)
      if ((shot.getPixel32(x, y) & 0xFFFFFFu) == rgb)
        out = {std::min(out.x0, x), std::min(out.y0, y), std::max(out.x1, x), std::max(out.y1, y)};
  return out.x0 == INT32_MAX ? Box{} : out;
}

// The letters or picture inside the box: every pixel well off the box's commonest colour.
Box inkBox(const BitmapData& shot, const Box& within) {
  std::map<uint32_t, int32_t> counts;
  for (int32_t y = std::max(0, within.y0); y <= std::min(shot.height() - 1, within.y1); ++y)
    for (int32_t x = std::max(0, within.x0); x <= std::min(shot.width() - 1, within.x1); ++x)
      ++counts[shot.getPixel32(x, y) & 0xFFFFFFu];
  uint32_t back = 0;
  int32_t most = -1;
  for (const auto& [c, n] : counts)
    if (n > most) most = n, back = c;
  Box out{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  for (int32_t y = std::max(0, within.y0); y <= std::min(shot.height() - 1, within.y1); ++y)
    for (int32_t x = std::max(0, within.x0); x <= std::min(shot.width() - 1, within.x1); ++x) {
      const uint32_t c = shot.getPixel32(x, y) & 0xFFFFFFu;
      int32_t d = 0;
      for (int32_t s : {0, 8, 16})
        d = std::max(d, std::abs(int32_t((c >> s) & 0xFF) - int32_t((back >> s) & 0xFF)));
      if (d > 64)
        out = {std::min(out.x0, x), std::min(out.y0, y), std::max(out.x1, x), std::max(out.y1, y)};
    }
  return out.x0 == INT32_MAX ? Box{} : out;
}

// The sizes at 800 x 600, as this test measures them.
struct Size {
  int32_t w, h;
};
constexpr Size HERO_LEG{4, 12}, RAT_BODY{11, 6}, KEEPER_LEGS{10, 8}, GHOST_HEAD{10, 10},
    NUMBER{15, 10};

class State_BattleDrawnSizeTest : public test::BattleScreenFixture,
                                  public ::testing::WithParamInterface<SizeCase> {
 protected:
  void SetUp() override {
    stageWidth = GetParam().w;
    stageHeight = GetParam().h;
    BattleScreenFixture::SetUp();
    if (!hub->factory_effect) hub->factory_effect = make<Factory_Effect>(hub.get());
    pinRandomSources();
    battle = openBattle();
    ASSERT_EQ(kite::KtG::get_state(), battle);
    field = battle->_battlefield;
    ASSERT_TRUE(field);
    step(30);
  }

  Ref<BitmapData> shot() {
    kite::KtG::mouse->set_visible(false);
    auto picture = make<BitmapData>(stageWidth, stageHeight, false, 0xFF000000u);
    picture->draw(*game);
    return picture;
  }
  // Where the sprite's frame is drawn in the window, widened by `margin` pixels each side (the
  // main camera draws the battle at its place across).
  static Box onScreen(kite::KtSprite& o, double margin = 0) {
    const double cx = kite::KtG::camera ? kite::KtG::camera->x : 0;
    const double x = cx + o.x - o.offset->x, y = o.y - o.offset->y;
    const double w = std::max(o.get_width(), o.frameWidth * std::abs(o.scale->x));
    const double h = std::max(o.get_height(), o.frameHeight * std::abs(o.scale->y));
    return {int32_t(std::floor(x - margin)), int32_t(std::floor(y - margin)),
            int32_t(std::ceil(x + w + margin)), int32_t(std::ceil(y + h + margin))};
  }
  // A square's middle in the window.
  std::pair<double, double> squareMiddle(double column, double row) {
    auto p = field->getMapLocInPixels(column + 0.5, row + 0.5);
    return {(kite::KtG::camera ? kite::KtG::camera->x : 0) + p->x, p->y};
  }
  // The placed hero and a wave on the field: the steps after which the rats have met him.
  void placeAndSendAWave() {
    battle->setPSI(100);
    battle->tryPlaceDefender(ox, 4, 4);
    battle->_model->forceNextWave = true;
  }
  // The placed hero's panel, opened as a click on him opens it, a wave on its way.
  Ref<UI_BattleDefenderMenu> openHerosPanel() {
    placeAndSendAWave();
    step(2);
    const auto hero = field->getDefender(ox);
    if (!hero) return nullptr;
    battle->onSelectDefender(hero);
    step(5);
    return battle->_battleDefMenu;
  }
  Ref<EnemySprite> firstRat() {
    for (const auto& e : field->_enemies)
      if (e && e->alive && e->visible && !e->spawning) return e;
    return nullptr;
  }
  // The panel letters' height at this size against 800 x 600's times the height's scale.
  void expectScaled(const char* what, double here, double design) {
    const double k = GetParam().h / 600.0;
    // Within a tenth, and a pixel for the letters' whole pixels.
    EXPECT_NEAR(here, design * k, std::max(1.0, design * k / 10))
        << what << ": " << here << " pixels, " << design << " at 800 x 600";
  }

  Ref<test::CountingBattle> battle;
  Ref<BattleField> field;
};

// Every creature the field draws, its number and the ghost are the 800 x 600 pictures at the
// whole step: on the 56-pixel squares of 1,080 rows twice as large, below them as at 800 x 600.
TEST_P(State_BattleDrawnSizeTest, TheFieldsPicturesAreThe800x600OnesAtTheWholeStep) {
  const int32_t s = GetParam().step;
  auto expectSize = [&](const char* what, const Box& box, Size design) {
    ASSERT_FALSE(box.empty()) << what << " is not drawn";
    EXPECT_NEAR(box.w(), design.w * s, 1) << what;
    EXPECT_NEAR(box.h(), design.h * s, 1) << what;
  };
  // The ghost as the pointer brings the chosen hero over the square.
  battle->onSelectCharacter(ox);
  step();
  const auto [gx, gy] = squareMiddle(4, 4);
  stage->setPointerPosition(gx, gy);
  step(2);
  ASSERT_TRUE(field->_ghostToPlace && field->_ghostToPlace->visible);
  // Above the shoulders: the cloak, pale as the ghost is, hangs against the head below them.
  Box head = onScreen(*field->_ghostToPlace, 4);
  head.y1 = head.y0 + 4 + 16 * s - 1;
  expectSize("the ghost's head", largestPatch(*shot(), 0xFFFFD4, head, 12), GHOST_HEAD);
  battle->onSelectCharacter(nullptr);

  placeAndSendAWave();
  const auto hero = field->getDefender(ox);
  const auto keeper = field->getDefender(battle->getMcguffin());
  ASSERT_TRUE(hero && keeper);
  step(30);
  auto picture = shot();
  expectSize("the hero's leg", largestPatch(*picture, 0x4A3020, onScreen(*hero, 4)), HERO_LEG);
  expectSize("the keeper's legs", colourBox(*picture, 0x303038, onScreen(*keeper, 4)), KEEPER_LEGS);

  // A rat on the field, and the first damage number over it.
  Ref<NumberEffect> number;
  for (int32_t frame = 0; frame < 900 && !number; ++frame) {
    step();
    for (const auto& e : field->_effects)
      if (auto n = cast<NumberEffect>(e); n && n->visible && n->alive) number = n;
  }
  ASSERT_TRUE(number) << "no number in 900 frames";
  const auto rat = firstRat();
  ASSERT_TRUE(rat);
  picture = shot();
  expectSize("a rat's body", largestPatch(*picture, 0xB07840, onScreen(*rat, 4)), RAT_BODY);
  // Its letters as drawn: the number fades over the orbs it rises with, so its own picture.
  auto letters = number->get_pixels();
  ASSERT_TRUE(letters);
  Box digits{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  for (int32_t y = 0; y < letters->height(); ++y)
    for (int32_t x = 0; x < letters->width(); ++x)
      if (letters->getPixel32(x, y) >> 24)
        digits = {std::min(digits.x0, x), std::min(digits.y0, y), std::max(digits.x1, x),
                  std::max(digits.y1, y)};
  EXPECT_EQ(number->scale->y, 1) << "the number's letters are drawn as they are";
  ASSERT_FALSE(digits.empty()) << "the number's letters";
  expectSize("the number's letters", digits, NUMBER);
}

// The selected hero's panel, the enemy's and the summoning menu's preview card at the
// height's scale: rows, their gems and bars, and letters each on one line and none covered.
TEST_P(State_BattleDrawnSizeTest, ThePanelsRowsAndLettersFollowTheHeight) {
  const double k = GetParam().h / 600.0;
  auto menu = openHerosPanel();
  ASSERT_TRUE(menu && menu->boostBars.size() > 1 && menu->boostBars[0] && menu->boostBars[1]);
  auto picture = shot();
  const auto& row = *menu->boostBars[0];
  expectScaled("the first technique's gem", inkBox(*picture, onScreen(*row._gem_active)).h(), 16);
  expectScaled("the first technique's bar", inkBox(*picture, onScreen(*row._barOffense)).h(), 9);
  expectScaled("\"Cleave (1)\"", inkBox(*picture, onScreen(*row._text_skill)).w(), 57);
  expectScaled("the rows' spacing", menu->boostBars[1]->y - menu->boostBars[0]->y, 20);
  auto level = cast<kite::addons::ui::KtUIText>(menu->getAsset("char_lvl"));
  ASSERT_TRUE(level);
  const Box line = inkBox(*picture, onScreen(*level));
  expectScaled("\"Level 0 Berserker\"", line.w(), 84);
  EXPECT_LT(line.h(), 1.5 * 7 * k) << "\"Level 0 Berserker\" on one line";

  // The enemy panel's last row, the keeper's final hit: its value beside its icon.
  Ref<EnemySprite> rat;
  for (int32_t frame = 0; frame < 600 && !rat; ++frame) {
    step();
    rat = firstRat();
  }
  ASSERT_TRUE(rat);
  battle->onSelectEnemy(rat);
  step(5);
  auto enemyMenu = battle->_battleEnemyMenu;
  ASSERT_TRUE(enemyMenu && enemyMenu->statTextIcons);
  Ref<UI_StatTextIcon> finalHit;
  for (const auto& w : *enemyMenu->statTextIcons)
    if (w && w->visible && w->stat == "final_hit") finalHit = w;
  ASSERT_TRUE(finalHit);
  picture = shot();
  const Box value = inkBox(*picture, onScreen(*finalHit->_text));
  const Box icon = inkBox(*picture, onScreen(*finalHit->_icon));
  expectScaled("the final hit's value", value.w(), 7);
  EXPECT_LE(icon.x1, value.x0) << "the icon ends before its value";

  // The preview card of the hero to summon: its heading in capitals and at the height's scale.
  battle->onSelectEnemy(nullptr);
  auto charMenu = battle->charMenu();
  ASSERT_TRUE(charMenu);
  charMenu->onPreviewCharacter(0);
  step(2);
  auto card = charMenu->characterPreview();
  ASSERT_TRUE(card && card->visible);
  EXPECT_EQ(card->txt_name->text, "BRANNOC");
  EXPECT_EQ(card->txt_attacks->text, "TECHNIQUES");
  picture = shot();
  const Box name = inkBox(*picture, onScreen(*card->txt_name));
  expectScaled("\"BRANNOC\"", name.w(), 40);
  EXPECT_LT(name.h(), 1.5 * 8 * k) << "\"BRANNOC\" on one line";
  expectScaled("\"TECHNIQUES\"", inkBox(*picture, onScreen(*card->txt_attacks)).w(), 64);
}

// The selected hero's health bar: "HP" at the height's scale, and the amount's letters inside
// the bar with a row clear of its frame below (at 720 rows "HP" kept the 800 x 600 letters and
// the number sat on the frame's last row).
TEST_P(State_BattleDrawnSizeTest, TheHealthBarsLettersFollowTheHeightInsideTheBar) {
  auto menu = openHerosPanel();
  ASSERT_TRUE(menu && menu->healthBar);
  const auto& bar = *menu->healthBar;
  ASSERT_TRUE(bar.back && bar.typeLabel && bar.amountLabel);
  ASSERT_EQ(bar.typeLabel->text, "HP");
  ASSERT_FALSE(bar.amountLabel->text.empty());
  const auto picture = shot();
  // Where the main camera draws a widget's box, ends included (the bar's frame is a pixel
  // scaled up, whose offset is not the box's).
  auto placed = [](kite::KtSprite& o) {
    const double x = (kite::KtG::camera ? kite::KtG::camera->x : 0) + o.x;
    return Box{int32_t(std::floor(x)), int32_t(std::floor(o.y)),
               int32_t(std::ceil(x + o.get_width())) - 1,
               int32_t(std::ceil(o.y + o.get_height())) - 1};
  };
  const Box whole = placed(*bar.back);
  // The white letters: every channel well up, which neither the red fill, the empty bar nor the
  // frame is.
  auto letters = [&](const Box& within) {
    Box out{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (int32_t y = std::max(0, within.y0); y <= std::min(picture->height() - 1, within.y1); ++y)
      for (int32_t x = std::max(0, within.x0); x <= std::min(picture->width() - 1, within.x1);
           ++x) {
        const uint32_t c = picture->getPixel32(x, y);
        if (((c >> 16) & 0xFF) >= 0x90 && ((c >> 8) & 0xFF) >= 0x90 && (c & 0xFF) >= 0x90)
          out = {std::min(out.x0, x), std::min(out.y0, y), std::max(out.x1, x),
                 std::max(out.y1, y)};
      }
    return out.x0 == INT32_MAX ? Box{} : out;
  };
  const Box hpField = placed(*bar.typeLabel);
  const Box hp = letters({hpField.x0, whole.y0, std::min(hpField.x1, whole.x1), whole.y1});
  ASSERT_FALSE(hp.empty()) << "\"HP\"'s letters";
  const Box number = letters({hp.x1 + 2, whole.y0, whole.x1, whole.y1});
  ASSERT_FALSE(number.empty()) << "the amount's letters";
  expectScaled("\"HP\" across", hp.w(), 7);
  expectScaled("\"HP\" down", hp.h(), 4);
  EXPECT_GT(number.y0, whole.y0 + 1) << "the amount's top on the bar's frame";
  EXPECT_LT(number.y1, whole.y1 - 1)
      << "the amount's letters (rows " << number.y0 << " to " << number.y1
      << ") on the bar's last rows (" << whole.y0 << " to " << whole.y1 << ")";
}

// The selected hero's panel, the stats box's frame included, lies clear of the HUD's buttons
// below its column (Menu and the speeds), and an achievement banner rests left of the column,
// below the wave bar, clear of the panel's portrait and name: the frame ran over Menu's top
// rows, and the banner at the window's corner covered the portrait.
TEST_P(State_BattleDrawnSizeTest, TheDefenderPanelLiesClearOfTheHudAndOfTheBanners) {
  auto menu = openHerosPanel();
  ASSERT_TRUE(menu && menu->visible);
  // What a sprite paints: where the picture, drawn again as it stands, changes when it is
  // hidden.
  auto drawn = [&] {
    game->draw();
    return shot();
  };
  auto painted = [&](kite::KtSprite& part) {
    const auto all = drawn();
    part.set_visible(false);
    const auto without = drawn();
    part.set_visible(true);
    Box box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    std::vector<std::pair<int32_t, int32_t>> pixels;
    for (int32_t y = 0; y < all->height(); ++y)
      for (int32_t x = 0; x < all->width(); ++x)
        if (all->getPixel32(x, y) != without->getPixel32(x, y)) {
          pixels.emplace_back(x, y);
          box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x), std::max(box.y1, y)};
        }
    return std::pair{box, pixels};
  };
  const auto [panel, panelPixels] = painted(*menu);
  ASSERT_FALSE(panel.empty());
  // The buttons' boxes where the window shows them.
  std::vector<std::pair<std::string, Box>> hud;
  for (const char* id : {"options", "time_7", "time_0"}) {
    auto widget = battle->_layout ? battle->_layout->getAsset(id) : nullptr;
    ASSERT_TRUE(widget) << id;
    hud.emplace_back(id, Box{int32_t(std::floor(widget->x)), int32_t(std::floor(widget->y)),
                             int32_t(std::ceil(widget->x + widget->get_width())) - 1,
                             int32_t(std::ceil(widget->y + widget->get_height())) - 1});
  }
  for (const auto& [id, box] : hud) {
    int32_t over = 0;
    for (const auto& [x, y] : panelPixels)
      over += x >= box.x0 && x <= box.x1 && y >= box.y0 && y <= box.y1;
    EXPECT_EQ(over, 0) << "the panel's pixels over " << id;
  }

  auto record = make<AchievementData>();
  record->id = "BOOST_FIRST";
  record->title = "$T";
  record->desc = "$D";
  record->achieved = true;
  battle->showAchievementPopup(record);
  const Ref<AchievementPopup> banner = AchievementPopup::ActivePopup;
  ASSERT_TRUE(banner && banner->background);
  // At rest after its second of sliding.
  step(80);
  const auto plate = painted(*banner).first;
  ASSERT_FALSE(plate.empty());
  EXPECT_LT(plate.x1, panel.x0) << "the banner reaches the panel's column";
  auto bar = battle->_enemyWaveBar;
  ASSERT_TRUE(bar && bar->bar);
  const auto barBox = painted(*bar->bar).first;
  EXPECT_GT(plate.y0, barBox.y1) << "the banner over the wave bar";
}

// The same actions on the same squares (Brannoc on 4,4, a wave sent, a zap at the rats) give
// the same battle at every window size: its digest every tenth frame is the 800 x 600 one
// (EV_UPDATE_GOLDEN=1 rewrites it from the 800 x 600 run).
TEST_P(State_BattleDrawnSizeTest, TheSameActionsGiveTheSameBattleAtEverySize) {
  std::vector<std::string> heard, lines;
  BattleSim::transcribe(*battle->_model, [&heard](std::string line) { heard.push_back(line); });
  // Brannoc at level 2, so that he fights.
  ox->set_level(2);
  placeAndSendAWave();
  const auto zap = battle->getSpellByName("zap", true, nullptr, 1);
  ASSERT_TRUE(zap);
  for (int32_t frame = 1; frame <= 1200; ++frame) {
    step();
    if (frame == 300) {
      battle->setPSI(100);
      EXPECT_TRUE(battle->castSpellZap(zap, field->getDefender(battle->getMcguffin()), nullptr))
          << "the zap finds a rat";
    }
    if (frame % 10 == 0)
      lines.push_back(BattleSim::digestOf(int32_t(battle->_model->stepCount), *battle->_model,
                                          battle->psi, nullptr, 0, heard));
    if (frame % 10 == 0) heard.clear();
  }
  EXPECT_TRUE(test::matchesGoldenLines(
      lines, std::string(EV_SOURCE_DIR) + "/tests/vexil/golden/harrow_ford_every_size.txt",
      GetParam().h == 600));
}

// The battle in the default window and in full screen against their reference pictures: the
// squares round Brannoc fighting the first rats, a number over them and the archer's ghost on
// the square the pointer shows.
class State_BattleWindowPictureTest : public State_BattleDrawnSizeTest {};

TEST_P(State_BattleWindowPictureTest, TheFightTheNumbersAndTheGhostAreTheReferencePictures) {
  ox->set_level(2);
  placeAndSendAWave();
  bool number = false;
  for (int32_t frame = 0; frame < 900 && !number; ++frame) {
    step();
    for (const auto& e : field->_effects)
      if (auto n = cast<NumberEffect>(e); n && n->visible && n->alive) number = true;
  }
  ASSERT_TRUE(number);
  battle->setPSI(100);
  battle->onSelectCharacter(bow1);
  const auto [x, y] = squareMiddle(6, 3);
  stage->setPointerPosition(x, y);
  step(3);
  ASSERT_TRUE(field->_ghostToPlace->visible);
  // Squares 1 to 7 across and 2 to 6 down.
  auto from = field->getMapLocInPixels(1, 2);
  const int32_t q = field->squareWidth;
  const int32_t left = int32_t((kite::KtG::camera ? kite::KtG::camera->x : 0) + from->x);
  auto part = make<BitmapData>(6 * q, 4 * q, false, 0xFF000000u);
  part->copyPixels(*shot(), vellum::geom::Rectangle(left, from->y, 6 * q, 4 * q),
                   vellum::geom::Point(0, 0));
  EXPECT_TRUE(matchesGolden(*part, "tests/data/battle_fight_" + std::to_string(GetParam().w) + "x" +
                                       std::to_string(GetParam().h) + ".png"));
}

INSTANTIATE_TEST_SUITE_P(Windows, State_BattleWindowPictureTest,
                         ::testing::Values(SizeCase{1280, 720, 1}, SizeCase{1920, 1080, 2}),
                         [](const ::testing::TestParamInfo<SizeCase>& i) {
                           return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });

INSTANTIATE_TEST_SUITE_P(Sizes, State_BattleDrawnSizeTest,
                         ::testing::Values(SizeCase{800, 600, 1}, SizeCase{1024, 768, 1},
                                           SizeCase{1280, 720, 1}, SizeCase{1366, 768, 1},
                                           SizeCase{1680, 1050, 2}, SizeCase{1920, 1080, 2}),
                         [](const ::testing::TestParamInfo<SizeCase>& i) {
                           return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });

}  // namespace
}  // namespace com::corvanta::vexil

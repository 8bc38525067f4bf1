// Opens the game's window and runs the loop, showing a small display tree that moves a little
// each frame: a turning filled polygon, a gradient panel, a bitmap, a ring of turned and
// faded tiles from one tile sheet, and lines of text, the last key and click in the status
// line. Over it the engine runs a state of a few hundred animated sprites and a waving
// triangle strip, through one camera. Closing the window ends it with exit code 0.
//
//   display-demo [--frames N] [--screenshot FILE] [--render tile|blit]
//                [--scene NAME]   (the names are the table in run(), below)
//                [--layout ID] [--script FILE]
//
// --frames ends the loop after N frames (headless, on a clock of one frame's period a frame,
// without waiting for real time); --screenshot writes the last frame as PNG; --render
// picks how the engine's camera draws (tile batches, the default, or a blitted buffer).
// --script plays a script of input (InputScript.h) in place of the scene's own; the scenes
// whose input is a file play theirs from tools/display-demo/scripts/ under the working folder.
// --scene layout --layout ID shows any layout document by its id ("ui/demo/text") and prints
// "event <name> <data>" for every UI event the screen gets (LayoutScene.h).
// --scene tweens shows the engine's tweens alone instead: one dot per easing function running
// to and fro along its lane, and a ball on a curved path that turns and changes colour.
// --scene tilemap runs, in place of the sprites, a 100 x 60 tile map loaded from CSV text and
// auto-tiled on the built-in sheet, which its camera scrolls across.
// --scene buttons shows the engine's buttons alone: text buttons, a click area over a panel and
// bars in every fill direction and UI bar style, filling over time. Its script
// (scripts/buttons.txt) moves over, presses and releases "Play", clicks the area, and it prints
// "click <name>" for every click it gets.
// --scene panels shows the UI layer's stock images and nine-slice panels alone (PanelsScene.h).
// --scene entities shows every sample entity definition as entity sprites playing their
// animations (EntitiesScene.h).
// --scene ui-buttons shows the UI layer's buttons alone (UIButtonsScene.h); its script
// (scripts/ui_buttons.txt) hovers, presses and toggles them, and it prints "event <name> <data>"
// per UI event.
// --scene cursor shows the keyboard cursor over two rows of boxes; it presses Tab, Down and
// Shift with Tab (scripts/cursor.txt) and prints "cursor <event> <widget>" for each move
// (CursorScene.h).
// --scene screen clicks buttons with the cursor by Enter and by a virtual pad's A and rests the
// mouse until a tooltip shows (scripts/screen.txt); it prints the clicks and the tooltips
// (ScreenScene.h).
// --scene tooltips shows tooltip boxes against plain widgets on each side (TooltipsScene.h).
// --scene text_input shows the editable fields of "assets/xml/ui/demo/text_input.xml" alone
// (TextInputScene.h); it clicks into the first, types "Ab1" and a Backspace
// (scripts/text_input.txt), and prints "event <name> <text>" for every UI event the screen gets.
// --scene menus shows a tab menu and two drop-down menus clicked by scripted input and prints
// what it clicks and the UI events it gets (MenusScene.h).
// --scene choices shows check boxes, a paging radio group, a list and gradient buttons
// (ChoicesScene.h); it prints "input <check|radio|page>" per scripted click and the UI events.
// --scene stepper_swatches shows two numeric steppers and a swatch selecter
// (StepperSwatchesScene.h); it clicks plus twice and a swatch (scripts/stepper_swatches.txt) and
// prints "event <name> <data>" for every UI event the screen gets.
// --scene controls shows the controls of "assets/xml/ui/demo/controls.xml" (ControlsScene.h); it
// clicks a button, the check box, a radio, a tab and a drop-down entry (scripts/controls.txt)
// and prints "event <name> <data>" for every UI event the screen gets.
// --scene game_screen shows a game screen over "assets/xml/ui/sample_screen.xml" with its finger
// on the second button, flashing from frame 30 (GameScreenScene.h); --scene game_dialog opens
// the generic confirmation dialog over that screen at frame 10.
// --scene battle-screen shows the battle screen on the sample map with the sample party
// (BattleScreenScene.h).
// --scene stat-rows shows stat rows, skill lines and character faces over the game's data
// (StatRowsScene.h); its scripted mouse rests on a row and it prints "tooltip <title>".
// --scene skills shows a berserker's skills menu over a tree of six skills (SkillsScene.h); its
// scripted mouse rests on an orb, which the menu selects and describes.
// --scene battlefield shows the sample battle map with its placement grid (BattlefieldScene.h).
// --scene battle-effects shows floating numbers of every kind in both art styles, a psi ball in
// flight and a bomb counting down (BattleEffectsScene.h); it prints "bomb" when the bomb goes.
// --scene party shows the party screen after a won battle: the rewards panel while the gems
// count the experience, then the script selects a gem, spends a skill point, equips an axe by a
// double click and continues, confirming the spent point (PartyScene.h); it prints "event
// <name> <sender> <data> <parameters>" for every UI event and "leave" when the screen hands
// its outcome on.
// --scene shop shows the least town screen with its shop panel; the script buys an axe, sells it
// again and upgrades a helm (ShopScene.h); it prints "event <name> <sender> <data> <parameters>"
// for every UI event.
// --scene battle runs the sample battle, its enemies walking with shadows and health bars
// (BattleScene.h).
// --scene tutorial shows a tutorial of three pages over the small sample screen; its script
// pages on, clicks the pointed button through the hole and closes (TutorialScene.h); it prints
// "page <index> <title> <mode>" for each page and "close".
// --scene cutscene plays a scene of the sample script (--cutscene ID, the town scene by default)
// on the cutscene screen, its script clicking "next", then "back" and "next" again
// (CutsceneScene.h); it prints "command <index> <name>" for each command run, "undo <index>"
// where each step back stops and "end <kind> <a> <b>" at the scene's end.
// --scene puppet plays the sample puppet show, the generator seeded (PuppetScene.h); it prints
// "line <time> <id>" for each line fired and "end <kind> <scene>" at the show's end.
// --scene recruit shows the recruiting panel on the least town screen (RecruitScene.h): its
// script rolls a name, picks a colour, hires and confirms; it prints "event <name> <sender>
// <data> <parameters>" for every UI event and "hired <name> <class>" when the reward screen
// takes over.
// --scene shapes shows the engine's vector shapes on a grid, arrows both ways and bolts with
// and without halos (ShapesScene.h).
// --scene battle-shapes shows range rings, a labelled double circle, square areas, splash
// highlights and lightning bolts at four game speeds fading through a zap (BattleShapesScene.h).
// --scene battle-spells casts the exalt zap over three rats of the battle screen's battle, then
// the global spell with its rubble sweep (BattleSpellsScene.h); it prints "zap <bolts>" and
// "sweep <tiles>".
// --scene drag drags, throws and springs three extended sprites by its script and prints
// "drag <name> <x>,<y>" as each is let go (DragScene.h); its --screenshot is the stage as the
// screen grab takes it, not the window's frame.
// --scene debugger shows the engine debugger's panels, a window of system buttons, a watch and
// a tracker; its script drags the watch and resizes the tracker, and each release prints
// "window <title> <x>,<y> <width>x<height>" (DebuggerScene.h).

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>

#include "BattleEffectsScene.h"
#include "BattleScene.h"
#include "BattleScreenScene.h"
#include "BattleSpellsScene.h"
#include "BattleShapesScene.h"
#include "ShapesScene.h"
#include "BattlefieldScene.h"
#include "PartyScene.h"
#include "ShopScene.h"
#include "TutorialScene.h"
#include "CutsceneScene.h"
#include "PuppetScene.h"
#define BUTTONS_SCENE_DEFINE
#include "ButtonsScene.h"
#include "ChoicesScene.h"
#define CONTROLS_SCENE_DEFINE
#include "ControlsScene.h"
#include "DebuggerScene.h"
#include "DragScene.h"
#define GAME_SCREEN_SCENE_DEFINE
#include "GameScreenScene.h"
#include "CursorScene.h"
#include "EntitiesScene.h"
#include "MenusScene.h"
#include "PanelsScene.h"
#include "RecruitScene.h"
#include "InputScript.h"
#include "LayoutScene.h"
#include "ScreenScene.h"
#include "SkillsScene.h"
#include "StatRowsScene.h"
#include "TooltipsScene.h"
#include "UIButtonsScene.h"
#define TEXT_INPUT_SCENE_DEFINE
#include "TextInputScene.h"
#define STEPPER_SWATCHES_SCENE_DEFINE
#include "StepperSwatchesScene.h"
#include "evig1/ApplicationMain.h"
#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "kite/KtSprite.h"
#include "kite/KtState.h"
#include "kite/KtStrip.h"
#include "kite/addons/plugin/screengrab/KtScreenGrab.h"
#include "kite/addons/util/PNGEncoder.h"
#include "kite/math/KtCallbackPoint.h"
#include "kite/math/KtPoint.h"
#include "kite/system/frontEnds/CameraFrontEnd.h"
#include "kite/tweens/KtEase.h"
#include "kite/tweens/KtTween.h"
#include "kite/tweens/misc/VarTween.h"
#include "kite/tweens/motion/QuadPath.h"
#include "kite/tile/GraphicAuto.h"
#include "kite/tile/KtTilemap.h"
#include "loom/app/Config.h"
#include "vellum/Lib.h"
#include "vellum/core/ArgReader.h"
#include "vellum/core/DurableFile.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/Application.h"
#include "vellum/display/Bitmap.h"
#include "vellum/display/BitmapData.h"
#include "vellum/display/Bitmap.h"
#include "vellum/display/BitmapData.h"
#include "vellum/display/GradientType.h"
#include "vellum/display/Preloader.h"
#include "vellum/display/Shape.h"
#include "vellum/display/Sprite.h"
#include "vellum/display/Stage.h"
#include "vellum/display/Tilesheet.h"
#include "vellum/events/Event.h"
#include "vellum/events/KeyboardEvent.h"
#include "vellum/events/MouseEvent.h"
#include "vellum/geom/Matrix.h"
#include "vellum/text/TextField.h"
#include "vellum/text/TextFieldAutoSize.h"
#include "vellum/text/TextFormat.h"

using namespace vellum;

namespace {

constexpr double PI = std::numbers::pi;

// A picture made in code: rings of colour on a clear field, soft at the rim, with one
// quarter in the other colours so that its turn shows.
core::Ref<display::BitmapData> ball(int size, uint32_t inner, uint32_t outer) {
  auto b = core::make<display::BitmapData>(size, size, true, 0);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const double r = std::hypot(x + 0.5 - size / 2.0, y + 0.5 - size / 2.0) / (size / 2.0);
      if (r >= 1) continue;
      const uint32_t a = r < 0.85 ? 255 : static_cast<uint32_t>(255 * (1 - r) / 0.15);
      const bool ring = static_cast<int>(r * 6) % 2 != 0;
      const bool quarter = x >= size / 2 && y < size / 2;
      const uint32_t c = ring != quarter ? outer : inner;
      b->setPixel32(x, y, a << 24 | c);
    }
  return b;
}

// A checked picture with a border, for the plain bitmap.
core::Ref<display::BitmapData> tiles(int size) {
  auto b = core::make<display::BitmapData>(size, size, false, 0xFF000000);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const bool edge = x < 2 || y < 2 || x >= size - 2 || y >= size - 2;
      const bool dark = ((x / 8) + (y / 8)) % 2 == 0;
      b->setPixel32(x, y, edge ? 0xFF203040 : dark ? 0xFF5078A0 : 0xFFE0E8F0);
    }
  return b;
}

// The engine's part: sprites of three kinds bouncing about the window, each turning, pulsing
// in alpha, some scaled, tinted or flipped; and a ribbon of triangles waving across the top.
class SpriteState : public kite::KtState {
  VELLUM_CLASS(SpriteState)
 public:
  static constexpr int COUNT = 300;

  void create() override {
    kite::KtG::cameras->set_bgColor(0);  // the platform's scene shows through
    const core::Ref<display::BitmapData> kinds[] = {
        ball(32, 0xFFD040, 0x40A0E0), ball(24, 0xF06080, 0xFFFFFF), ball(40, 0x60E070, 0x305030)};
    uint32_t seed = 12345;
    auto next = [&seed](double lo, double hi) {
      seed = seed * 1664525u + 1013904223u;
      return lo + (hi - lo) * (seed >> 8) / double(1 << 24);
    };
    const double w = kite::KtG::width, h = kite::KtG::height;
    for (int i = 0; i < COUNT; ++i) {
      auto s = core::make<kite::KtSprite>(next(0, w - 40), next(0, h - 40),
                                          kite::system::KtGraphicAsset(kinds[i % 3]));
      s->velocity->set(next(-140, 140), next(-140, 140));
      s->set_angle(next(0, 360));
      s->angularVelocity = next(-200, 200);
      if (i % 5 == 0) s->scale->set(next(0.5, 1.6), next(0.5, 1.6));
      if (i % 7 == 0) s->set_color(0x80C0FF);
      if (i % 11 == 0) s->set_flipX(true);
      add(s);
      _sprites.push_back(s);
    }
    _ribbon = core::make<kite::KtStrip>(40.0, 20.0, kite::system::KtGraphicAsset(tiles(64)));
    _ribbon->repeat = true;
    constexpr int SEGMENTS = 24;
    for (int i = 0; i < SEGMENTS; ++i) {
      const int32_t k = i * 2;
      for (int32_t v : {k, k + 1, k + 2, k + 1, k + 3, k + 2}) _ribbon->indices->push_back(v);
    }
    _ribbon->colors->clear();
    add(_ribbon);
    waveRibbon(0);
  }

  void update(double elapsed) override {
    kite::KtState::update(elapsed);
    _time += elapsed;
    const double w = kite::KtG::width, h = kite::KtG::height;
    for (size_t i = 0; i < _sprites.size(); ++i) {
      auto& s = *_sprites[i];
      if ((s.x < 0 && s.velocity->x < 0) || (s.x > w - s.get_width() && s.velocity->x > 0))
        s.velocity->set_x(-s.velocity->x);
      if ((s.y < 0 && s.velocity->y < 0) || (s.y > h - s.get_height() && s.velocity->y > 0))
        s.velocity->set_y(-s.velocity->y);
      s.set_alpha(0.35 + 0.65 * (0.5 + 0.5 * std::sin(_time * 2 + static_cast<double>(i) * 0.37)));
    }
    waveRibbon(_time);
  }

 private:
  // The ribbon's vertices: pairs of points along a sine, the texture repeated along it.
  void waveRibbon(double t) {
    constexpr int SEGMENTS = 24;
    auto& v = *_ribbon->vertices;
    auto& uv = *_ribbon->uvtData;
    v.clear();
    uv.clear();
    for (int i = 0; i <= SEGMENTS; ++i) {
      const double x = i * 30.0, y = 30 + std::sin(t * 2 + i * 0.5) * 18;
      for (double e : {x, y, x, y + 40}) v.push_back(e);
      for (double e : {i * 0.5, 0.0, i * 0.5, 1.0}) uv.push_back(e);
    }
  }

  std::vector<core::Ref<kite::KtSprite>> _sprites;
  core::Ref<kite::KtStrip> _ribbon;
  double _time = 0;
};

// The tweens: thirty lanes in three columns (In, Out, InOut), one family a row, each with a
// dot that a ping-pong tween moves along it by its easing function; and a ball on a QuadPath
// through five points, running to and fro, turned by an angle tween and tinted by a colour
// tween.
class TweenState : public kite::KtState {
  VELLUM_CLASS(TweenState)
 public:
  void create() override {
    using kite::tweens::KtEase;
    using kite::tweens::KtTween;
    using kite::tweens::TweenOptions;
    kite::KtG::cameras->set_bgColor(0xFF182028);
    double (*const eases[])(double) = {
        KtEase::quadIn,     KtEase::quadOut,     KtEase::quadInOut, KtEase::cubeIn,
        KtEase::cubeOut,    KtEase::cubeInOut,   KtEase::quartIn,   KtEase::quartOut,
        KtEase::quartInOut, KtEase::quintIn,     KtEase::quintOut,  KtEase::quintInOut,
        KtEase::sineIn,     KtEase::sineOut,     KtEase::sineInOut, KtEase::bounceIn,
        KtEase::bounceOut,  KtEase::bounceInOut, KtEase::circIn,    KtEase::circOut,
        KtEase::circInOut,  KtEase::expoIn,      KtEase::expoOut,   KtEase::expoInOut,
        KtEase::backIn,     KtEase::backOut,     KtEase::backInOut, KtEase::elasticIn,
        KtEase::elasticOut, KtEase::elasticInOut};
    const uint32_t colours[] = {0xFFF06060, 0xFFF0A040, 0xFFF0E050, 0xFF90E060, 0xFF50D0A0,
                                0xFF50C0F0, 0xFF6090F0, 0xFFA070F0, 0xFFE070D0, 0xFFF0F0F0};
    const double w = kite::KtG::width, laneW = (w - 80) / 3 - 40;
    for (int i = 0; i < 30; ++i) {
      const int row = i / 3, column = i % 3;
      const double left = 40 + column * (laneW + 60), top = 30 + row * 26;
      auto lane = core::make<kite::KtSprite>(left, top + 5);
      lane->makeGraphic(static_cast<int32_t>(laneW + 10), 2, 0xFF38485A);
      add(lane);
      auto dot = core::make<kite::KtSprite>(left, top);
      dot->makeGraphic(12, 12, colours[row]);
      add(dot);
      auto options = core::make<TweenOptions>();
      options->type = KtTween::PINGPONG;
      options->ease = eases[i];
      options->startDelay = 0.5;
      options->loopDelay = 0.5;
      KtTween::tween(dot, {{"x", left + laneW}}, 2, options);
    }
    const double h = kite::KtG::height, y0 = h - 140;
    auto ball = core::make<kite::KtSprite>(0, 0, kite::system::KtGraphicAsset(ball32()));
    add(ball);
    auto options = core::make<TweenOptions>();
    options->type = KtTween::PINGPONG;
    options->ease = KtEase::sineInOut;
    std::vector<core::Ref<kite::math::KtPoint>> points;
    for (auto [x, y] : std::initializer_list<std::pair<double, double>>{
             {40, y0}, {w * 0.25, y0 - 140}, {w * 0.5, y0}, {w * 0.75, y0 + 140}, {w - 72, y0}})
      points.push_back(kite::math::KtPoint::get(x, y));
    KtTween::quadPath(ball, points, 4, true, options);
    auto turning = core::make<TweenOptions>();
    turning->type = KtTween::LOOPING;
    KtTween::angle(ball, 0, 360, 2, turning);
    auto tint = core::make<TweenOptions>();
    tint->type = KtTween::PINGPONG;
    KtTween::color(ball, 3, 0xFFFFFFFFu, 0xFF60C0FFu, tint);
  }

 private:
  static core::Ref<display::BitmapData> ball32() { return ball(32, 0xFFD040, 0x40A0E0); }
};

// The engine's part in the tile-map scene: caves of solid rock in a 100 x 60 map, given as CSV
// text and shaped by AUTO tiling on GraphicAuto, drawn at twice the sheet's size; the camera
// sweeps across it within the map's bounds.
class TilemapState : public kite::KtState {
  VELLUM_CLASS(TilemapState)
 public:
  static constexpr int COLUMNS = 100, ROWS = 60;

  void create() override {
    kite::KtG::cameras->set_bgColor(0xFF304860);
    std::string csv;
    for (int r = 0; r < ROWS; ++r) {
      for (int c = 0; c < COLUMNS; ++c) {
        const double v = std::sin(c * 0.23) + std::cos(r * 0.31) + std::sin((c + r) * 0.11) +
                         0.5 * std::cos(c * 0.7 - r * 0.5);
        const bool edge = r == 0 || c == 0 || r == ROWS - 1 || c == COLUMNS - 1;
        csv += (edge || v > 0.9) ? "1" : "0";
        csv += c + 1 < COLUMNS ? ", " : "\n";
      }
    }
    _map = core::make<kite::tile::KtTilemap>();
    core::Ref<display::BitmapData> sheet = core::make<kite::tile::GraphicAuto>();
    _map->loadMapFromCSV(csv, kite::system::KtGraphicAsset(sheet), 0, 0,
                         kite::tile::KtTilemapAutoTiling::AUTO);
    _map->scale->set(2, 2);
    add(_map);
    _map->follow();
  }

  void update(double elapsed) override {
    kite::KtState::update(elapsed);
    _time += elapsed;
    const double spanX = _map->get_width() - kite::KtG::camera->width;
    const double spanY = _map->get_height() - kite::KtG::camera->height;
    kite::KtG::camera->scroll->set(spanX * (0.5 + 0.5 * std::sin(_time * 0.4)),
                                   spanY * (0.5 + 0.5 * std::sin(_time * 0.27)));
  }

 private:
  core::Ref<kite::tile::KtTilemap> _map;
  double _time = 0;
};

// The game of a quiet scene: exactly one fixed step a frame, however fast or slow the machine
// draws, so what a frame shows depends on its count alone and not on the load.
class OneStepGame : public kite::KtGame {
 public:
  void onEnterFrame(events::Event& event) override {
    _total = Lib::getTimer();
    _accumulator = _stepMS;
    KtGame::onEnterFrame(event);
  }
};

// A scene: the state it starts in; whether it stands alone (no display-list scene behind it);
// whether it is quiet (no status line, so its frames depend on nothing but their count and its
// scripted input); the input it scripts each frame, in code or as a file of scripts/.
struct Scene {
  const char* name;
  const core::ClassInfo& (*first)();
  bool alone;
  bool quiet;
  void (*script)(int64_t frame);
  const char* scriptFile = nullptr;
  // The screenshot is the screen grab's capture of the stage.
  bool grabbed = false;
};

constexpr Scene SCENES[] = {
    {"sprites", &SpriteState::staticClass, false, false, nullptr},
    {"tweens", &TweenState::staticClass, true, false, nullptr},
    {"tilemap", &TilemapState::staticClass, false, false, nullptr},
    {"buttons", &displayDemo::ButtonsState::staticClass, true, false, nullptr, "buttons.txt"},
    {"panels", &displayDemo::PanelsState::staticClass, true, true, nullptr},
    {"entities", &displayDemo::EntitiesState::staticClass, true, true, nullptr},
    {"battlefield", &displayDemo::BattlefieldState::staticClass, true, true, nullptr},
    {"battle-effects", &displayDemo::BattleEffectsState::staticClass, true, true, nullptr},
    {"battle", &displayDemo::BattleState::staticClass, true, true, nullptr},
    {"battle-shapes", &displayDemo::BattleShapesState::staticClass, true, true, nullptr},
    {"shapes", &displayDemo::ShapesState::staticClass, true, true, nullptr},
    {"ui-buttons", &displayDemo::UIButtonsState::staticClass, true, true,
     nullptr, "ui_buttons.txt"},
    {"choices", &displayDemo::ChoicesState::staticClass, true, true, &displayDemo::choicesInput},
    {"tooltips", &displayDemo::TooltipsState::staticClass, true, true, nullptr},
    {"stepper_swatches", &displayDemo::StepperSwatchesState::staticClass, true, true, nullptr,
     "stepper_swatches.txt"},
    {"text_input", &displayDemo::TextInputState::staticClass, true, true, nullptr,
     "text_input.txt"},
    {"menus", &displayDemo::MenusState::staticClass, true, true, nullptr},
    {"controls", &displayDemo::ControlsState::staticClass, true, true, nullptr, "controls.txt"},
    {"cursor", &displayDemo::CursorState::staticClass, true, false, nullptr, "cursor.txt"},
    {"screen", &displayDemo::ScreenState::staticClass, true, false, nullptr, "screen.txt"},
    {"layout", &displayDemo::LayoutState::staticClass, true, true, nullptr},
    {"game_screen", &displayDemo::GameScreenState::staticClass, true, true,
     &displayDemo::GameScreenState::scriptedFlash},
    {"game_dialog", &displayDemo::GameScreenState::staticClass, true, true,
     &displayDemo::GameScreenState::scriptedDialog},
    {"stat-rows", &displayDemo::StatRowsState::staticClass, true, true, nullptr, "stat_rows.txt"},
    {"skills", &displayDemo::SkillsState::staticClass, true, true, nullptr, "skills.txt"},
    {"party", &displayDemo::PartySceneState::staticClass, true, true, nullptr, "party.txt"},
    {"battle-screen", &displayDemo::BattleScreenState::staticClass, true, true, nullptr},
    {"shop", &displayDemo::ShopSceneState::staticClass, true, true, nullptr, "shop.txt"},
    {"recruit", &displayDemo::RecruitSceneState::staticClass, true, true, nullptr, "recruit.txt"},
    {"battle-spells", &displayDemo::BattleSpellsState::staticClass, true, true, nullptr},
    {"drag", &displayDemo::DragState::staticClass, true, true, nullptr, "drag.txt", true},
    {"tutorial", &displayDemo::TutorialSceneState::staticClass, true, true, nullptr, "tutorial.txt"},
    {"cutscene", &displayDemo::CutsceneSceneState::staticClass, true, true, nullptr, "cutscene.txt"},
    {"puppet", &displayDemo::PuppetSceneState::staticClass, true, true, nullptr},
    {"debugger", &displayDemo::DebuggerState::staticClass, true, true, nullptr, "debugger.txt"},
};

const Scene* findScene(const std::string& name) {
  for (const Scene& scene : SCENES)
    if (name == scene.name) return &scene;
  return nullptr;
}

std::string sceneNames() {
  std::string names;
  for (const Scene& scene : SCENES) names += (names.empty() ? "" : ", ") + std::string(scene.name);
  return names;
}

// The scene names in lines of the usage's width.
std::string sceneLines() {
  std::string out, line = "                     ";
  for (const Scene& scene : SCENES) {
    const std::string name = std::string(scene.name) + ",";
    if (line.size() + 1 + name.size() > 96) {
      out += line + "\n";
      line = "                     ";
    }
    line += " " + name;
  }
  line.pop_back();
  return out + line + "\n";
}

vellum::core::ArgReader commandLine() {
  vellum::core::ArgReader reader(
      "display-demo",
      "usage: display-demo [--scene NAME] [--render tile|blit] [--frames N] [--screenshot FILE]\n"
      "                    [--layout ID] [--script FILE] [--cutscene ID]\n"
      "  --scene NAME       the scene (default sprites), one of\n" + sceneLines() +
      "  --render MODE      how the engine's camera draws: tile (default) or blit\n"
      "  --frames N         ends after N frames, on a clock of one frame's period a frame\n"
      "  --screenshot FILE  the last frame as a PNG\n"
      "  --layout ID        the layout of --scene layout, such as ui/demo/text\n"
      "  --script FILE      plays this input script in place of the scene's own\n"
      "  --cutscene ID      the scene of --scene cutscene (default harrow_town)\n");
  for (const char* o : {"--scene", "--render", "--frames", "--screenshot", "--layout", "--script",
                        "--cutscene"})
    reader.option(o);
  return reader;
}

int run(const vellum::core::ArgReader& reader) {
  int64_t maxFrames = -1;
  std::string screenshot;
  bool blit = false;
  std::string sceneName = "sprites";
  std::string layoutId, scriptFile;
  for (const auto& [name, value] : reader.given()) {
    if (name == "--layout") {
      layoutId = value;
      if (!displayDemo::LayoutState::isLayoutId(layoutId))
        return reader.refuse("--layout takes a layout id such as ui/demo/text");
    } else if (name == "--script") {
      scriptFile = value;
    } else if (name == "--cutscene") {
      if (value.empty()) return reader.refuse("--cutscene takes a scene id");
      displayDemo::CutsceneSceneState::cutsceneId = value;
    } else if (name == "--scene") {
      sceneName = value;
      if (!findScene(sceneName)) return reader.refuse("--scene takes " + sceneNames());
    } else if (name == "--render") {
      if (value != "tile" && value != "blit") return reader.refuse("--render takes tile or blit");
      blit = value == "blit";
    } else if (name == "--frames") {
      bool ok = false;
      maxFrames = core::Num::parseInt(value, &ok);
      if (!ok || maxFrames < 0) return reader.refuse("--frames takes a number of frames");
    } else if (name == "--screenshot") {
      screenshot = value;
    }
  }
  const Scene& scene = *findScene(sceneName);
  if ((sceneName == "layout") != !layoutId.empty())
    return reader.refuse("--scene layout goes with --layout ID, and --layout with it");
  displayDemo::LayoutState::layoutId = layoutId;
  std::optional<displayDemo::InputScript> script;
  if (scriptFile.empty() && scene.scriptFile)
    scriptFile = std::string("tools/display-demo/scripts/") + scene.scriptFile;
  if (!scriptFile.empty()) {
    std::vector<std::string> errors;
    script = displayDemo::InputScript::load(scriptFile, errors);
    for (const std::string& error : errors) std::fprintf(stderr, "%s\n", error.c_str());
    if (!script) return 2;
    script->plugPad();
  }
  const bool panels = scene.quiet;
  const bool tweens = scene.alone;

  const auto config = ApplicationMain::gameConfig();
  auto app = core::make<display::Application>();
  app->create(config);
  auto preloader = core::make<display::Preloader>();
  app->setPreloader(preloader);
  auto stage = Lib::get_stage();
  auto root = Lib::get_current();
  const double w = stage->get_stageWidth(), h = stage->get_stageHeight();

  // A gradient panel behind everything.
  auto panel = core::make<display::Shape>();
  {
    geom::Matrix box;
    box.createGradientBox(w - 80, 200, PI / 2, 40, 40);
    const uint32_t colours[] = {0x3060A0, 0xF0C080};
    const double alphas[] = {1, 0.6}, ratios[] = {0, 255};
    auto g = panel->get_graphics();
    g->beginGradientFill(display::GradientType::LINEAR, colours, alphas, ratios, box);
    g->lineStyle(3, 0x203040);
    g->drawRoundRect(40, 40, w - 80, 200, 40);
    g->endFill();
  }
  if (!tweens) root->addChild(panel);

  // A star, turning about its centre.
  auto star = core::make<display::Shape>();
  {
    auto g = star->get_graphics();
    g->beginFill(0xE04030, 0.9);
    for (int i = 0; i <= 10; ++i) {
      const double a = -PI / 2 + i * PI / 5, r = i % 2 ? 30 : 70;
      if (i == 0)
        g->moveTo(r * std::cos(a), r * std::sin(a));
      else
        g->lineTo(r * std::cos(a), r * std::sin(a));
    }
    g->endFill();
  }
  star->set_x(160);
  star->set_y(140);
  if (!tweens) root->addChild(star);

  // A bitmap, scaled and swaying.
  auto picture = core::make<display::Bitmap>(tiles(64));
  picture->set_scaleX(1.5);
  picture->set_scaleY(1.5);
  picture->set_y(100);
  if (!tweens) root->addChild(picture);

  // A ring of balls from one tile sheet, each turned and faded its own way: one batch.
  auto sheetBits = ball(48, 0xFFD040, 0x40A0E0);
  auto sheet = core::make<display::Tilesheet>(sheetBits);
  auto ring = core::make<display::Sprite>();
  ring->set_x(w / 2);
  ring->set_y(h - 170);
  if (!tweens) root->addChild(ring);
  std::vector<double> records;

  // Text: the game's name, drifting, and the status line.
  auto label = core::make<text::TextField>();
  label->set_defaultTextFormat(core::make<text::TextFormat>("Kite Sans", 28.0, 0x203040u));
  label->set_autoSize(text::TextFieldAutoSize::LEFT);
  root->addChild(label);
  auto status = core::make<text::TextField>();
  status->set_defaultTextFormat(core::make<text::TextFormat>("Kite Pixel", 14.0, 0x606060u));
  status->set_autoSize(text::TextFieldAutoSize::LEFT);

  // The engine, in the render mode asked for; its first state makes the camera.
  const core::ClassInfo* first = &scene.first();
  displayDemo::ButtonsState::onClick = [](const std::string& name) {
    std::printf("click %s\n", name.c_str());
    std::fflush(stdout);
  };
  displayDemo::UIButtonsState::onEvent = [](const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
  };
  displayDemo::ChoicesState::onEvent = displayDemo::UIButtonsState::onEvent;
  displayDemo::LayoutSceneState::onEvent = displayDemo::UIButtonsState::onEvent;
  displayDemo::PartySceneState::onEvent = displayDemo::UIButtonsState::onEvent;
  displayDemo::ShopSceneState::onEvent = displayDemo::UIButtonsState::onEvent;
  displayDemo::RecruitSceneState::onEvent = displayDemo::UIButtonsState::onEvent;
  displayDemo::TutorialSceneState::onEvent = displayDemo::UIButtonsState::onEvent;
  displayDemo::CutsceneSceneState::onEvent = displayDemo::UIButtonsState::onEvent;
  displayDemo::PuppetSceneState::onEvent = displayDemo::UIButtonsState::onEvent;
  core::Ref<kite::KtGame> game =
      panels ? core::Ref<kite::KtGame>(core::make<OneStepGame>(static_cast<int32_t>(w),
                                                               static_cast<int32_t>(h), first,
                                                               1.0, 60, 60, true, false))
             : core::make<kite::KtGame>(static_cast<int32_t>(w), static_cast<int32_t>(h), first,
                                        1.0, 60, 60, true, false);
  kite::KtG::renderBlit = blit;
  kite::KtG::renderTile = !blit;
  kite::KtObject::defaultPixelPerfectPosition = blit;

  if (!panels) root->addChild(status);

  int64_t frames = 0;
  std::string lastInput;
  // The last key and click show in the status line.
  stage->addEventListener(events::KeyboardEvent::KEY_DOWN, [&](events::Event& e) {
    auto& k = e.as<events::KeyboardEvent>();
    lastInput = "key " + std::to_string(k.keyCode) + "/" + std::to_string(k.charCode) +
                (k.ctrlKey ? " ctrl" : "") + (k.shiftKey ? " shift" : "") +
                (k.altKey ? " alt" : "");
  });
  stage->addEventListener(events::MouseEvent::CLICK, [&](events::Event& e) {
    auto& m = e.as<events::MouseEvent>();
    lastInput = "click " + std::to_string(int(m.stageX)) + "," + std::to_string(int(m.stageY));
  });

  auto animate = [&] {
    const double t = static_cast<double>(frames) / 60.0;
    star->set_rotation(t * 40);
    picture->set_x(w - 160 + std::sin(t * 0.8) * 40);
    label->set_x((w - label->get_width()) / 2 + std::sin(t * 1.5) * 120);
    label->set_y(h / 2 + std::cos(t * 1.1) * 20);
    // Twelve balls around the ring's centre, each spinning and fading in turn.
    records.clear();
    constexpr int COUNT = 12;
    for (int i = 0; i < COUNT; ++i) {
      const double around = t * 0.6 + i * 2 * PI / COUNT;
      const double spin = t * 2 + i, cs = std::cos(spin), sn = std::sin(spin);
      const double cx = std::cos(around) * 130, cy = std::sin(around) * 70;
      // Each ball turns about its own centre.
      const double half = 24;
      const double alpha = 0.35 + 0.65 * (0.5 + 0.5 * std::sin(t * 2 + i * 0.7));
      for (double v : {cx - (cs * half - sn * half), cy - (sn * half + cs * half), 0.0, 0.0, 48.0,
                       48.0, cs, sn, -sn, cs, alpha})
        records.push_back(v);
    }
    ring->get_graphics()->clear();
    sheet->drawTiles(*ring->get_graphics(), records, true,
                     display::Tilesheet::TILE_RECT | display::Tilesheet::TILE_TRANS_2x2 |
                         display::Tilesheet::TILE_ALPHA);
    status->set_text("frame " + std::to_string(frames) + "   " + std::to_string(Lib::getTimer()) +
                     " ms" + (app->headless() ? "   headless" : "") + "   " + lastInput);
    status->set_x(8);
    status->set_y(h - status->get_height() - 8);
  };

  preloader->onComplete.add([&] {
    if (panels)
      root->addChild(game);
    else
      root->addChildAt(game, root->getChildIndex(status));
    if (!tweens) label->set_text(config.name);
    animate();
    stage->addEventListener(events::Event::ENTER_FRAME, [&](events::Event&) {
      ++frames;
      animate();
      if (script)
        script->play(frames);
      else if (scene.script)
        scene.script(frames);
      if (maxFrames >= 0 && frames >= maxFrames) app->quit(0);
    });
  });
  preloader->create(config);

  int code = 0;
  if (maxFrames >= 0 && app->headless()) {
    // A headless run of a set number of frames waits for no real time: from here its clock
    // moves one frame's period a frame, so it runs as fast as it draws and every timer, tween
    // and game step sees the same frames on an idle machine as on a loaded one.
    const int64_t from = Lib::getTimer();
    const double period = 1000.0 / app->frameRate();
    // Held by the clock itself, which outlives this function.
    auto frame = std::make_shared<int64_t>(0);
    Lib::setTimerSource([from, period, frame] {
      return from + std::llround(static_cast<double>(*frame) * period);
    });
    while (app->running()) {
      app->runFrames(1);
      ++*frame;
    }
    code = app->exitCode();
  } else {
    code = app->exec();
  }
  if (!screenshot.empty() && scene.grabbed) {
    // Drawn from the display list as the game's own grab draws it, cursor hidden.
    auto shot = kite::addons::plugin::screengrab::KtScreenGrab::grab(std::nullopt, false, true);
    const std::vector<uint8_t> png =
        kite::addons::util::PNGEncoder::encode(*shot->get_bitmapData());
    core::DurableFile::write(
        screenshot, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
  } else if (!screenshot.empty()) {
    app->saveScreenshot(screenshot);
  }
  if (script) script->unplugPad();
  return code;
}

}  // namespace

VELLUM_DEFINE_CLASS(TilemapState, "displayDemo.TilemapState", kite::KtState) {
  c.constructor();
}

VELLUM_DEFINE_CLASS(SpriteState, "displayDemo.SpriteState", kite::KtState) {
  c.constructor();
}

VELLUM_DEFINE_CLASS(TweenState, "displayDemo.TweenState", kite::KtState) {
  c.constructor();
}

VELLUM_DEFINE_CLASS(displayDemo::LayoutState, "displayDemo.LayoutState",
                    kite::addons::ui::KtUIState) {
  c.constructor();
}

int main(int argc, char** argv) {
  vellum::core::ArgReader reader = commandLine();
  if (const int code = reader.read(argc, argv); code >= 0) return code;
  return core::Error::runGuarded([&] { return run(reader); });
}

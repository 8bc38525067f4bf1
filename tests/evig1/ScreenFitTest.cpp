// Every screen of the road, and every dialog and page a player opens off it, at the window sizes
// players meet, as the game driver's --fit and --texts steps report it: no widget and no text
// leaves the window, no text its box, each screen's and dialog's widgets stand where the
// 800x600 design puts them scaled by the window's height and centred across, its pictures
// are drawn at the design's size scaled by the height, its texts take the design's lines, its
// titles start with a capital, and its keys' hand opens on the widget it opens on at 800x600.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "GameDriveRun.h"
#include "GoldenImage.h"
#include "MadeOnce.h"
#include "TempFolder.h"
#include "vellum/display/BitmapData.h"
#include "vexil/WindowSizes.h"

namespace {

using WindowSize = com::corvanta::vexil::testing::WindowSize;
constexpr const auto& SIZES = com::corvanta::vexil::testing::WINDOW_SIZES;

// A stop of the road: the steps from the stop before, after which every screen and dialog on
// show is judged.
struct Stop {
  const char* name;
  const char* steps;
};
const Stop ROAD[] = {
    {"language chooser", "--until State_LoadGame --frames 30"},
    {"title", "--click btn_affirm --until State_Title --frames 60"},
    {"options", "--click btn_options --frames 30"},
    {"video page", "--click btn_video --frames 30"},
    {"save menu",
     "--click btn_cancel --frames 30 --click btn_close --frames 30 --click btn_saves --until "
     "State_SaveMenu --frames 30"},
    {"new game", "--click slot_1/btn_new --frames 30"},
    {"you got", "--click btn_default --until State_YouGot --frames 30"},
    {"world map", "--click btn_continue --until State_Overworld --frames 60"},
    {"map menu", "--key ESCAPE --frames 30"},
    {"journal", "--click btn_cancel --frames 30 --click journal_btn --frames 40"},
    {"party", "--click btn_close --frames 30 --click party_btn --frames 40"},
    {"skills", "--click btn_skills --frames 60"},
    {"equip", "--click btn_equip --frames 30"},
    {"map preview", "--click continue --until State_Overworld --click btn_battle --frames 30"},
    {"enemy tooltip", "--hover icons/#1 --frames 40"},
    {"battle tutorial", "--click btn_begin --until State_Battle --frames 300"},
    {"battle", "--dismiss Popup_Tutorial btn_next --frames 100"},
    // Back closes the summoning menu's class, then opens the menu.
    {"pause menu", "--key Backspace --frames 10 --key Backspace --frames 30"},
    // Once the bars have filled: the cards that levelled up say so on their bars.
    {"rewards", "--call instaVictory --until State_Party --frames 600"},
    {"found", "--click continue --until State_YouGot --frames 30"},
    {"town",
     "--click btn_continue --until State_Overworld --frames 600 --pearl 2 --click btn_town "
     "--frames 30 --click btn_begin --until State_Town --frames 30"},
    {"shop", "--dismiss Popup_Tutorial btn_next --frames 10 --click btn_item_0 --frames 40"},
    {"cutscene",
     "--click btn_close_shop --frames 30 --click btn_talk --until State_Cutscene --frames 120"},
    {"map again", "--click btn_skip --until State_Overworld --frames 30"},
};

// The dialogs and pages a player opens off that road, in one run a size: the options' pages, the
// save menu's mods and languages, the custom new game, the world map's Tips, Scenes and bonus
// missions, the party's rename, the town's recruits and the battle's two questions. A stop
// where an achievement's banner shows waits for it to leave (it stands at the top right).
const Stop OFF_ROAD[] = {
    {"achievements page",
     "--until State_LoadGame --frames 30 --click btn_affirm --until State_Title --frames 60 "
     "--click btn_options --frames 30 --click btn_achievements --frames 30"},
    {"audio page", "--click btn_close --frames 20 --click btn_audio --frames 30"},
    {"controls page", "--click btn_close --frames 20 --click btn_controls --frames 300"},
    {"misc page", "--click btn_close --frames 20 --click btn_misc --frames 30"},
    {"accessibility page", "--click btn_close --frames 20 --click btn_access --frames 300"},
    {"mods",
     "--click btn_close --frames 20 --click btn_close --frames 30 --click btn_saves --until "
     "State_SaveMenu --frames 30 --click btn_mods --frames 30"},
    {"languages", "--click btn_cancel --frames 30 --click btn_locale --frames 30"},
    {"custom new game",
     "--click btn_affirm --frames 30 --click slot_1/btn_new --frames 30 --click btn_custom "
     "--frames 30"},
    {"tips",
     "--click btn_affirm --frames 30 --until State_YouGot --frames 30 --click btn_continue "
     "--until State_Overworld --frames 60 --click tips_btn --frames 300"},
    {"scenes", "--click btn_close --frames 30 --click movies_btn --frames 30"},
    {"bonus missions", "--click btn_close --frames 30 --click bonus_btn --frames 30"},
    {"rename",
     "--click btn_close --frames 30 --click party_btn --frames 40 --dismiss Popup_Tutorial "
     "btn_next --frames 20 --click redesign --frames 30"},
    {"recruit",
     "--click btn_cancel --frames 30 --dismiss Popup_Tutorial btn_next --frames 20 --click "
     "continue --until State_Overworld --frames 60 --pearl 2 --click btn_town --frames 30 "
     "--click btn_begin --until State_Town --frames 30 --dismiss Popup_Tutorial btn_next "
     "--frames 10 --click btn_recruit --frames 40"},
    {"restart the battle",
     "--click recruit/recruit_close --frames 30 --click btn_leave --until State_Overworld "
     "--frames 60 --pearl 0 --click btn_battle --frames 30 --click btn_begin --until "
     "State_Battle --frames 300 --dismiss Popup_Tutorial btn_next --frames 300 --key Backspace "
     "--frames 10 --key Backspace --frames 30 --click btn_restart --frames 30"},
    {"quit the battle", "--click btn_cancel --frames 30 --click btn_quit --frames 30"},
};

// KNOWN_MISFITS: the (stop, size) pairs that fail while the screens are being laid out for
// the window, each stop with the sizes it fails at: the list to empty as each screen is. A
// pair that fits now is no failure (the test's output names it, to be taken off the list).
struct KnownMisfit {
  const char* stop;
  // Sizes "WxH", separated by blanks.
  const char* sizes;
};
const std::vector<KnownMisfit> KNOWN_MISFITS = {};

// The same for the stops off the road; why each fails is in the comment before it.
const std::vector<KnownMisfit> KNOWN_OFF_ROAD_MISFITS = {};

bool knownMisfit(const std::vector<KnownMisfit>& known, const std::string& stop,
                 const std::string& size) {
  return std::any_of(known.begin(), known.end(), [&](const KnownMisfit& k) {
    std::istringstream sizes(k.sizes);
    std::string one;
    while (sizes >> one)
      if (stop == k.stop && one == size) return true;
    return false;
  });
}

struct Box {
  double x = 0, y = 0, w = 0, h = 0;
};

// A text as the report gave it: its box's height, its words, the lines they take and the size
// their ink takes.
struct TextSeen {
  double height = 0;
  std::string words;
  int lines = 0;
  std::optional<std::pair<double, double>> ink;
};

// A screen or dialog as a stop's report gave it.
struct Layer {
  std::string name;
  std::optional<Box> content;
  // The point of its screen a dialog stands on, when it is placed on one.
  std::optional<std::pair<double, double>> on;
  // Its pictures and other widgets but texts, by widget id, as they are drawn.
  std::map<std::string, Box> pictures;
  // Its texts by widget id (the first of an id).
  std::map<std::string, TextSeen> texts;
  // The widget its keys' hand stands on, "none" while hidden.
  std::string finger;
};

struct Report {
  std::vector<Layer> layers;
  // What leaves the window or its box, a line each.
  std::vector<std::string> faults;
};

// The reports of a run, one a stop reached: a report is the "fit" and "out" lines of a --fit
// step and the "texts" and "text" lines of the --texts step after it.
std::vector<Report> reportsOf(const std::string& out) {
  static const std::regex fit(
      R"re(^fit (\S+) window=\d+x\d+ content=(?:none|(-?\d+),(-?\d+) (\d+)x(\d+) off=\S+)(?: on=(-?\d+),(-?\d+))?$)re");
  static const std::regex text(R"re(^text (\S+) (-?\d+,-?\d+ \d+x\d+) fits=(yes|no) .*$)re");
  std::vector<Report> reports;
  bool inFit = false;
  std::string where;
  std::istringstream in(out);
  for (std::string l; std::getline(in, l);) {
    std::smatch m;
    if (std::regex_match(l, m, fit)) {
      if (!inFit) reports.emplace_back();
      inFit = true;
      Layer layer{m[1], std::nullopt, std::nullopt, {}, {}, "none"};
      if (m[2].matched)
        layer.content = Box{std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), std::stod(m[5])};
      if (m[6].matched) layer.on = std::pair{std::stod(m[6]), std::stod(m[7])};
      reports.back().layers.push_back(layer);
      continue;
    }
    static const std::regex pic(R"re(^pic (\S+) (\S+) (-?\d+),(-?\d+) (\d+)x(\d+)$)re");
    if (inFit && std::regex_match(l, m, pic)) {
      if (!reports.back().layers.empty() && reports.back().layers.back().name == m[1])
        reports.back().layers.back().pictures[m[2]] =
            Box{std::stod(m[3]), std::stod(m[4]), std::stod(m[5]), std::stod(m[6])};
      continue;
    }
    inFit = inFit && l.rfind("out ", 0) == 0;
    if (reports.empty()) continue;
    if (l.rfind("out ", 0) == 0) reports.back().faults.push_back(l);
    if (l.rfind("texts ", 0) == 0) where = l.substr(6);
    static const std::regex finger(R"re(^finger (\S+) (\S+).*$)re");
    if (std::regex_match(l, m, finger)) {
      for (Layer& layer : reports.back().layers)
        if (layer.name == m[1]) layer.finger = m[2];
      continue;
    }
    if (!std::regex_match(l, m, text)) continue;
    if (m[3] == "no")
      reports.back().faults.push_back("text " + where + " " + std::string(m[1]) + " " +
                                      std::string(m[2]) + " does not fit");
    static const std::regex words(
        R"re(^text (\S+) \S+ \d+x(\d+) fits=\S+ covered=\S+ lines=(\d+) ink=(?:none|(\d+)x(\d+)) "(.*)"$)re");
    if (std::regex_match(l, m, words))
      for (Layer& layer : reports.back().layers) {
        if (layer.name != where) continue;
        TextSeen seen{std::stod(m[2]), m[6], std::stoi(m[3]), std::nullopt};
        if (m[4].matched) seen.ink = std::pair{std::stod(m[4]), std::stod(m[5])};
        layer.texts.emplace(m[1], seen);
      }
  }
  return reports;
}

struct RoadRun {
  gameDriveRun::DriveRun run;
  std::vector<Report> reports;
  // The stops' pictures by their reference names, when kept.
  std::map<std::string, vellum::core::Ref<vellum::display::BitmapData>> shots;
};

// How a road starts and what it judges beside the fit: what its user folders need before the
// game starts (a mod, say) and the game's arguments beside its window.
struct RoadStart {
  void (*prepare)(const std::filesystem::path& home) = nullptr;
  std::string gameArgs;
  // Whether each stop's picture at 1280x720 is kept and compared with its reference,
  // "tests/data/dialog_<stop>_1280x720.png" (the stop's name, blanks as underscores).
  bool shots = false;
  // Whether the texts' letters are judged against the design's as the pictures are.
  bool texts = false;
};

constexpr WindowSize SHOT_SIZE = {1280, 720};

std::string shotName(const std::string& stop) {
  std::string name = "dialog_" + stop + "_" + SHOT_SIZE.name() + ".png";
  std::replace(name.begin(), name.end(), ' ', '_');
  return name;
}

template <size_t N>
RoadRun driveRoad(const Stop (&road)[N], const WindowSize& size,
                  const RoadStart& start = RoadStart()) {
  const bool shots = start.shots && size.name() == SHOT_SIZE.name();
  const testfiles::TempFolder dir("evig-fit-shots");
  std::string steps;
  for (const Stop& stop : road) {
    steps += std::string(" ") + stop.steps + " --fit --texts --finger";
    if (shots) steps += " --shot '" + (dir / shotName(stop.name)).string() + "'";
  }
  std::optional<testfiles::TempFolder> home;
  if (start.prepare) {
    home.emplace("evig-fit-home");
    start.prepare(home->path());
  }
  RoadRun r{
      gameDriveRun::drive(steps + " -- -nosplash -window " + size.name() + " " + start.gameArgs,
                          home ? home->path() : std::filesystem::path()),
      {},
      {}};
  r.reports = reportsOf(r.run.out);
  for (const Stop& stop : road)
    if (shots && std::filesystem::exists(dir / shotName(stop.name)))
      r.shots[shotName(stop.name)] =
          vellum::display::BitmapData::fromFile((dir / shotName(stop.name)).string());
  return r;
}

// Screens that roll their lines up through the window (the credits): a line standing below
// the window or above it is one still to come or gone by, not a misfit; across, it must fit,
// and down the roll stands where the design's does, scaled.
const char* const ROLLING[] = {"credits"};

bool rolls(const std::string& stop) {
  return std::any_of(std::begin(ROLLING), std::end(ROLLING),
                     [&](const char* n) { return stop == n; });
}

// Whether the "out" or "text ... does not fit" line's box lies across the window: a rolling
// screen's line that does is taken, only one leaving it at the left or right is a fault.
bool acrossTheWindow(const std::string& fault, const WindowSize& size) {
  static const std::regex box(R"re( (-?\d+),(-?\d+) (\d+)x(\d+)(?: |$))re");
  std::smatch m;
  if (!std::regex_search(fault, m, box)) return false;
  const double x = std::stod(m[1]), w = std::stod(m[3]);
  return x >= 0 && x + w <= size.width;
}

// Screens whose widgets are placed across the window by fractions of its width, out to its
// edges (the title's version lines at the left, its side buttons near either edge): their
// design is not symmetric across, so its offset from the middle grows with the width.
const char* const LAID_ACROSS[] = {"State_Title"};

// How far the middle of the content stands from where the 800x600 design's middle lands in
// this window: scaled by the window's height and centred across. A dialog placed on a point
// of its screen is judged from that point (a battle's tutorial and its end stand on the
// battlefield, which whole squares make a little smaller than the design's share of the
// window).
std::pair<double, double> offDesign(const Layer& here, const Layer& design,
                                    const WindowSize& size) {
  const double k = size.height / 600.0;
  const bool across = std::any_of(std::begin(LAID_ACROSS), std::end(LAID_ACROSS),
                                  [&](const char* n) { return here.name == n; });
  const double kx = across ? size.width / 800.0 : k;
  const Box &c = *here.content, &d = *design.content;
  const double cx = c.x + c.w / 2, cy = c.y + c.h / 2;
  const double dcx = d.x + d.w / 2, dcy = d.y + d.h / 2;
  if (here.on && design.on)
    return {cx - here.on->first - (dcx - design.on->first) * k,
            cy - here.on->second - (dcy - design.on->second) * k};
  return {cx - (size.width / 2.0 + (dcx - 400) * kx), cy - (size.height / 2.0 + (dcy - 300) * k)};
}

// More than this is off centre: the rounding of a scaled layout's lengths is less.
constexpr double OFF_CENTRE = 4;

// KNOWN_UNSCALED: the pictures still drawn at one size while others scale them, by the screen
// or dialog and the start of their widget ids, each with why: the list to empty as each is
// mended (the test passes without an entry whose pictures scale).
struct KnownUnscaled {
  const char* layer;
  const char* idStart;
};
const std::vector<KnownUnscaled> KNOWN_UNSCALED = {};

const KnownUnscaled* knownUnscaled(const std::string& layer, const std::string& id) {
  for (const KnownUnscaled& k : KNOWN_UNSCALED)
    if (layer == k.layer && id.rfind(k.idStart, 0) == 0) return &k;
  return nullptr;
}

// Whether a height is a whole step of pixel art: the pixel style draws its art at a whole
// factor when that is the larger (SquareScale::wholeFactor), so such a picture is a whole
// number of its art's pixels (the design's height over a whole factor of it), never smaller
// than the scaled design and less than one step of art above it.
bool atWholeStep(double h, double designH, double expected, double tolerance) {
  for (int factor = 1; factor <= 4; ++factor) {
    const double art = designH / factor;
    if (std::fmod(designH, factor) != 0 || std::fmod(h, art) != 0) continue;
    if (h >= expected - tolerance && h < expected + art) return true;
  }
  return false;
}

std::string number(double v) { return std::to_string(std::lround(v)); }

// The pictures (and panels, buttons) of a layer whose height does not follow the window's as the
// design's does: one drawn at 1:1 in a larger window, say. More than 2 pixels or a tenth off is
// a fault (a layout's rounding is less) unless the picture stands at a whole step of its art;
// hairlines are left out.
std::vector<std::string> unscaledPictures(const Layer& here, const Layer& design,
                                          const WindowSize& size) {
  std::vector<std::string> out;
  const double k = size.height / 600.0;
  for (const auto& [id, box] : here.pictures) {
    const auto at = design.pictures.find(id);
    if (at == design.pictures.end() || at->second.h < 4) continue;
    const double expected = at->second.h * k;
    const double tolerance = std::max(2.0, expected / 10);
    if (std::abs(box.h - expected) <= tolerance) continue;
    if (atWholeStep(box.h, at->second.h, expected, tolerance)) continue;
    if (knownUnscaled(here.name, id)) continue;
    out.push_back(here.name + " picture " + id + " " + number(box.w) + "x" + number(box.h) +
                  ", not its design's " + number(at->second.w) + "x" + number(at->second.h) +
                  " scaled (" + number(expected) + " high)");
  }
  return out;
}

// Whether the letters' ink, measured as drawn, is the design's scaled by the window's height:
// across within a tenth and the pixel both whole measures round by, for words on one line
// (words wrapped in a box laid by shares of the width break elsewhere; a lone letter's width
// is its stems' rounding). Down within a quarter and two pixels: the hinting snaps the small
// letters' tops and feet to whole rows, the more the smaller, and either way (a capital of an
// 8-pixel line 7 rows, its size's 5.8; of a 7-pixel line 5, its size's 5.1).
bool inkScales(const std::pair<double, double>& ink, const std::pair<double, double>& design,
               double k, bool across) {
  const double w = design.first * k, h = design.second * k;
  return (!across || std::abs(ink.first - w) <= w / 10 + 1) &&
         std::abs(ink.second - h) <= h / 4 + 2;
}

// Texts drawn with the pixel art they stand on, which grows by whole steps: the world map's
// site buttons' labels, 1:1 up to 1,079 rows and twice the size from 1,080, as its sites are.
const KnownUnscaled WHOLE_STEP_TEXTS[] = {{"State_Overworld", "btn_battle/"},
                                          {"State_Overworld", "btn_town/"}};

// Whether the ink is the design's at a whole factor of the art (within a pixel), for a text
// drawn at the art's whole steps.
bool atWholeStepOfArt(const std::string& layer, const std::string& id,
                      const std::pair<double, double>& ink,
                      const std::pair<double, double>& design) {
  const bool listed = std::any_of(std::begin(WHOLE_STEP_TEXTS), std::end(WHOLE_STEP_TEXTS),
                                  [&](const KnownUnscaled& k) {
                                    return layer == k.layer && id.rfind(k.idStart, 0) == 0;
                                  });
  for (int factor = 1; listed && factor <= 4; ++factor)
    if (std::abs(ink.first - design.first * factor) <= factor &&
        std::abs(ink.second - design.second * factor) <= factor)
      return true;
  return false;
}

// The texts of a layer that take more lines than the same words at 800x600: a box grown past
// the height's scale by more than two fifths and 2 pixels (a font's rounding is less than a
// line), as a label wraps in a width left in pixels beside letters in the layout's unit. With
// `letters`, also those whose letters do not follow the window's height as the design's do,
// on as many lines as the design's: a line box more than 3 pixels or a sixth off (a font's
// line height steps with its whole sizes, so a little more than a picture's rounding), or the
// same words' ink not the design's scaled (inkScales); a text blank at 800x600 is left out.
std::vector<std::string> textFaults(const Layer& here, const Layer& design, double k,
                                    bool letters) {
  std::vector<std::string> out;
  for (const auto& [id, text] : here.texts) {
    const auto at = design.texts.find(id);
    if (at == design.texts.end() || at->second.height <= 0) continue;
    const TextSeen& was = at->second;
    const double expected = was.height * k;
    const bool same = was.words == text.words;
    if (same && text.height > expected * 1.4 + 2)
      out.push_back(here.name + " text " + id + " \"" + text.words + "\" " + number(text.height) +
                    " high, more lines than its design's " + number(was.height));
    if (!letters || text.lines != was.lines) continue;
    // A text at its art's whole step has its line box at that step too.
    if (was.height >= 4 && std::abs(text.height - expected) > std::max(3.0, expected / 6) &&
        !atWholeStepOfArt(here.name, id, {text.height, text.height}, {was.height, was.height}))
      out.push_back(here.name + " text " + id + " " + number(text.height) +
                    " high, not its design's " + number(was.height) + " scaled (" +
                    number(expected) + ")");
    if (same && text.ink && was.ink &&
        !inkScales(*text.ink, *was.ink, k, was.lines == 1 && text.words.size() > 1) &&
        !atWholeStepOfArt(here.name, id, *text.ink, *was.ink))
      out.push_back(here.name + " text " + id + " \"" + text.words + "\" ink " +
                    number(text.ink->first) + "x" + number(text.ink->second) + ", not its design's " +
                    number(was.ink->first) + "x" + number(was.ink->second) + " scaled (" +
                    number(was.ink->first * k) + "x" + number(was.ink->second * k) + ")");
  }
  return out;
}

// The titles and headings of a layer (a text whose own name is "title" or ends in "_title")
// that start with a small letter: the sample's languages start a title with a capital.
std::vector<std::string> smallLetterTitles(const Layer& layer) {
  std::vector<std::string> out;
  for (const auto& [id, text] : layer.texts) {
    const std::string own = id.substr(id.rfind('/') + 1);
    const bool title = own == "title" || own.ends_with("_title");
    const std::string& words = text.words;
    if (title && !words.empty() && std::islower(static_cast<unsigned char>(words[0])))
      out.push_back(layer.name + " title " + id + " \"" + words + "\" starts with a small letter");
  }
  return out;
}

// Drives the road at every size, a process each, and judges every stop against the 800x600 run:
// the faults not on the known list, and the known ones that fit now printed.
template <size_t N>
std::string misfitsOf(const Stop (&road)[N], const std::vector<KnownMisfit>& known,
                      const RoadStart& start = RoadStart()) {
  std::vector<std::future<RoadRun>> runs;
  for (const WindowSize& size : SIZES)
    runs.push_back(std::async(std::launch::async,
                              [&road, &start, size] { return driveRoad(road, size, start); }));
  std::vector<RoadRun> done;
  for (auto& r : runs) done.push_back(r.get());
  const RoadRun& design = done[0];
  if (!WIFEXITED(design.run.status) || WEXITSTATUS(design.run.status) != 0 ||
      design.reports.size() != N)
    return "the road at 800x600 did not end: " + design.run.err + "\n" + design.run.out;

  std::string unexpected, fitsNow;
  for (size_t s = 0; s < std::size(SIZES); ++s) {
    const WindowSize& size = SIZES[s];
    const RoadRun& r = done[s];
    const bool ended = WIFEXITED(r.run.status) && WEXITSTATUS(r.run.status) == 0;
    for (size_t n = 0; n < N; ++n) {
      const std::string stop = road[n].name;
      std::vector<std::string> faults;
      if (n >= r.reports.size()) {
        // The road stopped before it: a control out of reach, say.
        faults.push_back(n == r.reports.size() ? "the road stopped: " + r.run.err
                                               : "not reached");
      } else {
        const Report& here = r.reports[n];
        for (const std::string& f : here.faults)
          if (!rolls(stop) || !acrossTheWindow(f, size)) faults.push_back(f);
        if (s == 0)
          for (const Layer& layer : here.layers)
            for (auto& f : smallLetterTitles(layer)) faults.push_back(std::move(f));
        const Report& at800 = design.reports[n];
        for (size_t i = 0; s > 0 && i < here.layers.size(); ++i) {
          const Layer& layer = here.layers[i];
          if (i >= at800.layers.size() || at800.layers[i].name != layer.name) {
            faults.push_back(layer.name + " is not what the design shows there");
            continue;
          }
          for (auto& f : unscaledPictures(layer, at800.layers[i], size))
            faults.push_back(std::move(f));
          for (auto& f : textFaults(layer, at800.layers[i], size.height / 600.0, start.texts))
            faults.push_back(std::move(f));
          // A dialog's hand opens on the same widget at every size (the world map's menu opened
          // by its key showed it on Journal at 1920x1080, where the pointer's place met it).
          if (layer.finger != at800.layers[i].finger)
            faults.push_back(layer.name + " shows the hand on " + layer.finger + ", at 800x600 on " +
                             at800.layers[i].finger);
          if (!layer.content || !at800.layers[i].content) continue;
          const auto [dx, dy] = offDesign(layer, at800.layers[i], size);
          // Across, a rolling screen's content joins centred lines and a button placed by a
          // fraction of the width: no one middle follows the design there.
          if ((std::abs(dx) > OFF_CENTRE && !rolls(stop)) || std::abs(dy) > OFF_CENTRE)
            faults.push_back(layer.name + " off centre by " + number(dx) + "," + number(dy));
        }
      }
      if (n + 1 == N && n < r.reports.size() && !ended)
        faults.push_back("the road ended with an error: " + r.run.err);
      if (start.shots && size.name() == SHOT_SIZE.name() && n < r.reports.size()) {
        const auto shot = r.shots.find(shotName(stop));
        if (shot == r.shots.end() || !shot->second)
          faults.push_back("no picture " + shotName(stop));
        else if (auto same = matchesGolden(*shot->second, "tests/data/" + shotName(stop)); !same)
          faults.push_back(same.message());
      }
      const bool isKnown = knownMisfit(known, stop, size.name());
      if (faults.empty() && isKnown) fitsNow += "  " + stop + " at " + size.name() + "\n";
      if (faults.empty() || isKnown) continue;
      unexpected += stop + " at " + size.name() + ":\n";
      for (const auto& f : faults) unexpected += "  " + f + "\n";
    }
  }
  if (!fitsNow.empty())
    std::cout << "Known misfits that fit now (take them off the list):\n" << fitsNow;
  return unexpected;
}

TEST(ScreenFit, EveryScreenOfTheRoadFitsTheWindowAtEverySize) {
  EXPECT_EQ(misfitsOf(ROAD, KNOWN_MISFITS, RoadStart{nullptr, "", false, true}), "");
}

TEST(ScreenFit, EveryDialogOffTheRoadFitsTheWindowAtEverySize) {
  EXPECT_EQ(misfitsOf(OFF_ROAD, KNOWN_OFF_ROAD_MISFITS, RoadStart{nullptr, "", false, true}), "");
}

using com::corvanta::vexil::testing::WINDOW_SHAPES;
using com::corvanta::vexil::testing::WindowShape;

// A first start in the art style, no achievement's banner over the screens.
void styleOptions(const std::filesystem::path& home, bool hd) {
  gameDriveRun::writeOptions(home, std::string("<options><video><graphics><sprites value=\"") +
                                       (hd ? "hd" : "original") +
                                       "\"/></graphics></video><achievements><popup "
                                       "value=\"false\"/></achievements></options>");
}
void hdOptions(const std::filesystem::path& home) { styleOptions(home, true); }
void originalOptions(const std::filesystem::path& home) { styleOptions(home, false); }

// The layout's unit of a run: the smaller of the game's frame's width / 800 and height / 600,
// the frame as its first "fit" line gives it (the window up to 1,080 rows, the magnified
// picture's frame above, a 4:3 box in a window narrower than that).
double unitOf(const std::string& out) {
  int w = 0, h = 0;
  const size_t at = out.find("fit ");
  const size_t window = at == std::string::npos ? at : out.find(" window=", at);
  if (window == std::string::npos ||
      std::sscanf(out.c_str() + window, " window=%dx%d", &w, &h) != 2 || w <= 0 || h <= 0)
    return 0;
  return std::min(w / 800.0, h / 600.0);
}

// KNOWN_SHAPE_TEXTS: the texts whose ink at a shape is not the design's times the unit for a
// reason that is no fault of their size, by the shape's name, the screen and the start of their
// ids, each with why; a text whose size misses the unit is mended, not listed.
struct KnownShapeText {
  const char* shape;
  const char* layer;
  const char* idStart;
};
const std::vector<KnownShapeText> KNOWN_SHAPE_TEXTS = {
    // Below a unit of 1 (a portrait window's box, 0.76 and 0.84) the card's class icon stands
    // at its art's smallest whole step, 1:1 (40 columns where the unit's share is 30), as every
    // picture of pixel art there does; the name beside it has a third less room on the card and
    // takes smaller letters to stay on one line inside it (fitted, not cut).
    {"9x16", "State_Party", "gems/#34"},
    {"9x16", "State_Party", "gems/#12"},
    {"10x16", "State_Party", "gems/#34"},
    {"10x16", "State_Party", "gems/#12"},
    // "Level up!" is the design's size times 1.75 (12.25 pixels, 59 columns for the unit's
    // 60); at 800x600 its 7 hinted pixels draw the "p"'s tail at under half the ink, so the
    // design's ink it is measured against is 5 rows, not the 7 of its letters.
    {"16x10", "State_Party", "gems/#19"},
};

bool knownShapeText(const std::string& shape, const std::string& fault) {
  return std::any_of(std::begin(KNOWN_SHAPE_TEXTS), std::end(KNOWN_SHAPE_TEXTS),
                     [&](const KnownShapeText& k) {
                       return shape == k.shape &&
                              fault.rfind(std::string(k.layer) + " text " + k.idStart, 0) == 0;
                     });
}

class ScreenFitShapeTest : public ::testing::TestWithParam<std::tuple<WindowShape, bool>> {};

// The road at 800x600 in the start's style, which every shape's row judges its own drive
// against: driven once for the build and its assets. A drive that did not reach the road's end
// is kept by none, and its row reports it.
RoadRun designRoad(const RoadStart& start, bool hd) {
  namespace fs = std::filesystem;
  struct Unended {
    RoadRun run;
  };
  fs::path made;
  try {
    made = madeOnce::folder("fit-design", hd ? "hd" : "original", [&start](const fs::path& part) {
      RoadRun r = driveRoad(ROAD, WindowSize{800, 600}, start);
      if (r.run.status != 0 || r.reports.size() != std::size(ROAD)) throw Unended{std::move(r)};
      std::ofstream(part / "out", std::ios::binary) << r.run.out;
      std::ofstream(part / "err", std::ios::binary) << r.run.err;
    });
  } catch (Unended& u) {
    return std::move(u.run);
  }
  RoadRun r;
  r.run.status = 0;
  r.run.out = gameDriveRun::slurp(made / "out");
  r.run.err = gameDriveRun::slurp(made / "err");
  r.reports = reportsOf(r.run.out);
  return r;
}

// At every window shape, in each art style, every text of the road's screens and dialogs takes
// its 800x600 lines and its ink is the design's in that style times the unit (textFaults), as
// the five sizes' road checks at the height's unit: the road at 800x600 (designRoad) beside
// it, the two drives at once.
TEST_P(ScreenFitShapeTest, EveryTextsInkIsTheDesignsTimesTheUnit) {
  const auto& [shape, hd] = GetParam();
  const RoadStart start{hd ? &hdOptions : &originalOptions, "", false, true};
  auto design = std::async(std::launch::async, [&start, hd] { return designRoad(start, hd); });
  const RoadRun here = driveRoad(ROAD, shape.size, start);
  const RoadRun at800 = design.get();
  ASSERT_EQ(at800.reports.size(), std::size(ROAD)) << at800.run.err << at800.run.out;
  ASSERT_EQ(here.reports.size(), std::size(ROAD)) << here.run.err << here.run.out;
  const double unit = unitOf(here.run.out);
  ASSERT_GT(unit, 0) << here.run.out;
  std::string faults;
  for (size_t n = 0; n < std::size(ROAD); ++n) {
    const Report &r = here.reports[n], &d = at800.reports[n];
    for (size_t i = 0; i < r.layers.size(); ++i) {
      if (i >= d.layers.size() || d.layers[i].name != r.layers[i].name) {
        faults += std::string(ROAD[n].name) + ": " + r.layers[i].name + " is not the design's\n";
        continue;
      }
      for (const std::string& f : textFaults(r.layers[i], d.layers[i], unit, true))
        if (!knownShapeText(shape.name, f)) faults += std::string(ROAD[n].name) + ": " + f + "\n";
    }
  }
  EXPECT_EQ(faults, "") << "at the unit " << unit;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ScreenFitShapeTest,
    ::testing::Combine(::testing::ValuesIn(WINDOW_SHAPES), ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<WindowShape, bool>>& i) {
      return std::string(std::get<0>(i.param).name) + "_" + std::get<0>(i.param).size.name() +
             (std::get<1>(i.param) ? "_HD" : "_Original");
    });

// Whether the picture shows letters in the box: two colours there of which the rarer takes a
// few pixels (ink on a ground), not one flat colour.
bool inkIn(const vellum::display::BitmapData& shot, int x, int y, int w, int h) {
  std::map<uint32_t, int> counts;
  for (int j = std::max(0, y); j < std::min(shot.height(), y + h); ++j)
    for (int i = std::max(0, x); i < std::min(shot.width(), x + w); ++i)
      ++counts[shot.getPixel32(i, j) | 0xFF000000u];
  if (counts.size() < 2) return false;
  int most = 0, all = 0;
  for (const auto& [colour, n] : counts) {
    most = std::max(most, n);
    all += n;
  }
  return all - most >= 4;
}

struct TextAt {
  std::string id;
  int x = 0, y = 0, w = 0, h = 0;
  bool fits = false;
  // What it reads, as the report writes it.
  std::string text;
};

std::vector<TextAt> textsOf(const std::string& out, const std::string& layer) {
  static const std::regex line(
      R"re(^text (\S+) (-?\d+),(-?\d+) (\d+)x(\d+) fits=(yes|no) covered=\S+ lines=\d+ ink=\S+ "(.*)"$)re");
  std::vector<TextAt> texts;
  std::string where;
  std::istringstream in(out);
  for (std::string l; std::getline(in, l);) {
    if (l.rfind("texts ", 0) == 0) where = l.substr(6);
    std::smatch m;
    if (where == layer && std::regex_match(l, m, line))
      texts.push_back({m[1], std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[5]),
                       m[6] == "yes", m[7]});
  }
  return texts;
}

// The reports stand where the window shows things: at 1280x720 the battle's texts, drawn
// through a camera placed in the window, are reported where their letters are seen; the map
// preview's enemy tooltip, reached by resting the pointer on an enemy, holds its name and its
// lines (texts of no alignment of their own, drawn at the left) inside its box, where the
// picture shows them.
TEST(ScreenFit, TheTextsAreReportedWhereTheWindowShowsTheirLetters) {
  namespace fs = std::filesystem;
  const testfiles::TempFolder dir("evig-fit");
  const fs::path battle = dir / "battle.png", tooltip = dir / "tooltip.png";
  const gameDriveRun::DriveRun run = gameDriveRun::drive(
      "--until State_LoadGame --frames 30 --click btn_affirm --until State_Title --click "
      "btn_saves --until State_SaveMenu --click slot_1/btn_new --click btn_default --until "
      "State_YouGot --click btn_continue --until State_Overworld --click btn_battle --frames 30 "
      "--hover icons/#0 --frames 40 --texts --shot '" + tooltip.string() + "' --click btn_begin "
      "--until State_Battle --dismiss Popup_Tutorial btn_next --frames 60 --texts --shot '" +
      battle.string() + "' -- -nosplash -window 1280x720");
  ASSERT_TRUE(WIFEXITED(run.status));
  ASSERT_EQ(WEXITSTATUS(run.status), 0) << run.out << run.err;
  const auto battleShot = vellum::display::BitmapData::fromFile(battle.string());
  const auto tooltipShot = vellum::display::BitmapData::fromFile(tooltip.string());
  ASSERT_TRUE(battleShot && tooltipShot);

  int seen = 0;
  for (const auto& t : textsOf(run.out, "State_Battle")) {
    if (t.id.rfind("wave_", 0) != 0 && t.id.rfind("mcg_", 0) != 0) continue;
    ++seen;
    EXPECT_TRUE(inkIn(*battleShot, t.x, t.y, t.w, t.h)) << t.id << " at " << t.x << "," << t.y;
  }
  EXPECT_GE(seen, 4) << run.out;

  // The tooltip's title, then its body.
  std::vector<TextAt> tip;
  for (const auto& t : textsOf(run.out, "Popup_MapPreview"))
    if (t.id.rfind("Popup_MapPreview/#", 0) == 0 && t.h > 0) tip.push_back(t);
  ASSERT_GE(tip.size(), 2u) << run.out;
  const TextAt& title = tip[tip.size() - 2];
  const TextAt& body = tip.back();
  EXPECT_EQ(title.x, body.x) << "both start at the box's left padding";
  EXPECT_LT(title.w, body.w);
  for (const TextAt* t : {&title, &body}) {
    EXPECT_TRUE(t->fits) << t->id;
    EXPECT_TRUE(inkIn(*tooltipShot, t->x, t->y, std::min(t->w, 20), t->h)) << t->id;
  }
}

}  // namespace

namespace {

// Small texts of two screens on the road scale with the window's height as at 800x600: the
// battle's hero buttons (their level and their key letter), and the tooltip a player reads
// with the pointer resting on the town shop's first row (the row's item, built in code with no
// font of its own), drawn beside its row inside the shop's panel. The shop is measured with the
// tooltip and without it: the tooltip's box, as drawn, takes no room outside the panel.
struct SmallTexts {
  gameDriveRun::DriveRun run;
  std::vector<Report> reports;
};

SmallTexts driveSmallTexts(const WindowSize& size) {
  std::string steps;
  for (const Stop& stop : ROAD) {
    steps += std::string(" ") + stop.steps;
    if (std::string(stop.name) == "battle") steps += " --texts";
    if (std::string(stop.name) == "shop") break;
  }
  steps += " --fit --texts --hover shop/merch1/backing --frames 60 --fit --texts";
  SmallTexts r{gameDriveRun::drive(steps + " -- -nosplash -window " + size.name()), {}};
  r.reports = reportsOf(r.run.out);
  return r;
}

// The height of the first text line of the screen or dialog `layer` whose id starts so and
// whose text starts so, but not of the id `not`; -1 for none.
int textHeight(const std::string& out, const std::string& layer, const std::string& idStart,
               const std::string& textStart, const std::string& notId = std::string()) {
  static const std::regex line(R"re(^text (\S+) (-?\d+),(-?\d+) (\d+)x(\d+) .* "(.*)"$)re");
  std::istringstream in(out);
  std::string where;
  for (std::string l; std::getline(in, l);) {
    if (l.rfind("texts ", 0) == 0) where = l.substr(6);
    std::smatch m;
    if (where != layer || !std::regex_match(l, m, line)) continue;
    const std::string id = m[1], text = m[6];
    if (id.rfind(idStart, 0) == 0 && text.rfind(textStart, 0) == 0 && id != notId)
      return std::stoi(m[5]);
  }
  return -1;
}

TEST(ScreenFit, TheHeroButtonsTextsAndTheShopRowsTooltipScaleWithTheWindow) {
  std::vector<std::future<SmallTexts>> runs;
  for (const WindowSize& size : SIZES)
    runs.push_back(std::async(std::launch::async, driveSmallTexts, size));
  for (size_t s = 0; s < std::size(SIZES); ++s) {
    const WindowSize& size = SIZES[s];
    const SmallTexts r = runs[s].get();
    SCOPED_TRACE(size.name());
    ASSERT_TRUE(WIFEXITED(r.run.status));
    ASSERT_EQ(WEXITSTATUS(r.run.status), 0) << r.run.out << r.run.err;
    const double k = size.height / 600.0;

    // 12 rows of letters at 600 rows, scaled; two rows of rounding.
    const int level = textHeight(r.run.out, "State_Battle", "char_0/label", "LV");
    const int key = textHeight(r.run.out, "State_Battle", "char_0/label", "Z");
    ASSERT_GT(level, 0) << r.run.out;
    ASSERT_GT(key, 0) << r.run.out;
    EXPECT_GE(level, std::floor(12 * k) - 2) << "the hero button's level";
    EXPECT_GE(key, std::floor(12 * k) - 2) << "the hero button's key";

    ASSERT_EQ(r.reports.size(), 2u) << r.run.out;
    ASSERT_FALSE(r.reports[0].layers.empty());
    ASSERT_FALSE(r.reports[1].layers.empty());
    const Layer &bare = r.reports[0].layers[0], &tip = r.reports[1].layers[0];
    ASSERT_EQ(tip.name, "State_Town");
    ASSERT_TRUE(bare.content && tip.content) << r.run.out;
    // At 800x600 the box's edge stands 2 pixels left of the panel's: so much, scaled, and a
    // pixel of rounding.
    EXPECT_GE(tip.content->x, bare.content->x - 2 * k - 1) << "the tooltip reaches past the panel";
    EXPECT_NEAR(tip.content->x + tip.content->w, bare.content->x + bare.content->w, 1);
    EXPECT_NEAR(tip.content->y, bare.content->y, 1);
    EXPECT_NEAR(tip.content->h, bare.content->h, 1);
    // The tooltip's title is the row's item name, a text apart from the row's own; 10 rows of
    // letters at 600 rows, scaled.
    const int title = textHeight(r.run.out, "State_Town", "", "Rusted Sword", "item_text");
    ASSERT_GT(title, 0) << r.run.out;
    EXPECT_GE(title, std::floor(10 * k) - 1) << "the tooltip's title";
  }
}

// The steps of each window size driven at it, a process each, in the sizes' order.
std::vector<std::future<gameDriveRun::DriveRun>> driveAtEverySize(
    const std::function<std::string(const WindowSize&)>& stepsAt) {
  std::vector<std::future<gameDriveRun::DriveRun>> runs;
  for (const WindowSize& size : SIZES)
    runs.push_back(std::async(std::launch::async, [steps = stepsAt(size), size] {
      return gameDriveRun::drive(steps + " -- -nosplash -window " + size.name());
    }));
  return runs;
}

// The same steps at every window size.
std::vector<std::future<gameDriveRun::DriveRun>> driveAtEverySize(const std::string& steps) {
  return driveAtEverySize([&steps](const WindowSize&) { return steps; });
}

// The run ended as a drive that went its whole way ends.
void ranToTheEnd(const gameDriveRun::DriveRun& run) {
  ASSERT_TRUE(WIFEXITED(run.status));
  ASSERT_EQ(WEXITSTATUS(run.status), 0) << run.out << run.err;
}

// The middle of the map preview's Normal star in a window of that size (150pt into the centred
// 560pt panel, 110pt wide; 196pt down, 72pt high).
std::string normalStarAt(const WindowSize& size) {
  const double k = size.height / 600.0;
  return number((size.width - 800 * k) / 2 + 325 * k) + "," + number(232 * k);
}

// The language chooser's tooltip (a volunteer translation's note, built in code), reached by
// resting the pointer on the French radio, stands inside the dialog at every size, as at
// 800x600: the dialog measured with it is the dialog measured without it.
TEST(ScreenFit, TheLanguageChoosersTooltipStandsInsideItsDialog) {
  auto runs = driveAtEverySize(
      "--until State_LoadGame --frames 30 --fit --texts --hover radios:1 --frames 60 --fit "
      "--texts");
  for (size_t s = 0; s < std::size(SIZES); ++s) {
    SCOPED_TRACE(SIZES[s].name());
    const gameDriveRun::DriveRun run = runs[s].get();
    ASSERT_TRUE(WIFEXITED(run.status));
    ASSERT_EQ(WEXITSTATUS(run.status), 0) << run.out << run.err;
    const std::vector<Report> reports = reportsOf(run.out);
    ASSERT_EQ(reports.size(), 2u) << run.out;
    std::optional<Box> bare, tip;
    for (const Layer& l : reports[0].layers)
      if (l.name == "Popup_Localization") bare = l.content;
    for (const Layer& l : reports[1].layers)
      if (l.name == "Popup_Localization") tip = l.content;
    ASSERT_TRUE(bare && tip) << run.out;
    EXPECT_NEAR(tip->x, bare->x, 1);
    EXPECT_NEAR(tip->y, bare->y, 1);
    EXPECT_NEAR(tip->w, bare->w, 1);
    EXPECT_NEAR(tip->h, bare->h, 1);
    EXPECT_NE(run.out.find("Traduction b"), std::string::npos) << "the tooltip shows";
  }
}

// The boxes of the tooltips a --finger step reports for the layer, one a step, in order.
std::vector<Box> tooltipsOf(const std::string& out, const std::string& layer) {
  const std::regex line("^tooltip " + layer + R"re( (-?\d+),(-?\d+) (\d+)x(\d+) ".*"$)re");
  std::vector<Box> boxes;
  std::istringstream in(out);
  for (std::string l; std::getline(in, l);)
    if (std::smatch m; std::regex_match(l, m, line))
      boxes.push_back({std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4])});
  return boxes;
}

bool overlap(const Box& a, const Box& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// The preview's star tooltip, raised by the pointer resting on the Normal star and by the keys'
// hand (Left twice from the preselected star: onto the casual one), stands right of the stars'
// region, beside the rewards, at one place for both, covering no star, no text and no button,
// and its letters scale with the window: beside its star the box lay over the next star, and
// above the stars over the site's second line.
TEST(ScreenFit, TheStarsTooltipStandsAtItsRegionCoveringNothingAndScales) {
  auto runs = driveAtEverySize([](const WindowSize& size) {
    return "--until State_LoadGame --frames 30 --click btn_affirm --until State_Title --click "
           "btn_saves --until State_SaveMenu --click slot_1/btn_new --click btn_default --until "
           "State_YouGot --click btn_continue --until State_Overworld --click btn_battle --frames "
           "30 --hover " + normalStarAt(size) + " --frames 40 --finger --fit --texts --key LEFT "
           "--frames 30 --key LEFT --frames 30 --finger --fit --texts";
  });
  std::optional<double> designTitle, designBody;
  for (size_t s = 0; s < std::size(SIZES); ++s) {
    SCOPED_TRACE(SIZES[s].name());
    const gameDriveRun::DriveRun run = runs[s].get();
    ASSERT_NO_FATAL_FAILURE(ranToTheEnd(run));
    const std::vector<Box> tips = tooltipsOf(run.out, "Popup_MapPreview");
    const std::vector<Report> reports = reportsOf(run.out);
    ASSERT_EQ(tips.size(), 2u) << "the pointer's and the keys' tooltip\n" << run.out;
    ASSERT_EQ(reports.size(), 2u) << run.out;
    EXPECT_NEAR(tips[0].x, tips[1].x, 1) << "the pointer's and the keys' stand alike";
    EXPECT_NEAR(tips[0].y + tips[0].h / 2, tips[1].y + tips[1].h / 2, 1);
    for (size_t n = 0; n < 2; ++n) {
      const Layer* page = nullptr;
      for (const Layer& l : reports[n].layers)
        if (l.name == "Popup_MapPreview") page = &l;
      ASSERT_TRUE(page) << run.out;
      // The buttons, and the stars: the pictures their difficulty's label is set under.
      std::vector<std::pair<std::string, Box>> covered;
      for (const auto& [id, box] : page->pictures)
        if (id.rfind("btn_", 0) == 0) covered.emplace_back(id, box);
      int stars = 0;
      for (const auto& [id, text] : page->texts) {
        if (!id.ends_with("/label")) continue;
        const auto star = page->pictures.find(id.substr(0, id.size() - 6));
        if (star == page->pictures.end() || id.rfind("btn_", 0) == 0) continue;
        ++stars;
        covered.emplace_back(text.words, star->second);
      }
      EXPECT_EQ(stars, 3) << "the ford's three stars";
      // And the page's own texts: the site's lines, the rewards, the waves and the enemies.
      for (const TextAt& t : textsOf(run.out, "Popup_MapPreview"))
        if (t.id.rfind("text_", 0) == 0)
          covered.emplace_back(t.id, Box{double(t.x), double(t.y), double(t.w), double(t.h)});
      for (const auto& [what, box] : covered)
        EXPECT_FALSE(overlap(tips[n], box))
            << (n ? "the keys' " : "the pointer's ") << "tooltip covers " << what;
    }
    std::optional<TextAt> title, body;
    for (const TextAt& t : textsOf(run.out, "Popup_MapPreview")) {
      if (t.text == "Casual" && !t.id.ends_with("/label")) title = t;
      if (t.text.rfind("Gentler", 0) == 0) body = t;
    }
    ASSERT_TRUE(title && body) << run.out;
    const double k = SIZES[s].height / 600.0;
    if (s == 0) {
      designTitle = title->h;
      designBody = body->h;
      continue;
    }
    ASSERT_TRUE(designTitle && designBody);
    EXPECT_GE(title->h, *designTitle * k * 0.9) << "the title's letters scale";
    EXPECT_GE(body->h, *designBody * k * 0.9) << "the body's letters scale";
  }
}

// The preview's tooltips, a star's and an enemy's raised by the pointer resting on them, cover
// no text and no button of the preview on the ford's first visit, on a visit once it is won,
// when its rewards hold an item, and on the Mire Path's, whose value is longer: right of the
// values a star's lay over the top rows of "RUSTED SWORD" and over "+ 160 SCRAP", and beside
// its icon an enemy's over the waves, the levels and the top of Cancel.
TEST(ScreenFit, ThePreviewsTooltipsCoverNoTextOnAnyVisit) {
  const std::string won =
      std::string(gameDriveRun::TO_THE_MAP) +
      " --click btn_battle --frames 30 --click btn_begin --until State_Battle --frames 300 "
      "--dismiss Popup_Tutorial btn_next --frames 100 --call instaVictory --until State_Party "
      "--frames 60 --click continue --until State_YouGot --frames 30 --click btn_continue --until "
      "State_Overworld --frames 60";
  struct Visit {
    const char* name;
    std::string to;
    bool enemy;
    // A word the rewards shown must hold: the visit is the one meant.
    const char* reward;
  };
  const Visit visits[] = {{"the ford's first visit", gameDriveRun::TO_THE_MAP, true, "XP"},
                          {"the won ford", won, true, "SWORD"},
                          {"the Mire Path", won + " --pearl 3", false, "SCRAP"}};
  for (const Visit& visit : visits) {
    SCOPED_TRACE(visit.name);
    auto runs = driveAtEverySize([&visit](const WindowSize& size) {
      return visit.to + " --click btn_battle --frames 30 --texts --fit --hover " +
             normalStarAt(size) + " --frames 40 --finger" +
             (visit.enemy ? " --hover icons/#0 --frames 40 --finger" : "");
    });
    for (size_t s = 0; s < std::size(SIZES); ++s) {
      SCOPED_TRACE(SIZES[s].name());
      const gameDriveRun::DriveRun run = runs[s].get();
      ASSERT_NO_FATAL_FAILURE(ranToTheEnd(run));
      const std::vector<Box> tips = tooltipsOf(run.out, "Popup_MapPreview");
      ASSERT_EQ(tips.size(), visit.enemy ? 2u : 1u) << "the star's and the enemy's\n" << run.out;
      const std::vector<Report> reports = reportsOf(run.out);
      ASSERT_EQ(reports.size(), 1u) << run.out;
      // Every text of the preview, as shown before a tooltip, and its buttons.
      std::vector<std::pair<std::string, Box>> shown;
      bool reward = false;
      for (const TextAt& t : textsOf(run.out, "Popup_MapPreview")) {
        shown.emplace_back(t.text, Box{double(t.x), double(t.y), double(t.w), double(t.h)});
        reward = reward || (t.id.rfind("text_reward", 0) == 0 &&
                            t.text.find(visit.reward) != std::string::npos);
      }
      EXPECT_TRUE(reward) << "no reward of " << visit.reward << "\n" << run.out;
      for (const Layer& l : reports[0].layers)
        if (l.name == "Popup_MapPreview")
          for (const auto& [id, box] : l.pictures)
            if (id.rfind("btn_", 0) == 0) shown.emplace_back(id, box);
      ASSERT_FALSE(shown.empty()) << run.out;
      for (size_t n = 0; n < tips.size(); ++n)
        for (const auto& [what, box] : shown)
          EXPECT_FALSE(overlap(tips[n], box)) << (n ? "the enemy's " : "the star's ")
                                              << "tooltip covers " << what;
    }
  }
}

}  // namespace

namespace {

// The screens and dialogs farther off the road, each reached as a player reaches it: the
// start-up screen, the title's goodies, the save menu's credits, the mods menu's export choices
// (check boxes) and its list of the player's mods; in a game of three times the gold, the town
// shop's quick equip, a hired recruit's redesign, the party's question when its skills changed
// and a bonus mission's preview; the battle's end; and the error screen a broken mod brings.
const Stop TITLE_AND_SAVES[] = {
    // The start-up screen's count of its tasks, two of fourteen done.
    {"start-up", "--frames 4"},
    {"goodies",
     "--until State_LoadGame --frames 30 --click btn_affirm --until State_Title --frames 60 "
     "--click btn_secret --frames 30"},
    {"credits",
     "--click btn_cancel --frames 30 --click btn_saves --until State_SaveMenu --frames 30 "
     "--click btn_credits --until State_Credits --frames 500"},
    {"export choices",
     "--click btn_skip --until State_SaveMenu --frames 30 --click btn_mods --frames 30 --click "
     "radios:export --frames 5 --click btn_affirm --frames 30 --click btn_affirm --frames 30"},
    // The export made, its folder not opened: the new mod stands in the list.
    {"my mods",
     "--click btn_affirm --frames 60 --click btn_affirm --frames 30 --click btn_cancel --frames "
     "30 --click btn_mods --frames 30 --click radios:browse --frames 5 --click btn_affirm "
     "--frames 30"},
};

const Stop PARTY_AND_TOWN[] = {
    // The first battle pays for a recruit, the second member of the berserkers; the shop's
    // first axe is one the first berserker can wear.
    {"quick equip",
     "--until State_LoadGame --frames 30 --click btn_affirm --until State_Title --frames 60 "
     "--click btn_saves --until State_SaveMenu --click slot_1/btn_new --frames 30 --click "
     "btn_custom --frames 30 --click gold:plus --frames 2 --click gold:plus --frames 2 --click "
     "gold:plus --frames 2 --click gold:plus --frames 2 --click gold:plus --frames 2 --click "
     "gold:plus --frames 2 --click gold:plus --frames 2 --click gold:plus --frames 10 --click "
     "btn_affirm --until State_YouGot --frames 60 --click btn_continue --until State_Overworld "
     "--frames 60 --click btn_battle --frames 30 --click btn_begin --until State_Battle --frames "
     "300 --dismiss Popup_Tutorial btn_next --frames 100 --call instaVictory --until State_Party "
     "--frames 60 --click continue --until State_YouGot --frames 30 --click btn_continue --until "
     "State_Overworld --frames 60 --pearl 2 --click btn_town --frames 30 --click btn_begin "
     "--until State_Town --frames 30 --dismiss Popup_Tutorial btn_next --frames 10 --click "
     "btn_item_0 --frames 40 --click shop/shop_tab2 --frames 20 --click shop/merch1/backing "
     "--frames 10 --click shop/merch1/btn_buy --frames 40"},
    {"redesign",
     "--click btn_close --frames 30 --click btn_close_shop --frames 30 --click btn_recruit "
     "--frames 40 --click recruit/recruit_hire_btn --frames 30 --click btn_affirm --until "
     "State_YouGot --frames 30 --click btn_continue --frames 60 --until State_Town --frames 30 "
     "--click recruit/recruit_close --frames 30 --click btn_leave --until State_Overworld "
     "--frames 60 --click party_btn --frames 40 --dismiss Popup_Tutorial btn_next --frames 20 "
     "--click gems/#4 --frames 10 --dismiss Popup_Tutorial btn_next --frames 20 --click "
     "redesign --frames 30"},
    // A point spent on Cleave, the berserker's first skill, then Continue.
    {"keep these skills",
     "--click btn_cancel_redesign --frames 30 --click skills/#9 --frames 10 --click continue "
     "--frames 30"},
    // The bonus missions' first challenge, previewed beside their list.
    {"bonus mission preview",
     "--click btn_affirm --until State_Overworld --frames 60 --click bonus_btn --frames 30 "
     "--click btn_select --frames 30"},
};

// The first battle left to run its course with no hero summoned, its tutorials read as they
// come: the keeper alone holds, and the battle's end tells how it went.
const Stop BATTLE_END[] = {
    {"passed",
     "--until State_LoadGame --frames 30 --click btn_affirm --until State_Title --frames 60 "
     "--click btn_saves --until State_SaveMenu --click slot_1/btn_new --click btn_default "
     "--until State_YouGot --frames 60 --click btn_continue --until State_Overworld --frames 60 "
     "--click btn_battle --frames 30 --click btn_begin --until State_Battle --frames 300 "
     "--dismiss Popup_Tutorial btn_next --frames 30 --dismiss Popup_Tutorial btn_next --frames "
     "60 --time-scale 20 --frames 200 --dismiss Popup_Tutorial btn_next --frames 200 --dismiss "
     "Popup_Tutorial btn_next --frames 200 --dismiss Popup_Tutorial btn_next --frames 200 "
     "--dismiss Popup_Tutorial btn_next --frames 200 --dismiss Popup_Tutorial btn_next --frames "
     "200 --dismiss Popup_Tutorial btn_next --time-scale 1 --frames 30"},
};

const Stop BROKEN_MOD[] = {
    {"error screen",
     "--until State_LoadGame --frames 30 --click btn_affirm --until StateError --frames 30"},
};

// A mod whose title screen's layout includes a part of the mod's own, cut short: with no file
// of the game's to stand in for it, the title falls to the error screen, whose message names
// the layout and the part by their whole paths. Named after `brokenModName`, so a test can make
// those paths as long as it likes.
std::string brokenModName = "BROKEN";
void writeBrokenMod(const std::filesystem::path& home) {
  const std::filesystem::path mod = home / "data/Corvanta/EmberVigil/mods" / brokenModName;
  std::filesystem::create_directories(mod / "xml/ui");
  std::ofstream(mod / "settings.xml") << "<settings><game name=\"ev1\"/></settings>";
  std::ifstream in(std::filesystem::path(EV_SOURCE_DIR) / "assets/xml/ui/state_title.xml",
                   std::ios::binary);
  std::string title((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  title.replace(title.find("<layout>"), 8, "<layout><include name=\"ui/broken_part\"/>");
  std::ofstream(mod / "xml/ui/state_title.xml", std::ios::binary) << title;
  std::ofstream(mod / "xml/ui/broken_part.xml") << "<layout><sprite name=\"screen\"";
}

TEST(ScreenFit, TheStartTheTitlesAndTheSaveMenusFartherDialogsFitTheWindowAtEverySize) {
  EXPECT_EQ(misfitsOf(TITLE_AND_SAVES, {}, RoadStart{nullptr, "", true, true}), "");
}

TEST(ScreenFit, TheBattlesEndFitsTheWindowAtEverySize) {
  EXPECT_EQ(misfitsOf(BATTLE_END, {}, RoadStart{nullptr, "", true, true}), "");
}

TEST(ScreenFit, TheTownsAndThePartysFartherDialogsFitTheWindowAtEverySize) {
  EXPECT_EQ(misfitsOf(PARTY_AND_TOWN, {}, RoadStart{nullptr, "", true, true}), "");
}

// A dialog draws its dimming alone for its first frames, until it is ready: the report then
// shows none of its widgets (they stood at the window's top left, not yet placed), and once it
// is ready every one where it is drawn.
TEST(ScreenFit, ADialogGettingReadyIsReportedAsItIsDrawn) {
  const gameDriveRun::DriveRun run = gameDriveRun::drive(
      "--until State_LoadGame --frames 30 --click btn_affirm --until State_Title --frames 60 "
      "--click btn_saves --until State_SaveMenu --frames 30 --click btn_mods --frames 1 --fit "
      "--texts --frames 30 --fit --texts -- -nosplash -window 800x600");
  ASSERT_TRUE(WIFEXITED(run.status));
  ASSERT_EQ(WEXITSTATUS(run.status), 0) << run.out << run.err;
  const std::vector<Report> reports = reportsOf(run.out);
  ASSERT_EQ(reports.size(), 2u) << run.out;
  for (size_t n = 0; n < 2; ++n) {
    SCOPED_TRACE(n == 0 ? "getting ready" : "ready");
    ASSERT_EQ(reports[n].layers.size(), 2u) << run.out;
    const Layer& dialog = reports[n].layers[1];
    ASSERT_EQ(dialog.name, "Popup_Radios");
    EXPECT_EQ(dialog.pictures.count("btn_affirm"), n) << run.out;
    if (n == 0) continue;
    ASSERT_TRUE(dialog.content);
    EXPECT_EQ(dialog.content->x, 200);
    EXPECT_EQ(dialog.pictures.at("btn_affirm").x, 260);
  }
}

TEST(ScreenFit, TheErrorScreenABrokenModBringsFitsTheWindowAtEverySize) {
  EXPECT_EQ(misfitsOf(BROKEN_MOD, {},
                      RoadStart{writeBrokenMod, "-mod BROKEN", false, true}),
            "");
}

// The error screen's message takes the same lines at every size whatever the length of the
// path it names (the temporary folder's, the mod's name): its last word went onto a fourth line
// at 1920x1080 alone when the folder's path was 15 to 17 characters long.
TEST(ScreenFit, TheErrorScreensMessageWrapsAsTheDesignsForAPathOfAnyLength) {
  const std::string saved = brokenModName;
  for (size_t extra = 0; extra < 12; ++extra) {
    brokenModName = "BROKEN" + std::string(extra, 'X');
    SCOPED_TRACE(brokenModName);
    const RoadStart start{writeBrokenMod, "-mod " + brokenModName, false, true};
    std::vector<std::future<RoadRun>> runs;
    for (const WindowSize& size : SIZES)
      runs.push_back(std::async(std::launch::async,
                                [&start, size] { return driveRoad(BROKEN_MOD, size, start); }));
    std::optional<int> designLines;
    for (size_t n = 0; n < std::size(SIZES); ++n) {
      const RoadRun r = runs[n].get();
      SCOPED_TRACE(SIZES[n].name());
      ASSERT_EQ(r.reports.size(), 1u) << r.run.out << r.run.err;
      std::optional<int> lines;
      for (const Layer& layer : r.reports[0].layers)
        if (const auto at = layer.texts.find("text_body"); at != layer.texts.end())
          lines = at->second.lines;
      ASSERT_TRUE(lines) << r.run.out;
      if (!designLines) designLines = lines;
      EXPECT_EQ(*lines, *designLines) << "the message's lines";
    }
  }
  brokenModName = saved;
}

}  // namespace

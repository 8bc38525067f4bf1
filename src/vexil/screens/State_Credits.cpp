#include "vexil/screens/State_Credits.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <regex>
#include <tuple>
#include <utility>

#include "kite/KtG.h"
#include "kite/KtObject.h"
#include "kite/KtSprite.h"
#include "kite/addons/ui/BorderDef.h"
#include "kite/addons/ui/FontDef.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUICursor.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/addons/ui/U.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/graphics/frames/KtImageFrame.h"
#include "kite/group/KtTypedSpriteGroup.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/math/KtPoint.h"
#include "kite/system/frontEnds/SignalFrontEnd.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "lexicon/Replace.h"
#include "vellum/Assets.h"
#include "vellum/Lib.h"
#include "vellum/core/Error.h"
#include "vellum/core/Trace.h"
#include "vellum/display/BitmapData.h"
#include "vellum/geom/Point.h"
#include "vellum/geom/Rectangle.h"
#include "vellum/net/URLRequest.h"
#include "vellum/text/TextField.h"
#include "vellum/text/TextLayout.h"
#include "vellum/text/TextFormat.h"
#include "vexil/app/Main.h"
#include "vexil/screens/State_SaveMenu.h"
#include "vexil/screens/State_Title.h"
#include "vexil/util/CallbackSprite.h"
#include "vexil/util/StructStringPoint.h"
#include "vexil/util/SoundManager.h"

namespace com::corvanta::vexil {

using kite::addons::ui::FontDef;
using kite::addons::ui::KtUIButton;
using kite::addons::ui::KtUIText;
using kite::addons::ui::U;
using vellum::core::cast;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;
using vellum::xml::XmlElement;

namespace {

struct SizeRow {
  const char* size;
  int32_t heading, regular, step;
};
// Heading and regular font sizes and the line step, in 600-high pixels.
constexpr SizeRow SIZES[] = {
    {"tiny", 18, 12, 16}, {"small", 20, 14, 18}, {"medium", 22, 16, 20}, {"huge", 40, 24, 38}};
constexpr int32_t DEFAULT_HEADING = 24, DEFAULT_REGULAR = 18;
constexpr double TITLE_GAP = 35, LINE_STEP = 22, CREDIT_GAP = 45;
constexpr double COLUMNS_WIDTH = 800, SIDE_COLUMN = 250, MIDDLE_COLUMN = 300;
constexpr double LINK_WIDTH = 350, LINK_HEIGHT = 18, LINK_FONT = 18, LINK_RAISE = 2;

Ref<KtUIText> textAt(double x, double y, double width, const Ref<FontDef>& style) {
  auto t = make<KtUIText>(x, y, width, std::string());
  if (style) style->apply(nullptr, t);
  return t;
}

// Draws a sprite's picture into `target` where the sprite stands: over a transparent picture
// its pixels stay its own, and where pictures overlap they blend as on the screen, the later
// over the earlier.
void drawInto(vellum::display::BitmapData& target, const Ref<kite::KtSprite>& sprite) {
  const Ref<vellum::display::BitmapData> pixels = sprite ? sprite->get_pixels() : nullptr;
  if (!pixels) return;
  target.copyPixels(*pixels, vellum::geom::Rectangle(0, 0, pixels->width(), pixels->height()),
                    vellum::geom::Point(std::floor(sprite->x - sprite->offset->x),
                                        std::floor(sprite->y - sprite->offset->y)),
                    true);
}

// A transparent picture of the screen in the bitmap cache.
Ref<kite::KtSprite> screenPicture(const std::string& name) {
  auto picture = make<kite::KtSprite>(0, 0);
  picture->makeGraphic(kite::KtG::width, kite::KtG::height, 0, true,
                       kite::KtG::bitmap->getUniqueKey(name));
  return picture;
}

// A sprite's pixels as they would be drawn on the screen at its alpha, a button's label too,
// into `target` where they stand, less `top`.
void stamp(vellum::display::BitmapData& target, const Ref<kite::KtSprite>& sprite, double alpha,
           double top = 0) {
  const auto one = [&](const Ref<kite::KtSprite>& s) {
    s->set_alpha(alpha);
    s->drawFrame(true);
    if (const auto& pixels = s->framePixels)
      target.copyPixels(*pixels, vellum::geom::Rectangle(0, 0, pixels->width(), pixels->height()),
                        vellum::geom::Point(std::floor(s->x - s->offset->x),
                                            std::floor(s->y - s->offset->y - top)),
                        true);
  };
  one(sprite);
  if (const auto button = cast<KtUIButton>(sprite); button && button->label && button->label->visible)
    one(button->label);
}

// Lets go of what a closed screen held a slice a frame, from the frame after the one that opens
// the next screen (before their updates): the records of tens of thousands of credits take
// longer to free than a frame. `held->letGoSome(n)` frees n records and tells whether all are
// gone.
template <class Held>
void letGoOverFrames(const std::shared_ptr<Held>& held, size_t records) {
  using Listener = kite::util::KtSignal0::Listener;
  // A one-shot a frame, each asking for the next at its frame's end: no listener holds itself,
  // so what is left when the game's signals go goes with them.
  kite::KtG::signals->postUpdate->addOnce(Listener([held, records] {
    kite::KtG::signals->preUpdate->addOnce(Listener([held, records] {
      if (!held->letGoSome(records)) letGoOverFrames(held, records);
    }));
  }));
}

bool isWebAddress(const std::string& url) {
  static const std::regex web("^https?://[^\\s]+$", std::regex::icase);
  return std::regex_match(url, web);
}

}  // namespace

vellum::core::Callable<void()> State_Credits::beforeReading;

void State_Credits::init(bool ending, const std::string& music) {
  _pt = kite::KtG::height / REFERENCE_HEIGHT;
  time = YY = max_time = 0;
  web_color = WEB_COLOR;
  web_color_2 = WEB_COLOR_2;
  list_fade_params.clear();
  list_fadeout_params.clear();
  flip_mouse = fade_finished = false;
  endingMusic = ending;
  specificMusic = music;
  VEXILState::init();
}

int32_t State_Credits::pt(double v) { return static_cast<int32_t>(v * _pt); }

int32_t State_Credits::cx(double w) { return static_cast<int32_t>((kite::KtG::width - w) * 0.5); }

void State_Credits::create() {
  _xml_id = LAYOUT_ID;
  actionSet = "MenuControls";
  VEXILState::create();
  if (cursor) cursor->byDirection = true;
  if (!_ui || get_destroyed()) return;
  setup();
}

std::string State_Credits::musicName() const {
  return endingMusic && specificMusic.empty() ? std::string(ENDING_MUSIC) : specificMusic;
}

void State_Credits::setup() {
  _bakeCredits();
  const std::string music = musicName();
  if (!music.empty() && SoundManager::GAME) {
    SoundManager::GAME->prepareMusic(music, true);
    SoundManager::GAME->playMusic();
  }
  Main::refreshMouse();
}

void State_Credits::getEvent(const std::string& name, const Sender& sender, const Dynamic& data,
                             const Params& params) {
  VEXILState::getEvent(name, sender, data, params);
  if (name != "click_button" || !params || get_destroyed()) return;
  for (const auto& p : *params)
    if (p.isString() && p.asString() == "skip") {
      onExit();
      return;
    }
}

void State_Credits::onHotKey(const std::string& name, int32_t value, int32_t kind) {
  VEXILState::onHotKey(name, value, kind);
  if (kind == 2 && name == "back" && !subState && !get_destroyed()) onExit();
}

// After the ending the way on is the title; opened from the save screen, back to it.
void State_Credits::onExit() {
  if (endingMusic)
    kite::KtG::switchState(make<State_Title>());
  else
    kite::KtG::switchState(make<State_SaveMenu>());
}

void State_Credits::onClick() { onExit(); }

void State_Credits::onButt(const std::string& url) {
  if (!isWebAddress(url)) {
    vellum::core::Trace::trace(Dynamic("State_Credits: not a web address, not opened: " + url));
    return;
  }
  vellum::Lib::getURL(make<vellum::net::URLRequest>(url), "_blank");
}

void State_Credits::_bakeCredits() {
  auto headingSample = cast<kite::text::KtText>(_ui->getAsset("text_heading"));
  auto regularSample = cast<kite::text::KtText>(_ui->getAsset("text_regular"));
  // A layout without them (cut short, its reading already told) rolls nothing: the error
  // screen tells it, naming the file, and the run goes on.
  if (!headingSample || !regularSample) {
    Main::handleError(vellum::core::Error(U::sourceFile("assets/xml/" + std::string(LAYOUT_ID) +
                                                        ".xml") +
                                          ": the credits need the texts \"text_heading\" and "
                                          "\"text_regular\""),
                      "layout \"" + std::string(LAYOUT_ID) + "\"");
    return;
  }
  style = Style();
  style.heading = FontDef::copyFromKtText(headingSample);
  style.regular = FontDef::copyFromKtText(regularSample);
  style.link = style.regular->clone();
  _ui->removeAsset("text_heading");
  _ui->removeAsset("text_regular");

  group = make<SpriteGroup>();
  add(group);
  group_fade = make<SpriteGroup>();
  add(group_fade);

  creditsFile = U::sourceFile("assets/xml/" + std::string(CREDITS_ID) + ".xml");
  XmlElement root;
  readingFrames = 0;
  try {
    if (std::optional<std::string> text = creditsText()) {
      if (text->size() > READ_AHEAD_BYTES) {
        // Parsed and checked apart from the frames: a file of tens of thousands of credits
        // takes longer than one.
        reading = std::async(std::launch::async, [text = std::move(*text), file = creditsFile,
                                                  before = beforeReading] {
          if (before) before();
          XmlElement read = XmlElement::parse(text, file).firstElement();
          if (read) checkCaps(read);
          return read;
        });
      } else {
        root = XmlElement::parse(*text, creditsFile).firstElement();
      }
    } else {
      root = readCredits();
    }
    if (root) checkCaps(root);
  } catch (const vellum::core::Error& e) {
    // Nothing of a file that cannot be read or is refused rolls; the error screen tells it
    // and the run goes on.
    root = XmlElement();
    Main::handleError(e, "the credits could not be read");
  }
  bakeLineStep = pt(LINE_STEP);
  YY = kite::KtG::height;

  dorkscroll = make<kite::KtObject>();
  add(dorkscroll);
  dorkscroll->velocity->y = -pt(SPEED);

  pieces.clear();
  shown.clear();
  nextPiece = 0;
  faders.clear();
  groups.clear();
  settledLayer = nullptr;
  settledCount = 0;
  heldSizes.clear();
  held = 0;
  heldBudget = HELD_BYTES;
  workLeft = BUILD_PIXELS;
  deferredLayer = liveLink = nullptr;
  liveAt = LinkAt{};
  deferredShown.clear();
  deferredDrawing.clear();
  deferredNext = deferredPiece = 0;
  deferredBusy = false;
  deferredBack = nullptr;
  creditNumber = 0;
  // Baked in the file's order as the roll needs them, a few thousand credits a frame, so the
  // first frame does not wait for every credit of a long file.
  bakeNext = root && root.hasElement("credit") ? root.element("credit") : XmlElement();
  rolling.reset();
  baked = false;
  openingFrame = true;
  if (!reading.valid()) bakeSome();
  // The layout's decoration and the skip button stay above the credits: taken out of its
  // place (not left as a hole the next add fills) and put last.
  remove(_ui, true);
  add(_ui);
  roll();
}

void State_Credits::bakeSome() {
  size_t units = bakeRolling(BAKE_UNITS);
  while (!rolling && bakeNext && units < BAKE_UNITS) {
    ++creditNumber;
    const size_t before = pieces.size();
    const XmlElement credit = bakeNext;
    bakeNext = bakeNext.nextSibling("credit");
    units += 1 + bakeCredit(credit, bakeLineStep) / 8;
    if (rolling) {
      rolling->firstPiece = before;
      units += bakeRolling(BAKE_UNITS - std::min(units, BAKE_UNITS));
    } else {
      sortFrom(before);
    }
  }
  max_time = YY / pt(SPEED);
  if (rolling || bakeNext) return;
  baked = true;
  if (measure) measure->destroy();
  measure = nullptr;
  bakedImages.clear();
  groupFaders();
}

std::optional<std::string> State_Credits::creditsText() {
  const std::string path = "assets/xml/" + std::string(CREDITS_ID) + ".xml";
  if (!vellum::Assets::exists(path, "TEXT")) return std::nullopt;
  return vellum::Assets::getText(path, U::MAX_TEXT_BYTES);
}

XmlElement State_Credits::readCredits() { return XmlElement(); }

void State_Credits::takeRead() {
  XmlElement root;
  try {
    root = reading.get();
  } catch (const vellum::core::Error& e) {
    // As a file read at the opening: nothing of it rolls, the error screen tells it.
    Main::handleError(e, "the credits could not be read");
  }
  reading = std::future<XmlElement>();
  bakeNext = root && root.hasElement("credit") ? root.element("credit") : XmlElement();
  bakeSome();
}

void State_Credits::checkCaps(const XmlElement& root) {
  const std::string file =
      (root.source().empty() ? "assets/xml/" + std::string(CREDITS_ID) + ".xml" : root.source()) +
      ": ";
  // Read in place: a file of thousands of credits is walked once, no text copied.
  auto text = [&](const pugi::xml_node& e, const char* attribute, const auto& where) {
    if (std::strlen(e.attribute(attribute).value()) > MAX_TEXT_BYTES)
      throw vellum::core::Error(file + where() + ": " + attribute + " of more than " +
                                std::to_string(MAX_TEXT_BYTES) + " bytes");
  };
  size_t credits = 0;
  for (const pugi::xml_node& credit : root.node().children("credit")) {
    if (++credits > MAX_CREDITS)
      throw vellum::core::Error(file + "more than " + std::to_string(MAX_CREDITS) + " credits");
    const auto where = [&] { return "<credit> " + std::to_string(credits); };
    for (const char* child : {"title", "img"})
      if (const pugi::xml_node e = credit.child(child)) {
        const auto at = [&] { return where() + " <" + child + ">"; };
        text(e, "value", at);
        text(e, "folder", at);
      }
    size_t lines = 0;
    for (const pugi::xml_node& line : credit.children("text")) {
      if (++lines > MAX_LINES)
        throw vellum::core::Error(file + where() + ": more than " + std::to_string(MAX_LINES) +
                                  " lines");
      const auto at = [&] { return where() + " <text> " + std::to_string(lines); };
      for (const char* attribute : {"value", "website", "url"}) text(line, attribute, at);
    }
  }
}

void State_Credits::piece(Piece::Kind kind, double x, double y, double width, int32_t size,
                          std::string text, std::string element, std::string url) {
  (baking ? *baking : pieces)
      .push_back({kind, x, y, width, size, std::move(text), std::move(url), creditNumber,
                  std::move(element)});
}

size_t State_Credits::bakeCredit(const XmlElement& credit, double& lineStep) {
  const XmlElement titleNode = credit.hasElement("title") ? credit.element("title") : XmlElement();
  std::string title = titleNode ? U::xml_str(titleNode, "value") : std::string();
  const std::string size = U::xml_str(credit, "size");
  const bool columnview = U::xml_bool(credit, "columnview");
  int32_t headingSize = DEFAULT_HEADING, regularSize = DEFAULT_REGULAR;
  for (const auto& row : SIZES)
    if (size == row.size) {
      headingSize = row.heading;
      regularSize = row.regular;
      lineStep = pt(row.step);
    }
  headingSize = pt(headingSize);
  regularSize = pt(regularSize);
  title = lexicon::Replace::flags(title, std::vector<std::string>{"$N"},
                                  std::vector<std::string>{"\n"});

  const bool fading = U::xml_bool(credit, "end_fade");
  double yOff = titleNode ? pt(U::xml_i(titleNode, "y_off")) : 0;
  // Whether the credit has its fade entries (and so its fader).
  bool paired = false;
  if (fading) {
    const XmlElement img = credit.hasElement("img") ? credit.element("img") : XmlElement();
    const std::string folder = img ? U::xml_str(img, "folder") : std::string();
    const std::string id = img ? U::xml_str(img, "value") : std::string();
    // A heading's or an image's sprite is made when it starts to fade in: a mod may have
    // thousands. The image is read now, to be told when it is not there and for its size.
    Piece heading;
    if (!folder.empty() && !id.empty()) {
      std::string refused;
      try {
        const std::string path = U::gfx(id, folder);
        // Read once a bake: thousands of credits may show one picture.
        auto known = bakedImages.find(path);
        if (known == bakedImages.end()) {
          BakedImage image;
          if (auto key = U::loadMonoScaledImage(path, kite::KtG::height / IMAGE_HEIGHT)) {
            auto probe = make<kite::KtSprite>(0, 0);
            probe->loadGraphic(*key);
            image = {*key, probe->get_width(), probe->get_height()};
            probe->destroy();
          }
          known = bakedImages.emplace(path, std::move(image)).first;
        }
        if (const BakedImage& image = known->second; !image.key.empty()) {
          yOff = pt(U::xml_i(img, "y_off"));
          heading = {Piece::Kind::IMAGE, (kite::KtG::width - image.width) * 0.5, yOff,
                     image.width, 0, image.key, path, creditNumber, "img", image.height};
        }
      } catch (const vellum::core::Error& e) {
        refused = e.message();
      }
      if (heading.kind != Piece::Kind::IMAGE)
        vellum::core::Trace::trace(Dynamic(
            place(creditNumber, "img") + ": " +
            (refused.empty() ? "no image " + folder + "/" + id : refused) +
            "; the credit is left out"));
    } else {
      heading = {Piece::Kind::HEADING, 0, yOff, static_cast<double>(kite::KtG::width),
                 headingSize, title, std::string(), creditNumber, "title"};
    }
    // A credit without its image gets no fade entries: the entries pair with the members.
    if (heading.kind == Piece::Kind::IMAGE || heading.kind == Piece::Kind::HEADING) {
      Fader fader;
      fader.heading = std::move(heading);
      faders.push_back(std::move(fader));
      paired = true;
      list_fade_params.push_back(make<StructStringPoint>(
          std::string(), std::make_shared<vellum::geom::Point>(U::xml_f(credit, "wait"),
                                                               U::xml_f(credit, "time"))));
      list_fadeout_params.push_back(
          U::xml_str(credit, "wait_out").empty()
              ? nullptr
              : make<StructStringPoint>(std::string(), std::make_shared<vellum::geom::Point>(
                                                           U::xml_i(credit, "wait_out"),
                                                           U::xml_i(credit, "time_out"))));
    }
  } else {
    piece(Piece::Kind::HEADING, 0, YY, kite::KtG::width, headingSize, title, "title");
    YY += pt(TITLE_GAP);
  }

  // A fading credit without its image is left out whole, its lines too.
  if (fading && !paired) return 0;
  // A rolling credit's lines are walked in place as its blocks are made.
  const auto lines = fading || columnview ? credit.elements("text") : std::vector<XmlElement>();
  // A fading credit's lines that fit on the screen stand with it, under its picture or a title
  // gap (one a line of its title) under its heading, as the roll's lines stand under theirs; a
  // longer list rolls up from the credit's place, as the roll's lines do.
  baking = nullptr;
  double linesY = yOff;
  if (paired) {
    const Fader& f = faders.back();
    double top = yOff;
    if (f.heading.kind == Piece::Kind::IMAGE)
      top = f.heading.y + f.heading.height;
    else if (!f.heading.text.empty())
      top = yOff + pt(TITLE_GAP) *
                       (1 + static_cast<double>(std::count(f.heading.text.begin(),
                                                           f.heading.text.end(), '\n')));
    const double rows = columnview ? std::ceil(lines.size() / 3.0) : lines.size();
    baking = top + rows * lineStep <= kite::KtG::height ? &faders.back().lines
                                                         : &faders.back().rolls;
    linesY = top;
  }
  // Line numbers of a piece, for the message of a piece too large to draw.
  auto element = [](size_t first, size_t last) {
    return "text " + std::to_string(first + 1) + "-" + std::to_string(last);
  };
  if (columnview) {
    const double margin = static_cast<int32_t>(kite::KtG::width - pt(COLUMNS_WIDTH)) * 0.5;
    const double columnX[3] = {margin, margin + pt(SIDE_COLUMN),
                               margin + pt(SIDE_COLUMN + MIDDLE_COLUMN)};
    const int32_t columnWidth[3] = {pt(SIDE_COLUMN), pt(MIDDLE_COLUMN), pt(SIDE_COLUMN)};
    const size_t pieceLines = 3 * blockLines(lineStep);
    double y[3] = {fading ? linesY : YY, fading ? linesY : YY, fading ? linesY : YY};
    // A credit without lines still gets its three (empty) columns.
    for (size_t first = 0; first == 0 || first < lines.size(); first += pieceLines) {
      const size_t last = std::min(lines.size(), first + pieceLines);
      std::string texts[3];
      for (size_t i = first; i < last; ++i) {
        texts[i % 3] += U::xml_str(lines[i], "value") + "\n";
        if (i % 3 == 0) YY += lineStep;
      }
      for (int c = 0; c < 3; ++c) {
        const double height =
            last < lines.size() ? linesHeight(columnWidth[c], regularSize, texts[c]) : 0;
        piece(Piece::Kind::LINES, columnX[c], y[c], columnWidth[c], regularSize,
              std::move(texts[c]), element(first, last));
        y[c] += height;
      }
    }
  } else if (!fading) {
    // The roll's blocks are made a few at a time (bakeRolling), as the frames go: a credit of
    // tens of thousands of lines does not hold up the frame it is reached in. Its length is
    // known at once.
    const pugi::xml_node first = credit.node().child("text");
    size_t count = 0;
    for (pugi::xml_node n = first; n; n = n.next_sibling("text")) ++count;
    rolling = RollingLines{credit, count, first, 0, YY, YY, lineStep, regularSize, creditNumber,
                           pieces.size()};
    YY += lineStep * static_cast<double>(count);
  } else {
    double y = fading ? linesY : YY;
    const size_t perBlock = blockLines(lineStep);
    for (size_t first = 0; first == 0 || first < lines.size(); first += perBlock) {
      const size_t last = std::min(lines.size(), first + perBlock);
      std::string text;
      for (size_t i = first; i < last; ++i) {
        const XmlElement& line = lines[i];
        if (U::xml_str(line, "website").empty()) {
          text += U::xml_str(line, "value") + "\n";
        } else {
          piece(Piece::Kind::LINK, 0, fading ? linesY : YY - pt(LINK_RAISE), 0, pt(LINK_FONT),
                U::xml_str(line, "website"), "text " + std::to_string(i + 1),
                U::xml_str(line, "url"));
          text += "\n";
        }
        if (!fading) YY += lineStep;
      }
      const double height =
          last < lines.size() ? linesHeight(kite::KtG::width, regularSize, text) : 0;
      piece(Piece::Kind::LINES, 0, y, kite::KtG::width, regularSize, std::move(text),
            element(first, last));
      y += height;
    }
  }
  baking = nullptr;
  if (!fading) YY += pt(CREDIT_GAP);
  // The lines of a rolling credit count as their blocks are made.
  return rolling ? 0 : lines.size();
}

void State_Credits::sortFrom(size_t first) {
  // A credit's links stand over its block, which starts above them: the roll takes its pieces
  // from the top down (those it has made stay where they are).
  first = std::min(std::max(first, nextPiece), pieces.size());
  std::stable_sort(pieces.begin() + static_cast<std::ptrdiff_t>(first), pieces.end(),
                   [](const Piece& a, const Piece& b) { return a.y < b.y; });
}

size_t State_Credits::bakeRolling(size_t units) {
  size_t used = 0;
  while (rolling && used < units) {
    RollingLines& r = *rolling;
    const size_t count = r.count;
    const size_t first = r.next, last = std::min(count, first + blockLines(r.lineStep));
    const size_t credit = creditNumber;
    creditNumber = r.credit;
    std::string text;
    for (size_t i = first; i < last; ++i, r.line = r.line.next_sibling("text")) {
      // An attribute the line lacks reads as empty, as the file's other readings take it.
      const char* website = r.line.attribute("website").value();
      if (!*website) {
        text += r.line.attribute("value").value();
        text += "\n";
      } else {
        piece(Piece::Kind::LINK, 0, r.top + r.lineStep * static_cast<double>(i) - pt(LINK_RAISE), 0,
              pt(LINK_FONT), website, "text " + std::to_string(i + 1),
              r.line.attribute("url").value());
        text += "\n";
      }
    }
    const double height = last < count ? linesHeight(kite::KtG::width, r.size, text) : 0;
    piece(Piece::Kind::LINES, 0, r.y, kite::KtG::width, r.size, std::move(text),
          "text " + std::to_string(first + 1) + "-" + std::to_string(last));
    creditNumber = credit;
    r.y += height;
    r.next = last;
    used += 1 + (last - first) / 8;
    // A credit without lines still gets its (empty) block.
    if (r.next >= count) {
      const size_t from = r.firstPiece;
      rolling.reset();
      sortFrom(from);
    }
  }
  return used;
}

double State_Credits::linesHeight(double width, int32_t size, const std::string& text) {
  // Laid out only: the probe's own picture is of its empty text. One probe a width and size
  // serves the bake.
  if (!measure || measure->get_width() != width || measure->get_size() != size) {
    if (measure) measure->destroy();
    style.regular->set_size(size);
    measure = textAt(0, 0, width, style.regular);
    measure->textField->set_text("X");
    lineHeight = measure->textField->getLineMetrics(0).height;
  }
  // Plain letters that cannot reach across the width stand a line each, of the font's height:
  // thousands of blocks are not laid out one by one.
  size_t breaks = 0, run = 0;
  bool plain = true;
  const double fits = std::floor((width - 2 * vellum::text::TextLayout::GUTTER - 1) /
                                 std::max(1, size));
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '\n') {
      ++breaks;
      run = 0;
    } else if (u < 0x20 || u >= 0x7F || static_cast<double>(++run) > fits) {
      plain = false;
      break;
    }
  }
  if (plain) {
    const size_t lines = !text.empty() && text.back() == '\n' ? breaks : breaks + 1;
    return static_cast<double>(lines) * lineHeight;
  }
  measure->textField->set_text(text);
  double height = 0;
  const int32_t count = measure->textField->get_numLines();
  // A text ending in a line break ends with an empty line: the next block's first line.
  const int32_t end = !text.empty() && text.back() == '\n' ? count - 1 : count;
  for (int32_t i = 0; i < end; ++i) height += measure->textField->getLineMetrics(i).height;
  return height;
}

size_t State_Credits::blockLines(double lineStep) const {
  const double fit = std::floor(BLOCK_SCREENS * kite::KtG::height / std::max(1.0, lineStep));
  return static_cast<size_t>(std::clamp(fit, 1.0, static_cast<double>(PIECE_LINES)));
}

int32_t State_Credits::bandRows() const {
  return std::max(1, static_cast<int32_t>(std::ceil(BLOCK_SCREENS * kite::KtG::height)));
}

void State_Credits::spend(double pixels) {
  const size_t used = pixels > 0 ? static_cast<size_t>(std::min(pixels, 1e15)) : 0;
  workLeft = used >= workLeft ? 0 : workLeft - used;
}

Ref<kite::KtSprite> State_Credits::makePiece(const Piece& p, bool narrow) {
  ++madeCount;
  if (p.kind == Piece::Kind::LINK) return makeLink(p);
  if (p.kind == Piece::Kind::IMAGE) {
    // Read again only where the bitmap cache has let it go.
    const auto key = kite::KtG::bitmap->checkCache(p.text)
                         ? std::optional<std::string>(p.text)
                         : U::loadMonoScaledImage(p.url, kite::KtG::height / IMAGE_HEIGHT);
    auto image = make<kite::KtSprite>(p.x, p.y);
    if (key) image->loadGraphic(*key);
    return image;
  }
  const Ref<FontDef>& font = p.kind == Piece::Kind::HEADING ? style.heading : style.regular;
  font->set_size(p.size);
  // A narrow one is as wide as its letters, where they stand as in the piece's own width: its
  // picture is made at that width.
  double x = p.x, width = p.width;
  if (narrow)
    if (const auto ink = inkColumns(p, p.kind == Piece::Kind::HEADING)) std::tie(x, width) = *ink;
  auto t = textAt(x, p.y, width, font);
  fillBlock(t, p);
  return t;
}

std::optional<std::pair<double, double>> State_Credits::inkColumns(const Piece& p, bool heading) {
  const Ref<FontDef>& font = heading ? style.heading : style.regular;
  if (p.text.empty() || !font || !font->format) return std::nullopt;
  using vellum::text::TextFormatAlign;
  const TextFormatAlign align = font->format->align.value_or(TextFormatAlign::LEFT);
  if (align == TextFormatAlign::JUSTIFY) return std::nullopt;
  // Laid out only, by a probe a font, size and width: its own picture is of no text.
  Ref<KtUIText>& probe = inkProbes[{heading, p.size, p.width}];
  if (!probe) probe = textAt(0, 0, p.width, font);
  probe->textField->set_text(p.text);
  const int32_t lines = probe->textField->get_numLines();
  if (lines <= 0) return std::nullopt;
  double left = std::numeric_limits<double>::infinity(), right = 0;
  for (int32_t i = 0; i < lines; ++i) {
    const auto m = probe->textField->getLineMetrics(i);
    if (m.width <= 0) continue;
    left = std::min(left, m.x);
    right = std::max(right, m.x + m.width);
  }
  if (!(left <= right)) return std::nullopt;
  // A margin for letters past their advance and for the border, and whole pixels shaved off,
  // so every letter stands on the pixel it stands on in the full width.
  const double margin = 8 + (font->border ? 2 * std::max(0.0, font->border->size) : 0);
  switch (align) {
    case TextFormatAlign::CENTER: {
      const double shave = std::floor(std::min(left - margin, p.width / 2 - margin));
      if (shave <= 0) return std::nullopt;
      return std::pair{p.x + shave, p.width - 2 * shave};
    }
    case TextFormatAlign::RIGHT: {
      const double shave = std::floor(left - margin);
      if (shave <= 0) return std::nullopt;
      return std::pair{p.x + shave, p.width - shave};
    }
    default: {
      const double width = std::ceil(right + margin);
      if (width >= p.width) return std::nullopt;
      return std::pair{p.x, width};
    }
  }
}

Ref<kite::KtSprite> State_Credits::fadePiece(size_t i, Piece& p) {
  if (faders[i].deferred) return nullptr;
  // As wide as its letters: a fading credit's widget stands alone, where it fades.
  Ref<kite::KtSprite> made = makePiece(p, true);
  if (!made) return nullptr;
  const double area = std::max(0.0, made->get_width()) * std::max(0.0, made->get_height());
  spend(area);
  const size_t bytes = static_cast<size_t>(area * 8);
  // A credit alone holds all it needs, as one credit's pieces are a few screens at most.
  if (held == faders[i].heldBytes || held + bytes <= heldBudget) {
    heldSizes[made.get()] = {bytes, i};
    held += bytes;
    faders[i].heldBytes += bytes;
    return made;
  }
  made->destroy();
  defer(i);
  return nullptr;
}

void State_Credits::release(const Ref<kite::KtSprite>& sprite) {
  if (!sprite) return;
  if (const auto it = heldSizes.find(sprite.get()); it != heldSizes.end()) {
    held -= it->second.first;
    if (it->second.second < faders.size()) faders[it->second.second].heldBytes -= it->second.first;
    heldSizes.erase(it);
  }
  if (group_fade) group_fade->remove(sprite, true);
  sprite->destroy();
}

double State_Credits::measured(Piece& p) {
  if (p.height < 0) {
    const Ref<kite::KtSprite> made = makePiece(p, true);
    p.height = made->get_height();
    made->destroy();
  }
  return p.height;
}

void State_Credits::releaseMembers(Fader& f) {
  if (f.member) release(f.member);
  f.member = nullptr;
  for (const auto& sprite : f.lineMembers) release(sprite);
  f.lineMembers.clear();
  for (const auto& entry : f.rollMembers) release(entry.second);
  f.rollMembers.clear();
}

void State_Credits::defer(size_t i) {
  Fader& f = faders[i];
  releaseMembers(f);
  f.deferred = true;
  if (deferredLayer || !group_fade) return;
  // Last, and kept last: the pieces of the credits held are put in before it.
  deferredLayer = make<CallbackSprite>(CallbackSprite::Draw([this] { drawDeferred(); }),
                                       CallbackSprite::Update(nullptr));
  deferredLayer->makeGraphic(kite::KtG::width, kite::KtG::height, 0, true,
                             kite::KtG::bitmap->getUniqueKey("credits_deferred"));
  group_fade->add(deferredLayer);
  if (liveLink) {
    // The link under the pointer stays over it.
    group_fade->remove(liveLink, true);
    group_fade->add(liveLink);
  }
}

bool State_Credits::rollsLeft(const Fader& f) const {
  if (f.nextRoll < f.rolls.size()) return true;
  if (!f.deferred) return !f.rollMembers.empty();
  return std::any_of(f.rolls.begin(), f.rolls.end(), [&](const Piece& p) {
    return (p.kind == Piece::Kind::LINK || !p.text.empty()) && f.rollOffset + p.y + p.height >= 0;
  });
}

void State_Credits::drawDeferred() {
  if (!deferredLayer) return;
  // Painted again only when what it shows has changed: credits standing still cost nothing.
  // A painting that takes more than the frame's pixels goes on in the next frames on a second
  // picture, the one before standing meanwhile, so no frame paints thousands.
  if (!deferredBusy) {
    std::vector<double> state;
    for (size_t i = 0; i < faders.size(); ++i) {
      const Fader& f = faders[i];
      if (f.deferred && !f.done && f.visible && f.alpha > 0)
        state.insert(state.end(), {static_cast<double>(i), f.alpha, f.rollOffset,
                                   static_cast<double>(f.nextRoll)});
    }
    if (state == deferredShown) return;
    deferredDrawing = std::move(state);
    deferredNext = deferredPiece = 0;
    deferredBusy = true;
    if (!deferredBack)
      deferredBack = make<vellum::display::BitmapData>(kite::KtG::width, kite::KtG::height, true, 0);
    else
      deferredBack->fillRect(deferredBack->rect(), 0);
  }
  const double height = kite::KtG::height;
  while (deferredNext + 4 <= deferredDrawing.size()) {
    if (workLeft == 0) return;
    Fader& f = faders[static_cast<size_t>(deferredDrawing[deferredNext])];
    const double alpha = deferredDrawing[deferredNext + 1];
    const double rollOffset = deferredDrawing[deferredNext + 2];
    const size_t rolled = static_cast<size_t>(deferredDrawing[deferredNext + 3]);
    // The heading, the standing lines, then the rolling ones made so far.
    const size_t pieces = 1 + f.lines.size() + std::min(rolled, f.rolls.size());
    if (deferredPiece >= pieces) {
      deferredNext += 4;
      deferredPiece = 0;
      continue;
    }
    const size_t k = deferredPiece++;
    Piece& p = k == 0 ? f.heading : k <= f.lines.size() ? f.lines[k - 1] : f.rolls[k - 1 - f.lines.size()];
    if (k == 0 && p.kind == Piece::Kind::LINES) continue;
    if (p.kind != Piece::Kind::LINK && p.text.empty()) continue;
    const bool rolling = k > f.lines.size();
    const double y = rolling ? rollOffset + p.y : p.y;
    if (rolling && (y >= height || y + p.height < 0)) continue;
    const Ref<kite::KtSprite> made = makePiece(p, true);
    made->set_y(y);
    stamp(*deferredBack, made, alpha);
    spend(made->get_width() * made->get_height() * 2);
    made->destroy();
  }
  // Whole: shown.
  vellum::display::BitmapData& canvas = *deferredLayer->get_pixels();
  canvas.copyPixels(*deferredBack, deferredBack->rect(), vellum::geom::Point(0, 0), false);
  spend(static_cast<double>(canvas.width()) * canvas.height());
  deferredShown = std::move(deferredDrawing);
  deferredDrawing.clear();
  deferredBusy = false;
  if (kite::KtG::renderBlit) deferredLayer->drawFrame(true);
}

void State_Credits::pointLinks(double) {
  // The last link drawn under the pointer is the one it is over.
  LinkAt over;
  double overY = 0, overAlpha = 1;
  const auto& mouse = kite::KtG::mouse;
  const double width = pt(LINK_WIDTH), height = pt(LINK_HEIGHT);
  const double left = static_cast<int32_t>((kite::KtG::width - width) * 0.5);
  const auto under = [&](const Piece& p, double y) {
    return p.kind == Piece::Kind::LINK && mouse && mouse->x >= left && mouse->x < left + width &&
           mouse->y >= y && mouse->y < y + height;
  };
  for (size_t i = 0; i < faders.size(); ++i) {
    const Fader& f = faders[i];
    const bool grouped = f.group < groups.size();
    if (!(f.deferred || (grouped && groups[f.group].links)) || f.done) continue;
    // A group's links show as its picture does, at its lead's fade.
    const Fader& shown = grouped ? faders[groups[f.group].first] : f;
    if (!shown.visible || shown.alpha <= 0) continue;
    const double offset = grouped ? groups[f.group].rollOffset : f.rollOffset;
    for (size_t k = 0; k < f.lines.size(); ++k)
      if (under(f.lines[k], f.lines[k].y)) {
        over = {i, false, k};
        overY = f.lines[k].y;
        overAlpha = shown.alpha;
      }
    const size_t rolled = grouped ? f.rolls.size() : f.nextRoll;
    for (size_t r = 0; r < rolled && r < f.rolls.size(); ++r)
      if (under(f.rolls[r], offset + f.rolls[r].y)) {
        over = {i, true, r};
        overY = offset + f.rolls[r].y;
        overAlpha = shown.alpha;
      }
  }
  if (!(over == liveAt) && liveLink) {
    release(liveLink);
    liveLink = nullptr;
  }
  liveAt = over;
  if (over.fader == SIZE_MAX || !group_fade) return;
  const Fader& f = faders[over.fader];
  if (!liveLink) {
    liveLink = makePiece(over.rolling ? f.rolls[over.piece] : f.lines[over.piece]);
    // Over everything, the stand-in too.
    group_fade->add(liveLink);
  }
  liveLink->set_y(overY);
  liveLink->set_alpha(overAlpha);
}

void State_Credits::roll() {
  if (!group) return;
  const double top = group->y, lookAhead = (1 + LOOK_AHEAD) * kite::KtG::height;
  // Dropped once wholly above the screen; the sprite's height is its picture's.
  for (size_t i = 0; i < shown.size();) {
    const auto& [at, sprite] = shown[i];
    if (top + pieces[at].y + sprite->get_height() < 0) {
      group->remove(sprite, true);
      // Destroyed, not only let go: a text's picture stays in the bitmap cache until its
      // widget gives it back.
      sprite->destroy();
      shown.erase(shown.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  for (; nextPiece < pieces.size() && top + pieces[nextPiece].y < lookAhead; ++nextPiece) {
    // An empty heading or block draws nothing, yet its picture is a line high: a mod's
    // thousands of fading credits without lines would pile them up at their places.
    if (pieces[nextPiece].kind != Piece::Kind::LINK && pieces[nextPiece].text.empty()) continue;
    // A text as wide as the screen is made as wide as its letters: a block of a few names
    // would otherwise hold a picture of the screen's width, and its frame a second one.
    const Piece& p = pieces[nextPiece];
    if (auto sprite = makePiece(p, p.kind != Piece::Kind::LINK && p.width >= kite::KtG::width)) {
      spend(sprite->get_width() * sprite->get_height());
      group->add(sprite);
      shown.emplace_back(nextPiece, sprite);
    }
  }
}

void State_Credits::fillBlock(const Ref<KtUIText>& block, const Piece& p) {
  block->set_text(p.text);
  try {
    block->get_height();
  } catch (const vellum::core::Error& e) {
    std::fputs((place(p.credit, p.element) + ": " + e.message() + "; it is not drawn\n").c_str(),
               stderr);
    std::fflush(stderr);
    block->set_text(std::string());
  }
}

std::string State_Credits::place(size_t credit, const std::string& element) const {
  return creditsFile + ": credit " + std::to_string(credit) + ", " + element;
}

Ref<kite::KtSprite> State_Credits::makeLink(const Piece& p) {
  if (!kite::KtG::bitmap->checkCache(LINK_BACKGROUND))
    kite::KtG::bitmap->create(pt(LINK_WIDTH), pt(LINK_HEIGHT), 0xFF000000u, false,
                              std::string(LINK_BACKGROUND));
  const std::string url = p.url, where = place(p.credit, p.element);
  auto btn = make<KtUIButton>(0, 0, p.text, vellum::core::Callable<void()>([this, url, where] {
                                // Told by the file and the line that name it.
                                if (!isWebAddress(url)) {
                                  vellum::core::Trace::trace(
                                      Dynamic(where + ": not a web address, not opened: " + url));
                                  return;
                                }
                                onButt(url);
                              }),
                              false);
  btn->loadGraphicsMultiple({KtUIButton::Asset(std::string(LINK_BACKGROUND))});
  style.link->set_size(p.size);
  if (style.link->format) style.link->format->color = web_color;
  if (btn->label) style.link->apply(nullptr, btn->label);
  btn->setCenterLabelOffset(0, 0);
  btn->up_color = btn->down_color = web_color;
  btn->over_color = web_color_2;
  btn->autoCenterLabel();
  btn->set_x(static_cast<int32_t>((kite::KtG::width - btn->get_width()) * 0.5));
  btn->set_y(p.y);
  btn->name = url;
  return btn;
}

void State_Credits::update(double elapsed) {
  // The pixels this frame may make: the roll and the fades first, then the pictures ahead.
  workLeft = BUILD_PIXELS;
  VEXILState::update(elapsed);
  if (get_destroyed()) return;
  time += elapsed;
  // The screen's opening frame has baked its share already; a long file is baked from the
  // frame its reading is done in.
  if (reading.valid()) {
    if (++readingFrames >= READ_FRAMES ||
        reading.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
      takeRead();
  } else if (!baked && !openingFrame) {
    bakeSome();
  }
  openingFrame = false;
  if (group && dorkscroll) group->set_y(static_cast<int32_t>(dorkscroll->y));
  roll();
  if (!flip_mouse && time > CURSOR_REFRESH) {
    flip_mouse = true;
    Main::refreshMouse();
  }
  updating = true;
  // The fades wait for every credit to be baked.
  if (baked && !fade_finished && time > max_time) updateFades(time - max_time);
  if (baked && !fade_finished && !groups.empty()) buildGroups(time - max_time);
  updating = false;
  // A link under the pointer lights up, one of a picture or of the stand-in too.
  if (deferredLayer || liveLink || groupLinks) pointLinks(elapsed);
}

Ref<kite::KtSprite> State_Credits::fadeMember(size_t i) const {
  if (i >= faders.size()) return nullptr;
  return faders[i].group < groups.size() ? groups[faders[i].group].picture.sprite
                                         : faders[i].member;
}

void State_Credits::groupFaders() {
  groups.clear();
  groupOrder.clear();
  groupLinks = false;
  const size_t count = std::min({faders.size(), list_fade_params.size(),
                                 list_fadeout_params.size()});
  // The credits of each timing, in file order; timings a sixteenth of the fade-in apart (a
  // frame at least) are one, by the steps of their fade-in.
  using Timing = std::tuple<double, int64_t, int64_t, int64_t, int64_t, bool>;
  std::map<Timing, std::vector<size_t>> timings;
  for (size_t i = 0; i < count; ++i) {
    const auto& in = *list_fade_params[i]->pt;
    const auto& out = list_fadeout_params[i];
    const double step =
        std::max(1.0 / 60, std::isfinite(in.y) ? std::abs(in.y) / TIMING_STEPS : 0.0);
    const auto steps = [&](double v) -> int64_t {
      if (std::isnan(v)) return 0;
      return std::llround(std::clamp(v / step, -9e18, 9e18));
    };
    timings[{step, steps(in.x), steps(in.y), out ? steps(out->pt->x) : 0,
             out ? steps(out->pt->y) : 0, static_cast<bool>(out)}]
        .push_back(i);
  }
  for (auto& [timing, members] : timings) {
    if (members.size() < GROUP_AT) continue;
    FadeGroup g;
    g.first = members.front();
    for (const size_t j : members) {
      const Fader& f = faders[j];
      for (const Piece& p : f.rolls) g.rollTop = std::min(g.rollTop, p.y);
      g.still = g.still || !f.heading.text.empty() ||
                std::any_of(f.lines.begin(), f.lines.end(),
                            [](const Piece& p) { return !p.text.empty(); });
      g.links = g.links || std::any_of(f.lines.begin(), f.lines.end(),
                                       [](const Piece& p) { return p.kind == Piece::Kind::LINK; }) ||
                std::any_of(f.rolls.begin(), f.rolls.end(),
                            [](const Piece& p) { return p.kind == Piece::Kind::LINK; });
    }
    g.members = std::move(members);
    g.rollsDone = g.rollTop == std::numeric_limits<double>::infinity();
    groups.push_back(std::move(g));
  }
  // In file order, the first of each, as they are drawn; and by the start of their fade, as
  // they are made.
  std::sort(groups.begin(), groups.end(),
            [](const FadeGroup& a, const FadeGroup& b) { return a.first < b.first; });
  for (size_t k = 0; k < groups.size(); ++k)
    for (const size_t j : groups[k].members) faders[j].group = k;
  groupLinks = std::any_of(groups.begin(), groups.end(), [](const FadeGroup& g) { return g.links; });
  groupOrder.resize(groups.size());
  std::iota(groupOrder.begin(), groupOrder.end(), size_t{0});
  std::stable_sort(groupOrder.begin(), groupOrder.end(), [&](size_t a, size_t b) {
    return list_fade_params[groups[a].first]->pt->x < list_fade_params[groups[b].first]->pt->x;
  });
}

void State_Credits::drawIntoCanvas(Canvas& canvas, const Ref<kite::KtSprite>& piece, double top,
                                   std::optional<int32_t> rows, const std::string& name) {
  if (!piece) return;
  const auto button = cast<KtUIButton>(piece);
  // A text is as wide as the screen, its letters are not: the canvas takes in what shows.
  std::vector<Ref<kite::KtSprite>> parts{piece};
  if (button && button->label && button->label->visible) parts.push_back(button->label);
  for (const Ref<kite::KtSprite>& part : parts) {
    Ref<vellum::display::BitmapData> pixels;
    if (button) {
      part->set_alpha(1);
      part->drawFrame(true);
      pixels = part->framePixels;
    } else {
      pixels = part->get_pixels();
    }
    if (!pixels) continue;
    spend(static_cast<double>(pixels->width()) * pixels->height() * 2);
    const vellum::geom::Rectangle shows = pixels->getColorBoundsRect(0xFF000000u, 0, false);
    if (shows.width <= 0 || shows.height <= 0) continue;
    const int32_t px = static_cast<int32_t>(std::floor(part->x - part->offset->x));
    const int32_t py = static_cast<int32_t>(std::floor(part->y - part->offset->y - top));
    int32_t x0 = px + static_cast<int32_t>(shows.x), y0 = py + static_cast<int32_t>(shows.y);
    int32_t x1 = x0 + static_cast<int32_t>(shows.width), y1 = y0 + static_cast<int32_t>(shows.height);
    x0 = std::max(x0, 0);
    x1 = std::min(x1, kite::KtG::width);
    y0 = std::max(y0, 0);
    y1 = std::min(y1, rows ? *rows : kite::KtG::height);
    if (x1 <= x0 || y1 <= y0) continue;
    // Grown to take it in, what it held kept where it stood.
    if (!canvas.sprite || x0 < canvas.x || y0 < canvas.y || x1 > canvas.x + canvas.w ||
        y1 > canvas.y + canvas.h) {
      const int32_t nx = canvas.sprite ? std::min(x0, canvas.x) : x0;
      const int32_t ny = canvas.sprite ? std::min(y0, canvas.y) : y0;
      const int32_t nr = canvas.sprite ? std::max(x1, canvas.x + canvas.w) : x1;
      const int32_t nb = canvas.sprite ? std::max(y1, canvas.y + canvas.h) : y1;
      // The new picture takes the old one's pixels before the old one is let go.
      const Ref<kite::graphics::KtGraphic> grown =
          kite::KtG::bitmap->create(nr - nx, nb - ny, 0, true, kite::KtG::bitmap->getUniqueKey(name));
      if (const Ref<vellum::display::BitmapData> old =
              canvas.sprite ? canvas.sprite->get_pixels() : nullptr)
        grown->bitmap->copyPixels(*old, old->rect(),
                                  vellum::geom::Point(canvas.x - nx, canvas.y - ny), false);
      if (!canvas.sprite) canvas.sprite = make<kite::KtSprite>(0, 0);
      canvas.sprite->set_frames(grown->get_imageFrame());
      canvas.x = nx;
      canvas.y = ny;
      canvas.w = nr - nx;
      canvas.h = nb - ny;
      canvas.sprite->set_x(canvas.x);
    }
    canvas.sprite->get_pixels()->copyPixels(
        *pixels, vellum::geom::Rectangle(x0 - px, y0 - py, x1 - x0, y1 - y0),
        vellum::geom::Point(x0 - canvas.x, y0 - canvas.y), true);
  }
}

void State_Credits::drawGroup(FadeGroup& g) {
  if (!group_fade) return;
  const bool had = static_cast<bool>(g.picture.sprite);
  bool changed = false;
  while (!g.drawn && workLeft > 0) {
    if (g.nextMember >= g.members.size()) {
      g.drawn = true;
      break;
    }
    const Fader& f = faders[g.members[g.nextMember]];
    // Its heading or image first, then its lines that stand, links among them.
    const size_t k = g.nextPiece++;
    if (k > f.lines.size()) {
      ++g.nextMember;
      g.nextPiece = 0;
      continue;
    }
    const Piece& p = k == 0 ? f.heading : f.lines[k - 1];
    if (k == 0 && p.kind == Piece::Kind::LINES) continue;
    if (p.kind != Piece::Kind::LINK && p.text.empty()) continue;
    const Ref<kite::KtSprite> made = makePiece(p, true);
    drawIntoCanvas(g.picture, made, 0, std::nullopt, "credits_group");
    made->destroy();
    changed = true;
  }
  if (!g.picture.sprite) return;
  g.picture.sprite->set_y(g.picture.y);
  if (!had) {
    const Fader& lead = faders[g.first];
    g.picture.sprite->set_visible(lead.visible);
    g.picture.sprite->set_alpha(lead.alpha);
    addFaded(g.first, {g.picture.sprite});
  }
  if (changed && kite::KtG::renderBlit) g.picture.sprite->drawFrame(true);
}

void State_Credits::buildGroups(double t) {
  if (!group_fade) return;
  // Those fading now first, then the next to fade, while the pictures not yet shown stay
  // within AHEAD_BYTES.
  size_t ahead = 0;
  for (const size_t k : groupOrder) {
    FadeGroup& g = groups[k];
    if (faders[g.first].done) continue;
    const double w = list_fade_params[g.first]->pt->x;
    const bool due = t >= w;
    if (!due && (t + AHEAD_SECONDS < w || ahead >= AHEAD_BYTES)) break;
    if (!g.drawn) {
      if (workLeft == 0) break;
      drawGroup(g);
    }
    if (!due)
      ahead += static_cast<size_t>(g.picture.w) * static_cast<size_t>(g.picture.h) * 4;
  }
}

void State_Credits::drawPieces(const Fader& f, vellum::display::BitmapData& target) {
  // Made afresh: a member may be one that holds no picture.
  if (f.heading.kind != Piece::Kind::LINES && !f.heading.text.empty()) {
    const Ref<kite::KtSprite> heading = makePiece(f.heading, true);
    drawInto(target, heading);
    spend(heading->get_width() * heading->get_height() * 2);
    heading->destroy();
  }
  for (const Piece& p : f.lines) {
    if (p.text.empty()) continue;
    const Ref<kite::KtSprite> block = makePiece(p, true);
    drawInto(target, block);
    spend(block->get_width() * block->get_height() * 2);
    block->destroy();
  }
}

double State_Credits::rollEnd(const Fader& f, size_t r) const {
  const Piece& p = f.rolls[r];
  if (p.height >= 0) return p.y + p.height;
  for (size_t next = r + 1; next < f.rolls.size(); ++next)
    if (f.rolls[next].kind == Piece::Kind::LINES && f.rolls[next].x == p.x) return f.rolls[next].y;
  return std::numeric_limits<double>::infinity();
}

bool State_Credits::drawBand(FadeGroup::Band& band, size_t) {
  bool changed = false;
  while (band.next < band.lines.size() && workLeft > 0) {
    const auto [j, r] = band.lines[band.next++];
    Piece& p = faders[j].rolls[r];
    const Ref<kite::KtSprite> block = makePiece(p, true);
    p.height = block->get_height();
    band.bottom = std::max(band.bottom, std::min(band.top + bandRows(), p.y + p.height));
    block->set_y(p.y);
    drawIntoCanvas(band.picture, block, band.top, bandRows(), "credits_band");
    block->destroy();
    changed = true;
  }
  if (changed && band.picture.sprite && kite::KtG::renderBlit) band.picture.sprite->drawFrame(true);
  return band.next >= band.lines.size();
}

void State_Credits::rollGroup(FadeGroup& g, double since) {
  if (!group_fade || g.rollsDone || faders[g.first].done) return;
  const double height = kite::KtG::height, rows = bandRows();
  const double offset = static_cast<int32_t>(-pt(SPEED) * since);
  g.rollOffset = offset;
  for (size_t k = 0; k < g.bands.size();) {
    const FadeGroup::Band& band = g.bands[k];
    if (offset + band.bottom <= 0 && band.next >= band.lines.size()) {
      if (band.picture.sprite) release(band.picture.sprite);
      g.bands.erase(g.bands.begin() + static_cast<std::ptrdiff_t>(k));
    } else {
      ++k;
    }
  }
  // The bands that have come within LOOK_AHEAD of the bottom edge, each with the rolling lines
  // of all of the group that fall in it; one passed already, or with nothing in it, is not made.
  const auto end = [&](const Fader& f, size_t r) {
    const Piece& p = f.rolls[r];
    return p.kind != Piece::Kind::LINK && p.text.empty() ? p.y : rollEnd(f, r);
  };
  for (; !g.rollsEnded && offset + g.rollTop + static_cast<double>(g.nextBand) * rows <
                              (1 + LOOK_AHEAD) * height;
       ++g.nextBand) {
    const double top = g.rollTop + static_cast<double>(g.nextBand) * rows;
    bool more = false;
    FadeGroup::Band band;
    band.index = g.nextBand;
    band.top = band.bottom = top;
    for (const size_t j : g.members)
      for (size_t r = 0; r < faders[j].rolls.size(); ++r) {
        const Piece& p = faders[j].rolls[r];
        const double until = end(faders[j], r);
        more = more || until > top;
        if ((p.kind == Piece::Kind::LINK || !p.text.empty()) && p.y < top + rows && until > top)
          band.lines.emplace_back(j, r);
      }
    if (!more) {
      g.rollsEnded = true;
      break;
    }
    if (band.lines.empty() || offset + top + rows <= 0) continue;
    g.bands.push_back(std::move(band));
  }
  // Drawn nearest the top first, as far as the frame's pixels go; each shows as far as drawn.
  const Fader& lead = faders[g.first];
  std::vector<Ref<kite::KtSprite>> made;
  for (FadeGroup::Band& band : g.bands) {
    const bool had = static_cast<bool>(band.picture.sprite);
    if (band.next < band.lines.size() && workLeft > 0) drawBand(band, 0);
    if (!band.picture.sprite) continue;
    band.picture.sprite->set_x(band.picture.x);
    band.picture.sprite->set_y(offset + band.top + band.picture.y);
    if (!had) {
      band.picture.sprite->set_visible(lead.visible);
      band.picture.sprite->set_alpha(lead.alpha);
      made.push_back(band.picture.sprite);
    }
  }
  addFaded(g.first, made);
  if (g.rollsEnded && g.bands.empty()) {
    g.rollsDone = true;
    for (const size_t j : g.members) faders[j].nextRoll = faders[j].rolls.size();
  }
}

size_t State_Credits::membersOf(size_t i) const {
  const Fader& f = faders[i];
  if (f.group < groups.size()) {
    const FadeGroup& g = groups[f.group];
    if (i != g.first) return 0;
    size_t n = g.picture.sprite ? 1 : 0;
    for (const auto& band : g.bands) n += band.picture.sprite ? 1 : 0;
    return n;
  }
  return (f.member ? 1 : 0) + f.lineMembers.size() + f.rollMembers.size();
}

std::vector<Ref<kite::KtSprite>> State_Credits::fadeLines(size_t i) const {
  if (i >= faders.size()) return {};
  std::vector<Ref<kite::KtSprite>> lines = faders[i].lineMembers;
  for (const auto& entry : faders[i].rollMembers) lines.push_back(entry.second);
  return lines;
}

void State_Credits::makeFadeMember(size_t i) {
  Fader& f = faders[i];
  if (!group_fade) return;
  // A group's picture is drawn ahead of its fade (buildGroups).
  if (f.group < groups.size()) return;
  if (f.deferred) return;
  std::vector<Ref<kite::KtSprite>> made;
  // An empty heading draws nothing: none is made.
  if (!f.member && f.heading.kind != Piece::Kind::LINES && !f.heading.text.empty()) {
    f.member = fadePiece(i, f.heading);
    // Past the budget: the stand-in draws it, and made nothing of it.
    if (!f.member) return;
    made.push_back(f.member);
  }
  if (f.lineMembers.empty())
    for (Piece& p : f.lines) {
      // An empty block draws nothing, as in the roll.
      if (p.kind != Piece::Kind::LINK && p.text.empty()) continue;
      if (f.deferred) return;
      if (auto sprite = fadePiece(i, p)) {
        sprite->set_visible(false);
        f.lineMembers.push_back(sprite);
        made.push_back(sprite);
      }
    }
  if (!f.deferred) addFaded(i, made);
}

void State_Credits::addFaded(size_t i, const std::vector<Ref<kite::KtSprite>>& made) {
  if (made.empty()) return;
  // The members of the credits up to this one's, those just made among them.
  size_t before = settledLayer ? 1 : 0;
  for (size_t j = 0; j <= i; ++j) before += membersOf(j);
  before -= made.size();
  for (const auto& sprite : made) group_fade->add(sprite);
  auto members = group_fade->get_members();
  if (before < members->size() - made.size())
    std::rotate(members->begin() + static_cast<std::ptrdiff_t>(before),
                members->end() - static_cast<std::ptrdiff_t>(made.size()), members->end());
}

void State_Credits::rollFader(size_t i, double since) {
  Fader& f = faders[i];
  if (f.group < groups.size()) {
    if (i == groups[f.group].first) rollGroup(groups[f.group], since);
    return;
  }
  if (!group_fade || f.done || f.rolls.empty()) return;
  const double offset = static_cast<int32_t>(-pt(SPEED) * since);
  f.rollOffset = offset;
  // Whether the r-th block has passed already, its text's next block starting above the top:
  // a credit placed far above the screen would make every block at once.
  const auto passed = [&](size_t r) {
    if (f.rolls[r].kind != Piece::Kind::LINES) return false;
    size_t next = r + 1;
    while (next < f.rolls.size() &&
           (f.rolls[next].kind != Piece::Kind::LINES || f.rolls[next].x != f.rolls[r].x))
      ++next;
    return next < f.rolls.size() && offset + f.rolls[next].y <= 0;
  };
  if (f.deferred) {
    // Drawn by the stand-in: each block's height is taken once, to know when it has passed.
    for (; f.nextRoll < f.rolls.size() && offset + f.rolls[f.nextRoll].y < kite::KtG::height;
         ++f.nextRoll) {
      Piece& p = f.rolls[f.nextRoll];
      if ((p.kind == Piece::Kind::LINK || !p.text.empty()) && !passed(f.nextRoll)) measured(p);
    }
    return;
  }
  for (size_t k = 0; k < f.rollMembers.size();) {
    const auto& [at, sprite] = f.rollMembers[k];
    if (offset + f.rolls[at].y + sprite->get_height() < 0) {
      release(sprite);
      f.rollMembers.erase(f.rollMembers.begin() + static_cast<std::ptrdiff_t>(k));
    } else {
      sprite->set_y(offset + f.rolls[at].y);
      ++k;
    }
  }
  std::vector<Ref<kite::KtSprite>> made;
  // While the frame's pixels last, one at least: a credit's screen of blocks coming in at once
  // is made over a few frames, as its fade begins.
  for (; f.nextRoll < f.rolls.size() && offset + f.rolls[f.nextRoll].y < kite::KtG::height &&
         (workLeft > 0 || made.empty());
       ++f.nextRoll) {
    Piece& p = f.rolls[f.nextRoll];
    // An empty block draws nothing, as in the roll.
    if (p.kind != Piece::Kind::LINK && p.text.empty()) continue;
    // Nor is one made that has passed already.
    if (passed(f.nextRoll)) continue;
    auto sprite = fadePiece(i, p);
    // Past the budget: the stand-in draws all of it from now on.
    if (!sprite) return rollFader(i, since);
    p.height = sprite->get_height();
    sprite->set_y(offset + p.y);
    sprite->set_visible(f.visible);
    sprite->set_alpha(f.alpha);
    f.rollMembers.emplace_back(f.nextRoll, sprite);
    made.push_back(sprite);
  }
  addFaded(i, made);
}

void State_Credits::fade(size_t i, bool visible, double alpha) {
  if (i >= faders.size()) return;
  auto apply = [&](const Ref<kite::KtSprite>& sprite) {
    sprite->set_visible(visible);
    sprite->set_alpha(alpha);
  };
  Fader& f = faders[i];
  f.visible = visible;
  f.alpha = alpha;
  if (f.group < groups.size()) {
    // One timing for all of the group, its first's: its pictures fade as it does.
    const FadeGroup& g = groups[f.group];
    if (i != g.first) return;
    if (g.picture.sprite) apply(g.picture.sprite);
    for (const auto& band : g.bands)
      if (band.picture.sprite) apply(band.picture.sprite);
    return;
  }
  if (f.member) apply(f.member);
  for (const auto& sprite : f.lineMembers) apply(sprite);
  for (const auto& entry : f.rollMembers) apply(entry.second);
}

void State_Credits::dropFaded(size_t i) {
  Fader& f = faders[i];
  if (f.group < groups.size()) {
    // The whole group fades out at once, as its first does: its pictures go with it.
    FadeGroup& g = groups[f.group];
    if (i != g.first) return;
    if (g.picture.sprite) release(g.picture.sprite);
    g.picture = Canvas{};
    g.drawn = true;
    for (const auto& band : g.bands)
      if (band.picture.sprite) release(band.picture.sprite);
    g.bands.clear();
    for (const size_t j : g.members) faders[j].done = true;
    return;
  }
  // A heading or an image and the lines are made again only if asked for again.
  releaseMembers(f);
  f.done = true;
}

bool State_Credits::standsForGood(size_t i, double t) const {
  const Fader& f = faders[i];
  if (i >= list_fade_params.size() || (i < list_fadeout_params.size() && list_fadeout_params[i]))
    return false;
  const auto& in = *list_fade_params[i]->pt;
  if (!(t >= in.x + std::max(in.y, 0.0))) return false;
  if (rollsLeft(f)) return false;
  return std::none_of(f.lines.begin(), f.lines.end(),
                      [](const Piece& p) { return p.kind == Piece::Kind::LINK; });
}

void State_Credits::settle(size_t i) {
  Fader& f = faders[i];
  if (!group_fade) return;
  if (!settledLayer) {
    settledLayer = screenPicture("credits_settled");
    group_fade->add(settledLayer);
    auto members = group_fade->get_members();
    std::rotate(members->begin(), members->end() - 1, members->end());
  }
  vellum::display::BitmapData& target = *settledLayer->get_pixels();
  if (f.group < groups.size()) {
    // A group stands for good as a whole, once its picture is drawn whole.
    FadeGroup& g = groups[f.group];
    if (g.picture.sprite) {
      drawInto(target, g.picture.sprite);
      spend(static_cast<double>(g.picture.w) * g.picture.h);
      release(g.picture.sprite);
      g.picture = Canvas{};
    }
    for (const size_t j : g.members) faders[j].settled = faders[j].done = true;
  } else {
    for (const auto& sprite : f.lineMembers) release(sprite);
    f.lineMembers.clear();
    drawPieces(f, target);
    if (f.member) {
      release(f.member);
      f.member = nullptr;
    }
    f.settled = f.done = true;
  }
  if (kite::KtG::renderBlit) settledLayer->drawFrame(true);
}

void State_Credits::updateFades(double t) {
  // Called outside a frame's update (as a test does), it has a frame's pixels of its own.
  if (!updating) workLeft = BUILD_PIXELS;
  size_t count = 0;
  for (size_t i = 0; i < list_fade_params.size(); ++i) {
    const auto& in = *list_fade_params[i]->pt;
    const double w = in.x, d = in.y;
    // A credit standing for good goes into the settled picture before anything of it is made,
    // once those before it (gone in this pass too) stand or have gone: thousands standing at
    // once are made one at a time.
    while (settledCount < std::min(i, faders.size()) && faders[settledCount].done) ++settledCount;
    if (i == settledCount && i < faders.size()) {
      const size_t g = faders[i].group;
      if (!faders[i].done && workLeft > 0 && (g >= groups.size() || groups[g].drawn) &&
          standsForGood(i, t))
        settle(i);
      if (faders[i].done) ++settledCount;
    }
    if (t >= w && t <= w + d + 1 && i < faders.size() && !faders[i].done) makeFadeMember(i);
    if (t >= w && i < faders.size()) rollFader(i, t - w);
    const Ref<kite::KtSprite> member = fadeMember(i);
    if (t >= w && t <= w + d + 1) {
      fade(i, true, std::clamp(d > 0 ? (t - w) / d : 1.0, 0.0, 1.0));
    } else if (t > w + d + 1) {
      ++count;
    }
    const auto& outEntry = i < list_fadeout_params.size() ? list_fadeout_params[i] : nullptr;
    if (!outEntry) {
      ++count;
      continue;
    }
    const double o = outEntry->pt->x, e = outEntry->pt->y;
    const double s = w + d + o;
    if (t >= s && t <= s + e + 1) {
      const double m = std::min(1.0, e > 0 ? (t - s) / e : 1.0);
      const double alpha = m < 0 ? 1 : 1 - m;
      const bool shown = member ? member->visible : true;
      fade(i, alpha > 0 && shown, alpha);
    } else if (t > s + e + 1) {
      ++count;
      // Faded in and out for good.
      if (i < faders.size() && t > w + d + 1 && (!member || !member->visible)) dropFaded(i);
    }
  }
  // The stand-in goes once every credit it drew has gone or stands in the settled picture.
  if (deferredLayer && std::none_of(faders.begin(), faders.end(), [](const Fader& f) {
        return f.deferred && !f.done;
      })) {
    release(deferredLayer);
    deferredLayer = nullptr;
    deferredShown.clear();
    deferredDrawing.clear();
    deferredBusy = false;
    deferredBack = nullptr;
  }
  // Lines still rolling keep the fades running.
  const bool rolling = std::any_of(faders.begin(), faders.end(),
                                   [&](const Fader& f) { return !f.done && rollsLeft(f); });
  if (!rolling && count >= list_fade_params.size() + list_fadeout_params.size())
    fade_finished = true;
}

void State_Credits::destroy() {
  // A reading still under way is waited for and dropped.
  if (reading.valid()) reading.wait();
  reading = std::future<XmlElement>();
  dorkscroll = nullptr;
  shown.clear();
  group = nullptr;
  // The sprites go here; the records of the credits, tens of thousands of them at the most,
  // are let go apart from the frames.
  for (Fader& f : faders) {
    f.member = nullptr;
    f.lineMembers.clear();
    f.rollMembers.clear();
  }
  for (FadeGroup& g : groups) {
    if (g.picture.sprite) g.picture.sprite->destroy();
    g.picture.sprite = nullptr;
    for (auto& band : g.bands) {
      if (band.picture.sprite) band.picture.sprite->destroy();
      band.picture.sprite = nullptr;
    }
  }
  struct Held {
    std::vector<Piece> pieces;
    std::deque<Fader> faders;
    std::vector<FadeGroup> groups;
    std::vector<Ref<StructStringPoint>> fadeIn, fadeOut;
    std::unordered_map<std::string, BakedImage> images;
    std::unordered_map<const kite::KtSprite*, std::pair<size_t, size_t>> heldSizes;
    XmlElement bakeNext;
    std::optional<RollingLines> rolling;
    // The last records first: a vector's storage goes with its last record.
    bool letGoSome(size_t n) {
      const auto some = [&n](auto& records) {
        const size_t k = std::min(n, records.size());
        records.erase(records.end() - static_cast<std::ptrdiff_t>(k), records.end());
        if (records.empty()) std::decay_t<decltype(records)>().swap(records);
        n -= k;
      };
      some(faders);
      some(pieces);
      some(fadeIn);
      some(fadeOut);
      some(groups);
      if (n == 0) return false;
      images.clear();
      heldSizes.clear();
      bakeNext = XmlElement();
      rolling.reset();
      return true;
    }
  };
  letGoOverFrames(std::make_shared<Held>(Held{std::move(pieces), std::move(faders),
                                              std::move(groups), std::move(list_fade_params),
                                              std::move(list_fadeout_params),
                                              std::move(bakedImages), std::move(heldSizes),
                                              std::move(bakeNext), std::move(rolling)}),
                  LET_GO_RECORDS);
  pieces.clear();
  faders.clear();
  groups.clear();
  groupOrder.clear();
  bakedImages.clear();
  bakeNext = XmlElement();
  rolling.reset();
  if (settledLayer) settledLayer->destroy();
  settledLayer = nullptr;
  settledCount = 0;
  heldSizes.clear();
  held = 0;
  if (liveLink) liveLink->destroy();
  liveLink = nullptr;
  deferredLayer = nullptr;
  deferredBack = nullptr;
  if (measure) measure->destroy();
  measure = nullptr;
  for (auto& [key, probe] : inkProbes)
    if (probe) probe->destroy();
  inkProbes.clear();
  group_fade = nullptr;
  list_fade_params.clear();
  list_fadeout_params.clear();
  VEXILState::destroy();
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::State_Credits, "com.corvanta.vexil.State_Credits",
                    com::corvanta::vexil::VEXILState) {
  c.constructor([](const vellum::core::DynamicArray& args) {
    const bool ending = !args.empty() && args[0].asBool();
    const std::string music = args.size() > 1 && args[1].isString() ? args[1].asString() : "";
    return vellum::core::make<com::corvanta::vexil::State_Credits>(ending, music);
  });
}

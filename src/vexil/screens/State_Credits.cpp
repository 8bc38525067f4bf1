#include "vexil/screens/State_Credits.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <regex>

#include "kite/KtG.h"
#include "kite/KtObject.h"
#include "kite/KtSprite.h"
#include "kite/addons/ui/FontDef.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUICursor.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/addons/ui/U.h"
#include "kite/group/KtTypedSpriteGroup.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/math/KtPoint.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "lexicon/Replace.h"
#include "vellum/Lib.h"
#include "vellum/core/Error.h"
#include "vellum/core/Trace.h"
#include "vellum/display/BitmapData.h"
#include "vellum/geom/Point.h"
#include "vellum/geom/Rectangle.h"
#include "vellum/net/URLRequest.h"
#include "vellum/text/TextField.h"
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

bool isWebAddress(const std::string& url) {
  static const std::regex web("^https?://[^\\s]+$", std::regex::icase);
  return std::regex_match(url, web);
}

}  // namespace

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
  try {
    root = readCredits();
    if (root) checkCaps(root);
  } catch (const vellum::core::Error& e) {
    // Nothing of a file that cannot be read or is refused rolls; the error screen tells it
    // and the run goes on.
    root = XmlElement();
    Main::handleError(e, "the credits could not be read");
  }
  double lineStep = pt(LINE_STEP);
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
  heldBudget = static_cast<size_t>(HELD_SCREENS * kite::KtG::width * kite::KtG::height * 4);
  deferredLayer = liveLink = nullptr;
  liveAt = LinkAt{};
  deferredShown.clear();
  creditNumber = 0;
  if (root)
    for (const XmlElement& credit : root.elements("credit")) {
      ++creditNumber;
      bakeCredit(credit, lineStep);
    }
  // A fading credit's lines stand at its own place, above the roll's.
  std::stable_sort(pieces.begin(), pieces.end(),
                   [](const Piece& a, const Piece& b) { return a.y < b.y; });

  groupFaders();
  max_time = YY / pt(SPEED);
  // The layout's decoration and the skip button stay above the credits: taken out of its
  // place (not left as a hole the next add fills) and put last.
  remove(_ui, true);
  add(_ui);
  roll();
}

XmlElement State_Credits::readCredits() { return U::xml(CREDITS_ID); }

void State_Credits::checkCaps(const XmlElement& root) {
  const std::string file =
      (root.source().empty() ? "assets/xml/" + std::string(CREDITS_ID) + ".xml" : root.source()) +
      ": ";
  auto text = [&](const XmlElement& e, const char* attribute, const std::string& where) {
    if (const auto value = e.optionalAttribute(attribute); value && value->size() > MAX_TEXT_BYTES)
      throw vellum::core::Error(file + where + ": " + attribute + " of more than " +
                                std::to_string(MAX_TEXT_BYTES) + " bytes");
  };
  size_t credits = 0;
  for (const XmlElement& credit : root.elements("credit")) {
    if (++credits > MAX_CREDITS)
      throw vellum::core::Error(file + "more than " + std::to_string(MAX_CREDITS) + " credits");
    const std::string where = "<credit> " + std::to_string(credits);
    for (const char* child : {"title", "img"})
      if (credit.hasElement(child)) {
        text(credit.element(child), "value", where + " <" + child + ">");
        text(credit.element(child), "folder", where + " <" + child + ">");
      }
    size_t lines = 0;
    for (const XmlElement& line : credit.elements("text")) {
      if (++lines > MAX_LINES)
        throw vellum::core::Error(file + where + ": more than " + std::to_string(MAX_LINES) +
                                  " lines");
      const std::string at = where + " <text> " + std::to_string(lines);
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

void State_Credits::bakeCredit(const XmlElement& credit, double& lineStep) {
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
        if (auto key = U::loadMonoScaledImage(path, kite::KtG::height / IMAGE_HEIGHT)) {
          auto probe = make<kite::KtSprite>(0, 0);
          probe->loadGraphic(*key);
          yOff = pt(U::xml_i(img, "y_off"));
          heading = {Piece::Kind::IMAGE, (kite::KtG::width - probe->get_width()) * 0.5, yOff,
                     probe->get_width(), 0, *key, path, creditNumber, "img",
                     probe->get_height()};
          probe->destroy();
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

  const auto lines = credit.elements("text");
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
    const size_t pieceLines = 3 * PIECE_LINES;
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
  } else {
    double y = fading ? linesY : YY;
    for (size_t first = 0; first == 0 || first < lines.size(); first += PIECE_LINES) {
      const size_t last = std::min(lines.size(), first + PIECE_LINES);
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
}

double State_Credits::linesHeight(double width, int32_t size, const std::string& text) {
  style.regular->set_size(size);
  // Laid out only: the probe's own picture is of its empty text.
  auto probe = textAt(0, 0, width, style.regular);
  probe->textField->set_text(text);
  double height = 0;
  const int32_t count = probe->textField->get_numLines();
  // A text ending in a line break ends with an empty line: the next block's first line.
  const int32_t end = !text.empty() && text.back() == '\n' ? count - 1 : count;
  for (int32_t i = 0; i < end; ++i) height += probe->textField->getLineMetrics(i).height;
  probe->destroy();
  return height;
}

Ref<kite::KtSprite> State_Credits::makePiece(const Piece& p) {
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
  auto t = textAt(p.x, p.y, p.width, font);
  fillBlock(t, p);
  return t;
}

Ref<kite::KtSprite> State_Credits::fadePiece(size_t i, Piece& p) {
  if (faders[i].deferred) return nullptr;
  Ref<kite::KtSprite> made = makePiece(p);
  if (!made) return nullptr;
  const size_t bytes = static_cast<size_t>(std::max(0.0, made->get_width()) *
                                           std::max(0.0, made->get_height()) * 8);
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
    const Ref<kite::KtSprite> made = makePiece(p);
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
                                       CallbackSprite::Update([this](double elapsed) {
                                         updateDeferred(elapsed);
                                       }));
  deferredLayer->makeGraphic(kite::KtG::width, kite::KtG::height, 0, true,
                             kite::KtG::bitmap->getUniqueKey("credits_deferred"));
  group_fade->add(deferredLayer);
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
  std::vector<double> state;
  for (size_t i = 0; i < faders.size(); ++i) {
    const Fader& f = faders[i];
    if (f.deferred && !f.done && f.visible && f.alpha > 0)
      state.insert(state.end(), {static_cast<double>(i), f.alpha, f.rollOffset,
                                 static_cast<double>(f.nextRoll)});
  }
  if (const auto link = cast<KtUIButton>(liveLink)) state.push_back(link->get_status());
  if (state == deferredShown) return;
  deferredShown = std::move(state);
  vellum::display::BitmapData& canvas = *deferredLayer->get_pixels();
  canvas.fillRect(canvas.rect(), 0);
  const double height = kite::KtG::height;
  // A sprite's pixels at its alpha, as it would be drawn on the screen; a button's label too.
  const auto stamp = [&](const Ref<kite::KtSprite>& sprite, double alpha) {
    sprite->set_alpha(alpha);
    sprite->drawFrame(true);
    if (const auto& pixels = sprite->framePixels)
      canvas.copyPixels(*pixels, vellum::geom::Rectangle(0, 0, pixels->width(), pixels->height()),
                        vellum::geom::Point(std::floor(sprite->x - sprite->offset->x),
                                            std::floor(sprite->y - sprite->offset->y)),
                        true);
  };
  for (size_t i = 0; i < faders.size(); ++i) {
    Fader& f = faders[i];
    if (!f.deferred || f.done || !f.visible || f.alpha <= 0) continue;
    const auto paint = [&](Piece& p, double y, LinkAt at) {
      if (p.kind != Piece::Kind::LINK && p.text.empty()) return;
      const bool live = liveLink && at == liveAt;
      const Ref<kite::KtSprite> made = live ? liveLink : makePiece(p);
      made->set_y(y);
      stamp(made, f.alpha);
      if (const auto button = cast<KtUIButton>(made); button && button->label &&
                                                       button->label->visible)
        stamp(button->label, f.alpha);
      if (!live) made->destroy();
    };
    if (f.heading.kind != Piece::Kind::LINES) paint(f.heading, f.heading.y, LinkAt{});
    for (size_t k = 0; k < f.lines.size(); ++k) paint(f.lines[k], f.lines[k].y, {i, false, k});
    for (size_t r = 0; r < f.nextRoll; ++r) {
      Piece& p = f.rolls[r];
      const double y = f.rollOffset + p.y;
      if (y < height && y + p.height >= 0) paint(p, y, {i, true, r});
    }
  }
  if (kite::KtG::renderBlit) deferredLayer->drawFrame(true);
}

void State_Credits::updateDeferred(double elapsed) {
  // The last link drawn under the pointer is the one it is over.
  LinkAt over;
  double overY = 0;
  const auto& mouse = kite::KtG::mouse;
  const double width = pt(LINK_WIDTH), height = pt(LINK_HEIGHT);
  const double left = static_cast<int32_t>((kite::KtG::width - width) * 0.5);
  const auto under = [&](const Piece& p, double y) {
    return p.kind == Piece::Kind::LINK && mouse && mouse->x >= left && mouse->x < left + width &&
           mouse->y >= y && mouse->y < y + height;
  };
  for (size_t i = 0; i < faders.size(); ++i) {
    const Fader& f = faders[i];
    if (!f.deferred || f.done || !f.visible || f.alpha <= 0) continue;
    for (size_t k = 0; k < f.lines.size(); ++k)
      if (under(f.lines[k], f.lines[k].y)) {
        over = {i, false, k};
        overY = f.lines[k].y;
      }
    for (size_t r = 0; r < f.nextRoll; ++r)
      if (under(f.rolls[r], f.rollOffset + f.rolls[r].y)) {
        over = {i, true, r};
        overY = f.rollOffset + f.rolls[r].y;
      }
  }
  if (!(over == liveAt) && liveLink) {
    liveLink->destroy();
    liveLink = nullptr;
  }
  liveAt = over;
  if (over.fader == SIZE_MAX) return;
  const Fader& f = faders[over.fader];
  if (!liveLink)
    liveLink = makePiece(over.rolling ? f.rolls[over.piece] : f.lines[over.piece]);
  liveLink->set_y(overY);
  liveLink->set_alpha(f.alpha);
  liveLink->update(elapsed);
}

void State_Credits::roll() {
  if (!group) return;
  const double top = group->y, lookAhead = 2.0 * kite::KtG::height;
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
    if (auto sprite = makePiece(pieces[nextPiece])) {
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
  VEXILState::update(elapsed);
  if (get_destroyed()) return;
  time += elapsed;
  if (group && dorkscroll) group->set_y(static_cast<int32_t>(dorkscroll->y));
  roll();
  if (!flip_mouse && time > CURSOR_REFRESH) {
    flip_mouse = true;
    Main::refreshMouse();
  }
  if (!fade_finished && time > max_time) updateFades(time - max_time);
}

Ref<kite::KtSprite> State_Credits::fadeMember(size_t i) const {
  if (i >= faders.size()) return nullptr;
  return faders[i].group < groups.size() ? groups[faders[i].group].picture : faders[i].member;
}

void State_Credits::groupFaders() {
  groups.clear();
  const auto link = [](const Piece& p) { return p.kind == Piece::Kind::LINK; };
  const auto groupable = [&](size_t i) {
    const Fader& f = faders[i];
    return std::none_of(f.lines.begin(), f.lines.end(), link) &&
           std::none_of(f.rolls.begin(), f.rolls.end(), link);
  };
  const auto sameTiming = [&](size_t a, size_t b) {
    const auto &in = *list_fade_params[a]->pt, &other = *list_fade_params[b]->pt;
    const auto &out = list_fadeout_params[a], &otherOut = list_fadeout_params[b];
    if (in.x != other.x || in.y != other.y || !out != !otherOut) return false;
    return !out || (out->pt->x == otherOut->pt->x && out->pt->y == otherOut->pt->y);
  };
  const size_t count = std::min({faders.size(), list_fade_params.size(),
                                 list_fadeout_params.size()});
  for (size_t i = 0; i < count;) {
    size_t end = i + 1;
    if (groupable(i))
      while (end < count && groupable(end) && sameTiming(i, end)) ++end;
    if (end - i >= GROUP_AT) {
      FadeGroup g;
      g.first = i;
      g.last = end;
      for (size_t j = i; j < end; ++j) {
        const Fader& f = faders[j];
        faders[j].group = groups.size();
        for (const Piece& p : f.rolls) g.rollTop = std::min(g.rollTop, p.y);
        g.still = g.still || !f.heading.text.empty() ||
                  std::any_of(f.lines.begin(), f.lines.end(),
                              [](const Piece& p) { return !p.text.empty(); });
      }
      g.rollsDone = g.rollTop == std::numeric_limits<double>::infinity();
      groups.push_back(std::move(g));
    }
    i = end;
  }
}

void State_Credits::drawPieces(const Fader& f, vellum::display::BitmapData& target) {
  // Made afresh: a member may be one that holds no picture.
  if (f.heading.kind != Piece::Kind::LINES && !f.heading.text.empty()) {
    const Ref<kite::KtSprite> heading = makePiece(f.heading);
    drawInto(target, heading);
    heading->destroy();
  }
  for (const Piece& p : f.lines) {
    if (p.text.empty()) continue;
    const Ref<kite::KtSprite> block = makePiece(p);
    drawInto(target, block);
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

void State_Credits::rollGroup(FadeGroup& g, double since) {
  if (!group_fade || g.rollsDone || faders[g.first].done) return;
  const double height = kite::KtG::height;
  const double offset = static_cast<int32_t>(-pt(SPEED) * since);
  for (size_t k = 0; k < g.bands.size();) {
    const FadeGroup::Band& band = g.bands[k];
    if (offset + band.bottom <= 0) {
      group_fade->remove(band.picture, true);
      band.picture->destroy();
      g.bands.erase(g.bands.begin() + static_cast<std::ptrdiff_t>(k));
    } else {
      band.picture->set_y(offset + g.rollTop + static_cast<double>(band.index) * height);
      ++k;
    }
  }
  const Fader& lead = faders[g.first];
  std::vector<Ref<kite::KtSprite>> made;
  for (; !g.rollsEnded && offset + g.rollTop + static_cast<double>(g.nextBand) * height < height;
       ++g.nextBand) {
    const double top = g.rollTop + static_cast<double>(g.nextBand) * height;
    bool more = false, shows = false;
    for (size_t j = g.first; j < g.last; ++j)
      for (size_t r = 0; r < faders[j].rolls.size(); ++r) {
        const double end = rollEnd(faders[j], r);
        more = more || end > top;
        shows = shows || (!faders[j].rolls[r].text.empty() && faders[j].rolls[r].y < top + height &&
                          end > top);
      }
    if (!more) {
      g.rollsEnded = true;
      break;
    }
    // A band passed already, or with nothing in it, is not made.
    if (!shows || offset + top + height <= 0) continue;
    FadeGroup::Band band{g.nextBand, top, screenPicture("credits_band")};
    for (size_t j = g.first; j < g.last; ++j)
      for (size_t r = 0; r < faders[j].rolls.size(); ++r) {
        Piece& p = faders[j].rolls[r];
        if (p.text.empty() || p.y >= top + height || rollEnd(faders[j], r) <= top) continue;
        const Ref<kite::KtSprite> block = makePiece(p);
        p.height = block->get_height();
        band.bottom = std::max(band.bottom, std::min(top + height, p.y + p.height));
        block->set_y(p.y - top);
        drawInto(*band.picture->get_pixels(), block);
        block->destroy();
      }
    if (kite::KtG::renderBlit) band.picture->drawFrame(true);
    band.picture->set_y(offset + top);
    band.picture->set_visible(lead.visible);
    band.picture->set_alpha(lead.alpha);
    made.push_back(band.picture);
    g.bands.push_back(std::move(band));
  }
  addFaded(g.first, made);
  if (g.rollsEnded && g.bands.empty()) {
    g.rollsDone = true;
    for (size_t j = g.first; j < g.last; ++j) faders[j].nextRoll = faders[j].rolls.size();
  }
}

size_t State_Credits::membersOf(size_t i) const {
  const Fader& f = faders[i];
  if (f.group < groups.size()) {
    const FadeGroup& g = groups[f.group];
    return i == g.first ? (g.picture ? 1 : 0) + g.bands.size() : 0;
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
  if (f.group < groups.size()) {
    FadeGroup& g = groups[f.group];
    if (g.picture || !g.still) return;
    g.picture = screenPicture("credits_group");
    g.picture->set_visible(false);
    for (size_t j = g.first; j < g.last; ++j) drawPieces(faders[j], *g.picture->get_pixels());
    if (kite::KtG::renderBlit) g.picture->drawFrame(true);
    addFaded(g.first, {g.picture});
    return;
  }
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
  for (; f.nextRoll < f.rolls.size() && offset + f.rolls[f.nextRoll].y < kite::KtG::height;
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
    // One timing for all of the group: its pictures fade as each of them would.
    if (groups[f.group].picture) apply(groups[f.group].picture);
    for (const auto& band : groups[f.group].bands) apply(band.picture);
    return;
  }
  if (f.member) apply(f.member);
  for (const auto& sprite : f.lineMembers) apply(sprite);
  for (const auto& entry : f.rollMembers) apply(entry.second);
}

void State_Credits::dropFaded(size_t i) {
  Fader& f = faders[i];
  if (f.group < groups.size()) {
    // The whole group fades out at once: its picture goes with the last of it.
    FadeGroup& g = groups[f.group];
    f.done = true;
    if (i + 1 == g.last) {
      if (g.picture) release(g.picture);
      g.picture = nullptr;
      for (const auto& band : g.bands) release(band.picture);
      g.bands.clear();
    }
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
    // A group stands for good as a whole: its picture, or its pieces where it was never made.
    FadeGroup& g = groups[f.group];
    if (g.picture) {
      drawInto(target, g.picture);
      release(g.picture);
      g.picture = nullptr;
    } else {
      for (size_t j = g.first; j < g.last; ++j) drawPieces(faders[j], target);
    }
    for (size_t j = g.first; j < g.last; ++j) faders[j].settled = faders[j].done = true;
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
  size_t count = 0;
  for (size_t i = 0; i < list_fade_params.size(); ++i) {
    const auto& in = *list_fade_params[i]->pt;
    const double w = in.x, d = in.y;
    // A credit standing for good goes into the settled picture before anything of it is made,
    // once those before it (gone in this pass too) stand or have gone: thousands standing at
    // once are made one at a time.
    while (settledCount < std::min(i, faders.size()) && faders[settledCount].done) ++settledCount;
    if (i == settledCount && i < faders.size()) {
      if (!faders[i].done && standsForGood(i, t)) settle(i);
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
    if (liveLink) liveLink->destroy();
    liveLink = nullptr;
    deferredShown.clear();
  }
  // Lines still rolling keep the fades running.
  const bool rolling = std::any_of(faders.begin(), faders.end(),
                                   [&](const Fader& f) { return !f.done && rollsLeft(f); });
  if (!rolling && count >= list_fade_params.size() + list_fadeout_params.size())
    fade_finished = true;
}

void State_Credits::destroy() {
  dorkscroll = nullptr;
  shown.clear();
  pieces.clear();
  group = nullptr;
  faders.clear();
  for (const FadeGroup& g : groups) {
    if (g.picture) g.picture->destroy();
    for (const auto& band : g.bands) band.picture->destroy();
  }
  groups.clear();
  if (settledLayer) settledLayer->destroy();
  settledLayer = nullptr;
  settledCount = 0;
  heldSizes.clear();
  held = 0;
  if (liveLink) liveLink->destroy();
  liveLink = nullptr;
  deferredLayer = nullptr;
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

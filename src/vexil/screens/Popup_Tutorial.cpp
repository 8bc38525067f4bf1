/*
 * Filters a bucket of tutorial pages, lays the current one out, and turns clicks into paging.
 * create() fixes the root point and reads the options, then showBucket() collects the permitted
 * pages. updateText() rebuilds the box, line arrows, pointer, hole and button from curr_index, and
 * runs again after each move by onPrev() or onNext(). A click on the invisible button is queued as
 * stage mouse events by sendLater() before the popup pages on. close() shuts the popup down once,
 * guarded by _closed, and then tells the opening screen.
 */
#include "vexil/screens/Popup_Tutorial.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "kite/KtG.h"
#include "kite/KtState.h"
#include "kite/addons/display/shapes/KtShapeArrow.h"
#include "kite/addons/ui/IKtUIWidget.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUICursor.h"
#include "kite/addons/ui/KtUIGroup.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/addons/ui/U.h"
#include "kite/input/KtInputState.h"
#include "kite/input/keyboard/KtKeyboard.h"
#include "kite/math/KtPoint.h"
#include "kite/system/frontEnds/PluginFrontEnd.h"
#include "kite/tweens/KtTweenManager.h"
#include "kite/ui/KtButtonEvent.h"
#include "kite/util/KtTimer.h"
#include "vellum/Assets.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/Stage.h"
#include "vellum/events/MouseEvent.h"
#include "vexil/app/GameInput.h"
#include "vexil/creatures/GameTexts.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/OptionsData.h"
#include "vexil/party/Character.h"
#include "vexil/party/PartyData.h"
#include "vexil/screens/State_TutorialHaver.h"
#include "vexil/tutorials/TutorialArrow.h"
#include "vexil/tutorials/TutorialBackground.h"
#include "vexil/tutorials/TutorialBucket.h"
#include "vexil/tutorials/TutorialEntry.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using kite::KtG;
using kite::addons::display::shapes::KtShapeArrow;
using kite::addons::ui::KtUIButton;
using kite::addons::ui::KtUIGroup;
using kite::addons::ui::KtUISprite;
using kite::addons::ui::KtUIText;
using vellum::core::cast;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;
using vellum::geom::Rectangle;

namespace {

// One asset name serves to find, remove and add the dimming layer, so a replacement takes the old
// one's place instead of stacking on it.
constexpr const char* BACKGROUND = "tutorial_background";

// Drops the fraction toward zero, so 12.7 gives 12 and -12.7 gives -12; used to keep sprites on
// whole coordinates.
double whole(double v) { return std::trunc(v); }

// Only the exact value "never" counts. Missing game data or options give false, so pages are shown
// by default.
bool optionNever(const std::string& key) {
  return OmniData::OMNI && OmniData::OMNI->options &&
         OmniData::OMNI->options->getString(key) == "never";
}

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

kite::tweens::KtTweenManager* tweenManager() {
  if (!KtG::plugins) return nullptr;
  return KtG::plugins->get<kite::tweens::KtTweenManager>().get();
}

// With no keyboard object, every key counts as up.
bool keyHeld(int32_t code) {
  const auto& keys = KtG::keys;
  return keys && keys->checkStatus(code, kite::input::KtInputState::PRESSED);
}

// A press, release or move at a stage point, as the display list delivers one.
void dispatchOnStage(const char* type, double x, double y) {
  vellum::display::Stage* stage = KtG::get_stage();
  if (!stage) return;
  auto related = std::static_pointer_cast<vellum::display::InteractiveObject>(
      stage->shared_from_this());
  // The three key states are read when the event is sent, not when the button was clicked, so a
  // key let go during the delay counts as up.
  auto event = make<vellum::events::MouseEvent>(std::string(type), true, false, x, y, related,
                                                keyHeld(17), keyHeld(18), keyHeld(16));
  stage->dispatchEvent(*event);
}

}  // namespace

// Both arguments are stored before the base init, so they are in place for whatever it starts.
// Either may be null: create() then centres the box or skips showBucket().
void Popup_Tutorial::init(const Ref<kite::math::KtPoint>& root, const Ref<TutorialBucket>& bucket) {
  rootPoint = root;
  tutorialBucket = bucket;
  VEXILPopUp::init();
}

// The layout id must be set before the base create, and the two option flags before showBucket(),
// which filters by them.
void Popup_Tutorial::create() {
  _xml_id = std::string(LAYOUT_ID);
  VEXILPopUp::create();
  if (cursor) cursor->byDirection = true;
  no_dialogue = optionNever("gameplay.show_dialogue");
  no_tutorials = optionNever("gameplay.show_tutorials");
  Ref<KtUIGroup> box = _ui ? _ui->getGroup("tutorial") : nullptr;
  // Without a root point the box is centred, and the centre becomes the root point, so
  // updateText() places later pages around the same spot. For a view 800 wide and a box 300 wide,
  // x is 250 and the root x is 400.
  if (!rootPoint) {
    if (box) {
      box->set_x(whole((viewWidth() - box->get_width()) * 0.5));
      box->set_y(whole((KtG::height - box->get_height()) * 0.5));
    }
    rootPoint = make<kite::math::KtPoint>(viewWidth() * 0.5, KtG::height * 0.5);
  }
  if (tutorialBucket) showBucket(tutorialBucket);
  if (auto* manager = tweenManager()) {
    tweenState = manager->active;
    manager->set_active(true);
  }
  if (box) UU::roundThing(box);
}

void Popup_Tutorial::update(double elapsed) {
  VEXILPopUp::update(elapsed);
  // The base step may itself close or destroy the popup, so the key is looked at only if it is
  // still open.
  if (destroyed || _closed) return;
  if (KtG::keys && KtG::keys->checkStatus(KEY_X, kite::input::KtInputState::JUST_PRESSED)) close();
}

// The action is matched by identity with aSelect. A select that arrives after closing is swallowed
// here and does not reach the base dialog.
void Popup_Tutorial::onActionDigital(kite::input::actions::KtActionDigital& action) {
  // A pad's select is the "next" button: it pages, and closes after the last page.
  if (aSelect && &action == aSelect.get()) {
    if (!_closed) onNext();
    return;
  }
  VEXILPopUp::onActionDigital(action);
}

// Finds the owner of a widget by looking its name up in both layouts and comparing the found
// object with the sender. The name alone is not enough, since popup and screen may use the same
// one.
bool Popup_Tutorial::forwardToScreen(const std::string& name, const Sender& sender,
                                     const Dynamic& data, const Params& params) {
  if (!sender || _closed) return false;
  const auto widgetName = sender->get_name();
  Ref<State_TutorialHaver> screen = cast<State_TutorialHaver>(get_parentState());
  if (!widgetName || !screen || !screen->_ui) return false;
  auto isSender = [&](const Ref<kite::KtSprite>& w) {
    return w && dynamic_cast<kite::addons::ui::IKtUIWidget*>(w.get()) == sender.get();
  };
  // The popup's own widgets are ruled out first, so its buttons are never handed to the screen.
  if (_ui && isSender(_ui->getAsset(*widgetName))) return false;
  if (!isSender(screen->_ui->getAsset(*widgetName))) return false;
  screen->getEvent(name, sender, data, params);
  return true;
}

void Popup_Tutorial::getEvent(const std::string& name, const Sender& sender, const Dynamic& data,
                              const Params& params) {
  // Events reach the open dialog; a widget of the screen beneath, pressed by a click sent
  // through, reports to its screen.
  if (forwardToScreen(name, sender, data, params)) return;
  GameInput::checkClickSound(name, params.get());
  VEXILPopUp::getEvent(name, sender, data, params);
  // The base handler may have closed the popup, so _closed is tested again before paging. A click
  // without parameters has no button name to act on.
  if (_closed || !params || params->empty()) return;
  const std::string first = (*params)[0].asString();
  if (name != "click_button") return;
  if (first == "previous") onPrev();
  else if (first == "next") onNext();
}

// Starts a bucket from its first permitted page. Speech pages are dropped under no_dialogue and
// all others under no_tutorials; null pages are skipped. If nothing is left, the popup closes
// without showing a page.
void Popup_Tutorial::showBucket(const Ref<TutorialBucket>& bucket) {
  list_tuts.clear();
  if (bucket)
    for (const auto& page : bucket->list_tuts) {
      if (!page) continue;
      if (page->isSpeech ? no_dialogue : no_tutorials) continue;
      list_tuts.push_back(page);
    }
  curr_index = 0;
  if (list_tuts.empty()) {
    close();
    return;
  }
  show();
}

void Popup_Tutorial::onPrev() {
  if (curr_index <= 0) return;
  --curr_index;
  updateText();
}

// last_tut_index is set by updateText(), so a page must have been shown first. With three pages it
// is 2: next on index 1 shows index 2, and next on index 2 closes.
void Popup_Tutorial::onNext() {
  if (curr_index < last_tut_index) {
    ++curr_index;
    updateText();
  } else {
    close();
  }
}

void Popup_Tutorial::show() { updateText(); }

// Rebuilds the whole page from curr_index, reusing widgets left by the page before. Whatever a
// page may lack (portrait, arrows, pointer, button) therefore has to be hidden or removed here, or
// it would carry over.
void Popup_Tutorial::updateText() {
  if (list_tuts.empty() || !_ui || _closed) return;
  last_tut_index = static_cast<int32_t>(list_tuts.size()) - 1;
  curr_index = std::clamp(curr_index, 0, last_tut_index);
  curr_tut = list_tuts[curr_index];
  // A reference of its own keeps the page alive for the whole method, even if a call below were to
  // reset curr_tut.
  const Ref<TutorialEntry> page = curr_tut;
  const bool talk = page->isSpeech && !page->speaker.empty();
  _ui->setMode(talk ? "talk" : "tutorial");
  auto text = [this](const char* name) { return cast<KtUIText>(_ui->getAsset(name)); };
  Ref<KtUIText> titleW = text(talk ? "speaker" : "title");
  Ref<KtUIText> bodyW = text(talk ? "speech" : "body");
  Ref<KtUIText> symbolsW = text("speech_symbols");
  // Both possible body widgets are emptied before one is chosen, so text from an earlier page
  // cannot remain in the one not used.
  if (bodyW) bodyW->set_text("");
  if (symbolsW) symbolsW->set_text("");
  if (talk && page->symbols && symbolsW) bodyW = symbolsW;

  // A title with no translation is shown as written, unless it starts with "$": an unresolved key
  // leaves the title blank instead of showing the key.
  std::string title = UU::sysTxt(page->title);
  if (title.empty() && !startsWith(page->title, "$")) title = page->title;
  std::string body = page->text;
  // Looked up as the page shows: the keys it names are those of the device in force now, in
  // the text written for it.
  if (startsWith(page->orig_text, "$")) {
    const std::string looked = UU::sysTxt(GameTexts::textKeyForDevice(page->orig_text));
    if (!looked.empty()) body = GameTexts::stdStringFlagReplace(looked);
  }
  if (titleW) titleW->set_text(title);
  if (bodyW) bodyW->set_text(body);

  Ref<kite::KtSprite> portrait = _ui->getAsset("portrait");
  if (talk) {
    const std::string prefix =
        std::string(OmniData::OMNI && OmniData::OMNI->isCutsceneModeHD() ? "_hd/" : "_orig/") +
        "ui/portraits/";
    // The file name is speaker, optional ghost suffix, then emote: speaker "bob" with emote
    // "happy", away from the field, gives "bob_ghost_happy" if "bob" is a party class.
    std::string id = page->speaker + getGhostStr(page->speaker) + "_" + page->emote;
    std::string path = kite::addons::ui::U::gfx(prefix + id);
    // When that image does not exist, every "$talk_" is cut from the name and the path rebuilt, so
    // "$talk_bob_happy" is tried as "bob_happy". The loop skips the six characters of the marker
    // and copies the rest one by one.
    if (!vellum::Assets::exists(path) && id.find("$talk_") != std::string::npos) {
      std::string bare;
      for (size_t i = 0; i < id.size();) {
        if (id.compare(i, 6, "$talk_") == 0) {
          i += 6;
        } else {
          bare += id[i++];
        }
      }
      id = bare;
      path = kite::addons::ui::U::gfx(prefix + id);
    }
    portraitPath.clear();
    if (portrait) {
      // The image is scaled to the height of the current portrait, and the new sprite takes over
      // the same asset name, so the next talk page finds it there.
      if (auto key = kite::addons::ui::U::loadImageScaleToHeight(path, portrait->get_height())) {
        portraitPath = path;
        auto sprite = make<KtUISprite>(0.0, 0.0, kite::system::KtGraphicAsset(*key));
        _ui->replaceAsset("portrait", sprite);
        portrait = sprite;
      }
      portrait->set_visible(true);
    }
  } else {
    if (portrait) portrait->set_visible(false);
    // Centres the text by its height, which is only known once the text is set above. With the
    // backing at y 100 and 100 high, a text 40 high lands at y 130.
    Ref<kite::KtSprite> bodyBack = _ui->getAsset("body_back");
    if (bodyBack && bodyW)
      bodyW->set_y(whole(bodyBack->y + (bodyBack->get_height() - bodyW->get_height()) * 0.5));
  }
  if (portrait) {
    portrait->set_x(whole(portrait->x));
    portrait->set_y(whole(portrait->y));
  }

  Ref<KtUIGroup> box = _ui->getGroup("tutorial");
  const double rx = rootPoint ? rootPoint->x : viewWidth() * 0.5;
  const double ry = rootPoint ? rootPoint->y : KtG::height * 0.5;
  // The box is centred on the root point and shifted by the page's offset. Root x 400, box width
  // 300 and offset 20 give x 270. It is computed from the root each time, so offsets do not add up
  // over pages.
  if (box) {
    const double ox = page->offset ? page->offset->x : 0;
    const double oy = page->offset ? page->offset->y : 0;
    box->set_x(whole(rx - box->get_width() * 0.5 + ox));
    box->set_y(whole(ry - box->get_height() * 0.5 + oy));
  }
  double cx = rx, cy = ry;
  // Line arrows start from the middle of "back", read after the box has been placed for this page;
  // without that asset they start from the root point.
  if (Ref<kite::KtSprite> back = _ui->getAsset("back")) {
    cx = whole(back->x + back->get_width() * 0.5);
    cy = whole(back->y + back->get_height() * 0.5);
  }
  updateLineArrow(arrow1, page->arrow1.has_value(), page->arrow1 ? page->arrow1->type : "",
                  page->arrow1 ? page->arrow1->value : "", cx, cy);
  updateLineArrow(arrow2, page->arrow2.has_value(), page->arrow2 ? page->arrow2->type : "",
                  page->arrow2 ? page->arrow2->value : "", cx, cy);

  // The previous page's button goes before a new one is made. The local reference keeps it alive
  // through removal, as the member is cleared first.
  if (tutBtn) {
    Ref<KtUIButton> old = tutBtn;
    tutBtn = nullptr;
    remove(old, true);
    old->destroy();
  }
  bool hasButton = false;
  bool pointed = false;
  // A page may have a pointer but no rectangle. The pointer still shows, but there is no hole or
  // button, and the next button stays available.
  if (page->tut_arrow_point) {
    if (auto rect = showTutArrow(page)) {
      makeInvisibleButton(*rect, page->tut_arrow_mouse_over);
      hasButton = pointed = true;
    } else {
      replaceTutorialBackground(true);
    }
  } else {
    replaceTutorialBackground(true);
    if (tutArrow) tutArrow->hide();
  }

  const bool hasPrev = curr_index != 0;
  _ui->setMode(hasPrev ? "prev" : "no_prev");
  bool hasNext = curr_index < last_tut_index;
  _ui->setMode(hasNext ? "next" : "no_next");
  // With an invisible button the page's next button is hidden, so the player goes on through the
  // target. On the first of three pages the modes run no_prev, next, hide_next and, with both
  // directions now off, no_buttons for a plain page.
  if (hasButton) {
    _ui->setMode("hide_next");
    hasNext = false;
  }
  if (!hasPrev && !hasNext) {
    if (talk) _ui->setMode("no_next_no_prev");
    else _ui->setMode(pointed ? "no_buttons" : "no_next_no_prev_tutorial");
  }
  const Ref<KtShapeArrow>& snap = arrow1 ? arrow1 : arrow2;
  if (snap) {
    snap->set_x(whole(snap->x));
    snap->set_y(whole(snap->y));
  }
}

// The arrow comes in by reference because a first use creates the shape and stores it in arrow1 or
// arrow2; later pages move that same shape.
void Popup_Tutorial::updateLineArrow(Ref<KtShapeArrow>& arrow, bool wanted, const std::string& type,
                                     const std::string& value, double cx, double cy) {
  if (!wanted) {
    if (arrow) arrow->set_visible(false);
    return;
  }
  if (auto target = getArrowTarget(type, value)) {
    arrow = getArrow(arrow, cx, cy, *target);
    arrow->set_visible(true);
  } else if (arrow) {
    // Not found on this page: hidden, not left pointing at the last page's target.
    arrow->set_visible(false);
  }
}

// A punched hole is not filled in again: a background with a hole is replaced by a new one. With
// reuse false the replacement is unconditional, so each new hole starts on an unbroken layer.
Ref<TutorialBackground> Popup_Tutorial::replaceTutorialBackground(bool reuse) {
  Ref<TutorialBackground> held = _ui ? cast<TutorialBackground>(_ui->getAsset(BACKGROUND, false)) : nullptr;
  if (held && (!reuse || held->hasHole())) {
    _ui->removeAsset(BACKGROUND, true);
    held = nullptr;
  }
  if (!held) {
    held = make<TutorialBackground>(0xff000000u);
    if (_ui) _ui->addAsset(held, BACKGROUND, "back");
  }
  held->set_alpha(0.5);
  return held;
}

// The suffix applies only to a speaker listed among the party classes whose hero exists and is not
// on the field. Other speakers, or missing party data, give an empty string.
std::string Popup_Tutorial::getGhostStr(const std::string& speaker) {
  if (!OmniData::OMNI) return "";
  const Ref<PartyData>& party = OmniData::OMNI->party_data;
  if (!party || !party->_list_classes) return "";
  const auto& classes = *party->_list_classes;
  if (std::find(classes.begin(), classes.end(), speaker) == classes.end()) return "";
  auto hero = party->getHero(speaker);
  return hero && !hero->get_onField() ? "_ghost" : "";
}

std::optional<Rectangle> Popup_Tutorial::getArrowTarget(const std::string& type,
                                                       const std::string& value) {
  auto screen = cast<State_TutorialHaver>(KtG::get_state());
  if (!screen) return std::nullopt;
  return screen->getTutTargetObject(type, value);
}

// Returns the rectangle that updateText() turns into hole and button, or nothing. Page values are
// scaled from a base of 600: at height 1200, a point at 100 becomes 200.
std::optional<Rectangle> Popup_Tutorial::showTutArrow(const Ref<TutorialEntry>& page) {
  const double s = KtG::height / 600.0;
  double px = whole(s * page->tut_arrow_point->x);
  double py = whole(s * page->tut_arrow_point->y);
  std::optional<Rectangle> rect;
  if (page->tut_box_size && page->tut_box_pos)
    rect = Rectangle(page->tut_box_pos->x * KtG::width / 600.0,
                     page->tut_box_pos->y * KtG::height / 600.0,
                     page->tut_box_size->x * KtG::width / 600.0,
                     page->tut_box_size->y * KtG::height / 600.0);
  // A named target overrides the page's own box. If it is not found, the box is discarded too and
  // no rectangle is returned, while the pointer stays at the page's point.
  if (!page->tut_arrow_target_type.empty()) {
    rect = getArrowTarget(page->tut_arrow_target_type, page->tut_arrow_target_value);
    if (rect) {
      px = whole(rect->x);
      py = whole(rect->y);
    }
  }
  if (!tutArrow) {
    tutArrow = make<TutorialArrow>(0.0, 0.0);
    add(tutArrow);
  }
  tutArrow->show(px, py, page->tut_arrow_facing, rect);
  return rect;
}

// Aims from the start at the target's centre, then pulls the end back to the edge facing the
// start. From (100, 100) to a target at (300, 80) sized 40 by 60, the centre is (320, 110); the
// horizontal distance is larger, so the end becomes (300, 110). Equal distances trim both axes and
// end at a corner.
Ref<KtShapeArrow> Popup_Tutorial::getArrow(const Ref<KtShapeArrow>& arrow, double startX,
                                           double startY, const Rectangle& target) {
  const double sx = whole(startX), sy = whole(startY);
  double ex = whole(target.x + target.width * 0.5);
  double ey = whole(target.y + target.height * 0.5);
  const double dx = std::abs(sx - ex), dy = std::abs(sy - ey);
  if (dx >= dy) {
    if (sx < ex) ex -= target.width * 0.5;
    else if (sx > ex) ex += target.width * 0.5;
  }
  if (dy >= dx) {
    if (sy < ey) ey -= target.height * 0.5;
    else if (sy > ey) ey += target.height * 0.5;
  }
  // The shape's points are kept at zero or above. A leftward run of 160 is stored as going from x
  // 160 to x 0, and the sprite is then moved left by its width.
  double lx = ex - sx, ly = ey - sy, ox = 0, oy = 0;
  const bool flipX = lx < 0, flipY = ly < 0;
  if (flipX) ox = -lx, lx = 0;
  if (flipY) oy = -ly, ly = 0;
  auto o = make<kite::math::KtPoint>(ox, oy);
  auto d = make<kite::math::KtPoint>(lx, ly);
  Ref<KtShapeArrow> shape = arrow;
  if (shape) {
    shape->set_x(sx);
    shape->set_y(sy);
    shape->point->set(ox, oy);
    shape->point2->set(lx, ly);
    shape->redrawShape();
  } else {
    // Thickness follows the game height: at 1200 it is 10, and the second style is half as thick
    // again, 15.
    const double t = KtG::height / 600.0 * 5;
    auto style = [](double thickness, double color) {
      auto m = Dynamic::map();
      m->set("thickness", thickness);
      m->set("color", color);
      m->set("capsStyle", 0);
      m->set("jointStyle", 1);
      return m;
    };
    shape = make<KtShapeArrow>(sx, sy, o, d, t, style(t, -1), style(whole(1.5 * t), static_cast<double>(0xff000000u)));
    shape->redrawShape();
  }
  // The width and height are taken after the redraw, so the shift matches the points just set and
  // not those of the previous target.
  if (flipX) shape->set_x(shape->x - shape->get_width());
  if (flipY) shape->set_y(shape->y - shape->get_height());
  // Only a newly made shape is added; a reused one already has its place in the layout.
  if (!arrow && _ui) {
    if (Ref<KtUIGroup> group = _ui->getGroup("arrow")) {
      group->add(shape);
      group->set_x(whole(group->x));
      group->set_y(whole(group->y));
    } else {
      _ui->add(shape);
    }
    shape->set_x(whole(shape->x));
    shape->set_y(whole(shape->y));
  }
  return shape;
}

// Lays a button over the target and cuts a slightly larger hole. The margin on each side is a
// quarter of the shorter side: a rectangle at (100, 200) sized 80 by 40 gets a hole at (90, 190)
// sized 100 by 60.
void Popup_Tutorial::makeInvisibleButton(const Rectangle& rect, bool mouseOver) {
  auto button = make<KtUIButton>(0.0, 0.0, std::string(), nullptr, false, true);
  button->set_width(rect.width);
  button->set_height(rect.height);
  button->set_x(rect.x);
  button->set_y(rect.y);
  const double pad = std::min(rect.width, rect.height) * 0.5;
  const Rectangle hole(whole(button->x - pad * 0.5), whole(button->y - pad * 0.5),
                       whole(rect.width + pad), whole(rect.height + pad));
  replaceTutorialBackground(false)->punchHole(hole);
  // Weak: the button's callbacks must not keep the popup alive.
  vellum::core::WeakRef<Popup_Tutorial> self =
      std::static_pointer_cast<Popup_Tutorial>(shared_from_this());
  vellum::core::WeakRef<KtUIButton> weakButton = button;
  if (mouseOver && button->onOver)
    button->onOver->callback = [self, weakButton] {
      if (auto p = self.lock())
        if (auto b = weakButton.lock()) p->onInvisButtonOver(b);
    };
  if (button->onUp)
    button->onUp->callback = [self, weakButton] {
      if (auto p = self.lock())
        if (auto b = weakButton.lock()) p->onInvisButton(b);
    };
  add(button);
  // Removed and added again so that the pointer comes after the new button in the drawing order.
  if (tutArrow) {
    remove(tutArrow, true);
    add(tutArrow);
  }
  tutBtn = button;
}

// The type is captured as a bare pointer, not copied, so it must outlive the timer; the callers
// pass the event class's constants.
void Popup_Tutorial::sendLater(double delay, const char* type, double x, double y) {
  // The timer holds the point by value and the screen weakly: it may fire after the popup
  // closed (the last page's click still reaches the screen), but never into another screen.
  vellum::core::WeakRef<kite::KtState> screen = get_parentState();
  make<kite::util::KtTimer>()->start(delay, [type, x, y, screen](const Ref<kite::util::KtTimer>&) {
    auto alive = screen.lock();
    if (!alive || alive != KtG::get_state()) return;
    dispatchOnStage(type, x, y);
    // The press lands in the engine's plugin step, before the screens: the screen is told, so
    // its widgets see the press even while a next page keeps it from stepping.
    if (std::string_view(type) == vellum::events::MouseEvent::MOUSE_DOWN)
      if (auto haver = cast<State_TutorialHaver>(alive)) haver->generateMouseClick(x, y);
  });
}

// The position is read and both events are queued before onNext(), since paging destroys this
// button and may close the popup. The release is delayed longer than the press, so the target gets
// them in order.
void Popup_Tutorial::onInvisButton(const Ref<KtUIButton>& button) {
  auto pos = button->getScreenPosition();
  const double x = pos->x + button->get_width() * 0.5;
  const double y = pos->y + button->get_height() * 0.5;
  sendLater(0.01, vellum::events::MouseEvent::MOUSE_DOWN, x, y);
  sendLater(0.02, vellum::events::MouseEvent::MOUSE_UP, x, y);
  onNext();
}

// Hovering alone pages on here, and the target receives a move but no press.
void Popup_Tutorial::onInvisButtonOver(const Ref<KtUIButton>& button) {
  auto pos = button->getScreenPosition();
  const double x = pos->x + button->get_width() * 0.5;
  const double y = pos->y + button->get_height() * 0.5;
  sendLater(0.01, vellum::events::MouseEvent::MOUSE_MOVE, x, y);
  onNext();
}

void Popup_Tutorial::close() {
  if (_closed) return;
  // Set before anything else, so a call that comes back here during closing returns at once and
  // the screen is told only once.
  _closed = true;
  if (auto* manager = tweenManager()) manager->set_active(tweenState);
  // The screen is fetched before the base close and notified after it, so it hears of the closing
  // when the popup's own part is done.
  Ref<State_TutorialHaver> screen = cast<State_TutorialHaver>(get_parentState());
  if (tutArrow) tutArrow->hide();
  VEXILPopUp::close();
  if (screen) screen->onCloseTutorial();
}

// Hides the pointer here as well, for a popup destroyed without having been closed, then lets go
// of the shared widgets and pages before the base destroys its own.
void Popup_Tutorial::destroy() {
  if (tutArrow) tutArrow->hide();
  tutArrow = nullptr;
  tutBtn = nullptr;
  arrow1 = nullptr;
  arrow2 = nullptr;
  curr_tut = nullptr;
  list_tuts.clear();
  tutorialBucket = nullptr;
  VEXILPopUp::destroy();
}

}  // namespace com::corvanta::vexil

// Registered with a constructor that takes no arguments; the root point and bucket come in through
// init().
VELLUM_DEFINE_CLASS(com::corvanta::vexil::Popup_Tutorial, "com.corvanta.vexil.Popup_Tutorial",
                    com::corvanta::vexil::VEXILPopUp) {
  c.constructor();
}

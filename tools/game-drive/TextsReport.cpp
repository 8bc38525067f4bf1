#include "TextsReport.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>

#include "CameraView.h"
#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/KtSprite.h"
#include "kite/KtState.h"
#include "kite/KtSubState.h"
#include "kite/addons/transition/Transition.h"
#include "kite/addons/ui/IKtUIWidget.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUICheckBox.h"
#include "kite/addons/ui/KtUIRadioGroup.h"
#include "kite/addons/ui/KtUIRegion.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/addons/ui/KtUICursor.h"
#include "kite/addons/ui/KtUIState.h"
#include "kite/addons/ui/KtUISubState.h"
#include "kite/addons/ui/KtUITooltipManager.h"
#include "kite/addons/ui/TooltipData.h"
#include "kite/addons/ui/KtUITooltip.h"
#include "kite/addons/ui/KtUIGroup.h"
#include "kite/group/KtTypedGroupBase.h"
#include "kite/math/KtPoint.h"
#include "kite/text/KtText.h"
#include "kite/ui/KtTypedButtonBase.h"
#include "kite/text/KtBitmapText.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/graphics/frames/KtFrame.h"
#include "kite/input/mouse/KtMouse.h"
#include "vexil/spells/SpellIcon.h"
#include "vellum/display/BitmapData.h"
#include "vellum/text/TextField.h"
#include "vellum/text/TextLayout.h"
#include "vellum/text/TextRenderer.h"
#include "vexil/app/Popup_Confirmation.h"
#include "vexil/battle/BattleField.h"
#include "vexil/creatures/CreatureSprite.h"
#include "vexil/screens/Popup_Tutorial.h"
#include "vexil/screens/State_Battle.h"

namespace gameDrive {

namespace {

using vellum::core::Ref;

struct Box {
  double x = 0, y = 0, w = 0, h = 0;
  bool contains(double px, double py) const {
    return px >= x && py >= y && px < x + w && py < y + h;
  }
  bool holds(const Box& b, double slack) const {
    return b.x >= x - slack && b.y >= y - slack && b.x + b.w <= x + w + slack &&
           b.y + b.h <= y + h + slack;
  }
};

// A drawn thing as the walk met it: its box on screen, the dialog (or screen) it belongs to,
// and the button it is the label of.
struct Drawn {
  Ref<kite::KtSprite> sprite;
  Box box;
  size_t layer = 0;
  const kite::KtSprite* labelOf = nullptr;
  // A check box's or radio's label stands beside its button, not on it.
  bool beside = false;
  std::string id;
  // A label made of pieces (a picture and texts): the group they stand in.
  const kite::KtBasic* labelGroup = nullptr;
  // The last button among its group's earlier members (its place in the walk): when the
  // letters start on it, the card they must stay on.
  std::optional<size_t> card;
  // The innermost framed group it stands in (a tooltip, a card, a box of its own), and that
  // group's frame: a tooltip's border, else the group's first picture drawn.
  const kite::KtBasic* framedBy = nullptr;
  std::optional<Box> frame;
  bool isFrame = false;
  // The zoom of the camera that draws it, and the part of the game that camera shows.
  double zoom = 1;
  Box view;
  // A widget of the UI layer (not a picture of the game's world, nor the pointer), or a part
  // of a tooltip's box.
  bool widget = false;
  bool tooltip = false;
};

// The object's box where the camera that draws it shows it in the game.
Box onScreen(kite::KtObject& o, double w, double h) {
  const auto camera = o.get_camera();
  const CameraView v = CameraView::of(camera.get());
  const kite::math::KtPoint* factor = o.scrollFactor.get();
  return {v.gameX(o.x, factor), v.gameY(o.y, factor), w * v.zoom, h * v.zoom};
}

// Its camera's zoom and view, for a drawn thing.
void placeOnCamera(Drawn& d, kite::KtObject& o) {
  const auto camera = o.get_camera();
  const CameraView v = CameraView::of(camera.get());
  d.zoom = v.zoom;
  d.view = {v.viewX, v.viewY, v.viewW, v.viewH};
}

std::optional<std::string> widgetName(kite::KtBasic* b) {
  if (auto* w = dynamic_cast<kite::addons::ui::IKtUIWidget*>(b)) {
    auto n = w->get_name();
    if (n && !n->empty()) return n;
  }
  return std::nullopt;
}

class Walk {
 public:
  std::vector<Drawn> drawn;

  void state(const Ref<kite::KtState>& s, size_t layer) {
    _layer = layer;
    _where = className(s);
    _count = 0;
    // A dialog still getting ready draws its dimming alone, its widgets not yet in place.
    if (auto dialog = vellum::core::cast<com::corvanta::vexil::Popup_Confirmation>(s);
        dialog && dialog->notReadyYet) {
      if (dialog->black && dialog->black->visible && dialog->black->exists) one(dialog->black);
      return;
    }
    members(s.get());
  }

 private:
  size_t _layer = 0;
  std::string _where;
  int _count = 0;
  bool _beside = false;
  // The last button met among the current group's members, by its place in the walk.
  std::optional<size_t> _card;
  // The framed group the walk is in and its frame, once drawn.
  const kite::KtBasic* _framedBy = nullptr;
  std::optional<Box> _frame;
  bool _seekFrame = false;
  std::map<const kite::KtBasic*, std::string> _indexed;
  // Inside the battlefield: the game's world, whose pictures (a defender's shadow is a UI
  // sprite) are no widgets.
  bool _world = false;

  static std::string className(const Ref<kite::KtState>& s) {
    return std::string(s->getClass().simpleName());
  }

  void members(kite::KtBasic* object) {
    auto* group = kite::group::KtTypedGroupBase::resolveGroup(object);
    if (!group || !group->hasMembers()) return;
    const std::string outer = _where;
    const bool wasBeside = _beside;
    const std::optional<size_t> outerCard = _card;
    const kite::KtBasic* outerFramed = _framedBy;
    const std::optional<Box> outerFrame = _frame;
    const bool outerSeek = _seekFrame;
    const bool outerWorld = _world;
    if (dynamic_cast<com::corvanta::vexil::BattleField*>(object)) _world = true;
    _card.reset();
    // A layout is a page, not a frame; a group of the game's own (a card, a box) is framed by
    // its first picture, a tooltip by its border.
    _seekFrame = false;
    if (auto* tip = dynamic_cast<kite::addons::ui::KtUITooltip*>(object)) {
      _framedBy = object;
      _frame.reset();
      if (tip->_bkgBorder && tip->_bkgBorder->visible)
        _frame = onScreen(*tip->_bkgBorder, tip->_bkgBorder->get_width(),
                          tip->_bkgBorder->get_height());
    } else if (dynamic_cast<kite::addons::ui::KtUIGroup*>(object) &&
               !dynamic_cast<kite::addons::ui::KtUI*>(object)) {
      _framedBy = object;
      _frame.reset();
      _seekFrame = true;
    }
    if (auto n = widgetName(object)) _where = *n;
    // A widget the screen added by a name of its own is known by that name in the layout.
    if (auto* layout = dynamic_cast<kite::addons::ui::KtUI*>(object))
      for (const auto& [key, sprite] : layout->_asset_index)
        if (sprite) _indexed.emplace(sprite.get(), key);
    if (dynamic_cast<kite::addons::ui::KtUICheckBox*>(object) ||
        dynamic_cast<kite::addons::ui::KtUIRadioGroup*>(object))
      _beside = true;
    for (int32_t i = 0; i < group->length; ++i) {
      auto m = group->basicMemberAt(i);
      if (m && m->visible && m->exists) one(m);
    }
    _where = outer;
    _beside = wasBeside;
    _card = outerCard;
    _framedBy = outerFramed;
    _frame = outerFrame;
    _seekFrame = outerSeek;
    _world = outerWorld;
  }

  void one(const Ref<kite::KtBasic>& m) {
    if (kite::group::KtTypedGroupBase::resolveGroup(m.get())) {
      // A group drawn first frames nothing: its own pictures are its members.
      _seekFrame = false;
      members(m.get());
      return;
    }
    // A creature draws the effects on it (a status's mark, a hit) behind and before itself.
    auto* creature = dynamic_cast<com::corvanta::vexil::CreatureSprite*>(m.get());
    if (creature && creature->effectGroup_back && creature->effectGroup_back->visible)
      members(creature->effectGroup_back.get());
    picture(m);
    if (creature && creature->effectGroup && creature->effectGroup->visible)
      members(creature->effectGroup.get());
  }

  void picture(const Ref<kite::KtBasic>& m) {
    auto sprite = vellum::core::cast<kite::KtSprite>(m);
    if (!sprite) return;
    Drawn d;
    d.sprite = sprite;
    d.box = onScreen(*sprite, sprite->get_width(), sprite->get_height());
    placeOnCamera(d, *sprite);
    d.layer = _layer;
    d.id = idOf(m.get());
    auto button = vellum::core::cast<kite::ui::KtTypedButtonBase>(m);
    const bool isText = static_cast<bool>(vellum::core::cast<kite::text::KtText>(m));
    if (isText) d.card = _card;
    if (_seekFrame) {
      _seekFrame = false;
      if (!isText && d.box.w > 0 && d.box.h > 0) {
        _frame = d.box;
        d.isFrame = true;
      }
    }
    d.framedBy = _framedBy;
    d.frame = _frame;
    // A tooltip's plate is what it shows, not only its texts.
    d.widget =
        (dynamic_cast<kite::addons::ui::IKtUIWidget*>(m.get()) != nullptr && (!_world || isText)) ||
        dynamic_cast<const kite::addons::ui::KtUITooltip*>(_framedBy) != nullptr;
    d.tooltip = dynamic_cast<const kite::addons::ui::KtUITooltip*>(_framedBy) != nullptr;
    drawn.push_back(d);
    if (button) _card = drawn.size() - 1;
    if (button && button->get_spriteLabel() && button->get_spriteLabel()->visible &&
        button->get_spriteLabel()->exists &&
        kite::group::KtTypedGroupBase::resolveGroup(button->get_spriteLabel().get())) {
      labelPieces(*button->get_spriteLabel(), sprite.get(), d.id + "/label");
    } else if (button && button->get_spriteLabel() && button->get_spriteLabel()->visible &&
               button->get_spriteLabel()->exists) {
      const auto& label = button->get_spriteLabel();
      Drawn l;
      l.sprite = label;
      l.box = onScreen(*label, label->get_width(), label->get_height());
      placeOnCamera(l, *label);
      l.layer = _layer;
      l.labelOf = sprite.get();
      // A label set off outside its button (below a star, say) stands beside it too.
      l.beside = _beside || !d.box.contains(l.box.x + l.box.w / 2, l.box.y + l.box.h / 2);
      l.id = d.id + "/label";
      drawn.push_back(l);
    }
  }

  // The pieces of a label group (a tab's head, count and key), each a label of the button, a
  // text known by its own name.
  void labelPieces(kite::KtSprite& label, const kite::KtSprite* of, const std::string& id) {
    auto* group = kite::group::KtTypedGroupBase::resolveGroup(&label);
    if (!group) return;
    for (int32_t i = 0; i < group->length; ++i) {
      auto m = group->basicMemberAt(i);
      auto piece = vellum::core::cast<kite::KtSprite>(m);
      if (!piece || !piece->visible || !piece->exists) continue;
      Drawn p;
      p.sprite = piece;
      p.box = onScreen(*piece, piece->get_width(), piece->get_height());
      placeOnCamera(p, *piece);
      p.layer = _layer;
      p.labelOf = of;
      p.labelGroup = &label;
      auto n = widgetName(m.get());
      if (!n)
        if (auto t = vellum::core::cast<kite::addons::ui::KtUIText>(m); t && t->name) n = t->name;
      p.id = id + "/" + (n ? *n : "#" + std::to_string(i));
      drawn.push_back(p);
    }
  }

  std::string idOf(kite::KtBasic* m) {
    if (auto n = widgetName(m)) return *n;
    if (auto at = _indexed.find(m); at != _indexed.end()) return at->second;
    return _where + "/#" + std::to_string(_count++);
  }
};

// Whether the sprite paints the screen point: its frame's pixel there is not clear. A sprite
// without pixels of its own counts as painting its box.
bool paints(const Drawn& d, const Box& box, double px, double py) {
  if (d.sprite->alpha <= 0 || box.w <= 0 || box.h <= 0 || !box.contains(px, py)) return false;
  auto pixels = d.sprite->framePixels ? d.sprite->framePixels : d.sprite->get_pixels();
  if (!pixels || pixels->width() <= 0 || pixels->height() <= 0) return true;
  const auto bx = static_cast<int32_t>((px - d.box.x) * pixels->width() / d.box.w);
  const auto by = static_cast<int32_t>((py - d.box.y) * pixels->height() / d.box.h);
  if (bx < 0 || by < 0 || bx >= pixels->width() || by >= pixels->height()) return false;
  return (pixels->getPixel32(bx, by) >> 24) > 0x20;
}

// The box the letters take inside the field, where the field's own layout places its lines
// (a text with no alignment of its own lies at the left, as the field draws it).
Box inked(const Drawn& d, kite::text::KtText& t) {
  const auto& field = t.textField;
  const double z = d.zoom;
  // The first line starts below the field's top gutter.
  constexpr double gutter = vellum::text::TextLayout::GUTTER;
  Box b = d.box;
  // A text is drawn off its corner by its offset (a stepper's digits centred in a taller field).
  b.x -= t.offset->x * z;
  b.y -= t.offset->y * z;
  b.y += gutter * z;
  b.w = field->get_textWidth() * z;
  b.h = field->get_textHeight() * z;
  // Lines left blank at the top (room kept for a name above) or at the end hold no letters.
  const int32_t lines = field->get_numLines();
  int32_t top = 0, bottom = 0;
  while (top < static_cast<int32_t>(t.text.size()) && t.text[top] == '\n') ++top;
  for (size_t i = t.text.size(); i > static_cast<size_t>(top) && t.text[i - 1] == '\n'; --i)
    ++bottom;
  if (top + bottom >= lines) {
    top = 0;
    bottom = 0;
  }
  for (int32_t i = 0; i < top; ++i) {
    const double lh = field->getLineMetrics(i).height * z;
    b.y += lh;
    b.h -= lh;
  }
  for (int32_t i = lines - bottom; i < lines; ++i) b.h -= field->getLineMetrics(i).height * z;
  // Across: from the leftmost line's start to the rightmost line's end, scrolled as drawn.
  double left = 0, right = 0;
  bool any = false;
  for (int32_t i = top; i < lines - bottom; ++i) {
    const auto m = field->getLineMetrics(i);
    if (m.width <= 0) continue;
    left = any ? std::min(left, m.x) : m.x;
    right = any ? std::max(right, m.x + m.width) : m.x + m.width;
    any = true;
  }
  if (any) {
    b.x += (left - field->get_scrollH()) * z;
    b.w = (right - left) * z;
  }
  return b;
}

// The size the text's letters take in the window: the box of the pixels they paint at least
// half as opaque as the most opaque one (not the faint edge a glyph's smoothing leaves), drawn
// as the text's field lays them out, without the border or shadow a text may draw around
// them, at the sprite's scale and its camera's zoom. None when they paint nothing.
std::optional<std::pair<double, double>> inkSize(const Drawn& d, kite::text::KtText& t) {
  t.get_pixels();  // lays the field out as drawn
  const auto& field = *t.textField;
  const int32_t w = static_cast<int32_t>(std::ceil(field.get_width()));
  const int32_t h = static_cast<int32_t>(std::ceil(field.get_height()));
  using vellum::display::BitmapData;
  if (w <= 0 || h <= 0 || w > BitmapData::MAX_DIMENSION || h > BitmapData::MAX_DIMENSION ||
      int64_t{w} * h > BitmapData::MAX_PIXELS)
    return std::nullopt;
  auto letters = vellum::core::make<BitmapData>(w, h, true, 0u);
  vellum::text::TextRenderer::draw(field.textLayout(), *letters, 0, 0);
  uint32_t most = 0;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) most = std::max(most, letters->getPixel32(x, y) >> 24);
  if (most == 0) return std::nullopt;
  int32_t x0 = w, y0 = h, x1 = -1, y1 = -1;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      if ((letters->getPixel32(x, y) >> 24) * 2 >= most) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
      }
  const double sx = (t.scale ? std::abs(t.scale->x) : 1) * d.zoom;
  const double sy = (t.scale ? std::abs(t.scale->y) : 1) * d.zoom;
  return std::pair{(x1 - x0 + 1) * sx, (y1 - y0 + 1) * sy};
}

// Whether the thing paints no pixel: a text without letters, or a picture clear all over (a
// placeholder, a row's box left empty). A sprite without pixels of its own counts as painting.
bool drawsNothing(const Drawn& d, std::map<const vellum::display::BitmapData*, bool>& clear) {
  if (auto text = vellum::core::cast<kite::text::KtText>(d.sprite))
    return !text->textField || text->text.empty() || !inkSize(d, *text);
  const auto pixels = d.sprite->framePixels ? d.sprite->framePixels : d.sprite->get_pixels();
  if (!pixels || pixels->width() <= 0 || pixels->height() <= 0) return false;
  const auto [at, added] = clear.emplace(pixels.get(), true);
  if (added)
    for (int32_t y = 0; y < pixels->height() && at->second; ++y)
      for (int32_t x = 0; x < pixels->width(); ++x)
        if (pixels->getPixel32(x, y) >> 24) {
          at->second = false;
          break;
        }
  return at->second;
}

// The box a drawn thing takes: a text's letters, else the sprite's box.
Box extent(const Drawn& d) {
  auto text = vellum::core::cast<kite::text::KtText>(d.sprite);
  return text && text->textField ? inked(d, *text) : d.box;
}

// The panel a text stands on: the last picture of its screen or dialog drawn before it (not a
// text) that paints the middle of the letters and is no narrower and no lower than they; a
// label's is its button. A frame, clear inside, is no panel.
std::optional<size_t> panelIndex(const std::vector<Drawn>& all, size_t i, const Box& ink) {
  if (all[i].labelOf && !all[i].beside)
    for (size_t j = i; j-- > 0;)
      if (all[j].sprite.get() == all[i].labelOf) return j;
  const double cx = ink.x + ink.w / 2, cy = ink.y + ink.h / 2;
  for (size_t j = i; j-- > 0 && all[j].layer == all[i].layer;) {
    const Drawn& o = all[j];
    if (vellum::core::cast<kite::text::KtText>(o.sprite)) continue;
    if (o.box.w >= ink.w && o.box.h >= ink.h && paints(o, o.box, cx, cy)) return j;
  }
  return std::nullopt;
}

// Whether the letters leave the frame of the tooltip, card or box they belong to. A text
// standing on another picture of its group (a card's bubble) is that picture's; in a group of
// the game's own, one starting off the first picture stands beside it (a row's title beside
// its picture), as on a card.
bool outsideFrame(const std::vector<Drawn>& all, size_t i, const Box& ink,
                  const std::optional<size_t>& panel) {
  const Drawn& me = all[i];
  if (!me.frame || me.labelOf) return false;
  if (panel && !all[*panel].isFrame && all[*panel].framedBy == me.framedBy) return false;
  if (!me.tooltip && !me.frame->contains(ink.x, ink.y)) return false;
  return !me.frame->holds(ink, 0);
}

// Whether the letters of an earlier text of the same screen or dialog meet these: a heading
// drawn into its body's first line. Lines' boxes reach above and below the letters, so two
// boxes that overlap meet only where the letters' own pixels touch.
bool meetsEarlierText(const std::vector<Drawn>& all, size_t i, const Box& ink) {
  for (size_t j = i; j-- > 0 && all[j].layer == all[i].layer;) {
    if (all[j].sprite == all[i].sprite) continue;
    auto other = vellum::core::cast<kite::text::KtText>(all[j].sprite);
    if (!other || !other->textField || other->text.empty()) continue;
    const Box o = inked(all[j], *other);
    if (o.w <= 0 || o.h <= 0) continue;
    // More than a pixel of rounding either way.
    const double left = std::max(ink.x, o.x), right = std::min(ink.x + ink.w, o.x + o.w);
    const double top = std::max(ink.y, o.y), bottom = std::min(ink.y + ink.h, o.y + o.h);
    if (right - left <= 1 || bottom - top <= 1) continue;
    // A picture drawn between the two hides the earlier letters there (a tooltip's box).
    auto hidden = [&](double px, double py) {
      for (size_t k = j + 1; k < i; ++k)
        if (!vellum::core::cast<kite::text::KtText>(all[k].sprite) &&
            paints(all[k], all[k].box, px, py))
          return true;
      return false;
    };
    for (double y = std::floor(top); y < bottom; ++y)
      for (double x = std::floor(left); x < right; ++x) {
        if (!paints(all[i], all[i].box, x + 0.5, y + 0.5)) continue;
        for (const auto& [dx, dy] : {std::pair{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}})
          if (paints(all[j], all[j].box, x + 0.5 + dx, y + 0.5 + dy) &&
              !hidden(x + 0.5 + dx, y + 0.5 + dy))
            return true;
      }
  }
  return false;
}

// A band of the same screen or dialog drawn before the text (a picture not a text, as wide as
// the letters or wider, not their panel) whose top or bottom edge the letters cross, laid over
// the part of it they share: a text rolled or placed half over a bar it does not stand on. A
// button's label is judged by its button alone; a band drawn before the panel the letters
// stand on whole lies under that panel there (a skill orb's ring under its number's plate).
bool overABand(const std::vector<Drawn>& all, size_t i, const Box& ink,
               const std::optional<size_t>& at) {
  constexpr double slack = 1;
  if (all[i].labelOf) return false;
  const size_t first = at && all[*at].box.holds(ink, slack) ? *at + 1 : 0;
  for (size_t j = i; j-- > first && all[j].layer == all[i].layer;) {
    const Drawn& o = all[j];
    if (vellum::core::cast<kite::text::KtText>(o.sprite)) continue;
    const Box& b = o.box;
    if (at) {
      const Box& p = all[*at].box;
      if (b.x == p.x && b.y == p.y && b.w == p.w && b.h == p.h) continue;
    }
    if (b.x > ink.x + slack || b.x + b.w < ink.x + ink.w - slack) continue;
    const double top = std::max(b.y, ink.y), bottom = std::min(b.y + b.h, ink.y + ink.h);
    const double left = ink.x, right = ink.x + ink.w;
    if (bottom - top <= slack || b.holds(ink, slack)) continue;
    // A frame, clear inside, is no band.
    if (paints(o, b, (left + right) / 2, (top + bottom) / 2) &&
        paints(o, b, b.x + b.w / 2, b.y + b.h / 2))
      return true;
  }
  return false;
}

bool fits(const std::vector<Drawn>& all, size_t i, const kite::text::KtText& t, const Box& ink,
          const std::optional<size_t>& at) {
  const std::optional<Box> panel = at ? std::optional<Box>(all[*at].box) : std::nullopt;
  // A pixel of rounding either way is no cut.
  constexpr double slack = 1;
  if (t.textField->get_textWidth() > t.textField->get_width() + slack) return false;
  const Box screen{0, 0, static_cast<double>(kite::KtG::width),
                   static_cast<double>(kite::KtG::height)};
  if (!screen.holds(ink, slack)) return false;
  // The camera cuts what it draws outside its view (a battle narrower than the window).
  if (!all[i].view.holds(ink, slack)) return false;
  // On a card the letters stay inside it, unless they stand on a picture drawn over it (the
  // bubble over a card's corner).
  const auto& card = all[i].card;
  if (card && !(at && *at > *card) && all[*card].box.contains(ink.x, ink.y) &&
      !all[*card].box.holds(ink, 0))
    return false;
  if (meetsEarlierText(all, i, ink)) return false;
  return !panel || panel->holds(ink, slack);
}

// A text of a label made of pieces painted over by a picture of the same label (a key drawn
// on the hero's head): any pixel of the picture under the letters.
bool onLabelPicture(const std::vector<Drawn>& all, size_t i, const Box& ink) {
  const Drawn& me = all[i];
  if (!me.labelGroup) return false;
  for (const Drawn& o : all) {
    if (o.labelGroup != me.labelGroup || o.sprite == me.sprite ||
        vellum::core::cast<kite::text::KtText>(o.sprite))
      continue;
    // Inside a pixel's rounding of the letters' box.
    for (double y = std::floor(ink.y) + 1; y < ink.y + ink.h - 1; ++y)
      for (double x = std::floor(ink.x) + 1; x < ink.x + ink.w - 1; ++x)
        if (paints(o, o.box, x + 0.5, y + 0.5)) return true;
  }
  return false;
}

// Whether the drawn thing paints over the text's letters inside their box: two of their own
// pixels or more under its pixels (one is a box's rounding), wherever it lies on them. A
// picture over the top rows or the first letter hides them as much as one over the middle;
// one laid inside the text's field is set in the text (a link's words in their colour).
bool overLetters(const Drawn& text, const Box& ink, const Drawn& o) {
  const Box b = extent(o);
  if (text.box.holds(b, 1)) return false;
  const double left = std::max(ink.x, b.x), right = std::min(ink.x + ink.w, b.x + b.w);
  const double top = std::max(ink.y, b.y), bottom = std::min(ink.y + ink.h, b.y + b.h);
  if (right <= left || bottom <= top) return false;
  // The letters as the text draws them (its frame's pixels may be an older frame's).
  const auto letters = text.sprite->get_pixels();
  if (!letters || letters->width() <= 0 || letters->height() <= 0 || text.box.w <= 0 ||
      text.box.h <= 0)
    return false;
  auto letterAt = [&](double px, double py) {
    const auto lx = static_cast<int32_t>((px - text.box.x) * letters->width() / text.box.w);
    const auto ly = static_cast<int32_t>((py - text.box.y) * letters->height() / text.box.h);
    return lx >= 0 && ly >= 0 && lx < letters->width() && ly < letters->height() &&
           (letters->getPixel32(lx, ly) >> 24) > 0x20;
  };
  int32_t hidden = 0;
  for (double y = std::floor(top); y < bottom; ++y)
    for (double x = std::floor(left); x < right; ++x)
      if (letterAt(x + 0.5, y + 0.5) && paints(o, b, x + 0.5, y + 0.5) && ++hidden > 1)
        return true;
  return false;
}

// Something of the same screen or dialog drawn after the item, not part of it, painting the
// item's middle, or for a text painting over its letters. A dialog over a screen hides the
// screen on purpose: only its own widgets count.
bool covered(const std::vector<Drawn>& all, size_t i, const Box& box) {
  const Drawn& me = all[i];
  const bool letters = vellum::core::cast<kite::text::KtText>(me.sprite) != nullptr;
  const double cx = box.x + box.w / 2, cy = box.y + box.h / 2;
  for (size_t j = i + 1; j < all.size() && all[j].layer == me.layer; ++j) {
    const Drawn& o = all[j];
    if (o.labelOf == me.sprite.get() || o.sprite == me.sprite) continue;
    if (me.labelOf && (o.labelOf == me.labelOf || o.sprite.get() == me.labelOf)) continue;
    if (paints(o, extent(o), cx, cy)) return true;
    if (letters && overLetters(me, box, o)) return true;
  }
  return false;
}

std::string quoted(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\n' || c == '\r') {
      out += "\\n";
      continue;
    }
    out += c;
  }
  return out;
}

std::string number(double v) { return std::to_string(static_cast<long long>(std::lround(v))); }

}  // namespace

std::vector<std::string> shownTexts() {
  Walk walk;
  std::vector<std::string> heads;
  for (Ref<kite::KtState> s = kite::KtG::get_state(); s; s = s->subState) {
    if (vellum::core::cast<kite::addons::transition::Transition>(s)) continue;
    heads.push_back("texts " + std::string(s->getClass().simpleName()));
    walk.state(s, heads.size() - 1);
  }
  std::vector<std::string> lines;
  const auto& all = walk.drawn;
  size_t headed = 0;
  for (size_t i = 0; i < all.size(); ++i) {
    while (headed <= all[i].layer) lines.push_back(heads[headed++]);
    auto text = vellum::core::cast<kite::text::KtText>(all[i].sprite);
    if (!text || !text->textField || text->text.empty()) continue;
    const Box ink = inked(all[i], *text);
    bool hidden = covered(all, i, ink) || onLabelPicture(all, i, ink);
    // A label's button under something is as unusable as a covered label.
    for (size_t j = 0; !hidden && all[i].labelOf && j < i; ++j)
      if (all[j].sprite.get() == all[i].labelOf) hidden = covered(all, j, all[j].box);
    const auto at = panelIndex(all, i, ink);
    const bool fit = fits(all, i, *text, ink, at) && !overABand(all, i, ink, at) &&
                     !outsideFrame(all, i, ink, at);
    const auto drawn = inkSize(all[i], *text);
    int32_t inked = 0;
    for (const auto& line : text->textField->textLayout().lines()) inked += line.width > 0;
    lines.push_back("text " + all[i].id + " " + number(ink.x) + "," + number(ink.y) + " " +
                    number(ink.w) + "x" + number(ink.h) + " fits=" +
                    (fit ? "yes" : "no") + " covered=" +
                    (hidden ? "yes" : "no") + " lines=" + std::to_string(inked) + " ink=" +
                    (drawn ? number(drawn->first) + "x" + number(drawn->second) : "none") +
                    " \"" + quoted(text->text) + "\"");
  }
  while (headed < heads.size()) lines.push_back(heads[headed++]);
  return lines;
}

std::vector<std::string> fitReport() {
  Walk walk;
  std::vector<Ref<kite::KtState>> layers;
  for (Ref<kite::KtState> s = kite::KtG::get_state(); s; s = s->subState) {
    if (vellum::core::cast<kite::addons::transition::Transition>(s)) continue;
    layers.push_back(s);
    walk.state(s, layers.size() - 1);
  }
  const double W = kite::KtG::width, H = kite::KtG::height;
  const Box window{0, 0, W, H};
  // A pixel of rounding either way is no cut.
  constexpr double slack = 1;
  std::vector<std::string> lines, worlds;
  std::map<const vellum::display::BitmapData*, bool> clear;
  for (size_t layer = 0; layer < layers.size(); ++layer) {
    const std::string name(layers[layer]->getClass().simpleName());
    std::vector<std::string> out;
    // A screen that keeps some widgets still while its world scrolls (the map's menu bar) is
    // placed by those; the world's own widgets stand where the world puts them.
    bool still = false;
    for (const Drawn& d : walk.drawn)
      if (d.layer == layer && d.widget && !d.tooltip && d.sprite->scrollFactor &&
          d.sprite->scrollFactor->x == 0 && d.sprite->scrollFactor->y == 0)
        still = true;
    bool any = false;
    double left = 0, top = 0, right = 0, bottom = 0;
    std::vector<std::string> pictures;
    // The part of the window the scrolled world's drawn things take, on a screen with one.
    bool anyWorld = false;
    Box world;
    for (const Drawn& d : walk.drawn) {
      if (d.layer != layer || d.sprite->alpha <= 0) continue;
      // A region only marks a place; nothing of it is drawn.
      if (vellum::core::cast<kite::addons::ui::KtUIRegion>(d.sprite)) continue;
      const Box b = extent(d);
      if (b.w <= 0 || b.h <= 0 || drawsNothing(d, clear)) continue;
      if (still && !d.tooltip && d.sprite->scrollFactor &&
          (d.sprite->scrollFactor->x != 0 || d.sprite->scrollFactor->y != 0)) {
        const double x0 = std::max(b.x, 0.0), y0 = std::max(b.y, 0.0);
        const double x1 = std::min(b.x + b.w, W), y1 = std::min(b.y + b.h, H);
        // Backgrounds that span the window place nothing here either.
        if (x1 > x0 && y1 > y0 && b.w < W - slack && b.h < H - slack) {
          const Box in{x0, y0, x1 - x0, y1 - y0};
          world = anyWorld ? Box{std::min(world.x, in.x), std::min(world.y, in.y),
                                 std::max(world.x + world.w, in.x + in.w) - std::min(world.x, in.x),
                                 std::max(world.y + world.h, in.y + in.h) - std::min(world.y, in.y)}
                           : in;
          anyWorld = true;
        }
      }
      if (!d.widget) continue;
      // The view of the camera that draws it cuts it as the window's edge would.
      if (!window.holds(b, slack) || !d.view.holds(b, slack))
        out.push_back("out " + name + " " + d.id + " " + number(b.x) + "," + number(b.y) + " " +
                      number(b.w) + "x" + number(b.h));
      // Backgrounds and bands that span the window, or the view of the camera that draws
      // them (a battle narrower than the window), place nothing.
      if (b.w >= std::min(W, d.view.w) - slack || b.h >= std::min(H, d.view.h) - slack) continue;
      if (still && d.sprite->scrollFactor &&
          (d.sprite->scrollFactor->x != 0 || d.sprite->scrollFactor->y != 0))
        continue;
      const double x0 = std::max(b.x, 0.0), y0 = std::max(b.y, 0.0);
      const double x1 = std::min(b.x + b.w, W), y1 = std::min(b.y + b.h, H);
      if (x1 <= x0 || y1 <= y0) continue;
      if (!vellum::core::cast<kite::text::KtText>(d.sprite))
        pictures.push_back("pic " + name + " " + d.id + " " + number(b.x) + "," + number(b.y) +
                           " " + number(b.w) + "x" + number(b.h));
      left = any ? std::min(left, x0) : x0;
      top = any ? std::min(top, y0) : y0;
      right = any ? std::max(right, x1) : x1;
      bottom = any ? std::max(bottom, y1) : y1;
      any = true;
    }
    std::string head = "fit " + name + " window=" + number(W) + "x" + number(H) + " content=";
    if (any)
      head += number(left) + "," + number(top) + " " + number(right - left) + "x" +
              number(bottom - top) + " off=" + number((left + right - W) / 2) + "," +
              number((top + bottom - H) / 2);
    else
      head += "none";
    // A tutorial stands on a point of what its screen shows (a battle's on the battlefield,
    // whose whole squares need not fill the design's share of the window): that point, seen
    // through the camera, is what its place follows.
    if (auto tutorial = vellum::core::cast<com::corvanta::vexil::Popup_Tutorial>(layers[layer]);
        tutorial && tutorial->rootPoint) {
      const CameraView v = CameraView::of(kite::KtG::camera.get());
      head += " on=" + number(v.gameX(tutorial->rootPoint->x, nullptr)) + "," +
              number(v.gameY(tutorial->rootPoint->y, nullptr));
    }
    // The battle's end stands centred across the window, as the pause menu does, and down on
    // the battlefield's middle: that point, seen through the camera.
    auto question = vellum::core::cast<com::corvanta::vexil::Popup_Confirmation>(layers[layer]);
    auto battle = vellum::core::cast<com::corvanta::vexil::State_Battle>(layers[0]);
    if (question && !question->laidOverTheWindow() && battle && battle->_battlefield) {
      const CameraView v = CameraView::of(kite::KtG::camera.get());
      const auto& b = battle->battleFieldBounds;
      head += " on=" + number(W / 2) + "," + number(v.gameY(b.y + b.height / 2, nullptr));
    }
    lines.push_back(head);
    if (still)
      worlds.push_back("world " + name + " content=" +
                       (anyWorld ? number(world.x) + "," + number(world.y) + " " +
                                       number(world.w) + "x" + number(world.h)
                                 : std::string("none")));
    lines.insert(lines.end(), out.begin(), out.end());
    lines.insert(lines.end(), pictures.begin(), pictures.end());
  }
  lines.insert(lines.end(), worlds.begin(), worlds.end());
  return lines;
}

namespace {

// The picture's source as both styles name it: the file a key names (a scaled or sliced copy's
// is in brackets, or before the copy's own marks), without the pictures' folder, the style's
// folder, or an "_hd" or "_half" that ends a part of its name; a key of a picture made in code
// as it is.
std::string sameInBothStyles(std::string id) {
  if (id.size() > 1 && id[0] == '[')
    if (const size_t end = id.find(']'); end != std::string::npos) id = id.substr(1, end - 1);
  bool file = false;
  for (const char* extension : {".png", ".jpg"})
    if (const size_t at = id.find(extension); at != std::string::npos) {
      id.resize(at + 4);
      file = true;
      break;
    }
  if (!file) {
    // A picture made in code is keyed by a count of such pictures, which the styles need not
    // share.
    if (id.rfind("pixels", 0) == 0 &&
        std::all_of(id.begin() + 6, id.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
      return "pixels";
    return id;
  }
  if (id.rfind("assets/", 0) == 0) id.erase(0, 7);
  if (id.rfind("gfx/", 0) == 0) id.erase(0, 4);
  // The HD style's sheets for a figure drawn at a fraction of its size.
  for (const char* fraction : {"_75.", "_66.", "_50.", "_33.", "_25."})
    if (const size_t at = id.rfind(fraction); at != std::string::npos && at + 7 == id.size())
      id.erase(at, 3);
  for (const std::string cut : {"_hd/", "_orig/"})
    for (size_t at = id.find(cut); at != std::string::npos; at = id.find(cut))
      id.erase(at, cut.size());
  // A figure's sheet may be keyed below its kind's folder named twice.
  if (const size_t slash = id.find('/'); slash != std::string::npos &&
                                        id.compare(slash + 1, slash + 1, id, 0, slash + 1) == 0)
    id.erase(0, slash + 1);
  for (const std::string mark : {"_hd", "_half"})
    for (size_t at = id.find(mark); at != std::string::npos; at = id.find(mark, at)) {
      const char next = at + mark.size() < id.size() ? id[at + mark.size()] : '\0';
      if (std::isalnum(static_cast<unsigned char>(next))) {
        at += mark.size();
        continue;
      }
      id.erase(at, mark.size());
    }
  return id;
}

// The box a picture inks (opaque to at least half its most, as the eye takes a soft edge); a
// right below 0 for none.
struct InkBox {
  int32_t left = 0, right = -1, top = 0, bottom = -1;
};
InkBox inkBox(const vellum::display::BitmapData& pixels) {
  uint32_t most = 0;
  for (int32_t py = 0; py < pixels.height(); ++py)
    for (int32_t px = 0; px < pixels.width(); ++px)
      most = std::max(most, pixels.getPixel32(px, py) >> 24);
  int32_t left = pixels.width(), right = -1, top = pixels.height(), bottom = -1;
  const auto mark = [&](int32_t px, int32_t py) {
    left = std::min(left, px), right = std::max(right, px);
    top = std::min(top, py), bottom = std::max(bottom, py);
  };
  for (int32_t py = 0; most > 0 && py < pixels.height(); ++py)
    for (int32_t px = 0; px < pixels.width(); ++px)
      if (2 * (pixels.getPixel32(px, py) >> 24) >= most) mark(px, py);
  // A picture opaque all over (a box an icon is stamped into) inks what stands apart from
  // its corner's colour, by over a fifth on a channel; a plain one its whole box.
  if (right == pixels.width() - 1 && left == 0 && top == 0 && bottom == pixels.height() - 1) {
    const uint32_t ground = pixels.getPixel32(0, 0);
    const auto apart = [ground](uint32_t c) {
      for (int shift : {0, 8, 16})
        if (std::abs(int((c >> shift) & 0xFF) - int((ground >> shift) & 0xFF)) > 51) return true;
      return false;
    };
    int32_t l = pixels.width(), r = -1, t = pixels.height(), b = -1;
    for (int32_t py = 0; py < pixels.height(); ++py)
      for (int32_t px = 0; px < pixels.width(); ++px)
        if (apart(pixels.getPixel32(px, py)))
          l = std::min(l, px), r = std::max(r, px), t = std::min(t, py), b = std::max(b, py);
    if (r >= 0) left = l, right = r, top = t, bottom = b;
  }
  return {left, right, top, bottom};
}

std::string assetOf(kite::KtSprite& s) {
  if (auto* text = dynamic_cast<kite::text::KtBitmapText*>(&s))
    return "text:\"" + quoted(text->text) + "\"";
  const auto& g = s.graphic;
  if (!g) return "-";
  const std::string id = g->assetsKey ? *g->assetsKey : g->key.value_or("-");
  return id.empty() ? "-" : sameInBothStyles(id);
}

}  // namespace

std::vector<std::string> picturesReport() {
  Walk walk;
  std::vector<std::string> heads;
  for (Ref<kite::KtState> s = kite::KtG::get_state(); s; s = s->subState) {
    if (vellum::core::cast<kite::addons::transition::Transition>(s)) continue;
    heads.push_back("pictures " + std::string(s->getClass().simpleName()));
    walk.state(s, heads.size() - 1);
  }
  std::vector<std::string> lines;
  size_t headed = 0;
  for (const Drawn& d : walk.drawn) {
    while (headed <= d.layer) lines.push_back(heads[headed++]);
    kite::KtSprite& s = *d.sprite;
    if (dynamic_cast<kite::text::KtText*>(&s) || s.alpha <= 0) continue;
    if (vellum::core::cast<kite::addons::ui::KtUIRegion>(d.sprite)) continue;
    auto pixels = s.updateFramePixels();
    if (!pixels) pixels = s.get_pixels();
    // A bitmap text drawn as tiles (a battle's floating number) has its picture made only
    // when asked.
    if (auto* text = dynamic_cast<kite::text::KtBitmapText*>(&s); !pixels && text) {
      text->calcFrame(true);
      pixels = text->framePixels;
    }
    if (!pixels || pixels->width() <= 0 || pixels->height() <= 0) continue;
    const double sx = (s.scale ? std::abs(s.scale->x) : 1) * d.zoom;
    const double sy = (s.scale ? std::abs(s.scale->y) : 1) * d.zoom;
    const double fw = s.frameWidth > 0 ? s.frameWidth : pixels->width();
    const double fh = s.frameHeight > 0 ? s.frameHeight : pixels->height();
    // Scaled about its origin, as the sprite's matrix draws it.
    const double ox = s.origin ? s.origin->x : 0, oy = s.origin ? s.origin->y : 0;
    const double offX = s.offset ? s.offset->x : 0, offY = s.offset ? s.offset->y : 0;
    const CameraView v = CameraView::of(s.get_camera().get());
    const double x = v.gameX(s.x - offX + ox, s.scrollFactor.get()) - ox * sx;
    const double y = v.gameY(s.y - offY + oy, s.scrollFactor.get()) - oy * sy;
    const InkBox box = inkBox(*pixels);
    const int32_t left = box.left, right = box.right, top = box.top, bottom = box.bottom;
    const double kx = fw / pixels->width(), ky = fh / pixels->height();
    const std::string ink = right < 0 ? "none"
                                      : number((right - left + 1) * kx * sx) + "x" +
                                            number((bottom - top + 1) * ky * sy);
    lines.push_back("picture " + d.id + " " + assetOf(s) + " " + number(x) + "," + number(y) +
                    " " + number(fw * sx) + "x" + number(fh * sy) + " ink=" + ink);
  }
  while (headed < heads.size()) lines.push_back(heads[headed++]);
  // The spell cursor, the mouse's own picture while a spell is aimed, which no layer draws.
  const auto battle =
      vellum::core::cast<com::corvanta::vexil::State_Battle>(kite::KtG::get_state());
  const auto& ghost = battle && battle->_battlefield ? battle->_battlefield->_ghostSpell : nullptr;
  if (ghost && ghost->_shown && ghost->_customCursor && ghost->_customCursor->width() > 0) {
    const vellum::display::BitmapData& pixels = *ghost->_customCursor;
    const InkBox box = inkBox(pixels);
    const auto& mouse = kite::KtG::mouse;
    lines.push_back("pictures SpellCursor");
    lines.push_back("picture spell_cursor spells/" + ghost->spell + ".png " +
                    number(mouse ? mouse->screenX : 0) + "," + number(mouse ? mouse->screenY : 0) +
                    " " + number(pixels.width()) + "x" + number(pixels.height()) + " ink=" +
                    (box.right < 0 ? std::string("none")
                                   : number(box.right - box.left + 1) + "x" +
                                         number(box.bottom - box.top + 1)));
  }
  return lines;
}

std::vector<std::string> fingerReport() {
  std::vector<std::string> lines;
  // Where the window shows it, through the camera that draws it (a screen's 4:3 stage or the
  // battle's stands in the window's middle), as the other reports place things.
  auto box = [](kite::KtObject& o) {
    const Box b = onScreen(o, o.get_width(), o.get_height());
    return number(b.x) + "," + number(b.y) + " " + number(b.w) + "x" + number(b.h);
  };
  for (Ref<kite::KtState> s = kite::KtG::get_state(); s; s = s->subState) {
    Ref<kite::addons::ui::KtUICursor> cursor;
    Ref<kite::addons::ui::KtUITooltipManager> tips;
    if (auto ui = vellum::core::cast<kite::addons::ui::KtUIState>(s)) {
      cursor = ui->cursor;
      tips = ui->tooltips;
    } else if (auto sub = vellum::core::cast<kite::addons::ui::KtUISubState>(s)) {
      cursor = sub->cursor;
      tips = sub->tooltips;
    } else {
      continue;
    }
    const std::string name(s->getClass().simpleName());
    const Ref<kite::KtObject> on = cursor ? cursor->shownWidget() : nullptr;
    if (on) {
      auto* widget = dynamic_cast<kite::addons::ui::IKtUIWidget*>(on.get());
      const std::string id = widget ? widget->get_name().value_or("?") : "?";
      lines.push_back("finger " + name + " " + id + " " + box(*on) + " hand=" + box(*cursor));
    } else {
      lines.push_back("finger " + name + " none");
    }
    if (tips && tips->isVisible() && tips->tooltip) {
      const auto& entry = tips->list[static_cast<size_t>(tips->current)];
      // By its border, which is drawn where its widget is (a tooltip over a scrolled map keeps
      // to the window as its widget does); the tooltip's group keeps the scroll it was made
      // with.
      auto& tip = *tips->tooltip;
      kite::KtObject& drawn = tip._bkgBorder && tip._bkgBorder->visible
                                  ? static_cast<kite::KtObject&>(*tip._bkgBorder)
                                  : static_cast<kite::KtObject&>(tip);
      lines.push_back("tooltip " + name + " " + box(drawn) + " \"" +
                      entry.data->title.value_or("") + "\"");
    }
  }
  return lines;
}

}  // namespace gameDrive

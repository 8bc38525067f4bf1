/*
 * Shows a group's members one page at a time inside a fixed box. The setters store their value and
 * end in refreshList, which takes the two scroll buttons out of the group, hides or places the
 * widgets, counts those left over on either side and puts back the buttons that have a count. A
 * click on a button reaches onClick through its callback and moves scrollIndex, which lays the
 * list out again. _skipRefresh holds the layout back while several values change together, as in
 * init and setSize.
 */
#include "kite/addons/ui/KtUIList.h"

#include "kite/addons/ui/IKtUIButton.h"
#include "kite/addons/ui/KtUIAssets.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUISpriteButton.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/math/KtPoint.h"
#include "kite/ui/KtButtonEvent.h"
#include "kite/util/KtDestroyUtil.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"

namespace kite::addons::ui {

namespace {

using kite::math::KtPoint;
using vellum::core::Callable;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Num;
using vellum::core::Ref;

// A cross-cast from the button interface to the sprite that implements it. The result is null for
// a null button or one that is no sprite, so callers test it.
Ref<KtSprite> spriteOf(const KtUIList::Button& button) {
  return std::dynamic_pointer_cast<KtSprite>(button);
}

// The member slot that holds this very sprite, or -1.
int32_t slotOf(const kite::group::KtTypedGroup<KtSprite>& group, const KtSprite* sprite) {
  // Compares addresses. A null sprite would match an empty slot, so the caller tests its sprite
  // before asking.
  for (size_t i = 0; i < group.members->size(); ++i)
    if ((*group.members)[i].get() == sprite) return static_cast<int32_t>(i);
  return -1;
}

}  // namespace

void KtUIList::init(double x_, double y_, const std::vector<std::shared_ptr<IKtUIWidget>>& widgets,
                    double width, double height, std::optional<std::string> more,
                    int32_t stacking_, double spacing_, const PointRef& prevOffset,
                    const PointRef& nextOffset, const Button& prev, const Button& next) {
  scrollIndex = 0;
  // Raised before the first setter, since each of them ends in a layout that would otherwise run
  // on a half-filled list.
  _skipRefresh = true;
  KtUIGroup::init(x_, y_);
  set_stacking(stacking_);
  set_spacing(spacing_);
  // Widgets that are not sprites are left out, as the group can hold sprites alone.
  for (const auto& widget : widgets)
    if (auto sprite = std::dynamic_pointer_cast<KtSprite>(widget)) add(sprite);
  prevButton = prev;
  nextButton = next;
  prevButtonOffset = prevOffset;
  nextButtonOffset = nextOffset;
  // The more string and the stacking must be in place before the buttons are prepared: a default
  // button writes its label with the one and picks its arrow by the other.
  set_moreString(more.value_or(MORE_STRING));
  prevButton = prepareButton(prev, -1, true);
  nextButton = prepareButton(next, 1, false);
  if (!prevButtonOffset) prevButtonOffset = KtPoint::get(0, 0);
  if (!nextButtonOffset) nextButtonOffset = KtPoint::get(0, 0);
  // Has to come down before setSize, which stores no size while the flag is up. setSize then runs
  // the first real layout.
  _skipRefresh = false;
  setSize(width, height);
}

KtUIList::Button KtUIList::prepareButton(const Button& given, int32_t amount, bool previous) {
  // Bound weakly: the buttons' callbacks never keep the list.
  const auto self_ = self<KtUIList>();
  const std::weak_ptr<KtUIList> weak = self_;
  // Once the list is gone the lock fails and a click does nothing.
  Callable<void()> scroll([weak, amount] {
    if (auto list = weak.lock()) list->onClick(amount);
  });
  // A given button loses its earlier onUp callback to the scroll one if it is a KtUIButton or a
  // KtUISpriteButton. Another kind comes back unchanged, and its owner has to call onClick.
  if (given) {
    if (auto* button = dynamic_cast<KtUITypedButton*>(given.get());
        button && (dynamic_cast<KtUIButton*>(button) || dynamic_cast<KtUISpriteButton*>(button)))
      button->onUp->callback = scroll;
    return given;
  }
  auto button = make<KtUIButton>(0.0, 0.0, std::string(" "), scroll);
  const bool horizontal = stacking == STACK_HORIZONTAL;
  const char* image = previous ? (horizontal ? KtUIAssets::IMG_BUTTON_ARROW_LEFT
                                             : KtUIAssets::IMG_BUTTON_ARROW_UP)
                               : (horizontal ? KtUIAssets::IMG_BUTTON_ARROW_RIGHT
                                             : KtUIAssets::IMG_BUTTON_ARROW_DOWN);
  button->loadGraphicsUpOverDown(IKtUIButton::Asset(std::string(image)));
  const Ref<KtUIText>& label = button->label;
  label->set_fieldWidth(100);
  label->set_width(100);
  // The text goes in before the sizes are read, because the offsets below are worked out from the
  // label's measured width and height.
  label->set_text(getMoreString(0));
  const double bw = button->get_width(), bh = button->get_height();
  const double lw = label->get_width(), lh = label->get_height();
  if (horizontal) {
    // The label sits 2 below the arrow. For the previous button the right edges line up: a button
    // 20 wide with a label 100 wide gives an offset of -80, so the label runs from -80 to 20.
    button->setAllLabelOffsets(previous ? bw - lw : 0, bh + 2);
    label->set_alignment(previous ? kite::text::KtTextAlign::RIGHT : kite::text::KtTextAlign::LEFT);
  } else {
    button->setAllLabelOffsets(0, 0);
    // In a vertical list the label stands 2 to the right of the arrow, level with the bottom of
    // the previous button or the top of the next one.
    button->setCenterLabelOffset(bw + 2, previous ? bh - lh : 0);
    label->set_alignment(kite::text::KtTextAlign::LEFT);
  }
  return button;
}

// The index is stored as given. A negative one hides nothing at the front and keeps the previous
// button away, as its count is not positive.
int32_t KtUIList::set_scrollIndex(int32_t value) {
  scrollIndex = value;
  refreshList();
  return value;
}

int32_t KtUIList::set_stacking(int32_t value) {
  stacking = value;
  refreshList();
  return value;
}

double KtUIList::set_spacing(double value) {
  spacing = value;
  refreshList();
  return value;
}

std::string KtUIList::set_moreString(const std::string& value) {
  moreString = value;
  refreshList();
  return value;
}

// Goes straight to the group's add. The list's own add ends in refreshList, which calls this
// method, so using it here would recurse.
KtUIList::Member KtUIList::safeAdd(const Member& sprite) { return KtUIGroup::add(sprite); }

std::string KtUIList::getMoreString(int32_t amount) {
  static constexpr std::string_view MARK = "<X>";
  const std::string count = std::to_string(amount);
  std::string out = moreString;
  // The search resumes behind the inserted digits. With 12, "<X> more..." becomes "12 more..." and
  // the next search starts at position 2.
  for (size_t at = out.find(MARK); at != std::string::npos; at = out.find(MARK, at + count.size()))
    out.replace(at, MARK.size(), count);
  return out;
}

void KtUIList::onClick(int32_t amount) {
  set_scrollIndex(scrollIndex + amount);
  refreshList();
}

void KtUIList::refreshList() {
  // _skipRefresh starts out true, so nothing is laid out until init lowers it.
  if (_skipRefresh || !group) return;
  autoBounds = false;
  // The buttons leave first; otherwise the loop below would stack them like widgets and amountNext
  // would count them.
  for (const Button& b : {prevButton, nextButton})
    if (Ref<KtSprite> s = spriteOf(b); s && slotOf(*group, s.get()) >= 0) remove(s, true);
  const Ref<KtSprite> prev = spriteOf(prevButton), next = spriteOf(nextButton);
  const double px = prevButtonOffset ? prevButtonOffset->x : 0;
  const double py = prevButtonOffset ? prevButtonOffset->y : 0;
  const double nx = nextButtonOffset ? nextButtonOffset->x : 0;
  const double ny = nextButtonOffset ? nextButtonOffset->y : 0;
  // Relative to the box; safeAdd moves them by the list's position.
  if (prev && next) {
    // With zero offsets, a previous button 16 wide lands at -18, and the next button of a box 200
    // wide at 202. The vertical case does the same with heights.
    if (stacking == STACK_HORIZONTAL) {
      prev->set_x(Num::toInt(px - prev->get_width() - 2));
      prev->set_y(Num::toInt(py));
      next->set_x(Num::toInt(nx + _boxWidth + 2));
      next->set_y(Num::toInt(ny));
    } else {
      prev->set_x(Num::toInt(px));
      prev->set_y(Num::toInt(py - prev->get_height() - 2));
      next->set_x(Num::toInt(nx));
      next->set_y(Num::toInt(ny + _boxHeight + 2));
    }
  }
  double ox = 0, oy = 0;
  int32_t lastShown = 0;
  const auto& members = *group->members;
  for (size_t index = 0; index < members.size(); ++index) {
    // Held: the setters below may reach code that changes the group.
    const Ref<KtSprite> m = members[index];
    if (!m) continue;
    const int32_t i = static_cast<int32_t>(index);
    // A box size of zero or less sets no limit. In a box 50 high with spacing 5, widgets 20 high
    // go to 0 and 25; the third would end at 70 and is hidden. A hidden widget does not advance
    // the offset.
    bool hidden;
    if (i < scrollIndex)
      hidden = true;
    else if (stacking == STACK_VERTICAL)
      hidden = _boxHeight < m->get_height() + oy && _boxHeight > 0;
    else
      hidden = _boxWidth < m->get_width() + ox && _boxWidth > 0;
    if (hidden) {
      m->set_x(0);
      m->set_y(0);
      m->set_active(false);
      m->set_visible(false);
      continue;
    }
    m->set_active(true);
    m->set_visible(true);
    // Set on the sprite directly, so the list's own position has to be added here, unlike for the
    // buttons.
    m->set_x(x + ox);
    m->set_y(y + oy);
    lastShown = i;
    if (stacking == STACK_VERTICAL)
      oy += m->get_height() + spacing;
    else
      ox += m->get_width() + spacing;
  }
  // With 10 members, a scroll index of 2 and member 5 shown last, 2 lie before the page and 10 - 5
  // - 1 = 4 after it.
  amountPrevious = scrollIndex;
  amountNext = static_cast<int32_t>(members.size()) - lastShown - 1;
  auto show = [&](const Button& button, const Ref<KtSprite>& sprite, int32_t amount) {
    if (amount <= 0 || !sprite) return;
    safeAdd(sprite);
    // Only a KtUIButton gets the count written on it; another kind appears with the label it has.
    if (auto* labelled = dynamic_cast<KtUIButton*>(button.get()); labelled && labelled->label)
      labelled->label->set_text(getMoreString(amount));
  };
  show(prevButton, prev, amountPrevious);
  show(nextButton, next, amountNext);
}

void KtUIList::destroy() {
  // Not destroyed here: a button on screen is a member, which the group destroys.
  prevButton = nullptr;
  nextButton = nullptr;
  prevButtonOffset = kite::util::KtDestroyUtil::put(prevButtonOffset);
  nextButtonOffset = kite::util::KtDestroyUtil::put(nextButtonOffset);
  KtUIGroup::destroy();
}

// The layout follows the base call so that widgets off the page end up hidden whatever that call
// did to the members.
bool KtUIList::set_visible(bool value) {
  KtUIGroup::set_visible(value);
  refreshList();
  return value;
}

void KtUIList::setSize(double width, double height) {
  // The flag turns the two setters' layouts into the single one at the end.
  if (!_skipRefresh) {
    _skipRefresh = true;
    set_width(width);
    set_height(height);
    _skipRefresh = false;
  }
  refreshList();
}

double KtUIList::set_width(double value) {
  _boxWidth = value;
  refreshList();
  return value;
}

double KtUIList::set_height(double value) {
  _boxHeight = value;
  refreshList();
  return value;
}

// Both getters report the box, whatever room the shown widgets take up.
double KtUIList::get_width() { return _boxWidth; }
double KtUIList::get_height() { return _boxHeight; }

// Lays out the whole list after each addition unless _skipRefresh is up.
KtUIList::Member KtUIList::add(const Member& sprite) {
  KtUIGroup::add(sprite);
  refreshList();
  return sprite;
}

}  // namespace kite::addons::ui

VELLUM_DEFINE_CLASS(kite::addons::ui::KtUIList, "kite.addons.ui.KtUIList",
                    kite::group::KtTypedSpriteGroupBase) {
  using kite::addons::ui::IKtUIButton;
  using kite::addons::ui::IKtUIWidget;
  using kite::addons::ui::KtUIList;
  using vellum::core::Dynamic;
  using vellum::core::DynamicArray;
  // The twelve arguments in order; absent ones take their defaults.
  c.property("scrollIndex", &KtUIList::scrollIndex, &KtUIList::set_scrollIndex)
      .property("stacking", &KtUIList::stacking, &KtUIList::set_stacking)
      .property("spacing", &KtUIList::spacing, &KtUIList::set_spacing)
      .property("moreString", &KtUIList::moreString, &KtUIList::set_moreString)
      .field("amountPrevious", &KtUIList::amountPrevious)
      .field("amountNext", &KtUIList::amountNext)
      .field("_skipRefresh", &KtUIList::_skipRefresh)
      .constructor([](const DynamicArray& a) {
        // An index past the end reads as null, so a short argument list and explicit nulls give
        // the same defaults.
        auto at = [&a](size_t i) { return i < a.size() ? a[i] : Dynamic(); };
        auto number = [&](size_t i, double d) { return at(i).isNull() ? d : at(i).asFloat(); };
        std::vector<std::shared_ptr<IKtUIWidget>> widgets;
        if (auto list = at(2).isNull() ? nullptr : at(2).asArray())
          for (const Dynamic& w : *list)
            if (auto widget = std::dynamic_pointer_cast<IKtUIWidget>(w.asObject()))
              widgets.push_back(widget);
        auto point = [&](size_t i) {
          return at(i).isNull() ? nullptr
                                : std::dynamic_pointer_cast<kite::math::KtPoint>(at(i).asObject());
        };
        auto button = [&](size_t i) -> std::shared_ptr<IKtUIButton> {
          return at(i).isNull() ? nullptr : std::dynamic_pointer_cast<IKtUIButton>(at(i).asObject());
        };
        // A null more string travels on as nullopt, which init replaces with MORE_STRING.
        return vellum::core::make<KtUIList>(
            number(0, 0), number(1, 0), widgets, number(3, 0), number(4, 0),
            at(5).isNull() ? std::nullopt : std::optional<std::string>(at(5).asString()),
            at(6).isNull() ? KtUIList::STACK_VERTICAL : at(6).asInt(), number(7, 0), point(8),
            point(9), button(10), button(11));
      });
}

/*
 * Builds a button's frame graphic, tracks its hover and toggle state and keeps a label placed on
 * it. The loaders gather bitmaps for up, over and down, and for the toggled three when there is a
 * toggle, stack them in one column and pass the result to loadGraphic. loadGraphicSlice9 also
 * stores its arguments, from which doResize rebuilds the graphic at another size, and it caches
 * its results under text keys so that equal buttons share one graphic. The pointer handlers run
 * the base handler first, stop if that destroyed the button, then style the label and broadcast an
 * event. The label's place is the button's position plus a centring offset plus the offset of the
 * current status, recomputed on moves, resizes and updates.
 */
#include "kite/addons/ui/KtUITypedButton.h"

#include <algorithm>
#include <map>
#include <set>
#include <memory>

#include "kite/KtG.h"
#include "kite/animation/KtAnimationController.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUI9SliceSprite.h"
#include "kite/addons/ui/KtUIAssets.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/addons/ui/U.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/input/KtInput.h"
#include "kite/math/KtPoint.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "kite/util/KtDestroyUtil.h"
#include "kite/util/KtStringUtil.h"
#include "vellum/Assets.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"
#include "vellum/core/Trace.h"
#include "vellum/display/BitmapData.h"
#include "vellum/geom/Point.h"
#include "vellum/geom/Rectangle.h"

namespace kite::addons::ui {

namespace {

using kite::input::KtInput;
using kite::input::KtInputState;
using kite::math::KtPoint;
using kite::util::KtDestroyUtil;
using vellum::core::make;
using vellum::core::Num;
using vellum::core::Ref;
using vellum::display::BitmapData;
using vellum::geom::Rectangle;
using Asset = IKtUIButton::Asset;
using Bitmap = KtUITypedButton::Bitmap;

constexpr const char* AMBIGUOUS =
    "Ambiguous situation! If you only provide one asset, you MUST provide src_w and src_h. "
    "Otherwise I can't tell if it's a stacked set of frames or a single frame.";
// A new bitmap without a fill colour of its own is filled with the platform's default.
constexpr uint32_t DEFAULT_FILL = 0xFFFFFFFFu;

// Names of bitmap sources, one per bitmap object for as long as the process runs: the weak
// references keep their control blocks, so a freed bitmap's address never inherits a name.
struct BitmapNames {
  // Ordering by owner compares control blocks, which stay put after the bitmap is freed, so an
  // expired entry keeps its place in the map and the map stays sorted.
  std::map<std::weak_ptr<BitmapData>, uint64_t, std::owner_less<std::weak_ptr<BitmapData>>> ids;
  // The start reset clears the ids but leaves this counter running, so a number given before a
  // reset is not given to a different bitmap after it.
  uint64_t next = 0;
  // Images found missing, each reported once.
  std::set<std::string> missing;
};
BitmapNames& bitmapNames() {
  static BitmapNames names;
  return names;
}
// The variable exists for its initializer, which registers the reset while statics are set up;
// nothing reads its value.
const bool bitmapNamesReset = kite::KtG::addStartReset([] {
  bitmapNames().ids.clear();
  bitmapNames().missing.clear();
});

// A button whose image is missing still works; it shows clear frames.
void reportMissing(const std::string& what) {
  // insert tells whether the name was new, so a second button with the same missing image traces
  // nothing until a start reset empties the set.
  if (bitmapNames().missing.insert(what).second)
    vellum::core::Trace::trace(
        vellum::core::Dynamic("KtUITypedButton: no image for \"" + what + "\""));
}

std::string bitmapName(const Bitmap& bitmap) {
  auto& names = bitmapNames();
  auto it = names.ids.find(bitmap);
  if (it == names.ids.end()) {
    // Names of freed bitmaps are swept out when a new name is needed and 256 are held. Live
    // bitmaps keep theirs, so the map may grow past 256: with 200 of 256 expired, 56 stay and the
    // new one makes 57.
    if (names.ids.size() >= 256)
      std::erase_if(names.ids, [](const auto& entry) { return entry.first.expired(); });
    it = names.ids.emplace(bitmap, names.next++).first;
  }
  return "bitmap#" + std::to_string(it->second);
}

// An asset as it enters a cache key: the id, the cached graphic's key, a name of the bitmap's
// own; "null" for none.
std::string assetText(const Asset& asset) {
  if (const std::string* id = asset.assetId()) return *id;
  if (auto bitmap = asset.bitmap()) return bitmapName(bitmap);
  if (auto graphic = asset.graphic()) return graphic->key.value_or("null");
  return "null";
}

// {0, 1, 2} becomes "[0,1,2]" and an empty list "[]". The brackets keep neighbouring lists apart
// inside a cache key.
void appendList(std::string& out, const std::vector<int32_t>& list) {
  out += '[';
  for (size_t i = 0; i < list.size(); ++i) {
    if (i) out += ',';
    out += std::to_string(list[i]);
  }
  out += ']';
}

std::string assetsText(const IKtUIButton::Assets& assets) {
  std::string out = "[";
  for (size_t i = 0; i < assets.size(); ++i) {
    if (i) out += ',';
    out += assetText(assets[i]);
  }
  return out + ']';
}

// Having no cuts at all and having an entry without cuts read differently: the first is "null",
// while a list of none and {1, 2} is "[null,[1,2]]".
std::string slicesText(const std::optional<IKtUIButton::Slices>& slices) {
  if (!slices) return "null";
  std::string out = "[";
  for (size_t i = 0; i < slices->size(); ++i) {
    if (i) out += ',';
    if ((*slices)[i])
      appendList(out, *(*slices)[i]);
    else
      out += "null";
  }
  return out + ']';
}

bool isEmptyText(const Asset& asset) {
  const std::string* id = asset.assetId();
  return id && id->empty();
}

// A width or height below 1 is raised to 1, so a bitmap comes back even for a size of 0. The fill
// of 0 has no alpha, which makes the frame clear.
Bitmap blank(int32_t width, int32_t height) {
  return make<BitmapData>(std::max(width, 1), std::max(height, 1), true, 0u);
}

void copyWhole(BitmapData& target, const BitmapData& source, double y) {
  target.copyPixels(source, Rectangle(0, 0, source.width(), source.height()),
                    vellum::geom::Point(0, y));
}

}  // namespace

// The centre offset is made after the base init, so until then placeLabelAlong does nothing.
void KtUITypedButton::init(double x_, double y_, vellum::core::Callable<void()> onClick) {
  _size = KtPoint::get();
  KtTypedButtonBase::init(x_, y_, std::move(onClick));
  _centerLabelOffset = KtPoint::get(0, 0);
  // The toggled names take slots 3 to 5 so that updateStatusAnimation finds the toggled form of a
  // status three places further on.
  statusAnimations.resize(6);
  statusAnimations[3] = "normal_toggled";
  statusAnimations[4] = "highlight_toggled";
  statusAnimations[5] = "pressed_toggled";
  // The label takes the button's own alpha in every status.
  labelAlphas = {1, 1, 1};
  // This input stands for hover, not for a mouse button: it is pressed when the pointer comes over
  // the button and released when it leaves. The four mouse-over getters read it.
  inputOver = make<KtInput>(0);
}

// ---- the engine button's slots

void KtUITypedButton::destroy() {
  resize_point = KtDestroyUtil::put(resize_point);
  _size = KtDestroyUtil::put(_size);
  // The toggle label shares the button's scroll factor, which goes back to the pool with the
  // button; whoever still holds the label keeps a point of its own.
  if (toggle_label && toggle_label->scrollFactor == scrollFactor && scrollFactor)
    toggle_label->scrollFactor = KtPoint::get(scrollFactor->x, scrollFactor->y);
  KtTypedButtonBase::destroy();
}

void KtUITypedButton::update(double elapsed) {
  KtTypedButtonBase::update(elapsed);
  // The base update can end with the button destroyed, for example by its own click callback, and
  // nothing below may touch its label or points then.
  if (get_destroyed()) return;
  // A pointer that jumps onto the button and presses in one move (the UI cursor driving the
  // mouse) never passes over it first: the press under the pointer counts as being over it.
  if (status == PRESSED && currentInput && !inputOver->get_pressed()) inputOver->press();
  // A normal status means the pointer is no longer over the button, even if no out handler ran.
  // The step in which the press ends is exempt, so a click does not by itself count as leaving.
  if (status == NORMAL && inputOver->get_pressed() && !(input && input->get_justReleased()))
    inputOver->release();
  inputOver->update();
  if (!_spriteLabel) return;
  const Ref<KtSprite> shown = fetchAndShowCorrectLabel();
  if (!shown) return;
  // A status with no entry in labelOffsets, such as a negative one, counts as an offset of 0 on
  // both axes.
  const bool known = status >= 0 && status < static_cast<int32_t>(labelOffsets.size());
  const double ox = known ? labelOffsets[status]->x : 0, oy = known ? labelOffsets[status]->y : 0;
  const double cx = _centerLabelOffset ? _centerLabelOffset->x : 0;
  const double cy = _centerLabelOffset ? _centerLabelOffset->y : 0;
  shown->set_x(labelCoordinate(x, cx, ox));
  shown->set_y(labelCoordinate(y, cy, oy));
  // The label gives its own scroll point back to the pool and takes the button's, by reference, so
  // later changes to the button's factor reach the label without copying. destroy undoes this
  // sharing for the toggle label.
  if (shown->scrollFactor != scrollFactor) {
    KtDestroyUtil::put(shown->scrollFactor);
    shown->scrollFactor = scrollFactor;
  }
}

void KtUITypedButton::draw() {
  KtTypedButtonBase::draw();
  if (has_toggle && toggled && toggle_label && toggle_label->visible) {
    // The toggle label takes the button's cameras before each draw, so the two appear in the same
    // views even after the button's cameras change.
    toggle_label->set_cameras(_cameras);
    toggle_label->draw();
  }
}

bool KtUITypedButton::set_visible(bool value) {
  // Hiding the button ends the hover at once instead of waiting for an out handler. The null test
  // covers a call made before init has created the input.
  if (visible && !value && inputOver) inputOver->release();
  return KtTypedButtonBase::set_visible(value);
}

double KtUITypedButton::set_x(double value) {
  KtTypedButtonBase::set_x(value);
  placeLabelAlong(true);
  return value;
}

double KtUITypedButton::set_y(double value) {
  KtTypedButtonBase::set_y(value);
  placeLabelAlong(false);
  return value;
}

// Places the labels on one axis, so set_x leaves their y alone and set_y their x. The toggle label
// copies the main label's coordinate even while hidden, which puts it in the right place when a
// toggle reveals it.
void KtUITypedButton::placeLabelAlong(bool horizontal) {
  if (!_spriteLabel || !_centerLabelOffset) return;
  const bool known = status >= 0 && status < static_cast<int32_t>(labelOffsets.size());
  if (horizontal) {
    _spriteLabel->set_x(
        labelCoordinate(x, _centerLabelOffset->x, known ? labelOffsets[status]->x : 0));
    if (has_toggle && toggle_label) toggle_label->set_x(_spriteLabel->x);
  } else {
    _spriteLabel->set_y(
        labelCoordinate(y, _centerLabelOffset->y, known ? labelOffsets[status]->y : 0));
    if (has_toggle && toggle_label) toggle_label->set_y(_spriteLabel->y);
  }
}

void KtUITypedButton::graphicLoaded() {
  KtTypedButtonBase::graphicLoaded();
  // setupAnimation clamps to the last frame: a three-frame graphic shows frame 2 toggled.
  setupAnimation("normal_toggled", 3);
  setupAnimation("highlight_toggled", 4);
  setupAnimation("pressed_toggled", 5);
  // With _autoCleanup set, the single frames that grabButtonFrame cached under their own keys
  // leave the cache here; the assembled graphic has its own pixels and does not need them.
  if (_autoCleanup) cleanup();
}

void KtUITypedButton::updateStatusAnimation() {
  if (has_toggle && toggled) {
    // Status 1 while toggled gives index 4, "highlight_toggled". A negative status, or one past
    // the list, plays nothing and leaves the animation as it was.
    const int32_t index = status + 3;
    if (status >= 0 && index < static_cast<int32_t>(statusAnimations.size()))
      animation->play(statusAnimations[index]);
    return;
  }
  KtTypedButtonBase::updateStatusAnimation();
}

void KtUITypedButton::updateButton() {
  // With the skip flag set the pointer no longer drives the status through this call, but the rest
  // of update still runs and forceStateHandler can still set a state by event name.
  if (!_skipButtonUpdate) KtTypedButtonBase::updateButton();
}

void KtUITypedButton::onUpHandler() {
  // The click callback, the styling and the event all see the new toggle state.
  if (has_toggle) set_toggled(!toggled);
  KtTypedButtonBase::onUpHandler();
  // The base handler may run a click callback that destroys the button; the styling and the event
  // are dropped in that case.
  if (get_destroyed()) return;
  styleLabel(up_visible, up_toggle_visible, up_color, up_toggle_color);
  broadcast(CLICK_EVENT);
}

void KtUITypedButton::onDownHandler() {
  KtTypedButtonBase::onDownHandler();
  if (get_destroyed()) return;
  styleLabel(down_visible, down_toggle_visible, down_color, down_toggle_color);
  broadcast(DOWN_EVENT);
}

void KtUITypedButton::onOverHandler() {
  KtTypedButtonBase::onOverHandler();
  if (get_destroyed()) return;
  // Pressed before the event goes out, so a listener that asks get_mouseIsOver during the over
  // event gets true.
  inputOver->press();
  styleLabel(over_visible, over_toggle_visible, over_color, over_toggle_color);
  broadcast(OVER_EVENT);
}

void KtUITypedButton::onOutHandler() {
  KtTypedButtonBase::onOutHandler();
  if (get_destroyed()) return;
  inputOver->release();
  // There is no separate look for leaving: the label goes back to the up settings.
  styleLabel(up_visible, up_toggle_visible, up_color, up_toggle_color);
  broadcast(OUT_EVENT);
}

int32_t KtUITypedButton::set_status(int32_t value) { return KtTypedButtonBase::set_status(value); }

// ---- its own

bool KtUITypedButton::set_toggled(bool value) {
  // Stored before the animation is refreshed, because updateStatusAnimation reads it to choose
  // between the normal and toggled frames. The label is not swapped here; the next update or
  // pointer handler does that.
  toggled = value;
  updateStatusAnimation();
  return toggled;
}

bool KtUITypedButton::get_justMousedOver() { return inputOver->current == KtInputState::JUST_PRESSED; }
bool KtUITypedButton::get_justMousedOut() { return inputOver->current == KtInputState::JUST_RELEASED; }
bool KtUITypedButton::get_mouseIsOver() { return inputOver->get_pressed(); }
bool KtUITypedButton::get_mouseIsOut() { return inputOver->get_released(); }

Ref<KtSprite> KtUITypedButton::set_toggle_label(const Ref<KtSprite>& value) {
  // A toggle label needs a main label, whose coordinates it copies. Without one the call returns
  // null and leaves the current toggle label as it is.
  if (!_spriteLabel) return nullptr;
  toggle_label = value;
  return toggle_label;
}

bool KtUITypedButton::set_skipButtonUpdate(bool value) { return _skipButtonUpdate = value; }

KtUITypedButton::Params KtUITypedButton::set_params(const Params& value) { return params = value; }

// Copies the stored build settings first and the graphic last, because resize rebuilds from these
// very fields. With both slice assets and cuts the graphic is built again at the source's size;
// otherwise the source's finished graphic is loaded, with the source's width and height as the
// frame size.
void KtUITypedButton::copyGraphic(const Ref<KtUITypedButton>& source) {
  const KtUITypedButton& b = *source;
  _src_w = b._src_w;
  _src_h = b._src_h;
  _frame_indeces = U::copy_shallow_arr_i(b._frame_indeces);
  tile = b.tile;
  resize_ratio = b.resize_ratio;
  // The old point goes back to the pool and a new one is made from the values, so the two buttons
  // do not share a point that either may change.
  KtDestroyUtil::put(_centerLabelOffset);
  _centerLabelOffset =
      b._centerLabelOffset ? make<KtPoint>(b._centerLabelOffset->x, b._centerLabelOffset->y)
                           : nullptr;
  _no_graphic = b._no_graphic;
  if (b._slice9_arrays) _slice9_arrays = b._slice9_arrays;
  if (b._slice9_assets) _slice9_assets = b._slice9_assets;
  KtUITypedButton& from = *source;
  if (_slice9_arrays && _slice9_assets)
    resize(from.get_width(), from.get_height());
  else
    loadGraphic(Asset(from.graphic), true, Num::toInt(from.get_width()),
                Num::toInt(from.get_height()));
}

void KtUITypedButton::copyStyle(const Ref<KtUITypedButton>& source) {
  KtUITypedButton& b = *source;
  up_color = b.up_color;
  over_color = b.over_color;
  down_color = b.down_color;
  up_toggle_color = b.up_toggle_color;
  over_toggle_color = b.over_toggle_color;
  down_toggle_color = b.down_toggle_color;
  up_visible = b.up_visible;
  over_visible = b.over_visible;
  down_visible = b.down_visible;
  up_toggle_visible = b.up_toggle_visible;
  over_toggle_visible = b.over_toggle_visible;
  down_toggle_visible = b.down_toggle_visible;
  PointRef offset = b.getCenterLabelOffset();
  setCenterLabelOffset(offset->x, offset->y);
  // getCenterLabelOffset handed out a pooled copy, which goes back once its values are taken.
  KtDestroyUtil::put(offset);
  // Values are copied into this button's own points, which are added from the pool when too few.
  // Entries past the source's count are kept: with three here and two in the source, the third
  // stays unchanged.
  for (size_t i = 0; i < b.labelOffsets.size(); ++i) {
    if (i >= labelOffsets.size()) labelOffsets.push_back(KtPoint::get());
    labelOffsets[i]->set(b.labelOffsets[i]->x, b.labelOffsets[i]->y);
  }
  for (size_t i = 0; i < b.labelAlphas.size(); ++i) {
    if (i >= labelAlphas.size())
      labelAlphas.push_back(b.labelAlphas[i]);
    else
      labelAlphas[i] = b.labelAlphas[i];
  }
}

void KtUITypedButton::setAllLabelOffsets(double x_, double y_) {
  for (auto& p : labelOffsets) p->set(x_, y_);
}

void KtUITypedButton::resize(double width, double height) { doResize(width, height, true); }

void KtUITypedButton::doResize(double width, double height, bool redraw) {
  const double oldWidth = get_width(), oldHeight = get_height();
  // The room is the difference between the button and label sizes, read before the graphic
  // changes. An auto-resized label keeps it: a button 100 wide with a label of 80 has 20 to spare,
  // so at a new width of 150 the label becomes 130.
  double roomW = 0, roomH = 0;
  if (_spriteLabel) {
    roomW = oldWidth - _spriteLabel->get_width();
    roomH = oldHeight - _spriteLabel->get_height();
  }
  if (width <= 0) width = 80;
  if (height <= 0) height = 20;
  if (redraw) {
    const int32_t w = Num::toInt(width), h = Num::toInt(height);
    if (_slice9_assets) {
      loadGraphicSlice9(_slice9_assets, w, h, _slice9_arrays, tile, resize_ratio, has_toggle,
                        _src_w, _src_h, _frame_indeces);
    } else if (_no_graphic) {
      U::checkScaledSize("blank button", w, (has_toggle ? 6.0 : 3.0) * h);
      // One clear sheet holds the frames, 80x120 for an 80x20 button with a toggle. False is
      // passed because that argument can only switch has_toggle on, and the member already tells
      // how many frames to cut.
      loadGraphicsUpOverDown(Asset(blank(w, (has_toggle ? 6 : 3) * h)), false, std::nullopt);
    } else {
      loadGraphicSlice9(std::nullopt, w, h, std::nullopt, tile);
    }
  }
  if (_spriteLabel && autoResizeLabel) {
    if (auto* resizable = dynamic_cast<IResizable*>(_spriteLabel.get()))
      resizable->resize(width - roomW, height - roomH);
  }
  // The offset has to be renewed before the set_x and set_y below, which place the label by it.
  autoCenterLabel();
  // resize_point names the part of the button that stays in place as a fraction of its size.
  // Growing from 80 to 120 at x 10 with a point of 0.5 moves x to -10, so the centre stays at 50;
  // 0 keeps the left or top edge and 1 the right or bottom one.
  if (resize_point) {
    set_x(x - (get_width() - oldWidth) * resize_point->x);
    set_y(y - (get_height() - oldHeight) * resize_point->y);
  } else if (_spriteLabel) {
    // Placed now: an inactive button runs no update that would place it.
    set_x(x);
    set_y(y);
  }
}

// For an id in the cache this hands out the cached bitmap itself and not a copy, so a caller must
// neither dispose of it nor draw on it.
Bitmap KtUITypedButton::getBmp(const Asset& asset) {
  if (auto bitmap = asset.bitmap()) return bitmap;
  if (auto graphic = asset.graphic()) return U::getBmp(graphic);
  if (const std::string* id = asset.assetId()) {
    if (auto cached = kite::KtG::bitmap->get(*id)) return cached->bitmap;
    // Decoded once into the cache: every build reads its source's size before it can tell
    // whether its graphic is cached already.
    if (vellum::Assets::exists(*id, "IMAGE"))
      if (auto graphic = kite::KtG::bitmap->add(Asset(*id))) return graphic->bitmap;
    return U::getBmp(*id);
  }
  return nullptr;
}

void KtUITypedButton::loadGraphicsMultiple(Assets assets, const std::optional<std::string>& key) {
  // The slice settings are forgotten, or a later resize would rebuild the button from the previous
  // images.
  _slice9_assets.reset();
  _slice9_arrays.reset();
  resize_ratio = -1;
  if (assets.size() > 6) return;
  // Four to six assets mean a toggle button, and the list is padded to 3 or 6 places. {a, b} ends
  // as {a, b, b} and {a, b, c, d} as {a, b, c, d, d, d}; more than six load nothing.
  const bool toggle = assets.size() > 3;
  assets.resize(toggle ? 6 : 3);
  // A missing image repeats the one before it.
  for (size_t i : toggle ? std::vector<size_t>{4, 5} : std::vector<size_t>{1, 2})
    if (assets[i].isNone()) assets[i] = assets[i - 1];
  std::string k;
  if (key && !key->empty()) {
    k = *key;
  } else {
    // The key is made after the gaps are filled, so {a} and {a, a, a} both read "a,a,a" and share
    // one graphic.
    for (size_t i = 0; i < assets.size(); ++i) k += (i ? "," : "") + assetText(assets[i]);
  }
  if (kite::KtG::bitmap->get(k)) {
    loadGraphicsUpOverDown(Asset(k), toggle, k);
    return;
  }
  auto half = [&](size_t first) {
    return assembleButtonFrames(getBmp(assets[first]), getBmp(assets[first + 1]),
                                getBmp(assets[first + 2]));
  };
  if (!toggle) {
    loadGraphicsUpOverDown(Asset(half(0)), false, k);
    return;
  }
  Bitmap normal = half(0), toggledHalf = half(3);
  loadGraphicsUpOverDown(Asset(combineToggleBitmaps(normal, toggledHalf)), true, k);
  KtDestroyUtil::dispose(normal);
  KtDestroyUtil::dispose(toggledHalf);
}

void KtUITypedButton::loadGraphicsUpOverDown(const Asset& asset, bool toggle,
                                             const std::optional<std::string>& key) {
  _slice9_assets.reset();
  _slice9_arrays.reset();
  resize_ratio = -1;
  // The argument can turn the toggle on but not off: a button that already has one goes on cutting
  // six frames.
  if (toggle) has_toggle = true;
  Bitmap image = asset.bitmap();
  if (!image && asset.assetId()) image = getBmp(asset);
  if (!image) return;
  // Zero sizes let grabButtonFrame work the frame out from the sheet: without a toggle an 80x60
  // sheet gives 80x20 frames at y 0, 20 and 40.
  Bitmap f0 = grabButtonFrame(image, 0, has_toggle, 0, 0, key);
  Bitmap f1 = grabButtonFrame(image, 1, has_toggle, 0, 0, key);
  Bitmap f2 = grabButtonFrame(image, 2, has_toggle, 0, 0, key);
  if (!f0) return;
  if (has_toggle) {
    Bitmap f3 = grabButtonFrame(image, 3, has_toggle, 0, 0, key);
    Bitmap f4 = grabButtonFrame(image, 4, has_toggle, 0, 0, key);
    Bitmap f5 = grabButtonFrame(image, 5, has_toggle, 0, 0, key);
    if (!f3) return;
    Bitmap normal = assembleButtonFrames(f0, f1, f2);
    Bitmap toggledHalf = assembleButtonFrames(f3, f4, f5);
    Bitmap joined = combineToggleBitmaps(normal, toggledHalf);
    KtDestroyUtil::dispose(normal);
    KtDestroyUtil::dispose(toggledHalf);
    loadGraphic(Asset(joined), true, f3->width(), f3->height(), false, key);
    return;
  }
  const int32_t fw = f0->width(), fh = f0->height();
  if (key && !key->empty() && kite::KtG::bitmap->get(*key))
    loadGraphic(Asset(*key), true, fw, fh, false, key);
  else
    loadGraphic(Asset(assembleButtonFrames(f0, f1, f2)), true, fw, fh, false, key);
}

std::string KtUITypedButton::panelIdFor(const Asset& asset, const std::string& textForm) {
  // A bitmap's cuts are keyed by this name: one shared by every bitmap would hand one
  // button's sections to another.
  if (auto bitmap = asset.bitmap()) return bitmapName(bitmap);
  return textForm;
}

// Stores its arguments for later resizes, works out the final size, gathers one bitmap per frame
// into slots, stacks them in the order of the frame indices and caches the result. A finished
// graphic found under the final key is loaded before any frame is cut or panel drawn.
void KtUITypedButton::loadGraphicSlice9(std::optional<Assets> assets, int32_t width,
                                        int32_t height, std::optional<Slices> slices,
                                        int32_t tileMode, double ratio, bool toggle,
                                        int32_t frameWidth, int32_t frameHeight,
                                        std::optional<std::vector<int32_t>> frameIndices) {
  // Zero means not given, and the source frame size from an earlier call stays in force.
  if (frameWidth != 0) _src_w = frameWidth;
  if (frameHeight != 0) _src_h = frameHeight;
  tile = tileMode;
  has_toggle = toggle;
  resize_ratio = ratio;
  _slice9_assets = assets;
  _slice9_arrays = slices;

  std::vector<int32_t> fi;
  if (!frameIndices) {
    fi = has_toggle ? std::vector<int32_t>{0, 1, 2, 3, 4, 5} : std::vector<int32_t>{0, 1, 2};
  } else {
    fi = std::move(*frameIndices);
    // A short list is filled with indices one below their position, so {0, 1} for a plain button
    // becomes {0, 1, 1} and pressed repeats the over frame.
    const size_t wanted = has_toggle ? 6 : 3;
    while (fi.size() < wanted) fi.push_back(static_cast<int32_t>(fi.size()) - 1);
    for (auto& index : fi) index = std::clamp(index, 0, 5);
  }
  _frame_indeces = fi;

  if (width == 0) width = 80;
  U::applyResize(resize_ratio, resize_ratio_axis, width, height == 0 ? 20 : height, _size);
  int32_t W = Num::toInt(_size->x), H = Num::toInt(_size->y);

  Assets list;
  std::optional<Slices> cuts = slices;
  if (assets) {
    list = std::move(*assets);
  } else {
    const char* id = toggle ? KtUIAssets::IMG_BUTTON_TOGGLE : KtUIAssets::IMG_BUTTON;
    list = {Asset(id)};
    cuts = Slices{kite::util::KtStringUtil::toIntArray(DEFAULT_SLICE)};
    Bitmap stock = getBmp(list[0]);
    // The stock sheet stacks its frames, so one frame is a third of its height, or a sixth with a
    // toggle. If the image cannot be found, the button's own size stands in.
    _src_w = stock ? stock->width() : W;
    _src_h = stock ? stock->height() / (toggle ? 6 : 3) : H;
  }

  // More than three assets make it a toggle button even when the argument said otherwise.
  const size_t slotCount = !has_toggle && list.size() <= 3 ? 3 : 6;
  if (slotCount == 6) has_toggle = true;
  std::vector<Bitmap> slots(slotCount);
  // These sprites supply the pixels that slots refers to, so they are kept until the final graphic
  // has been stacked.
  std::vector<Ref<KtSprite>> made;

  std::string sourceKey = assetsText(list) + "_slice9=" + slicesText(cuts) + "_src=" +
                          std::to_string(_src_w) + "x" + std::to_string(_src_h);
  // The final key adds the requested size and frame order to the source key, ending for instance
  // in "_final=80x20_fi=[0,1,2]". It is made before W and H are read back from the drawn frames,
  // so the same request finds the same key again.
  std::string finalKey = sourceKey + "_final=" + std::to_string(W) + "x" + std::to_string(H) +
                         "_fi=";
  appendList(finalKey, fi);

  // finalKey is captured by reference, because the branch for a single image appends to it before
  // looking it up.
  auto loadCached = [&]() {
    if (Ref<kite::graphics::KtGraphic> cached = kite::KtG::bitmap->get(finalKey)) {
      loadGraphic(Asset(cached), true, W, H);
      return true;
    }
    return false;
  };
  auto panel = [&](const Asset& from, const std::optional<std::vector<int32_t>>& cut,
                   const std::string& id, const PointRef& point) {
    auto p = make<KtUI9SliceSprite>(0.0, 0.0, from, Rectangle(0, 0, W, H), cut, tile, false, id,
                                    resize_ratio, point);
    made.push_back(p);
    return p->get_pixels();
  };

  if (list.size() == 1) {
    Bitmap image = getBmp(list[0]);
    // With one image, the frame height is the only way to tell a sheet from a single frame: with
    // _src_h 20, an image 60 high is a stack and one 20 high is a frame.
    if (_src_w == 0 || _src_h == 0) throw vellum::core::Error(AMBIGUOUS);
    sourceKey += "_all";
    finalKey += "_all";
    if (!image) {
      reportMissing(assetText(list[0]));
    } else if (_src_h < image->height()) {
      sourceKey += "_multiframe";
      finalKey += "_multiframe";
    }
    if (loadCached()) return;
    if (!image) {
      // Clear frames of the button's size stand in (assembled below).
    } else if (image->height() > _src_h) {
      for (size_t i = 0; i < slotCount; ++i)
        slots[i] = grabButtonFrame(image, static_cast<int32_t>(i), has_toggle, _src_w, _src_h,
                                   sourceKey);
      // The first entry of the cuts serves for the whole sheet, and the frame number added to the
      // id keeps the panels' names apart.
      if (cuts) {
        const std::string base = panelIdFor(list[0], assetText(list[0]));
        for (size_t i = 0; i < slotCount; ++i)
          if (slots[i])
            slots[i] = panel(Asset(slots[i]), cuts->empty() ? std::nullopt : (*cuts)[0],
                             base + ":" + std::to_string(i), resize_point);
        if (slots[0]) {
          // The panel settles its own size, so the frame size used for loading is read back from
          // the first one.
          W = slots[0]->width();
          H = slots[0]->height();
        }
      }
    } else {
      slots[0] = image;
    }
  } else {
    if (loadCached()) return;
    list.resize(std::max(list.size(), slotCount), Asset(std::string()));
    if (isEmptyText(list[0])) {
      U::checkScaledSize("blank button", W, 3.0 * H);
      slots[0] = blank(W, 3 * H);
      _no_graphic = true;
    } else if (cuts && !cuts->empty() && (*cuts)[0] && !(*cuts)[0]->empty()) {
      // Padding with empty entries makes the index valid for each asset below; an asset whose
      // entry is empty is drawn as a plain sprite instead of a panel.
      if (cuts->size() < list.size()) cuts->resize(list.size());
      slots[0] = panel(list[0], (*cuts)[0], panelIdFor(list[0], ""), nullptr);
      for (size_t i = 1; i < list.size() && i < slotCount; ++i) {
        if (isEmptyText(list[i])) continue;
        if ((*cuts)[i]) {
          slots[i] = panel(list[i], (*cuts)[i], panelIdFor(list[i], ""), nullptr);
        } else {
          auto plain = make<KtUISprite>(0.0, 0.0, list[i]);
          made.push_back(plain);
          slots[i] = plain->get_pixels();
        }
      }
      if (slots[0]) {
        W = slots[0]->width();
        H = slots[0]->height();
      }
    } else {
      for (size_t i = 0; i < list.size() && i < slotCount; ++i) slots[i] = getBmp(list[i]);
      if (slots[0]) {
        W = slots[0]->width();
        H = slots[0]->height();
      }
    }
  }

  auto slot = [&](size_t k) -> Bitmap {
    // Maps a place in the final stack to a source slot. Indices may go up to 5, so on a button
    // with three slots an index of 3 or more finds no frame and returns null.
    const int32_t index = k < fi.size() ? fi[k] : 0;
    return static_cast<size_t>(index) < slots.size() ? slots[index] : nullptr;
  };
  // A missing normal frame stands as a clear one, so the graphic keeps its frame size.
  auto normalOf = [&](size_t k) -> Bitmap {
    Bitmap b = slot(k);
    return b ? b : blank(W, H);
  };
  Bitmap result;
  if (!has_toggle) {
    result = assembleButtonFrames(normalOf(0), slot(1), slot(2));
  } else {
    Bitmap normal = assembleButtonFrames(normalOf(0), slot(1), slot(2));
    Bitmap toggledHalf = assembleButtonFrames(normalOf(3), slot(4), slot(5));
    result = combineToggleBitmaps(normal, toggledHalf);
    KtDestroyUtil::dispose(normal);
    KtDestroyUtil::dispose(toggledHalf);
  }
  Ref<kite::graphics::KtGraphic> graphic = kite::KtG::bitmap->add(Asset(result), true, finalKey);
  loadGraphic(Asset(graphic), true, W, H);
  // Destroyed last, since the stacking above still read the sprites' pixels.
  for (auto& sprite : made) sprite->destroy();
}

// Half the spare room on each axis becomes the offset: a text field 60 wide and 14 high on an
// 80x20 button gets 10 and 3. A label larger than the button gets a negative offset and sticks out
// equally on both sides. Text is measured by its field width, not its sprite width.
void KtUITypedButton::autoCenterLabel() {
  if (!_spriteLabel) return;
  double roomW, roomH;
  if (auto* text = dynamic_cast<KtUIText*>(_spriteLabel.get()))
    roomW = get_width() - text->get_fieldWidth();
  else
    roomW = get_width() - _spriteLabel->get_width();
  roomH = get_height() - _spriteLabel->get_height();
  setCenterLabelOffset(roomW * 0.5, roomH * 0.5);
}

void KtUITypedButton::setCenterLabelOffset(double x_, double y_) {
  if (!_centerLabelOffset) _centerLabelOffset = KtPoint::get();
  _centerLabelOffset->set(x_, y_);
}

// Returns a pooled copy, so changing it does not move the label. The caller hands it back with
// put, as copyStyle does.
KtUITypedButton::PointRef KtUITypedButton::getCenterLabelOffset() {
  return _centerLabelOffset ? KtPoint::get(_centerLabelOffset->x, _centerLabelOffset->y)
                            : KtPoint::get();
}

// Runs the same handlers as the pointer, with their side effects: a click event flips the toggle
// and broadcasts. An absent or unknown name does nothing.
void KtUITypedButton::forceStateHandler(const std::optional<std::string>& event) {
  if (!event) return;
  if (*event == OUT_EVENT)
    onOutHandler();
  else if (*event == OVER_EVENT)
    onOverHandler();
  else if (*event == DOWN_EVENT)
    onDownHandler();
  else if (*event == CLICK_EVENT)
    onUpHandler();
}

Bitmap KtUITypedButton::grabButtonFrame(const Bitmap& image, int32_t state, bool toggle,
                                        int32_t frameWidth, int32_t frameHeight,
                                        const std::optional<std::string>& key) {
  if (!image) return nullptr;
  const int32_t fh = frameHeight != 0 ? frameHeight : image->height() / (toggle ? 6 : 3);
  const int32_t fw = frameWidth != 0 ? frameWidth : image->width();
  // An image with fewer rows than frames gives a height of 0, as 2 / 3 does, and yields no frame.
  if (fw <= 0 || fh <= 0) return nullptr;
  int32_t y = state * fh;
  // A four-frame sheet: toggled highlight repeats toggled normal, toggled pressed repeats
  // pressed.
  if (y >= image->height() && image->height() / fh == 4) {
    // With a given frame height of 20 and a sheet 80 high, state 4 would start at 80 and is moved
    // to 60, and state 5 would start at 100 and is moved to 40.
    if (state == 4) y = 3 * fh;
    if (state == 5) y = 2 * fh;
  }
  const std::string frameKey = key.value_or("null") + "{x:0y:" + std::to_string(y) +
                               "w:" + std::to_string(fw) + "h:" + std::to_string(fh) + "}";
  if (auto cached = kite::KtG::bitmap->get(frameKey)) return cached->bitmap;
  U::checkScaledSize("button frame", fw, fh);
  auto frame = make<BitmapData>(fw, fh, true, DEFAULT_FILL);
  frame->copyPixels(*image, Rectangle(0, y, fw, fh), vellum::geom::Point(0, 0));
  // A frame cut under a key is cached by key and rectangle, so the next cut of that area gets the
  // same bitmap, and it is listed for cleanup. Without a key the frame is not cached.
  if (key) {
    kite::KtG::bitmap->add(Asset(frame), true, frameKey);
    addToCleanup(frameKey);
  }
  return frame;
}

Bitmap KtUITypedButton::combineToggleBitmaps(const Bitmap& normal, const Bitmap& toggle) {
  if (!normal || !toggle) return normal ? normal : toggle;
  auto joined =
      make<BitmapData>(normal->width(), normal->height() + toggle->height(), true, DEFAULT_FILL);
  copyWhole(*joined, *normal, 0);
  copyWhole(*joined, *toggle, normal->height());
  return joined;
}

Bitmap KtUITypedButton::assembleButtonFrames(const Bitmap& up, const Bitmap& over,
                                             const Bitmap& down) {
  if (!up) return nullptr;
  const int32_t h = up->height();
  // A down frame without an over frame is dropped with it.
  const int32_t frames = over ? (down ? 3 : 2) : 1;
  auto stacked = make<BitmapData>(up->width(), frames * h, true, DEFAULT_FILL);
  copyWhole(*stacked, *up, 0);
  if (over) copyWhole(*stacked, *over, h);
  if (over && down) copyWhole(*stacked, *down, 2.0 * h);
  return stacked;
}

void KtUITypedButton::addToCleanup(const std::string& key) {
  if (!_assetsToCleanup) _assetsToCleanup.emplace();
  if (std::find(_assetsToCleanup->begin(), _assetsToCleanup->end(), key) ==
      _assetsToCleanup->end())
    _assetsToCleanup->push_back(key);
}

void KtUITypedButton::cleanup() {
  if (!_assetsToCleanup) return;
  // Taken first: removing a graphic may reach code that adds again.
  std::vector<std::string> keys = std::move(*_assetsToCleanup);
  // Emptied before the removals, so a key added while they run starts a new list and waits for the
  // next cleanup.
  _assetsToCleanup.reset();
  for (const auto& key : keys) kite::KtG::bitmap->removeByKey(key);
}

// Shows one label and hides the other when the button has a toggle. A toggled button without a
// toggle label keeps its main label; without a toggle, visibility is left untouched. The result is
// null when there is no label to show.
Ref<KtSprite> KtUITypedButton::fetchAndShowCorrectLabel() {
  if (!has_toggle) return _spriteLabel;
  if (toggled && toggle_label) {
    if (_spriteLabel) _spriteLabel->set_visible(false);
    toggle_label->set_visible(true);
    return toggle_label;
  }
  if (toggle_label) toggle_label->set_visible(false);
  if (_spriteLabel) _spriteLabel->set_visible(true);
  return _spriteLabel;
}

// ---- helpers

void KtUITypedButton::broadcast(const char* event) {
  if (!broadcastToKtUI) return;
  KtUI::event(event, self<KtUITypedButton>(), vellum::core::Dynamic(), params);
}

void KtUITypedButton::styleLabel(bool visible_, bool toggleVisible, const Color& color_,
                                 const Color& toggleColor) {
  if (!_spriteLabel) return;
  const Ref<KtSprite> shown = fetchAndShowCorrectLabel();
  if (!shown) return;
  // The fetch above has just made the label visible, so the status's own setting has to come after
  // it.
  shown->set_visible(toggled ? toggleVisible : visible_);
  const Color& chosen = toggled ? toggleColor : color_;
  // A status without a colour leaves the tint that the label had before.
  if (chosen) shown->set_color(*chosen);
}

double KtUITypedButton::labelCoordinate(double buttonCoordinate, double center,
                                        double offset) const {
  // With rounding on, 10.6 becomes 11.1 and then 11, while 10.4 becomes 10.9 and then 10.
  const double v = buttonCoordinate + center + offset;
  return round_labels ? static_cast<double>(Num::toInt(v + 0.5)) : v;
}

}  // namespace kite::addons::ui

// Registers the members for access by name. toggled and skipButtonUpdate are written through their
// setters, so setting toggled by name also refreshes the animation; the plain fields are written
// directly and rebuild nothing.
VELLUM_DEFINE_CLASS(kite::addons::ui::KtUITypedButton, "kite.addons.ui.KtUITypedButton",
                    kite::ui::KtTypedButtonBase) {
  using kite::addons::ui::KtUITypedButton;
  c.field("resize_ratio", &KtUITypedButton::resize_ratio)
      .field("resize_ratio_axis", &KtUITypedButton::resize_ratio_axis)
      .field("tile", &KtUITypedButton::tile)
      .field("has_toggle", &KtUITypedButton::has_toggle)
      .property("toggled", &KtUITypedButton::toggled, &KtUITypedButton::set_toggled)
      .field("broadcastToKtUI", &KtUITypedButton::broadcastToKtUI)
      .field("round_labels", &KtUITypedButton::round_labels)
      .field("autoResizeLabel", &KtUITypedButton::autoResizeLabel)
      .field("_autoCleanup", &KtUITypedButton::_autoCleanup)
      .field("_no_graphic", &KtUITypedButton::_no_graphic)
      .field("_src_w", &KtUITypedButton::_src_w)
      .field("_src_h", &KtUITypedButton::_src_h)
      .property("skipButtonUpdate", &KtUITypedButton::_skipButtonUpdate,
                &KtUITypedButton::set_skipButtonUpdate);
}

/*
 * Keeps a display object's position, scale and rotation in step with its matrix, and maps points
 * and boxes between spaces by chaining matrices up the parent links. Setters that affect drawing
 * mark DisplayChange, most of them only when the value differs, so an unchanged assignment costs
 * no compose. Bounds, sizes, hit tests and pointer coordinates are computed on demand from the
 * local bounds and those matrices. Frame events take another path: a process-wide list of weak
 * pointers, filled when a listener is added and pruned after a broadcast.
 */
#include "vellum/display/DisplayObject.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "vellum/core/Reflect.h"
#include "vellum/display/DisplayChange.h"
#include "vellum/display/DisplayObjectContainer.h"
#include "vellum/display/Stage.h"
#include "vellum/geom/Transform.h"
#include "vellum/render/Compositor.h"

namespace vellum::display {

namespace {

// Shared by all display objects; init raises it before use, so the first default name is
// "instance1".
int32_t g_instanceCount = 0;

// Quarter turns come out exact, so a rotated box keeps whole-number bounds.
void sinCosDegrees(double degrees, double& s, double& c) {
  // Brings the angle into 0 to 360 so that negative turns meet the exact cases too: -90 becomes
  // 270 and gives s = -1, c = 0.
  double r = std::fmod(degrees, 360.0);
  if (r < 0) r += 360.0;
  if (r == 0) {
    s = 0, c = 1;
  } else if (r == 90) {
    s = 1, c = 0;
  } else if (r == 180) {
    s = 0, c = -1;
  } else if (r == 270) {
    s = -1, c = 0;
  } else {
    double rad = degrees * std::numbers::pi / 180.0;
    s = std::sin(rad), c = std::cos(rad);
  }
}

// Display objects listening for frame events, in the order they first listened.
std::vector<std::weak_ptr<DisplayObject>>& frameListeners() {
  // Weak pointers, so listening for frames does not keep an object alive.
  static std::vector<std::weak_ptr<DisplayObject>> list;
  return list;
}
// Broadcasts now running, nested ones included; the list is pruned only when this returns to zero.
int32_t g_broadcastDepth = 0;

}  // namespace

VELLUM_DEFINE_CLASS(vellum::display::DisplayObject, "vellum.display.DisplayObject",
                    vellum::events::EventDispatcher) {
  // Scripts write through the setters, so matrix updates and change marks happen for them too.
  // Alpha, width and height have no field of their own and are read through getters; mouseX and
  // mouseY have no setter.
  c.property("x", &DisplayObject::_x, &DisplayObject::set_x)
      .property("y", &DisplayObject::_y, &DisplayObject::set_y)
      .property("scaleX", &DisplayObject::_scaleX, &DisplayObject::set_scaleX)
      .property("scaleY", &DisplayObject::_scaleY, &DisplayObject::set_scaleY)
      .property("rotation", &DisplayObject::_rotation, &DisplayObject::set_rotation)
      .accessor("alpha", &DisplayObject::get_alpha, &DisplayObject::set_alpha)
      .property("visible", &DisplayObject::_visible, &DisplayObject::set_visible)
      .property("name", &DisplayObject::_name, &DisplayObject::set_name)
      .accessor("width", &DisplayObject::get_width, &DisplayObject::set_width)
      .accessor("height", &DisplayObject::get_height, &DisplayObject::set_height)
      .accessor("mouseX", &DisplayObject::get_mouseX)
      .accessor("mouseY", &DisplayObject::get_mouseY);
}

DisplayObject::~DisplayObject() {
  // A caller may still hold the transform, which was made with a raw pointer to this object.
  if (_transform) _transform->detach();
}

void DisplayObject::init() {
  _name = INSTANCE_PREFIX + std::to_string(++g_instanceCount);
}

double DisplayObject::set_x(double v) {
  if (v != _x) DisplayChange::mark();
  _x = v;
  // Only the translation is touched, so a skew taken in by setMatrix survives a move; the scale
  // and rotation setters rebuild the whole matrix and drop it.
  _matrix.tx = v;
  return v;
}

double DisplayObject::set_y(double v) {
  if (v != _y) DisplayChange::mark();
  _y = v;
  _matrix.ty = v;
  return v;
}

double DisplayObject::set_scaleX(double v) {
  if (v != _scaleX) DisplayChange::mark();
  _scaleX = v;
  rebuildMatrix();
  return v;
}

double DisplayObject::set_scaleY(double v) {
  if (v != _scaleY) DisplayChange::mark();
  _scaleY = v;
  rebuildMatrix();
  return v;
}

double DisplayObject::set_rotation(double v) {
  // Folds any angle into -180 to 180: 270 is stored as -90, and 540 as 180. Both ends are kept as
  // given, so -180 and 180 stay distinct.
  double r = std::fmod(v, 360.0);
  if (r > 180)
    r -= 360;
  else if (r < -180)
    r += 360;
  if (r != _rotation) DisplayChange::mark();
  _rotation = r;
  rebuildMatrix();
  return r;
}

double DisplayObject::set_alpha(double v) {
  // NaN is handled first because clamp would let it through; it becomes fully transparent.
  double a = std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0);
  if (a != _colorTransform.alphaMultiplier) DisplayChange::mark();
  _colorTransform.alphaMultiplier = a;
  return _colorTransform.alphaMultiplier;
}

void DisplayObject::rebuildMatrix() {
  double s, c;
  sinCosDegrees(_rotation, s, c);
  // The first column is the turned x axis times scaleX, the second the turned y axis times scaleY.
  // With no skew term, the result depends on the five stored fields alone.
  _matrix.setTo(c * _scaleX, s * _scaleX, -s * _scaleY, c * _scaleY, _x, _y);
}

void DisplayObject::setMatrix(const geom::Matrix& m) {
  DisplayChange::mark();
  _matrix.copyFrom(m);
  _x = m.tx;
  _y = m.ty;
  // Scales are the lengths of the matrix columns, which are never negative, so a mirror shows only
  // in the determinant's sign and is put on scaleY. A matrix with a = -1, d = 1 and b = c = 0
  // reads back as scaleX 1, scaleY -1, rotation 180, which rebuilds the same matrix.
  _scaleX = std::sqrt(m.a * m.a + m.b * m.b);
  _scaleY = std::sqrt(m.c * m.c + m.d * m.d);
  if (m.a * m.d - m.b * m.c < 0) _scaleY = -_scaleY;
  // With a zero first column there is no x axis to measure an angle from, so the rotation is taken
  // as 0.
  _rotation = (m.a == 0 && m.b == 0) ? 0.0 : std::atan2(m.b, m.a) * 180.0 / std::numbers::pi;
}

bool DisplayObject::set_visible(bool v) {
  if (v != _visible) DisplayChange::mark();
  return _visible = v;
}

BlendMode DisplayObject::set_blendMode(BlendMode v) {
  if (v != _blendMode) DisplayChange::mark();
  return _blendMode = v;
}

void DisplayObject::set_filters(const core::Ref<filters::FilterList>& list) {
  // The same list given again may have been changed in place since.
  const bool same =
      list == _filters &&
      (!list || (_filtersGiven ? *_filtersGiven == *list : list->empty()));
  if (!same) DisplayChange::mark();
  // The caller's list is shared while its contents are copied below. That copy is what lets the
  // next call notice edits made in place, so it must be refreshed on each call.
  _filters = list;
  if (list && !list->empty()) {
    if (!_filtersGiven) _filtersGiven = std::make_unique<filters::FilterList>();
    // Into the kept capacity: a steady frame that gives its list again allocates nothing.
    _filtersGiven->assign(list->begin(), list->end());
  } else if (_filtersGiven) {
    // Keeps the snapshot empty for a null or empty list, matching the comparison above.
    _filtersGiven->clear();
  }
}

void DisplayObject::set_scrollRect(const std::optional<geom::Rectangle>& r) {
  DisplayChange::mark();
  _scrollRect = r;
}

void DisplayObject::setColorTransform(const geom::ColorTransform& ct) {
  DisplayChange::mark();
  _colorTransform = ct;
}

Stage* DisplayObject::get_stage() const {
  const DisplayObject* o = this;
  while (o->_parent) o = o->_parent;
  // The flag is tested before the cast, so a root that is not the stage yields null.
  return o->_isStage ? static_cast<Stage*>(const_cast<DisplayObject*>(o)) : nullptr;
}

core::Ref<geom::Transform> DisplayObject::get_transform() {
  // Made on first request and then reused, so repeated calls return the same object.
  if (!_transform) _transform = core::make<geom::Transform>(this);
  return _transform;
}

void DisplayObject::drawInto(BitmapData& target, const DrawParams& params) const {
  render::Compositor::shared().render(*this, target, params);
}

geom::Matrix DisplayObject::contentMatrix() const {
  if (!_scrollRect) return _matrix;
  // With a scroll rectangle at (10, 20), content point (10, 20) moves to (0, 0) and then lands on
  // the object's x and y.
  geom::Matrix m(1, 0, 0, 1, -_scrollRect->x, -_scrollRect->y);
  m.concat(_matrix);
  return m;
}

geom::Matrix DisplayObject::concatenatedMatrix() const {
  // Order matters: the object's own matrix applies first, then each parent's outwards, the root's
  // included.
  geom::Matrix m = contentMatrix();
  for (const DisplayObject* p = _parent; p; p = p->_parent) m.concat(p->contentMatrix());
  return m;
}

geom::ColorTransform DisplayObject::concatenatedColorTransform() const {
  geom::ColorTransform ct = _colorTransform;
  for (const DisplayObject* p = _parent; p; p = p->_parent) ct.concat(p->_colorTransform);
  return ct;
}

std::optional<geom::Rectangle> DisplayObject::localBounds() const {
  if (_scrollRect) return _scrollRect;
  return contentBounds();
}

geom::Rectangle DisplayObject::getBounds(const DisplayObject* target) const {
  // Stays the identity when the target is null or this object, leaving the bounds in its own
  // content space.
  geom::Matrix m;
  if (target && target != this) {
    m = contentMatrix();
    bool ancestor = false;
    for (const DisplayObject* p = _parent; p; p = p->_parent) {
      // Stops before the target's own matrix is added, because the result is wanted inside the
      // target's space.
      if (p == target) {
        ancestor = true;
        break;
      }
      m.concat(p->contentMatrix());
    }
    // Anything but an ancestor is reached through the stage's space.
    if (!ancestor) {
      // The loop ran to the root, so m now maps to root space; the target's inverse brings it back
      // down. This is meaningful only when both objects share a root.
      geom::Matrix inv = target->concatenatedMatrix();
      inv.invert();
      m.concat(inv);
    }
  }
  auto lb = localBounds();
  if (!lb) {
    // Nothing is covered, so the object's origin is mapped and returned with zero size.
    geom::Point p = m.transformPoint({0, 0});
    return {p.x, p.y, 0, 0};
  }
  return m.transformRect(*lb);
}

double DisplayObject::get_width() const {
  auto lb = localBounds();
  // Measures the upright box around the transformed bounds, so rotation and skew affect the
  // result.
  return lb ? contentMatrix().transformRect(*lb).width : 0.0;
}

double DisplayObject::get_height() const {
  auto lb = localBounds();
  return lb ? contentMatrix().transformRect(*lb).height : 0.0;
}

double DisplayObject::set_width(double v) {
  auto lb = localBounds();
  // Keeps a mirrored object mirrored: with local width 100 and scaleX -2, asking for 50 sets
  // scaleX to -0.5. Going through the virtual setter lets subclasses react.
  if (lb && lb->width != 0) set_scaleX((_scaleX < 0 ? -v : v) / lb->width);
  return v;
}

double DisplayObject::set_height(double v) {
  auto lb = localBounds();
  if (lb && lb->height != 0) set_scaleY((_scaleY < 0 ? -v : v) / lb->height);
  return v;
}

geom::Point DisplayObject::localToGlobal(const geom::Point& p) const {
  return concatenatedMatrix().transformPoint(p);
}

geom::Point DisplayObject::globalToLocal(const geom::Point& p) const {
  geom::Matrix m = concatenatedMatrix();
  m.invert();
  return m.transformPoint(p);
}

double DisplayObject::get_mouseX() const {
  const Stage* stage = get_stage();
  // The pointer is held in stage coordinates, so it has no meaning for an object whose root is not
  // the stage.
  return stage ? globalToLocal({stage->pointerX(), stage->pointerY()}).x : 0.0;
}

double DisplayObject::get_mouseY() const {
  const Stage* stage = get_stage();
  return stage ? globalToLocal({stage->pointerX(), stage->pointerY()}).y : 0.0;
}

bool DisplayObject::hitTestPoint(double stageX, double stageY) const {
  auto lb = localBounds();
  if (!lb) return false;
  // Tests the upright box in stage space, so the empty corners around a rotated object count as
  // hits.
  return concatenatedMatrix().transformRect(*lb).contains(stageX, stageY);
}

events::EventDispatcher* DisplayObject::propagationParent() const {
  return _parent;
}

void DisplayObject::listenersChanged(const std::string& type) {
  // Only additions are handled here. An object that stops listening stays in the list until the
  // next pruning, and the flag prevents a second entry if it listens again before then.
  if (_inFrameList || type != events::Event::ENTER_FRAME) return;
  if (!hasEventListener(type)) return;
  // Only objects owned by a shared pointer (every one made with make<T>) can be reached.
  auto self = weak_from_this();
  if (self.expired()) return;
  frameListeners().push_back(std::static_pointer_cast<DisplayObject>(self.lock()));
  _inFrameList = true;
}

void DisplayObject::broadcastEnterFrame(events::Event& event) {
  auto& list = frameListeners();
  ++g_broadcastDepth;
  // Objects that start listening during the broadcast wait for the next frame.
  const size_t n = list.size();
  try {
    // Indexing is needed because a listener may append to the list and move its storage. The
    // locked pointer keeps the object alive through its own dispatch.
    for (size_t i = 0; i < n && i < list.size(); ++i) {
      auto obj = list[i].lock();
      if (!obj || !obj->hasEventListener(event.type())) continue;
      // One event object serves all the listeners, so the state left by the previous dispatch is
      // cleared first.
      resetForDispatch(event);
      obj->dispatchAtTargetOnly(event);
    }
  } catch (...) {
    // Without this, one throwing listener would leave the depth above zero and the list would
    // never be pruned again.
    --g_broadcastDepth;
    throw;
  }
  // An outer broadcast is still walking the list by index, and erasing here would shift entries
  // under it.
  if (--g_broadcastDepth > 0) return;
  std::erase_if(list, [](const std::weak_ptr<DisplayObject>& w) {
    auto o = w.lock();
    if (!o) return true;
    if (o->hasEventListener(events::Event::ENTER_FRAME)) return false;
    // Clearing the flag lets the object join the list again, at the end, when it next listens.
    o->_inFrameList = false;
    return true;
  });
}

}  // namespace vellum::display

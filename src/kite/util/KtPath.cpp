/*
 * Steers an object along a list of points by setting its velocity, one node at a time. Each update
 * measures the distance to the current node; when this step would pass it, the object is snapped
 * onto the node, the index moves on as the mode bits say, and the velocity is aimed at the next
 * one. The object is held weakly and made immovable from the first update until the run ends, when
 * its former setting returns. A run is set up by start or restart before updates.
 */
#include "kite/util/KtPath.h"

#include <algorithm>
#include <cmath>

#include "kite/KtObject.h"
#include "kite/math/KtPoint.h"
#include "kite/util/KtDestroyUtil.h"
#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"

namespace kite::util {

using kite::math::KtPoint;
using vellum::core::NullReferenceError;
using vellum::core::Ref;

// One scratch point serves every path. It holds a position only until the next computePoint, so it
// must be refilled after anything that moves the object or may run another path.
const Ref<KtPoint>& KtPath::_point() {
  static const Ref<KtPoint> point = KtPoint::get();
  return point;
}

Ref<KtPath> KtPath::reset() {
  autoCenter = true;
  return self<KtPath>();
}

// The list is shared with the caller, not copied, so later edits on either side show in both. The
// speed loses its sign because direction comes from the mode alone.
Ref<KtPath> KtPath::start(const Ref<Nodes>& nodes_, double speed_, int32_t mode, bool autoRotate) {
  nodes = nodes_;
  speed = std::fabs(speed_);
  _mode = mode;
  _autoRotate = autoRotate;
  return restart();
}

Ref<KtPath> KtPath::restart() {
  finished = false;
  active = true;
  // Makes the next update save the object's immovable setting again before overriding it.
  _firstUpdate = true;
  if (!nodes || nodes->empty()) active = false;
  if ((_mode & BACKWARD) || (_mode & LOOP_BACKWARD)) {
    nodeIndex = static_cast<int32_t>(nodes->size()) - 1;
    _inc = -1;
  } else {
    nodeIndex = 0;
    _inc = 1;
  }
  return self<KtPath>();
}

// Clamps the index, snaps the object onto that node and heads for the following one: setNode(2) on
// a five-node forward path leaves nodeIndex at 3. Choosing the last node of a one-way path
// therefore completes it at once.
void KtPath::setNode(int32_t index) {
  const auto last = static_cast<int32_t>(nodes->size()) - 1;
  if (index < 0)
    index = 0;
  else if (index > last)
    index = last;
  nodeIndex = index;
  advancePath(true);
}

void KtPath::update(double elapsed) {
  Ref<kite::KtObject> obj = object.lock();
  if (!obj) return;
  if (_firstUpdate) {
    _wasObjectImmovable = obj->immovable;
    obj->set_immovable(true);
    _firstUpdate = false;
  }

  computePoint(*obj);
  Ref<KtPoint> node = nodeAt(nodeIndex);
  const double dx = node->x - _point()->x;
  const double dy = node->y - _point()->y;
  // The distance covered in this step. The comparison is strict: at speed 120 and 0.05 seconds the
  // reach is 6, so a node 5 away is reached and one exactly 6 away is not. Speed 0 never reaches a
  // node.
  const double reach = elapsed * speed;
  bool reached;
  if (_mode & HORIZONTAL_ONLY)
    reached = std::fabs(dx) < reach;
  else if (_mode & VERTICAL_ONLY)
    reached = std::fabs(dy) < reach;
  else
    reached = std::sqrt(dx * dx + dy * dy) < reach;
  if (reached) node = advancePath(true);

  // The completion callback may have detached or destroyed the object.
  obj = object.lock();
  if (!obj || obj->get_destroyed() || speed == 0) return;
  // Measured again because the snap moved the object and the callback may have overwritten the
  // shared point.
  computePoint(*obj);
  if (!_point()->equals(node))
    calculateVelocity(node, (_mode & HORIZONTAL_ONLY) != 0, (_mode & VERTICAL_ONLY) != 0);
  else
    obj->velocity->set(0, 0);
  if (_autoRotate) {
    obj->angularVelocity = 0;
    obj->angularAcceleration = 0;
    obj->set_angle(angle);
  }
  // Also clears the speed an axis-only path may just have been given, since its object can end off
  // the node on the other axis.
  if (finished) cancel();
}

// Axis-aligned moves are set directly, which avoids rounding from a rotation; an axis-only mode
// leaves the other velocity component untouched. Angles count from straight up: 0 up, 90 right,
// 180 down, -90 left. Other directions start from an upward vector of length speed and turn it by
// the angle.
void KtPath::calculateVelocity(const Ref<KtPoint>& node, bool horizontalOnly, bool verticalOnly) {
  Ref<kite::KtObject> obj = object.lock();
  const auto& p = _point();
  auto& velocity = obj->velocity;
  if (horizontalOnly || p->y == node->y) {
    velocity->set_x(node->x > p->x ? speed : -speed);
    angle = velocity->x < 0 ? -90 : 90;
    if (!horizontalOnly) velocity->set_y(0);
  } else if (verticalOnly || p->x == node->x) {
    velocity->set_y(node->y > p->y ? speed : -speed);
    angle = velocity->y < 0 ? 0 : 180;
    if (!verticalOnly) velocity->set_x(0);
  } else {
    angle = p->angleBetween(node);
    velocity->set(0, -speed);
    velocity->rotate(KtPoint::weak(0, 0), angle);
  }
}

Ref<KtPoint> KtPath::advancePath(bool snap) {
  if (snap && nodes && nodeIndex >= 0 && nodeIndex < static_cast<int32_t>(nodes->size())) {
    const Ref<KtPoint>& node = (*nodes)[static_cast<size_t>(nodeIndex)];
    Ref<kite::KtObject> obj = object.lock();
    if (!(_mode & VERTICAL_ONLY)) {
      obj->set_x(node->x);
      // Puts the centre on the node: node x 100 and width 20 give x 90, which computePoint reads
      // back as 100.
      if (autoCenter) obj->set_x(node->x - obj->get_width() * 0.5);
    }
    if (!(_mode & HORIZONTAL_ONLY)) {
      obj->set_y(node->y);
      if (autoCenter) obj->set_y(node->y - obj->get_height() * 0.5);
    }
  }

  nodeIndex += _inc;
  const auto n = static_cast<int32_t>(nodes->size());
  bool completed = false;
  // The bits are tested in this order and the first match decides. Only one-way runs call onEnd;
  // loops and yoyo report completion at each end and stay active.
  if (_mode & BACKWARD) {
    if (nodeIndex < 0) {
      nodeIndex = 0;
      onEnd();
      completed = true;
    }
  } else if (_mode & LOOP_FORWARD) {
    if (nodeIndex >= n) {
      nodeIndex = 0;
      completed = true;
    }
  } else if (_mode & LOOP_BACKWARD) {
    if (nodeIndex < 0) {
      nodeIndex = std::max(n - 1, 0);
      completed = true;
    }
  } else if (_mode & YOYO) {
    if (_inc > 0 && nodeIndex >= n) {
      // The end node was just visited, so the way back starts one before it: with four nodes,
      // index 4 becomes 2. A single node stays at 0.
      nodeIndex = std::max(n - 2, 0);
      _inc = -_inc;
      completed = true;
    } else if (_inc <= 0 && nodeIndex < 0) {
      nodeIndex = n < 2 ? std::max(n - 1, 0) : 1;
      _inc = -_inc;
      completed = true;
    }
  } else if (nodeIndex >= n) {
    nodeIndex = n - 1;
    // Must precede the callback: a restart from there then finds the immovable setting restored,
    // and its active flag is not overwritten.
    onEnd();
    completed = true;
  }
  if (completed && onComplete) {
    // Called through a copy, because the callback may replace onComplete or destroy the path,
    // which clears it.
    Callback callback = onComplete;
    callback(self<KtPath>());
  }

  // Read after the callback, which may have replaced the list or the index; a restart there yields
  // the new starting node.
  if (!nodes || nodeIndex < 0 || nodeIndex >= static_cast<int32_t>(nodes->size())) return nullptr;
  return (*nodes)[static_cast<size_t>(nodeIndex)];
}

void KtPath::cancel() {
  onEnd();
  auto obj = object.lock();
  if (obj && !obj->get_destroyed()) obj->velocity->set(0, 0);
}

// Clearing the saved setting makes repeated calls harmless: update reaches this again through
// cancel after a run has finished, and the second call restores nothing.
void KtPath::onEnd() {
  finished = true;
  active = false;
  if (_wasObjectImmovable) {
    if (auto obj = object.lock()) obj->set_immovable(*_wasObjectImmovable);
  }
  _wasObjectImmovable.reset();
}

void KtPath::destroy() {
  // Returns every node to the pool, including points added by reference, and empties the list in
  // place, so a caller sharing it sees it empty too.
  nodes = KtDestroyUtil::putArray(nodes);
  object.reset();
  onComplete = Callback();
}

Ref<KtPath> KtPath::add(double x, double y) {
  nodes->push_back(KtPoint::get(x, y));
  return self<KtPath>();
}

Ref<KtPath> KtPath::addAt(double x, double y, int32_t index) {
  // The list is checked before a point is taken, so a failed call leaks nothing.
  if (!nodes) throw NullReferenceError();
  if (index >= 0) insert(KtPoint::get(x, y), index);
  return self<KtPath>();
}

// By reference, the path follows later changes to the caller's point and gives it to the pool on
// destroy; otherwise it takes its own pooled copy.
Ref<KtPath> KtPath::addPoint(const Ref<KtPoint>& node, bool asReference) {
  if (!nodes) throw NullReferenceError();
  nodes->push_back(asReference ? node : KtPoint::get(node->x, node->y));
  return self<KtPath>();
}

Ref<KtPath> KtPath::addPointAt(const Ref<KtPoint>& node, int32_t index, bool asReference) {
  if (!nodes) throw NullReferenceError();
  if (index >= 0) insert(asReference ? node : KtPoint::get(node->x, node->y), index);
  return self<KtPath>();
}

// The removed point is handed back without being put into the pool, so releasing it is up to the
// caller.
Ref<KtPoint> KtPath::remove(const Ref<KtPoint>& node) {
  auto it = std::find(nodes->begin(), nodes->end(), node);
  if (it == nodes->end()) return nullptr;
  nodes->erase(it);
  return node;
}

Ref<KtPoint> KtPath::removeAt(int32_t index) {
  if (nodes->empty()) return nullptr;
  const auto n = static_cast<int32_t>(nodes->size());
  // Too large an index means the last node, and a negative one counts from the end: with four
  // nodes, 9 gives 3, -1 gives 3 and -9 gives 0.
  if (index >= n) index = n - 1;
  if (index < 0) index = std::max(n + index, 0);
  Ref<KtPoint> node = (*nodes)[static_cast<size_t>(index)];
  nodes->erase(nodes->begin() + index);
  return node;
}

Ref<KtPoint> KtPath::head() {
  return nodes->empty() ? nullptr : nodes->front();
}

Ref<KtPoint> KtPath::tail() {
  return nodes->empty() ? nullptr : nodes->back();
}

void KtPath::computePoint(kite::KtObject& obj) {
  double px = obj.x;
  double py = obj.y;
  if (autoCenter) {
    px += obj.get_width() * 0.5;
    py += obj.get_height() * 0.5;
  }
  _point()->set(px, py);
}

const Ref<KtPoint>& KtPath::nodeAt(int32_t index) {
  // An empty list fails here for any index, so updating a path without nodes raises an error
  // instead of reading past the list.
  if (index < 0 || index >= static_cast<int32_t>(nodes->size())) throw NullReferenceError();
  return (*nodes)[static_cast<size_t>(index)];
}

// An index at or past the end appends. Callers filter out negative values first, as those would
// point before the first element.
void KtPath::insert(Ref<KtPoint> node, int32_t index) {
  if (index >= static_cast<int32_t>(nodes->size()))
    nodes->push_back(std::move(node));
  else
    nodes->insert(nodes->begin() + index, std::move(node));
}

}  // namespace kite::util

VELLUM_DEFINE_CLASS(kite::util::KtPath, "kite.util.KtPath", vellum::core::Object) {
  using kite::util::KtPath;
  c.field("speed", &KtPath::speed)
      .field("angle", &KtPath::angle)
      .field("autoCenter", &KtPath::autoCenter)
      .field("active", &KtPath::active)
      .field("nodeIndex", &KtPath::nodeIndex)
      .field("finished", &KtPath::finished)
      .field("_mode", &KtPath::_mode)
      .field("_inc", &KtPath::_inc)
      .field("_autoRotate", &KtPath::_autoRotate)
      .field("_firstUpdate", &KtPath::_firstUpdate)
      .method("reset", &KtPath::reset)
      .method("restart", &KtPath::restart)
      .method("setNode", &KtPath::setNode)
      .method("update", &KtPath::update)
      .method("cancel", &KtPath::cancel)
      .method("onEnd", &KtPath::onEnd)
      .method("destroy", &KtPath::destroy)
      .method("add", &KtPath::add)
      .method("addAt", &KtPath::addAt)
      .method("removeAt", &KtPath::removeAt)
      .method("head", &KtPath::head)
      .method("tail", &KtPath::tail)
      .constructor();
}

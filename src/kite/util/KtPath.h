#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "kite/util/IKtDestroyable.h"
#include "vellum/core/Callable.h"
#include "vellum/core/Object.h"

namespace kite {
class KtObject;
}
namespace kite::math {
class KtPoint;
}

namespace kite::util {

// Moves one object along a list of nodes at a constant speed. It only steers: each step it
// sets the object's velocity towards the node it approaches and the object's own motion does
// the moving; it places the object itself only on a node it has reached. Attach it through
// the object's path property, which the object updates while the path is active.
class KtPath : public vellum::core::Object, public IKtDestroyable {
  VELLUM_CLASS(KtPath)
 public:
  using Nodes = std::vector<vellum::core::Ref<kite::math::KtPoint>>;
  using Callback = vellum::core::Callable<void(const vellum::core::Ref<KtPath>&)>;

  // Traversal flags (the first of BACKWARD, LOOP_FORWARD, LOOP_BACKWARD, YOYO that is set
  // decides; none is FORWARD) and axis flags, combined with bitwise or.
  static constexpr int32_t FORWARD = 0x000000;
  static constexpr int32_t BACKWARD = 0x000001;
  static constexpr int32_t LOOP_FORWARD = 0x000010;
  static constexpr int32_t LOOP_BACKWARD = 0x000100;
  static constexpr int32_t YOYO = 0x001000;
  static constexpr int32_t HORIZONTAL_ONLY = 0x010000;
  static constexpr int32_t VERTICAL_ONLY = 0x100000;

  // World positions; start keeps the caller's list itself, not a copy.
  vellum::core::Ref<Nodes> nodes;
  // Pixels per second, never negative.
  double speed = 0;
  // Direction of travel in degrees: 0 up, 90 right, 180 down, -90 left.
  double angle = 0;
  // The object's centre follows the nodes, not its top-left corner.
  bool autoCenter = true;
  bool active = false;
  // Called when the path ends, wraps around or turns.
  Callback onComplete;
  int32_t nodeIndex = 0;
  bool finished = false;
  int32_t _mode = FORWARD;
  int32_t _inc = 1;
  bool _autoRotate = false;
  // The object's immovable flag from before the run, restored when the run ends.
  std::optional<bool> _wasObjectImmovable;
  bool _firstUpdate = false;
  // Held weakly: the object holds the path.
  vellum::core::WeakRef<kite::KtObject> object;

  // The object's reference point, shared by every path so a step allocates nothing.
  static const vellum::core::Ref<kite::math::KtPoint>& _point();

  virtual vellum::core::Ref<KtPath> reset();
  virtual vellum::core::Ref<KtPath> start(const vellum::core::Ref<Nodes>& nodes, double speed = 100,
                                          int32_t mode = FORWARD, bool autoRotate = false);
  // Starts over from the end the mode selects; inactive without nodes.
  virtual vellum::core::Ref<KtPath> restart();
  // Places the object on the node (clamped into the list) and heads for the next one.
  virtual void setNode(int32_t nodeIndex);
  virtual void update(double elapsed);
  virtual void calculateVelocity(const vellum::core::Ref<kite::math::KtPoint>& node,
                                 bool horizontalOnly, bool verticalOnly);
  // Moves on to the next node by the mode; the node now approached, or null when nodeIndex
  // lies outside the list.
  virtual vellum::core::Ref<kite::math::KtPoint> advancePath(bool snap = true);
  // Ends the run and stops the object.
  virtual void cancel();
  virtual void onEnd();
  // Gives every node back to the point pool, also nodes added by reference, and drops the
  // list, the object and the callback.
  void destroy() override;

  virtual vellum::core::Ref<KtPath> add(double x, double y);
  // A negative index adds nothing; one past the end appends.
  virtual vellum::core::Ref<KtPath> addAt(double x, double y, int32_t index);
  // The node itself when added by reference, else a pooled copy of it.
  virtual vellum::core::Ref<KtPath> addPoint(const vellum::core::Ref<kite::math::KtPoint>& node,
                                             bool asReference = false);
  virtual vellum::core::Ref<KtPath> addPointAt(const vellum::core::Ref<kite::math::KtPoint>& node,
                                               int32_t index, bool asReference = false);
  // By identity; null when the node is not in the list.
  virtual vellum::core::Ref<kite::math::KtPoint> remove(
      const vellum::core::Ref<kite::math::KtPoint>& node);
  // Null on an empty list; an index past the end takes the last node, a negative one counts
  // from the end (clamped at the first).
  virtual vellum::core::Ref<kite::math::KtPoint> removeAt(int32_t index);
  virtual vellum::core::Ref<kite::math::KtPoint> head();
  virtual vellum::core::Ref<kite::math::KtPoint> tail();

 private:
  // The reference point of the object into _point().
  void computePoint(kite::KtObject& obj);
  // The node at the index; the system's null-reference error outside the list.
  const vellum::core::Ref<kite::math::KtPoint>& nodeAt(int32_t index);
  void insert(vellum::core::Ref<kite::math::KtPoint> node, int32_t index);
};

}  // namespace kite::util

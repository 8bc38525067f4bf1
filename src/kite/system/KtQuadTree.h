#pragma once

#include <cstdint>

#include "kite/math/KtRect.h"
#include "vellum/core/Callable.h"

namespace kite {
class KtBasic;
class KtObject;
}  // namespace kite

namespace kite::system {

class KtLinkedList;

// The broad phase of the hub's overlap queries: a tree of nodes over the world rectangle
// that the colliding objects of one or two groups are dropped into, after which every pair
// of objects sharing a node whose swept boxes overlap is handed to the callbacks. A pair
// that shares several nodes is handed over once in each.
//
// Nodes and list entries are recycled through caches that only grow. The walk state lives in
// statics shared by every node, so only one query may run at a time: a callback must not
// start another one.
class KtQuadTree : public kite::math::KtRect {
  VELLUM_CLASS(KtQuadTree)

 public:
  using NotifyCallback = vellum::core::Callable<void(const vellum::core::Ref<KtObject>&,
                                                     const vellum::core::Ref<KtObject>&)>;
  using ProcessCallback = vellum::core::Callable<bool(const vellum::core::Ref<KtObject>&,
                                                      const vellum::core::Ref<KtObject>&)>;

  static constexpr int32_t A_LIST = 0;
  static constexpr int32_t B_LIST = 1;
  // How many times the world is divided for the minimum node size; at least 1.
  static int32_t divisions;

  // A cached node, or a new one, reset over the rectangle; without a parent it is a root.
  static vellum::core::Ref<KtQuadTree> recycle(double x, double y, double width, double height,
                                               KtQuadTree* parent = nullptr);
  static void clearCache();

  // Raises the system error for a root when divisions is below 1.
  void init(double x = 0, double y = 0, double width = 0, double height = 0,
            KtQuadTree* parent = nullptr);
  ~KtQuadTree() override;

  // True from reset until destroy.
  bool exists = false;

  // Makes the node ready for a query. A child starts with its parent's lists; a root fixes
  // the minimum node size of the whole tree. Raises the system error for a root when
  // divisions is below 1.
  virtual void reset(double x, double y, double width, double height, KtQuadTree* parent = nullptr);
  // Adds the first (list A) and, when given, the second (list B) object or group; without a
  // second, list A is tested against itself.
  virtual void load(const vellum::core::Ref<KtBasic>& objectOrGroup1,
                    const vellum::core::Ref<KtBasic>& objectOrGroup2 = nullptr,
                    const NotifyCallback& notifyCallback = nullptr,
                    const ProcessCallback& processCallback = nullptr);
  // Places every colliding object reached (nested groups and sprite groups included) into
  // the tree. Members that do not exist are skipped; so are engine objects without a box.
  virtual void add(const vellum::core::Ref<KtBasic>& objectOrGroup, int32_t list);
  virtual void addObject();
  virtual void addToList();
  // True when any pair counted.
  virtual bool execute();
  virtual bool overlapNode();
  // Returns the node, its lists and its sub-trees to the caches; safe twice.
  void destroy() override;

  // Statics of the running query.
  static int32_t _min;
  static vellum::core::Ref<KtObject> _object;
  static double _objectLeftEdge;
  static double _objectTopEdge;
  static double _objectRightEdge;
  static double _objectBottomEdge;
  static int32_t _list;
  static bool _useBothLists;
  static ProcessCallback _processingCallback;
  static NotifyCallback _notifyCallback;
  static KtLinkedList* _iterator;
  static double _objectHullX;
  static double _objectHullY;
  static double _objectHullWidth;
  static double _objectHullHeight;
  static double _checkObjectHullX;
  static double _checkObjectHullY;
  static double _checkObjectHullWidth;
  static double _checkObjectHullHeight;
  static int32_t _NUM_CACHED_QUAD_TREES;
  static vellum::core::Ref<KtQuadTree> _cachedTreesHead;

  // The next node of the cache; meaningful only while this node is cached.
  vellum::core::Ref<KtQuadTree> next;

 protected:
  bool _canSubdivide = false;
  vellum::core::Ref<KtLinkedList> _headA;
  vellum::core::Ref<KtLinkedList> _tailA;
  vellum::core::Ref<KtLinkedList> _headB;
  vellum::core::Ref<KtLinkedList> _tailB;
  vellum::core::Ref<KtQuadTree> _northWestTree;
  vellum::core::Ref<KtQuadTree> _northEastTree;
  vellum::core::Ref<KtQuadTree> _southEastTree;
  vellum::core::Ref<KtQuadTree> _southWestTree;
  double _leftEdge = 0;
  double _rightEdge = 0;
  double _topEdge = 0;
  double _bottomEdge = 0;
  double _halfWidth = 0;
  double _halfHeight = 0;
  double _midpointX = 0;
  double _midpointY = 0;

 private:
  static void checkDivisions();
  static void append(vellum::core::Ref<KtLinkedList>& tail,
                     const vellum::core::Ref<KtObject>& object);
  void sendToChild(vellum::core::Ref<KtQuadTree>& child, double childX, double childY);
};

}  // namespace kite::system

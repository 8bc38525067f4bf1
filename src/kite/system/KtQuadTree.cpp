/*
 * Sorts objects into rectangular nodes, then compares only objects listed in the same node. A
 * query runs in a fixed order: obtain a root, load it, execute it, destroy it. Loading copies one
 * object's edges into statics, and the descent through the nodes reads them there; executing
 * reuses the same statics for the outer object and the inner cursor. Destroying hands nodes and
 * list entries back to their caches for the next query.
 */
#include "kite/system/KtQuadTree.h"

#include <string>

#include "kite/KtObject.h"
#include "kite/group/KtTypedGroupBase.h"
#include "kite/math/KtPoint.h"
#include "kite/system/KtLinkedList.h"
#include "kite/util/KtDestroyUtil.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"

namespace kite::system {

using kite::group::KtTypedGroupBase;
using kite::util::KtDestroyUtil;
using vellum::core::Num;
using vellum::core::Ref;

int32_t KtQuadTree::divisions = 6;
// Set by the root's reset and read by the resets of its children, so a second root made meanwhile
// would change where the first one stops splitting.
int32_t KtQuadTree::_min = 0;
Ref<KtObject> KtQuadTree::_object;
// Edges of the object being placed. They must be written before addObject, which takes no
// arguments and reads them at every level.
double KtQuadTree::_objectLeftEdge = 0;
double KtQuadTree::_objectTopEdge = 0;
double KtQuadTree::_objectRightEdge = 0;
double KtQuadTree::_objectBottomEdge = 0;
int32_t KtQuadTree::_list = A_LIST;
bool KtQuadTree::_useBothLists = false;
KtQuadTree::ProcessCallback KtQuadTree::_processingCallback;
KtQuadTree::NotifyCallback KtQuadTree::_notifyCallback;
// A plain pointer that does not keep its entry alive; the node's lists must stay intact while it
// walks.
KtLinkedList* KtQuadTree::_iterator = nullptr;
double KtQuadTree::_objectHullX = 0;
double KtQuadTree::_objectHullY = 0;
double KtQuadTree::_objectHullWidth = 0;
double KtQuadTree::_objectHullHeight = 0;
double KtQuadTree::_checkObjectHullX = 0;
double KtQuadTree::_checkObjectHullY = 0;
double KtQuadTree::_checkObjectHullWidth = 0;
double KtQuadTree::_checkObjectHullHeight = 0;
// Kept equal to the length of the cache chain: recycle subtracts one, destroy adds one, clearCache
// sets zero.
int32_t KtQuadTree::_NUM_CACHED_QUAD_TREES = 0;
Ref<KtQuadTree> KtQuadTree::_cachedTreesHead;

Ref<KtQuadTree> KtQuadTree::recycle(double x, double y, double width, double height,
                                    KtQuadTree* parent) {
  if (!_cachedTreesHead) return vellum::core::make<KtQuadTree>(x, y, width, height, parent);
  // Checked before the node leaves the cache, so a refused root costs nothing.
  if (!parent) checkDivisions();
  Ref<KtQuadTree> tree = std::move(_cachedTreesHead);
  _cachedTreesHead = std::move(tree->next);
  --_NUM_CACHED_QUAD_TREES;
  tree->reset(x, y, width, height, parent);
  return tree;
}

void KtQuadTree::clearCache() {
  while (_cachedTreesHead) {
    // Unlinking each head before it is released keeps its destructor from finding the rest of the
    // chain.
    Ref<KtQuadTree> head = std::move(_cachedTreesHead);
    _cachedTreesHead = std::move(head->next);
  }
  _NUM_CACHED_QUAD_TREES = 0;
}

void KtQuadTree::init(double x_, double y_, double width_, double height_, KtQuadTree* parent) {
  KtRect::init(x_, y_, width_, height_);
  reset(x_, y_, width_, height_, parent);
}

KtQuadTree::~KtQuadTree() {
  // The cache is one long chain; release it one node at a time.
  Ref<KtQuadTree> rest = std::move(next);
  // Stops at a node somebody else also holds, because the chain from there on is still in use.
  // Detaching the successor first means that each released node has an empty next and its
  // destructor does not recurse.
  while (rest && rest.use_count() == 1) {
    Ref<KtQuadTree> after = std::move(rest->next);
    rest = std::move(after);
  }
}

void KtQuadTree::checkDivisions() {
  // The minimum node size divides by the count; zero or less leaves it undefined.
  if (divisions < 1) {
    throw vellum::core::Error("KtQuadTree: divisions must be at least 1, not " +
                              std::to_string(divisions));
  }
}

void KtQuadTree::reset(double x_, double y_, double width_, double height_, KtQuadTree* parent) {
  if (!parent) checkDivisions();
  exists = true;
  set(x_, y_, width_, height_);
  // Head and tail start as the same entry without an object, which is how an empty list looks.
  _headA = _tailA = KtLinkedList::recycle();
  _headB = _tailB = KtLinkedList::recycle();
  if (parent) {
    // A child starts with the objects that cover its parent whole.
    if (parent->_headA->object) {
      // Children are made on demand, possibly after covering objects were listed in the parent.
      // Copying those here, and passing later ones down in addToList, gives a child both kinds.
      for (KtLinkedList* e = parent->_headA.get(); e; e = e->next.get()) {
        if (e->object) append(_tailA, e->object);
      }
    }
    if (parent->_headB->object) {
      for (KtLinkedList* e = parent->_headB.get(); e; e = e->next.get()) {
        if (e->object) append(_tailB, e->object);
      }
    }
  } else {
    // Average side divided by divisions: 640 by 480 with 6 gives 1120 / 12, floored to 93. Nodes
    // of 160 by 120 still split, and their 80 by 60 children do not.
    _min = Num::floorInt((width + height) / (2.0 * divisions));
  }
  // One side above the minimum is enough, so long thin nodes go on splitting.
  _canSubdivide = width > _min || height > _min;
  // Quadrants stay null until an object reaches them.
  _northWestTree = _northEastTree = _southEastTree = _southWestTree = nullptr;
  _leftEdge = x;
  _rightEdge = x + width;
  _halfWidth = width * 0.5;
  _midpointX = _leftEdge + _halfWidth;
  _topEdge = y;
  _bottomEdge = y + height;
  _halfHeight = height * 0.5;
  _midpointY = _topEdge + _halfHeight;
}

void KtQuadTree::load(const Ref<KtBasic>& objectOrGroup1, const Ref<KtBasic>& objectOrGroup2,
                      const NotifyCallback& notifyCallback,
                      const ProcessCallback& processCallback) {
  // List A is filled before list B, since both use the same placement statics.
  add(objectOrGroup1, A_LIST);
  if (objectOrGroup2) {
    add(objectOrGroup2, B_LIST);
    _useBothLists = true;
  } else {
    _useBothLists = false;
  }
  // The callbacks go into statics, so they serve whichever node executes next and last until a
  // destroy clears them.
  _notifyCallback = notifyCallback;
  _processingCallback = processCallback;
}

void KtQuadTree::add(const Ref<KtBasic>& objectOrGroup, int32_t list) {
  _list = list;
  if (!objectOrGroup) return;
  auto place = [this](const Ref<KtBasic>& basic) {
    _object = vellum::core::cast<KtObject>(basic);
    if (!_object || !_object->exists || _object->allowCollisions == 0) return;
    KtObject& o = *_object;
    _objectLeftEdge = o.x;
    _objectTopEdge = o.y;
    _objectRightEdge = o.x + o.get_width();
    _objectBottomEdge = o.y + o.get_height();
    addObject();
  };
  KtTypedGroupBase* group = KtTypedGroupBase::resolveGroup(objectOrGroup);
  if (!group) {
    place(objectOrGroup);
    return;
  }
  // The length is read once, before the members are placed.
  int32_t length = group->length;
  for (int32_t i = 0; i < length; ++i) {
    Ref<KtBasic> member = group->basicMemberAt(i);
    if (!member || !member->exists) continue;
    if (KtTypedGroupBase::resolveGroup(member)) {
      // Nested groups recurse with the same list number, so _list is unchanged when the loop goes
      // on.
      add(member, list);
    } else {
      place(member);
    }
  }
}

// Lists the object here if the node cannot split or is covered whole, and otherwise sends it to
// the quadrants it touches. The first tests are strict shortcuts for a single quadrant; an edge
// lying on a midpoint falls through to the later ones. With a midpoint of 320, an object from 300
// to 320 fails the shortcut, then reaches the western side only. In a node that can split, an
// object wholly outside the rectangle reaches no quadrant and is not listed.
void KtQuadTree::addObject() {
  const double oL = _objectLeftEdge, oR = _objectRightEdge;
  const double oT = _objectTopEdge, oB = _objectBottomEdge;
  if (!_canSubdivide ||
      (_leftEdge >= oL && oR >= _rightEdge && _topEdge >= oT && oB >= _bottomEdge)) {
    addToList();
    return;
  }
  // Wholly inside one quadrant.
  if (oL > _leftEdge && oR < _midpointX) {
    if (oT > _topEdge && oB < _midpointY) {
      sendToChild(_northWestTree, _leftEdge, _topEdge);
      return;
    }
    if (oT > _midpointY && oB < _bottomEdge) {
      sendToChild(_southWestTree, _leftEdge, _midpointY);
      return;
    }
  }
  if (oL > _midpointX && oR < _rightEdge) {
    if (oT > _topEdge && oB < _midpointY) {
      sendToChild(_northEastTree, _midpointX, _topEdge);
      return;
    }
    if (oT > _midpointY && oB < _bottomEdge) {
      sendToChild(_southEastTree, _midpointX, _midpointY);
      return;
    }
  }
  // Across quadrants: every quadrant it reaches.
  if (oR > _leftEdge && oL < _midpointX && oB > _topEdge && oT < _midpointY) {
    sendToChild(_northWestTree, _leftEdge, _topEdge);
  }
  if (oR > _midpointX && oL < _rightEdge && oB > _topEdge && oT < _midpointY) {
    sendToChild(_northEastTree, _midpointX, _topEdge);
  }
  if (oR > _midpointX && oL < _rightEdge && oB > _midpointY && oT < _bottomEdge) {
    sendToChild(_southEastTree, _midpointX, _midpointY);
  }
  if (oR > _leftEdge && oL < _midpointX && oB > _midpointY && oT < _bottomEdge) {
    sendToChild(_southWestTree, _leftEdge, _midpointY);
  }
}

void KtQuadTree::sendToChild(Ref<KtQuadTree>& child, double childX, double childY) {
  // Passing this node as parent makes the new child inherit the covering objects listed so far.
  if (!child) child = recycle(childX, childY, _halfWidth, _halfHeight, this);
  child->addObject();
}

void KtQuadTree::addToList() {
  append(_list == A_LIST ? _tailA : _tailB, _object);
  // Objects are compared only within one node, so a covering object must also enter the existing
  // quadrants to meet what lies deeper. Nodes that cannot split have no quadrants.
  if (!_canSubdivide) return;
  if (_northWestTree) _northWestTree->addToList();
  if (_northEastTree) _northEastTree->addToList();
  if (_southEastTree) _southEastTree->addToList();
  if (_southWestTree) _southWestTree->addToList();
}

// The tail is taken by reference so that the node's own tail moves on. The first object fills the
// empty entry and later ones are linked behind it, which keeps the order of adding.
void KtQuadTree::append(Ref<KtLinkedList>& tail, const Ref<KtObject>& object) {
  if (tail->object) {
    Ref<KtLinkedList> entry = KtLinkedList::recycle();
    tail->next = entry;
    tail = std::move(entry);
  }
  tail->object = object;
}

bool KtQuadTree::execute() {
  bool result = false;
  if (_headA->object) {
    for (KtLinkedList* e = _headA.get(); e; e = e->next.get()) {
      _object = e->object;
      // With a single list the inner walk starts behind the outer entry, so A, B, C gives AB, AC
      // and BC, each once in this node. With two lists it starts at the head of B every time.
      _iterator = _useBothLists ? _headB.get() : e->next.get();
      if (_object && _object->exists && _object->allowCollisions > 0 && _iterator &&
          _iterator->object) {
        if (overlapNode()) result = true;
      }
    }
  }
  // The child runs before its result is merged, so an earlier hit does not stop the remaining
  // quadrants from being searched.
  if (_northWestTree && _northWestTree->execute()) result = true;
  if (_northEastTree && _northEastTree->execute()) result = true;
  if (_southEastTree && _southEastTree->execute()) result = true;
  if (_southWestTree && _southWestTree->execute()) result = true;
  return result;
}

// Compares the outer object with the entries from _iterator onwards, using hulls that span the
// last and the current position so that fast movers are not missed. With x 10, last x 4 and width
// 8, the hull starts at 4 and is 8 + 6 = 14 wide, ending at 18.
bool KtQuadTree::overlapNode() {
  // Held here, so the outer object stays the same whatever the callbacks do.
  const Ref<KtObject> outer = _object;
  KtObject& o = *outer;
  const kite::math::KtPoint& last = *o.last;
  double dx = o.x - last.x;
  _objectHullX = o.x < last.x ? o.x : last.x;
  _objectHullWidth = o.get_width() + (dx > 0 ? dx : -dx);
  double dy = o.y - last.y;
  _objectHullY = o.y < last.y ? o.y : last.y;
  _objectHullHeight = o.get_height() + (dy > 0 ? dy : -dy);

  bool result = false;
  for (; _iterator; _iterator = _iterator->next.get()) {
    const Ref<KtObject>& innerRef = _iterator->object;
    KtObject* inner = innerRef.get();
    // Tested for each entry because a callback for an earlier pair may have changed the object.
    // The identity test matters when one object is in both lists.
    if (!inner || inner == &o || !inner->exists || inner->allowCollisions <= 0) continue;
    const kite::math::KtPoint& innerLast = *inner->last;
    double cdx = inner->x - innerLast.x;
    _checkObjectHullX = inner->x < innerLast.x ? inner->x : innerLast.x;
    _checkObjectHullWidth = inner->get_width() + (cdx > 0 ? cdx : -cdx);
    double cdy = inner->y - innerLast.y;
    _checkObjectHullY = inner->y < innerLast.y ? inner->y : innerLast.y;
    _checkObjectHullHeight = inner->get_height() + (cdy > 0 ? cdy : -cdy);
    // Strict comparisons: a hull ending at 18 does not overlap one starting at 18.
    if (_objectHullX + _objectHullWidth > _checkObjectHullX &&
        _checkObjectHullX + _checkObjectHullWidth > _objectHullX &&
        _objectHullY + _objectHullHeight > _checkObjectHullY &&
        _checkObjectHullY + _checkObjectHullHeight > _objectHullY) {
      // Without a processing callback every overlap counts; with one, a false result drops the
      // pair before notification.
      if (!_processingCallback || _processingCallback(outer, innerRef)) {
        result = true;
        if (_notifyCallback) _notifyCallback(outer, innerRef);
      }
    }
  }
  return result;
}

void KtQuadTree::destroy() {
  if (!exists) return;  // already cached; caching it twice would loop the cache
  // Heads come first: destroying a head caches its whole chain, so the tails are already marked as
  // cached and are left alone.
  for (Ref<KtLinkedList>* list : {&_headA, &_headB, &_tailA, &_tailB}) {
    *list = KtDestroyUtil::destroy(*list);
  }
  for (Ref<KtQuadTree>* child :
       {&_northWestTree, &_northEastTree, &_southEastTree, &_southWestTree}) {
    *child = KtDestroyUtil::destroy(*child);
  }
  // Drops the shared references so that the last object and the callbacks are not held after the
  // query. Each child's destroy clears them too, so no node of the tree can be destroyed while the
  // query still needs them.
  _object = nullptr;
  _processingCallback = nullptr;
  _notifyCallback = nullptr;
  exists = false;
  Ref<KtQuadTree> me = self<KtQuadTree>();
  if (!me) return;
  // The old head must be linked behind this node before the head is replaced, or the cached chain
  // would be lost.
  next = std::move(_cachedTreesHead);
  _cachedTreesHead = std::move(me);
  ++_NUM_CACHED_QUAD_TREES;
}

}  // namespace kite::system

VELLUM_DEFINE_CLASS(kite::system::KtQuadTree, "kite.system.KtQuadTree", kite::math::KtRect) {
  using kite::system::KtQuadTree;
  // Reflection offers just these members; loading and placing objects are left to native callers.
  c.field("exists", &KtQuadTree::exists)
      .method("execute", &KtQuadTree::execute)
      .method("destroy", &KtQuadTree::destroy);
}

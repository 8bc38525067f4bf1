/*
 * Keeps an ordered list of owned children together with each child's back pointer to its parent,
 * and changes the two as a pair. Adding and removing also dispatch events, whose listeners may
 * alter the tree, so the code checks the parent and looks up indices again after each dispatch.
 * Added events go out once the child is linked and removed events before it is unlinked, so in
 * both cases listeners can still reach the parent and the stage. Reordering sends no events.
 */
#include "vellum/display/DisplayObjectContainer.h"

#include <algorithm>

#include "vellum/core/Reflect.h"
#include "vellum/display/DisplayChange.h"
#include "vellum/display/Stage.h"

namespace vellum::display {

namespace {

// Error codes passed along with the messages; ERR_SELF also covers an attempt to add the stage.
constexpr int ERR_RANGE = 2006;
constexpr int ERR_NULL = 2007;
constexpr int ERR_SELF = 2024;
constexpr int ERR_NOT_CHILD = 2025;
constexpr int ERR_DESCENDANT = 2150;

core::Error notAChild() {
  return core::Error("The supplied DisplayObject must be a child of the caller.", ERR_NOT_CHILD);
}

core::Error nullChild() {
  return core::Error("Parameter child must be non-null.", ERR_NULL);
}

// Smallest rectangle holding both, keeping rectangles of zero width or height (a lone
// horizontal line still has extent).
geom::Rectangle unite(const geom::Rectangle& a, const geom::Rectangle& b) {
  double x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  double x1 = std::max(a.right(), b.right()), y1 = std::max(a.bottom(), b.bottom());
  return {x0, y0, x1 - x0, y1 - y0};
}

void collectSubtree(const core::Ref<DisplayObject>& root,
                    std::vector<core::Ref<DisplayObject>>& out) {
  // Parents come before their children. Holding references keeps the objects alive even if a
  // listener drops them from the tree.
  out.push_back(root);
  if (auto* c = dynamic_cast<DisplayObjectContainer*>(root.get()))
    for (const auto& child : c->children()) collectSubtree(child, out);
}

// Each object of the subtree gets its own non-bubbling event, parents first. The subtree is
// fixed first, so objects that listeners add meanwhile are left to their own addChild.
void sendToSubtree(const core::Ref<DisplayObject>& root, const char* type) {
  std::vector<core::Ref<DisplayObject>> objects;
  collectSubtree(root, objects);
  for (const auto& o : objects) {
    // A listener called earlier in this loop may have taken this object off the stage.
    if (!o->get_stage()) continue;
    o->dispatchEvent(core::make<events::Event>(type, false, false));
  }
}

}  // namespace

VELLUM_DEFINE_CLASS(vellum::display::DisplayObjectContainer,
                    "vellum.display.DisplayObjectContainer", vellum::display::InteractiveObject) {
  c.accessor("numChildren", &DisplayObjectContainer::get_numChildren)
      .property("mouseChildren", &DisplayObjectContainer::_mouseChildren,
                &DisplayObjectContainer::set_mouseChildren);
}

DisplayObjectContainer::~DisplayObjectContainer() {
  // Children are shared and may outlive the container, so their raw parent pointers must not be
  // left pointing at it.
  for (auto& child : _children)
    if (child && child->_parent == this) child->_parent = nullptr;
}

void DisplayObjectContainer::checkIndex(int32_t index, int32_t limit) const {
  // The limit is inclusive: insertion passes the child count, access passes the count less one.
  // For access to an empty container that is -1, so any index throws.
  if (index < 0 || index > limit)
    throw core::Error("The supplied index " + std::to_string(index) +
                          " is out of bounds (the container has " +
                          std::to_string(get_numChildren()) + " children).",
                      ERR_RANGE);
}

size_t DisplayObjectContainer::indexOf(const DisplayObject* child) const {
  for (size_t i = 0; i < _children.size(); ++i)
    if (_children[i].get() == child) return i;
  // The child count stands for "not found"; callers must test for it or already know the child is
  // here.
  return _children.size();
}

void DisplayObjectContainer::insertChild(const core::Ref<DisplayObject>& child, int32_t index) {
  if (!child) throw nullChild();
  if (child.get() == this)
    throw core::Error("An object cannot be added as a child of itself.", ERR_SELF);
  if (child->_isStage) throw core::Error("The stage cannot be added as a child.", ERR_SELF);
  // Adding an ancestor would close a loop of parent links, and the walks to the root would never
  // end.
  for (const DisplayObject* p = _parent; p; p = p->_parent)
    if (p == child.get())
      throw core::Error("An object cannot be added as a child of one of its own descendants.",
                        ERR_DESCENDANT);
  // Checked before the child leaves its old parent, so a bad index changes nothing.
  checkIndex(index, get_numChildren());

  if (child->_parent == this) {
    // A child already here is only moved, with no events. The count is a valid insertion index but
    // not a valid position: with three children, index 3 becomes 2.
    setChildIndex(child.get(), std::min(index, get_numChildren() - 1));
    return;
  }
  // Goes through removeChild so the old parent's listeners hear of it; they run before the child
  // is linked here.
  if (child->_parent) child->_parent->removeChild(child.get());
  // A listener of the removal may have placed the child somewhere already.
  if (child->_parent) {
    auto* other = child->_parent;
    size_t i = other->indexOf(child.get());
    if (i < other->_children.size()) {
      DisplayChange::mark();
      // This second unlinking is silent: no further removed events are sent, so listeners cannot
      // move the child yet again.
      other->_children.erase(other->_children.begin() + static_cast<std::ptrdiff_t>(i));
    }
    child->_parent = nullptr;
  }
  // Listeners of the removal may have taken children from this container since the index was
  // checked.
  index = std::min(index, get_numChildren());
  DisplayChange::mark();
  _children.insert(_children.begin() + index, child);
  // Must precede the dispatch, since the bubbling event and the stage lookup both follow the
  // parent pointer.
  child->_parent = this;

  child->dispatchEvent(core::make<events::Event>(events::Event::ADDED, true, false));
  // A listener of the added event may have moved the child elsewhere; stage events are then left
  // to that move.
  if (child->_parent == this && get_stage()) sendToSubtree(child, events::Event::ADDED_TO_STAGE);
}

core::Ref<DisplayObject> DisplayObjectContainer::removeChild(DisplayObject* child) {
  if (!child) throw nullChild();
  if (child->_parent != this) throw notAChild();
  // Keeps the child alive after the list drops its reference, and is what the caller gets back.
  core::Ref<DisplayObject> hold = _children[indexOf(child)];

  // Sent while the child is still linked, so the event can bubble and objects below can still find
  // their stage.
  hold->dispatchEvent(core::make<events::Event>(events::Event::REMOVED, true, false));
  if (hold->_parent == this && get_stage()) sendToSubtree(hold, events::Event::REMOVED_FROM_STAGE);
  // Listeners may have moved the child already.
  if (hold->_parent == this) {
    DisplayChange::mark();
    // The index is looked up afresh because listeners may have reordered the children.
    _children.erase(_children.begin() + static_cast<std::ptrdiff_t>(indexOf(child)));
    hold->_parent = nullptr;
  }
  return hold;
}

core::Ref<DisplayObject> DisplayObjectContainer::removeChildAt(int32_t index) {
  // In an empty container the limit is -1, so this throws before the list is read.
  checkIndex(index, get_numChildren() - 1);
  return removeChild(_children[static_cast<size_t>(index)].get());
}

void DisplayObjectContainer::removeChildren(int32_t beginIndex, int32_t endIndex) {
  // Clearing an empty container from index 0 is allowed; any other start index falls through to
  // the range error.
  if (_children.empty() && beginIndex == 0) return;
  // An end past the last child means "to the last", so a large value clears everything from
  // beginIndex on.
  endIndex = std::min(endIndex, get_numChildren() - 1);
  if (beginIndex < 0 || beginIndex > endIndex)
    throw core::Error("The supplied index range " + std::to_string(beginIndex) + " to " +
                          std::to_string(endIndex) + " is out of bounds (the container has " +
                          std::to_string(get_numChildren()) + " children).",
                      ERR_RANGE);
  // Removes at the same index each time as later children slide down: with five children and range
  // 1 to 3, the old first and last remain. The count is tested again because listeners may remove
  // children too.
  for (int32_t n = endIndex - beginIndex + 1; n > 0 && beginIndex < get_numChildren(); --n)
    removeChildAt(beginIndex);
}

bool DisplayObjectContainer::contains(const DisplayObject* child) const {
  // Climbs from the child instead of searching downwards. A container contains itself, and null
  // gives false.
  for (const DisplayObject* p = child; p; p = p->_parent)
    if (p == this) return true;
  return false;
}

core::Ref<DisplayObject> DisplayObjectContainer::getChildAt(int32_t index) const {
  checkIndex(index, get_numChildren() - 1);
  return _children[static_cast<size_t>(index)];
}

core::Ref<DisplayObject> DisplayObjectContainer::getChildByName(const std::string& name) const {
  // Looks at direct children only; when names repeat, the lowest index wins.
  for (const auto& c : _children)
    if (c->get_name() == name) return c;
  return nullptr;
}

int32_t DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
  if (!child) throw nullChild();
  size_t i = indexOf(child);
  if (i == _children.size()) throw notAChild();
  return static_cast<int32_t>(i);
}

void DisplayObjectContainer::setChildIndex(const DisplayObject* child, int32_t index) {
  int32_t from = getChildIndex(child);
  checkIndex(index, get_numChildren() - 1);
  if (from != index) DisplayChange::mark();
  // A copy of the reference, so erasing the entry cannot destroy the child. The index is the final
  // position: moving A to 2 in A B C D leaves B C D, then gives B C A D.
  auto moved = _children[static_cast<size_t>(from)];
  _children.erase(_children.begin() + from);
  _children.insert(_children.begin() + index, moved);
}

void DisplayObjectContainer::swapChildrenAt(int32_t index1, int32_t index2) {
  // Both indices are checked before the swap, so a bad one leaves the order unchanged.
  checkIndex(index1, get_numChildren() - 1);
  checkIndex(index2, get_numChildren() - 1);
  if (index1 != index2) DisplayChange::mark();
  std::swap(_children[static_cast<size_t>(index1)], _children[static_cast<size_t>(index2)]);
}

std::optional<geom::Rectangle> DisplayObjectContainer::contentBounds() const {
  std::optional<geom::Rectangle> acc = drawnBounds();
  for (const auto& child : _children) {
    // Recurses through nested containers; a child with a scroll rectangle counts by that
    // rectangle, whatever it holds.
    auto lb = child->localBounds();
    // A child that covers nothing is skipped, so its position does not stretch the bounds.
    if (!lb) continue;
    geom::Rectangle r = child->contentMatrix().transformRect(*lb);
    acc = acc ? unite(*acc, r) : r;
  }
  return acc;
}

}  // namespace vellum::display

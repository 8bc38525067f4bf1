#pragma once

#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "vellum/display/InteractiveObject.h"

namespace vellum::display {

// A display object with children, drawn in index order (index 0 at the back). Adding a child
// that has a parent first removes it from there. A child entering the tree gets "added"
// (bubbling); when the container is on the stage, the child and each of its descendants then
// get "addedToStage". Removal sends "removed" and "removedFromStage" while the child is still
// in place, so listeners can read its parent and stage. Bad indices, null children and
// children of someone else raise the system's error.
class DisplayObjectContainer : public InteractiveObject {
  VELLUM_CLASS(DisplayObjectContainer)
 public:
  DisplayObjectContainer() = default;
  ~DisplayObjectContainer() override;

  template <typename T>
  core::Ref<T> addChild(const std::shared_ptr<T>& child) {
    static_assert(std::is_base_of_v<DisplayObject, T>);
    insertChild(child, get_numChildren());
    return child;
  }
  // index runs from 0 to numChildren.
  template <typename T>
  core::Ref<T> addChildAt(const std::shared_ptr<T>& child, int32_t index) {
    static_assert(std::is_base_of_v<DisplayObject, T>);
    insertChild(child, index);
    return child;
  }
  core::Ref<DisplayObject> removeChild(DisplayObject* child);
  template <typename T>
  core::Ref<T> removeChild(const std::shared_ptr<T>& child) {
    static_assert(std::is_base_of_v<DisplayObject, T>);
    removeChild(static_cast<DisplayObject*>(child.get()));
    return child;
  }
  core::Ref<DisplayObject> removeChildAt(int32_t index);
  // Removes the children from beginIndex to endIndex, both included; the end is clamped to the
  // last child.
  void removeChildren(int32_t beginIndex = 0, int32_t endIndex = INT32_MAX);

  // True for this container itself and for every object below it.
  bool contains(const DisplayObject* child) const;
  template <typename T>
  bool contains(const std::shared_ptr<T>& child) const {
    return contains(static_cast<const DisplayObject*>(child.get()));
  }
  int32_t get_numChildren() const { return static_cast<int32_t>(_children.size()); }
  core::Ref<DisplayObject> getChildAt(int32_t index) const;
  // The first child with that name, or null.
  core::Ref<DisplayObject> getChildByName(const std::string& name) const;
  int32_t getChildIndex(const DisplayObject* child) const;
  template <typename T>
  int32_t getChildIndex(const std::shared_ptr<T>& child) const {
    return getChildIndex(static_cast<const DisplayObject*>(child.get()));
  }
  // Moves a child to an index from 0 to numChildren − 1; the others keep their order.
  void setChildIndex(const DisplayObject* child, int32_t index);
  template <typename T>
  void setChildIndex(const std::shared_ptr<T>& child, int32_t index) {
    setChildIndex(static_cast<const DisplayObject*>(child.get()), index);
  }
  void swapChildrenAt(int32_t index1, int32_t index2);

  // False: pointer events never reach the children.
  bool get_mouseChildren() const { return _mouseChildren; }
  bool set_mouseChildren(bool v) { return _mouseChildren = v; }

  // For the compositor: the children in drawing order.
  const std::vector<core::Ref<DisplayObject>>& children() const { return _children; }

 protected:
  std::optional<geom::Rectangle> contentBounds() const override;

 private:
  void insertChild(const core::Ref<DisplayObject>& child, int32_t index);
  size_t indexOf(const DisplayObject* child) const;
  void checkIndex(int32_t index, int32_t limit) const;

  std::vector<core::Ref<DisplayObject>> _children;
  bool _mouseChildren = true;
};

}  // namespace vellum::display

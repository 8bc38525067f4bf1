#pragma once

#include <memory>
#include <type_traits>
#include <vector>

#include "vellum/core/Ref.h"
#include "vellum/display/BitmapData.h"
#include "vellum/display/DisplayObjectContainer.h"

namespace kite::util {

// Releases an object, a list of objects or a bitmap when it is there, and returns a null
// reference of the argument's type, so a field is released and cleared in one statement:
// `velocity = KtDestroyUtil::put(velocity);`. None of them raises an error of its own; what
// an element's destroy, put or dispose raises passes through.
class KtDestroyUtil {
 public:
  KtDestroyUtil() = delete;

  // Calls destroy() of an IKtDestroyable.
  template <typename T>
  static vellum::core::Ref<T> destroy(const std::shared_ptr<T>& obj) {
    if (obj) obj->destroy();
    return nullptr;
  }

  // Gives a pooled object (IKtPooled) back to its pool.
  template <typename T>
  static vellum::core::Ref<T> put(const std::shared_ptr<T>& obj) {
    if (obj) obj->put();
    return nullptr;
  }

  // destroy() on every element, null ones skipped, then empties the list in place (holders
  // of the list see it empty). An element's destroy may change the list: the length is read
  // anew before each element.
  template <typename T>
  static void destroyArray(std::vector<T>& list) {
    eachThenEmpty(list, [](const T& e) { destroy(e); });
  }
  template <typename T>
  static vellum::core::Ref<std::vector<T>> destroyArray(
      const std::shared_ptr<std::vector<T>>& list) {
    if (list) destroyArray(*list);
    return nullptr;
  }

  // put() on every element, null ones skipped, then empties the list in place.
  template <typename T>
  static void putArray(std::vector<T>& list) {
    eachThenEmpty(list, [](const T& e) { put(e); });
  }
  template <typename T>
  static vellum::core::Ref<std::vector<T>> putArray(const std::shared_ptr<std::vector<T>>& list) {
    if (list) putArray(*list);
    return nullptr;
  }

  // Frees the bitmap's pixels.
  template <typename T>
  requires std::is_base_of_v<vellum::display::BitmapData, T>
  static vellum::core::Ref<T> dispose(const std::shared_ptr<T>& bitmap) {
    if (bitmap) bitmap->dispose();
    return nullptr;
  }

  // Keeps an off-screen buffer that already has the wanted size: returns it untouched when
  // its size equals width x height, else disposes it and returns none (a size that is not
  // a number never equals).
  template <typename T>
  requires std::is_base_of_v<vellum::display::BitmapData, T>
  static vellum::core::Ref<T> disposeIfNotEqual(const std::shared_ptr<T>& bitmap, double width,
                                                double height) {
    if (!bitmap) return nullptr;
    if (static_cast<double>(bitmap->width()) == width &&
        static_cast<double>(bitmap->height()) == height)
      return bitmap;
    bitmap->dispose();
    return nullptr;
  }

  // Takes the child out of the container when the container holds it; a child that lies
  // elsewhere, or nowhere, is left alone. Errors of the container pass through.
  template <typename C, typename D>
  static vellum::core::Ref<D> removeChild(const std::shared_ptr<C>& container,
                                          const std::shared_ptr<D>& child) {
    if (container && child && container->contains(child)) container->removeChild(child);
    return nullptr;
  }

 private:
  template <typename T, typename F>
  static void eachThenEmpty(std::vector<T>& list, F apply) {
    for (size_t i = 0; i < list.size(); ++i) {
      T element = list[i];  // kept alive while it releases itself
      apply(element);
    }
    list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(list.size()));
  }
};

}  // namespace kite::util

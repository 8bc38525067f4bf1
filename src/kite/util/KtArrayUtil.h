#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "vellum/core/Dynamic.h"
#include "vellum/core/Error.h"
#include "vellum/core/Ref.h"

namespace kite::util {

// Helpers over the engine's growable arrays. Elements compare with ==: numbers, flags and
// texts by value, references by identity (two nulls are equal). Each takes the array itself
// or a reference to it; a null reference is accepted where noted and raises the
// null-reference error elsewhere.
class KtArrayUtil {
 public:
  KtArrayUtil() = delete;

  // Shortens the array to `length` by removing from the end; never lengthens, and a
  // negative length changes nothing.
  template <typename T>
  static std::vector<T>& setLength(std::vector<T>& list, int32_t length) {
    if (length < 0) return list;
    while (list.size() > static_cast<size_t>(length)) list.pop_back();
    return list;
  }
  template <typename T>
  static const std::shared_ptr<std::vector<T>>& setLength(
      const std::shared_ptr<std::vector<T>>& list, int32_t length) {
    if (length >= 0) setLength(deref(list), length);
    return list;
  }

  // The rows' values, row after row, in a new array.
  static std::vector<int32_t> flatten2DArray(const std::vector<std::vector<int32_t>>& rows) {
    std::vector<int32_t> out;
    for (const auto& row : rows) out.insert(out.end(), row.begin(), row.end());
    return out;
  }
  static std::vector<int32_t> flatten2DArray(
      const std::vector<std::shared_ptr<std::vector<int32_t>>>& rows) {
    std::vector<int32_t> out;
    for (const auto& row : rows) out.insert(out.end(), deref(row).begin(), deref(row).end());
    return out;
  }

  // Removes the first element equal to `element` by moving the last one into its place;
  // the order is not kept. Nothing when it is absent.
  template <typename T, typename E>
  static std::vector<T>& fastSplice(std::vector<T>& list, const E& element) {
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i] == element) return swapAndPop(list, static_cast<int32_t>(i));
    return list;
  }
  template <typename T, typename E>
  static const std::shared_ptr<std::vector<T>>& fastSplice(
      const std::shared_ptr<std::vector<T>>& list, const E& element) {
    fastSplice(deref(list), element);
    return list;
  }

  // Copies the last element into `index` and removes the last one. An index outside the
  // array raises the system error instead of writing out of bounds.
  template <typename T>
  static std::vector<T>& swapAndPop(std::vector<T>& list, int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= list.size())
      throw vellum::core::Error("swapAndPop: index " + std::to_string(index) +
                                " outside an array of length " + std::to_string(list.size()));
    auto i = static_cast<size_t>(index);
    if (i + 1 != list.size()) list[i] = list.back();
    list.pop_back();
    return list;
  }
  template <typename T>
  static const std::shared_ptr<std::vector<T>>& swapAndPop(
      const std::shared_ptr<std::vector<T>>& list, int32_t index) {
    swapAndPop(deref(list), index);
    return list;
  }

  // Removes the entries one by one from the end; with `recursive`, entries that are lists
  // themselves are cleared first. Entries are only removed, never destroyed. A null
  // reference gives null.
  template <typename T>
  static std::vector<T>& clearArray(std::vector<T>& list, bool recursive = false) {
    while (!list.empty()) {
      if (recursive) clearEntry(list.back());
      list.pop_back();
    }
    return list;
  }
  template <typename T>
  static const std::shared_ptr<std::vector<T>>& clearArray(
      const std::shared_ptr<std::vector<T>>& list, bool recursive = false) {
    if (list) clearArray(*list, recursive);
    return list;
  }

  // Same length and equal elements at every index. Two null references are equal, a null
  // and a present array are not.
  template <typename T, typename U>
  static bool equals(const std::vector<T>& a, const std::vector<U>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (!(a[i] == b[i])) return false;
    return true;
  }
  template <typename T, typename U>
  static bool equals(const std::shared_ptr<std::vector<T>>& a,
                     const std::shared_ptr<std::vector<U>>& b) {
    if (!a || !b) return !a && !b;
    return equals(*a, *b);
  }

  // The last element; none for an empty array or a null reference.
  template <typename T>
  static T last(const std::vector<T>& list) {
    return list.empty() ? T{} : list.back();
  }
  template <typename T>
  static T last(const std::shared_ptr<std::vector<T>>& list) {
    return list ? last(*list) : T{};
  }

  template <typename T, typename E>
  static bool contains(const std::vector<T>& list, const E& element) {
    for (const auto& e : list)
      if (e == element) return true;
    return false;
  }
  template <typename T, typename E>
  static bool contains(const std::shared_ptr<std::vector<T>>& list, const E& element) {
    return contains(deref(list), element);
  }

 private:
  template <typename V>
  static V& deref(const std::shared_ptr<V>& p) {
    if (!p) throw vellum::core::NullReferenceError();
    return *p;
  }

  template <typename T>
  struct IsVector : std::false_type {};
  template <typename E>
  struct IsVector<std::vector<E>> : std::true_type {};

  template <typename T>
  static void clearEntry(T& entry) {
    if constexpr (std::is_same_v<T, vellum::core::Dynamic>) {
      if (entry.kind() == vellum::core::Dynamic::Kind::Array) clearArray(*entry.asArray(), true);
    } else if constexpr (IsVector<T>::value) {
      clearArray(entry, true);
    } else if constexpr (vellum::core::IsRef<T>::value) {
      if constexpr (IsVector<typename vellum::core::IsRef<T>::Element>::value)
        if (entry) clearArray(*entry, true);
    }
  }
};

}  // namespace kite::util

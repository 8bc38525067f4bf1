#pragma once

#include <cstdint>
#include <memory>

#include "kite/util/IKtDestroyable.h"
#include "vellum/core/Ref.h"

namespace kite {
class KtObject;
}

namespace kite::system {

// One entry of the quad tree's object lists. An empty list is a single entry holding no
// object. Entries are recycled through a cache of their own that only grows, so a query
// allocates only when it needs more entries than any query before it.
class KtLinkedList : public kite::util::IKtDestroyable,
                     public std::enable_shared_from_this<KtLinkedList> {
 public:
  // A cached entry, or a new one when the cache is empty; in use and unlinked.
  static vellum::core::Ref<KtLinkedList> recycle();
  // Forgets every cached entry.
  static void clearCache();

  static int32_t _NUM_CACHED_KT_LIST;
  static vellum::core::Ref<KtLinkedList> _cachedListsHead;

  KtLinkedList() = default;
  KtLinkedList(const KtLinkedList&) = delete;
  KtLinkedList& operator=(const KtLinkedList&) = delete;
  // Releases a long chain one entry at a time instead of recursively.
  ~KtLinkedList() override;

  // Held for the query; the groups own the objects.
  vellum::core::Ref<KtObject> object;
  vellum::core::Ref<KtLinkedList> next;
  // False while the entry sits in the cache.
  bool exists = true;

  // Returns this entry and the entries in use behind it to the cache, in their own order and
  // in front of the entries cached before. An entry already in the cache is left alone.
  void destroy() override;
};

}  // namespace kite::system

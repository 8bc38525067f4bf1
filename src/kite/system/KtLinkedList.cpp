#include "kite/system/KtLinkedList.h"

#include "kite/KtObject.h"

namespace kite::system {

using vellum::core::Ref;

int32_t KtLinkedList::_NUM_CACHED_KT_LIST = 0;
Ref<KtLinkedList> KtLinkedList::_cachedListsHead;

Ref<KtLinkedList> KtLinkedList::recycle() {
  if (!_cachedListsHead) return std::make_shared<KtLinkedList>();
  Ref<KtLinkedList> entry = std::move(_cachedListsHead);
  _cachedListsHead = std::move(entry->next);
  --_NUM_CACHED_KT_LIST;
  entry->exists = true;
  entry->next = nullptr;
  return entry;
}

void KtLinkedList::clearCache() {
  while (_cachedListsHead) {
    Ref<KtLinkedList> head = std::move(_cachedListsHead);
    _cachedListsHead = std::move(head->next);
    head->object = nullptr;
  }
  _NUM_CACHED_KT_LIST = 0;
}

KtLinkedList::~KtLinkedList() {
  Ref<KtLinkedList> rest = std::move(next);
  while (rest && rest.use_count() == 1) {
    Ref<KtLinkedList> after = std::move(rest->next);
    rest = std::move(after);
  }
}

void KtLinkedList::destroy() {
  if (!exists) return;
  // Iterative form of "the entry behind first, then this one": the chain of entries in use
  // keeps its order and goes in front of the cache.
  Ref<KtLinkedList> me = shared_from_this();
  KtLinkedList* last = this;
  int32_t count = 0;
  for (KtLinkedList* e = this; e && e->exists; e = e->next.get()) {
    e->object = nullptr;
    e->exists = false;
    last = e;
    ++count;
  }
  last->next = std::move(_cachedListsHead);
  _cachedListsHead = std::move(me);
  _NUM_CACHED_KT_LIST += count;
}

}  // namespace kite::system

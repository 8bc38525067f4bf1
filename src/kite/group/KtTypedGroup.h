#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <type_traits>
#include <vector>

#include "kite/KtBasic.h"
#include "kite/KtG.h"
#include "kite/group/KtTypedGroupBase.h"
#include "kite/group/KtTypedGroupIterator.h"
#include "kite/math/KtRandom.h"
#include "vellum/core/Callable.h"
#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"

namespace kite::group {

// The engine's ordered container of engine objects: slots that may be empty, an optional
// size cap, recycling of members that no longer exist. Membership is by identity; a group
// does not own its members' lives (an object may sit in several groups, and removing it
// neither kills nor destroys it). It destroys members only in its own destroy and when
// set_maxSize cuts them off.
//
// Walks go by index and re-read `length` and the member array at every step, so members
// may add or remove themselves or others during update, draw and the forEach family; a
// visited member is not freed under its own feet when it removes itself: the forEach family
// holds each member for its call, update and draw keep what the group lets go of until they
// end (KtTypedGroupBase::Walk).
//
// Object classes (recycle, getFirstAvailable) are reflection handles: they make an
// instance with no arguments, test "is of this class or derived" and give the full name.
template <typename T>
class KtTypedGroup : public KtTypedGroupBase {
  static_assert(std::is_base_of_v<KtBasic, T>, "group members are engine objects");

 public:
  using Member = vellum::core::Ref<T>;
  using Members = std::vector<Member>;
  using Factory = vellum::core::Callable<Member()>;
  using Visitor = vellum::core::Callable<void(const Member&)>;
  using Comparison = vellum::core::Callable<int32_t(int32_t, const Member&, const Member&)>;
  using Filter = typename KtTypedGroupIterator<T>::Filter;
  using ObjectClass = const vellum::core::ClassInfo*;

  // The member slots; null after destroy. Iterators share this array.
  vellum::core::Ref<Members> members;

  void init(int32_t maxSize = 0) {
    KtBasic::init();
    members = std::make_shared<Members>();
    set_maxSize(maxSize);
    kiteType = KIND_GROUP;
  }

  // The object, also when it is already a member or the capped group is full (then it is
  // not added); null for null.
  virtual Member add(const Member& object) {
    if (!object) return nullptr;
    Members& m = *members;
    if (indexOf(object) >= 0) return object;
    int32_t free = getFirstNull();
    if (free != -1) {
      m[static_cast<size_t>(free)] = object;
      return object;
    }
    if (maxSize > 0 && length >= maxSize) return object;
    m.push_back(object);
    length = static_cast<int32_t>(m.size());
    return object;
  }

  // Positions outside 0 … length are brought to the nearer end.
  virtual Member insert(int32_t position, const Member& object) {
    if (!object) return nullptr;
    Members& m = *members;
    if (indexOf(object) >= 0) return object;
    position = std::clamp(position, 0, length);
    if (position < length && !m[static_cast<size_t>(position)]) {
      m[static_cast<size_t>(position)] = object;
      return object;
    }
    if (maxSize > 0 && length >= maxSize) return object;
    m.insert(m.begin() + position, object);
    length = static_cast<int32_t>(m.size());
    return object;
  }

  // A member in a capped group: a new one while there is room, then the slots in ring
  // order whatever their state. Without a cap: the first member that does not exist, else
  // a new one. Members handed out are revived when `revive` is set; new ones are not.
  virtual Member recycle(ObjectClass objectClass = nullptr, const Factory& objectFactory = nullptr,
                         bool force = false, bool revive = true) {
    if (maxSize > 0) {
      if (length < maxSize) return recycleCreateObject(objectClass, objectFactory);
      int32_t slot = _marker;
      if (++_marker >= maxSize) _marker = 0;
      Member basic = at(slot);
      if (!basic) {
        // An empty slot in the ring has no object to hand out: it gets a new one, as a group
        // with room would make.
        basic = createObject(objectClass, objectFactory);
        if (basic && slot < static_cast<int32_t>(members->size())) {
          (*members)[static_cast<size_t>(slot)] = basic;
        }
        return basic;
      }
      if (revive) basic->revive();
      return basic;
    }
    Member basic = getFirstAvailable(objectClass, force);
    if (basic) {
      if (revive) basic->revive();
      return basic;
    }
    return recycleCreateObject(objectClass, objectFactory);
  }

  virtual Member recycleCreateObject(ObjectClass objectClass = nullptr,
                                     const Factory& objectFactory = nullptr) {
    if (!objectFactory && !objectClass) return nullptr;
    return add(createObject(objectClass, objectFactory));
  }

  // The object, or null when it is no member (or the group is destroyed). With splice the
  // slot is cut out; otherwise it is left empty.
  virtual Member remove(const Member& object, bool splice = false) {
    if (!members) return nullptr;
    int32_t i = indexOf(object);
    if (i < 0) return nullptr;
    letGo((*members)[static_cast<size_t>(i)]);
    if (splice) {
      members->erase(members->begin() + i);
      length = static_cast<int32_t>(members->size());
    } else {
      (*members)[static_cast<size_t>(i)] = nullptr;
    }
    return object;
  }

  // Puts newObject into oldObject's slot, without a duplicate check; null when oldObject
  // is no member.
  virtual Member replace(const Member& oldObject, const Member& newObject) {
    int32_t i = indexOf(oldObject);
    if (i < 0) return nullptr;
    letGo((*members)[static_cast<size_t>(i)]);
    (*members)[static_cast<size_t>(i)] = newObject;
    return newObject;
  }

  // Stable. A comparison result below 0 puts its first member first. Empty slots are never
  // handed to the comparison: they move behind the members. If the comparison throws, the
  // slots stay as they were.
  virtual void sort(const Comparison& function, int32_t order = -1) {
    Members sorted;
    sorted.reserve(members->size());
    for (const Member& m : *members) {
      if (m) sorted.push_back(m);
    }
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](const Member& a, const Member& b) { return function(order, a, b) < 0; });
    sorted.resize(members->size());
    members->swap(sorted);
  }

  // The first member that does not exist; with a class, of that class, and with force of
  // exactly that class (with force and no class, none).
  virtual Member getFirstAvailable(ObjectClass objectClass = nullptr, bool force = false) {
    if (force && !objectClass) return nullptr;
    for (int32_t i = 0; i < length; ++i) {
      const Member& m = at(i);
      if (!m || m->exists) continue;
      if (objectClass) {
        const vellum::core::ClassInfo& own = m->getClass();
        if (!own.isSubclassOf(*objectClass)) continue;
        if (force && own.name() != objectClass->name()) continue;
      }
      return m;
    }
    return nullptr;
  }

  virtual int32_t getFirstNull() {
    for (int32_t i = 0; i < length; ++i) {
      if (!at(i)) return i;
    }
    return -1;
  }

  virtual Member getFirstExisting() {
    return firstWhere([](const T& m) { return m.exists; });
  }
  virtual Member getFirstAlive() {
    return firstWhere([](const T& m) { return m.exists && m.alive; });
  }
  virtual Member getFirstDead() {
    return firstWhere([](const T& m) { return !m.alive; });
  }
  // The first dead member `usable` accepts: a pool may hold some of its dead back.
  template <typename Test>
  Member getFirstDeadWhere(const Test& usable) {
    return firstWhere([&](const T& m) { return !m.alive && usable(m); });
  }

  // -1 when no slot holds a member.
  virtual int32_t countLiving() {
    return countWhere([](const T& m) { return m.exists && m.alive; });
  }
  virtual int32_t countDead() {
    return countWhere([](const T& m) { return !m.alive; });
  }

  // A slot picked by the shared generator (one draw), its member or null; an end of 0 or
  // less is the length, which stands for the last slot.
  virtual Member getRandom(int32_t startIndex = 0, int32_t endIndex = 0) {
    if (startIndex < 0) startIndex = 0;
    if (endIndex <= 0) endIndex = length;
    return KtG::random->getObject(*members, nullptr, startIndex, endIndex);
  }

  // Members are neither killed nor destroyed; the array object stays, so iterators see it
  // empty.
  virtual void clear() {
    length = 0;
    if (!members->empty()) letGo(std::make_shared<Members>(*members));
    members->clear();
  }

  virtual KtTypedGroupIterator<T> iterator(const Filter& filter = nullptr) {
    return KtTypedGroupIterator<T>(members, filter);
  }

  // The forEach family calls `function` on the members that pass its test; with recurse,
  // a member that is a group (or sprite group) is walked first with the same test. Members
  // of a nested group that are not a T are passed over.
  virtual void forEach(const Visitor& function, bool recurse = false) {
    walk([](const KtBasic&) { return true; }, function, recurse);
  }
  virtual void forEachAlive(const Visitor& function, bool recurse = false) {
    walk([](const KtBasic& m) { return m.exists && m.alive; }, function, recurse);
  }
  virtual void forEachDead(const Visitor& function, bool recurse = false) {
    walk([](const KtBasic& m) { return !m.alive; }, function, recurse);
  }
  virtual void forEachExists(const Visitor& function, bool recurse = false) {
    walk([](const KtBasic& m) { return m.exists; }, function, recurse);
  }
  // The members that are K (or derived). A nested group that is not a K is not entered.
  template <typename K>
  void forEachOfType(const vellum::core::Callable<void(const vellum::core::Ref<K>&)>& function,
                     bool recurse = false) {
    static_assert(std::is_base_of_v<KtBasic, K>);
    walk([](const KtBasic& m) { return dynamic_cast<const K*>(&m) != nullptr; },
         [&](const Member& m) {
           function(std::static_pointer_cast<K>(std::static_pointer_cast<KtBasic>(m)));
         },
         recurse);
  }

  // Absolute value; a cap below the length destroys the members cut off and shortens the
  // array.
  int32_t set_maxSize(int32_t size) override {
    maxSize = size == INT32_MIN ? INT32_MAX : std::abs(size);
    if (_marker >= maxSize) _marker = 0;
    if (maxSize == 0 || !members || maxSize >= length) return maxSize;
    int32_t oldLength = length;
    for (int32_t i = maxSize; i < oldLength; ++i) {
      Member m = at(i);
      if (m) m->destroy();
    }
    if (members) {
      if (static_cast<int32_t>(members->size()) > maxSize) {
        letGo(std::make_shared<Members>(members->begin() + maxSize, members->end()));
        members->resize(static_cast<size_t>(maxSize));
      }
      length = static_cast<int32_t>(members->size());
    }
    return maxSize;
  }

  // The base destroy, then every member's, then the array goes. Safe twice and from inside
  // a member's update.
  void destroy() override {
    KtBasic::destroy();
    if (!members) return;
    for (int32_t i = 0; i < length; ++i) {
      Member m = at(i);
      if (m) m->destroy();
    }
    letGo(members);
    members = nullptr;
  }

  void kill() override {
    for (int32_t i = 0; i < length; ++i) {
      Member m = at(i);
      if (m && m->exists) m->kill();
    }
    KtBasic::kill();
  }

  void revive() override {
    for (int32_t i = 0; i < length; ++i) {
      Member m = at(i);
      if (m && !m->exists) m->revive();
    }
    KtBasic::revive();
  }

  // The group's own active and visible flags are its parent's business.
  void update(double elapsed) override {
    Walk walk(*this);
    for (int32_t i = 0; i < length; ++i) {
      T* m = at(i).get();
      if (m && m->exists && m->active) m->update(elapsed);
    }
  }

  void draw() override {
    Walk walk(*this);
    for (int32_t i = 0; i < length; ++i) {
      T* m = at(i).get();
      if (m && m->exists && m->visible) m->draw();
    }
  }

  vellum::core::Ref<KtBasic> basicMemberAt(int32_t index) const override { return at(index); }
  bool hasMembers() const override { return static_cast<bool>(members); }

  void walkBasic(const MemberTest& test, const MemberVisit& visit) override {
    walk(
        test, [&](const Member& m) { visit(m); }, true);
  }

 protected:
  // The member of a slot; null for an empty slot, past the array's end or after destroy.
  const Member& at(int32_t index) const {
    static const Member none;
    const Members* m = members.get();
    if (!m || index < 0 || static_cast<size_t>(index) >= m->size()) return none;
    return (*m)[static_cast<size_t>(index)];
  }

  int32_t indexOf(const Member& object) const {
    const Members& m = *members;
    auto it = std::find(m.begin(), m.end(), object);
    return it == m.end() ? -1 : static_cast<int32_t>(it - m.begin());
  }

 private:
  Member createObject(ObjectClass objectClass, const Factory& objectFactory) {
    if (objectFactory) return objectFactory();
    if (!objectClass) return nullptr;
    auto made = vellum::core::cast<T>(objectClass->create());
    if (!made) {
      throw vellum::core::Error("KtTypedGroup: " + objectClass->name() +
                                " is not a class of this group's members");
    }
    return made;
  }

  template <typename Test>
  Member firstWhere(const Test& test) {
    for (int32_t i = 0; i < length; ++i) {
      const Member& m = at(i);
      if (m && test(*m)) return m;
    }
    return nullptr;
  }

  template <typename Test>
  int32_t countWhere(const Test& test) {
    int32_t count = -1;
    for (int32_t i = 0; i < length; ++i) {
      const Member& m = at(i);
      if (!m) continue;
      if (count < 0) count = 0;
      if (test(*m)) ++count;
    }
    return count;
  }

  template <typename Test, typename Visit>
  void walk(const Test& test, const Visit& visit, bool recurse) {
    for (int32_t i = 0; i < length; ++i) {
      Member m = at(i);
      if (!m || !test(*m)) continue;
      if (recurse) {
        if (KtTypedGroupBase* inner = resolveGroup(m.get())) {
          inner->walkBasic(test, [&](const vellum::core::Ref<KtBasic>& b) {
            if constexpr (std::is_same_v<T, KtBasic>) {
              visit(b);
            } else if (auto t = std::dynamic_pointer_cast<T>(b)) {
              visit(t);
            }
          });
        }
      }
      visit(m);
    }
  }
};

// A group of any engine objects.
using KtGroup = KtTypedGroup<KtBasic>;

}  // namespace kite::group

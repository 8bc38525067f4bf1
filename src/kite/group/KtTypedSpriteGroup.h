#pragma once

#include <cstdint>
#include <type_traits>

#include "kite/KtSprite.h"
#include "kite/group/KtTypedGroup.h"
#include "kite/group/KtTypedSpriteGroupBase.h"
#include "kite/math/KtPoint.h"
#include "kite/util/KtDestroyUtil.h"
#include "vellum/core/Error.h"

namespace kite::group {

// A sprite whose inner group of T (KtSprite or a subclass) follows it: moving, turning,
// fading, tinting, flipping, hiding, killing or giving it cameras changes every member in the
// same way (see KtTypedSpriteGroupBase). Membership and the member queries go to the inner
// group; add and remove also move the sprite into and out of the group's frame.
template <typename T>
class KtTypedSpriteGroup : public KtTypedSpriteGroupBase {
  static_assert(std::is_base_of_v<KtSprite, T>, "sprite group members are sprites");

 public:
  using Group = KtTypedGroup<T>;
  using Member = typename Group::Member;
  using Members = typename Group::Members;
  using ObjectClass = typename Group::ObjectClass;
  using Factory = typename Group::Factory;
  using Visitor = typename Group::Visitor;
  using Comparison = typename Group::Comparison;
  using Filter = typename Group::Filter;

  // Null after destroy.
  vellum::core::Ref<Group> group;
  // The inner group's member array itself, walked by every propagation; null after destroy.
  vellum::core::Ref<Members> _sprites;

  // A cap of 0 means none.
  void init(double x = 0, double y = 0, int32_t maxSize = 0) {
    _skipTransformChildren = false;
    KtSprite::init(x, y);
    group = vellum::core::make<Group>(maxSize);
    _sprites = group->members;
  }

  vellum::core::Ref<KtTypedGroupBase> innerGroup() const override { return group; }
  vellum::core::Ref<Members> get_members() const { return group->members; }

  // The sprite takes the group's position, alpha, scroll factor and cameras, also when the
  // inner group then refuses it (a member already, or the group full).
  virtual Member add(const Member& sprite) {
    if (!sprite) return nullptr;
    sprite->set_x(sprite->x + x);
    sprite->set_y(sprite->y + y);
    sprite->set_alpha(sprite->alpha * alpha);
    sprite->scrollFactor->copyFrom(scrollFactor);
    sprite->set_cameras(_cameras);
    return group->add(sprite);
  }

  // Recycled members are neither moved nor given the group's settings.
  virtual Member recycle(ObjectClass objectClass = nullptr, const Factory& objectFactory = nullptr,
                         bool force = false) {
    return group->recycle(objectClass, objectFactory, force);
  }

  // Moves the sprite back out of the group's frame and drops its cameras, also when it is no
  // member; alpha and scroll factor stay.
  virtual Member remove(const Member& sprite, bool splice = false) {
    if (!sprite) return nullptr;
    sprite->set_x(sprite->x - x);
    sprite->set_y(sprite->y - y);
    sprite->set_cameras(nullptr);
    return group->remove(sprite, splice);
  }

  virtual Member replace(const Member& oldObject, const Member& newObject) {
    return group->replace(oldObject, newObject);
  }
  virtual void sort(const Comparison& function, int32_t order = -1) {
    group->sort(function, order);
  }
  virtual Member getFirstAvailable(ObjectClass objectClass = nullptr, bool force = false) {
    return group->getFirstAvailable(objectClass, force);
  }
  virtual int32_t getFirstNull() { return group->getFirstNull(); }
  virtual Member getFirstExisting() { return group->getFirstExisting(); }
  virtual Member getFirstAlive() { return group->getFirstAlive(); }
  virtual Member getFirstDead() { return group->getFirstDead(); }
  virtual int32_t countLiving() { return group->countLiving(); }
  virtual int32_t countDead() { return group->countDead(); }
  virtual Member getRandom(int32_t startIndex = 0, int32_t length = 0) {
    return group->getRandom(startIndex, length);
  }
  virtual KtTypedGroupIterator<T> iterator(const Filter& filter = nullptr) {
    return KtTypedGroupIterator<T>(group->members, filter);
  }
  virtual void forEach(const Visitor& function, bool recurse = false) {
    group->forEach(function, recurse);
  }
  virtual void forEachAlive(const Visitor& function, bool recurse = false) {
    group->forEachAlive(function, recurse);
  }
  virtual void forEachDead(const Visitor& function, bool recurse = false) {
    group->forEachDead(function, recurse);
  }
  virtual void forEachExists(const Visitor& function, bool recurse = false) {
    group->forEachExists(function, recurse);
  }
  template <typename K>
  void forEachOfType(const vellum::core::Callable<void(const vellum::core::Ref<K>&)>& function,
                     bool recurse = false) {
    group->template forEachOfType<K>(function, recurse);
  }
  // The members are not moved back.
  virtual void clear() { group->clear(); }

  // Members whose clone is not a T cannot join a group of T.
  vellum::core::Ref<KtSprite> clone() override {
    auto copy = vellum::core::make<KtTypedSpriteGroup<T>>(x, y, group->maxSize);
    for (size_t i = 0; i < group->members->size(); ++i) {
      Member member = (*group->members)[i];
      if (!member) continue;
      auto cloned = std::dynamic_pointer_cast<T>(member->clone());
      if (!cloned) {
        throw vellum::core::Error(
            "KtTypedSpriteGroup.clone: a member's clone is not of the "
            "group's member type");
      }
      copy->add(cloned);
    }
    return copy;
  }

 protected:
  int32_t spritesLength() const override {
    return _sprites ? static_cast<int32_t>(_sprites->size()) : 0;
  }
  vellum::core::Ref<KtSprite> spriteAt(int32_t index) const override {
    if (!_sprites || index < 0 || static_cast<size_t>(index) >= _sprites->size()) return nullptr;
    return (*_sprites)[static_cast<size_t>(index)];
  }
  void releaseGroup() override {
    group = kite::util::KtDestroyUtil::destroy(group);
    _sprites = nullptr;
  }
};

// A sprite group of plain sprites.
using KtSpriteGroup = KtTypedSpriteGroup<KtSprite>;

}  // namespace kite::group

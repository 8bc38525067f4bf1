#include "kite/group/KtTypedGroupBase.h"

#include "kite/group/KtTypedGroup.h"
#include "kite/group/KtTypedSpriteGroupBase.h"

namespace kite::group {

KtTypedGroupBase* KtTypedGroupBase::resolveGroup(KtBasic* object) {
  if (!object) return nullptr;
  // The tag says which kind to look for; the cast guards against a tag set by mistake.
  if (object->kiteType == KIND_GROUP) return dynamic_cast<KtTypedGroupBase*>(object);
  if (object->kiteType == KIND_SPRITEGROUP) {
    // The sprite group holds its inner group, so the pointer outlives the temporary.
    if (auto* sprites = dynamic_cast<KtTypedSpriteGroupBase*>(object))
      return sprites->innerGroup().get();
  }
  return nullptr;
}

void KtTypedGroupBase::releaseLetGo() {
  // Taken out first: a member freed here may walk this group again, or free it.
  std::vector<std::shared_ptr<const void>> kept;
  kept.swap(_letGo);
}

bool KtTypedGroupBase::overlaps(const OverlapTest& test, KtTypedGroupBase* group, double x,
                                double y, bool inScreenSpace,
                                const vellum::core::Ref<KtCamera>& camera) {
  if (!group) return false;
  int32_t count = group->length;
  for (int32_t i = 0; i < count; ++i) {
    auto member = group->basicMemberAt(i);
    if (member && test(member, x, y, inScreenSpace, camera)) return true;
  }
  return false;
}

}  // namespace kite::group

// Every element type shares the one class name; made by name, a group of any objects.
VELLUM_DEFINE_CLASS(kite::group::KtTypedGroupBase, "kite.group.KtTypedGroup", kite::KtBasic) {
  using kite::group::KtTypedGroupBase;
  c.property("maxSize", &KtTypedGroupBase::maxSize, &KtTypedGroupBase::set_maxSize)
      .field("length", &KtTypedGroupBase::length)
      .constructor(
          [](const vellum::core::DynamicArray& args) -> vellum::core::Ref<KtTypedGroupBase> {
            int32_t maxSize = args.empty() ? 0 : args[0].as<int32_t>();
            return vellum::core::make<kite::group::KtGroup>(maxSize);
          });
}

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "kite/KtBasic.h"
#include "vellum/core/Callable.h"

namespace kite::group {

// What every typed group is, whatever its element type. KtTypedGroup<T> keeps its members
// typed (a std::vector<Ref<T>> that callers index directly), so the parts that must not
// depend on T live here: the counters, the static group resolution and overlap walk, and a
// view of the members as KtBasic. Engine code that meets "some group" (the quad tree,
// member recursion, the overlap tests) works through this class; KtState derives from
// KtTypedGroup<KtBasic> and so from it too.
//
// Every KtTypedGroup<T> reports the one class name "kite.group.KtTypedGroup", as the
// element type is not part of a group's class.
class KtTypedGroupBase : public KtBasic {
  VELLUM_CLASS(KtTypedGroupBase)
 public:
  using MemberTest = std::function<bool(const KtBasic&)>;
  using MemberVisit = std::function<void(const vellum::core::Ref<KtBasic>&)>;
  using OverlapTest = vellum::core::Callable<bool(const vellum::core::Ref<KtBasic>&, double, double,
                                                  bool, const vellum::core::Ref<KtCamera>&)>;

  // Size cap, 0 for none; never negative. Write through set_maxSize.
  int32_t maxSize = 0;
  // Slots in use: the size of the member array (it keeps its value after destroy).
  int32_t length = 0;

  virtual int32_t set_maxSize(int32_t size) = 0;

  // The member in slot `index` as a KtBasic; null for an empty slot, a position past the
  // array's end, or a destroyed group.
  virtual vellum::core::Ref<KtBasic> basicMemberAt(int32_t index) const = 0;
  // False once destroy has dropped the member array.
  virtual bool hasMembers() const = 0;

  // Walks the members that pass `test`, in slot order, entering nested groups first
  // (forEach with recurse set). Members that appear or go during the walk are handled as
  // the typed walks handle them.
  virtual void walkBasic(const MemberTest& test, const MemberVisit& visit) = 0;

  // The group behind an engine object: itself for a group, the inner group of a sprite
  // group, else null.
  static KtTypedGroupBase* resolveGroup(KtBasic* object);
  static KtTypedGroupBase* resolveGroup(const vellum::core::Ref<KtBasic>& object) {
    return resolveGroup(object.get());
  }

  // True when `test` passes for a member of `group` below its length (read once).
  static bool overlaps(const OverlapTest& test, KtTypedGroupBase* group, double x, double y,
                       bool inScreenSpace, const vellum::core::Ref<KtCamera>& camera);

 protected:
  // Next slot recycle hands out in a capped, full group; below maxSize.
  int32_t _marker = 0;

  // While an update or draw walks the members, what the group lets go of (a member removed,
  // replaced or cut off, the whole array on clear or destroy) is kept until the outermost
  // walk ends: a member that removes itself, or destroys the group, during its own call is
  // not freed under its feet, without the walk holding every member it visits.
  class Walk {
   public:
    explicit Walk(KtTypedGroupBase& group) : _group(group) { ++group._walks; }
    ~Walk() {
      if (--_group._walks == 0 && !_group._letGo.empty()) _group.releaseLetGo();
    }
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;

   private:
    KtTypedGroupBase& _group;
  };
  // Keeps `object` to the end of the walk under way; does nothing outside a walk.
  void letGo(std::shared_ptr<const void> object) {
    if (_walks > 0 && object) _letGo.push_back(std::move(object));
  }

 private:
  void releaseLetGo();

  int32_t _walks = 0;
  std::vector<std::shared_ptr<const void>> _letGo;
};

}  // namespace kite::group

#pragma once

#include <map>
#include <memory>
#include <string>

#include "kite/addons/ui/KtUIGroup.h"

namespace com::corvanta::vexil {

// A UI group that keeps its widgets by name, for panels built widget by widget in code: they
// find a widget again by its name without walking the members. The index is written when a
// widget is added and when it is built, and drops entries only through removeAsset and
// destroy, so it does not follow later renames or plain removals.
//
// Made with make<CustomUIGroup>(x, y): the no-argument `init` is the group's one-time hook.
class CustomUIGroup : public kite::addons::ui::KtUIGroup {
 public:
  using Index = std::map<std::string, Member>;

  void init(double x, double y);

  bool _inited = false;
  // Null after destroy.
  std::shared_ptr<Index> _asset_index;

  // Runs onInit the first time only.
  virtual void init();
  // None for a name never indexed.
  virtual Member getAsset(const std::string& name);
  // Drops the entry of the widget's current name (whichever widget it maps to), then takes
  // the widget out of the inner member list only: it keeps its position and cameras, the
  // bounds stay and it is not destroyed.
  virtual void removeAsset(const Member& widget, bool splice = false);
  virtual void onInit();
  // Indexes every member under its name, over what the index holds already; empty slots,
  // members that are no widgets and widgets without a name are passed over.
  virtual void buildAssetIndex();

  Member add(const Member& sprite) override;
  void destroy() override;

 private:
  void enter(const Member& sprite);
};

}  // namespace com::corvanta::vexil

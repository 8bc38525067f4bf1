#pragma once

#include <vector>

#include "kite/KtBasic.h"
#include "vellum/core/Object.h"

namespace vellum::core {
class ClassInfo;
}

namespace kite::system::frontEnds {

// The engine's global plugins: objects outside every state, updated once per step and drawn
// once per frame, in list order. The constructor registers the timer manager, then the tween
// manager. `add` refuses a plugin whose simple class name is already listed. Nothing here
// destroys a plugin.
class PluginFrontEnd : public vellum::core::Object {
 public:
  void init();

  std::vector<vellum::core::Ref<KtBasic>> list;

  // The argument, appended unless a plugin of the same simple class name is listed.
  template <typename T>
  vellum::core::Ref<T> add(const vellum::core::Ref<T>& plugin) {
    addPlugin(plugin);
    return plugin;
  }
  // The first plugin that is an instance of the class (subclasses included), or null.
  vellum::core::Ref<KtBasic> get(const vellum::core::ClassInfo& cls) const;
  template <typename T>
  vellum::core::Ref<T> get() const {
    return vellum::core::cast<T>(get(T::staticClass()));
  }
  // Takes that very object out of the list; returns it either way.
  template <typename T>
  vellum::core::Ref<T> remove(const vellum::core::Ref<T>& plugin) {
    removePlugin(plugin.get());
    return plugin;
  }
  // Takes every instance of the class out; true when one was.
  bool removeType(const vellum::core::ClassInfo& cls);
  template <typename T>
  bool removeType() {
    return removeType(T::staticClass());
  }

  void update(double elapsed);
  void draw();

 private:
  void addPlugin(const vellum::core::Ref<KtBasic>& plugin);
  void removePlugin(const KtBasic* plugin);
};

}  // namespace kite::system::frontEnds

#pragma once

#include <cstdint>

#include "kite/KtState.h"
#include "vellum/core/Callable.h"

namespace kite::system {
class KtBGSprite;
}

namespace kite {

// A state opened over another, for dialogs and menus. It paints its background colour over
// the cameras before its members; `create` runs once in its life, when it is first opened.
class KtSubState : public KtState {
  VELLUM_CLASS(KtSubState)
 public:
  // Without a colour the background is fully transparent.
  void init(uint32_t bgColor = 0);

  // Runs at every close, before the sub-state is destroyed.
  vellum::core::Callable<void()> closeCallback;

  // Asks the parent to close this sub-state when it is the parent's open one.
  virtual void close();
  void draw() override;
  void destroy() override;
  uint32_t get_bgColor() override;
  uint32_t set_bgColor(uint32_t color) override;

  vellum::core::Ref<KtState> get_parentState() const { return _parentState.lock(); }
  bool get_created() const { return _created; }

 protected:
  friend class KtState;

  vellum::core::Ref<kite::system::KtBGSprite> _bgSprite;
  // The parent owns its sub-state; this is the way back.
  vellum::core::WeakRef<KtState> _parentState;
  uint32_t _bgColor = 0;
  bool _created = false;
};

}  // namespace kite

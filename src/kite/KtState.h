#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kite/group/KtTypedGroup.h"

namespace kite {

class KtSubState;

// One screen of the game: a group of objects that the game object updates once per step
// through tryUpdate and draws once per frame. A state holds at most one open sub-state;
// opening and closing are requests the state applies in its next tryUpdate, after its own
// update. While a sub-state is open the state goes on drawing (persistentDraw) but not
// updating (persistentUpdate), unless told otherwise.
class KtState : public kite::group::KtTypedGroup<KtBasic> {
  VELLUM_CLASS(KtState)
 public:
  void init(int32_t maxSize = 0);

  bool persistentUpdate = false;
  bool persistentDraw = true;
  bool destroySubStates = true;
  vellum::core::Ref<KtSubState> subState;

  // Screens build their contents here; it runs once, when the state becomes current.
  virtual void create();
  // Takes effect at the next tryUpdate; a later request replaces an earlier one.
  virtual void openSubState(const vellum::core::Ref<KtSubState>& subState);
  virtual void closeSubState();
  // Applies the pending change now.
  virtual void resetSubState();
  // Whether a sub-state's open or close waits for the next tryUpdate.
  bool subStatePending() const { return _requestSubStateReset; }
  // Whether the state agrees to be replaced by the next one.
  virtual bool switchTo(const vellum::core::Ref<KtState>& nextState);
  // A state nothing leaves (an error screen): asked for while the current state cannot take it
  // at once (an error raised while it answers another switch), the switch its fade-out ends in
  // leads there instead, so the error screen is not lost.
  virtual bool isFinal() const { return false; }
  // The pictures create() will ask for, as far as the state knows them before it: decoded
  // ahead while the screen before it fades out. Nothing random is drawn for them.
  virtual std::vector<std::string> picturesAhead() const;
  virtual void onFocusLost();
  virtual void onFocus();
  virtual void onResize(int32_t width, int32_t height);
  // The per-step entry point: the state's own update, then the sub-state's change or update.
  virtual void tryUpdate(double elapsed);
  // The main camera's background colour (opaque black without one); written into every camera.
  virtual uint32_t get_bgColor();
  virtual uint32_t set_bgColor(uint32_t color);

  // Destroys an open sub-state without its close callback, then the members.
  void destroy() override;
  void draw() override;

 protected:
  vellum::core::Ref<KtSubState> _requestedSubState;
  bool _requestSubStateReset = false;
};

}  // namespace kite

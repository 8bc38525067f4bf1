#pragma once

#include <memory>

#include "kite/addons/ui/IEventGetter.h"
#include "vellum/core/Ref.h"

namespace kite::addons::ui {

class ILexicon;
class KtUICursor;
class KtUITooltipManager;

// A UI state or sub-state: the layout engine sends events, requests and focus changes to the
// innermost one, and reads its tooltip manager, cursor and locale service.
class IKtUIState : public IEventGetter {
 public:
  virtual void forceFocus(bool on, const Sender& widget) = 0;
  virtual vellum::core::Ref<KtUITooltipManager> get_tooltips() = 0;
  virtual vellum::core::Ref<KtUICursor> get_cursor() = 0;
  virtual std::shared_ptr<ILexicon> get__tongue() = 0;
};

}  // namespace kite::addons::ui

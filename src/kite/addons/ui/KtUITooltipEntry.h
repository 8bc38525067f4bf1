#pragma once

#include "vellum/core/Object.h"

namespace kite {
class KtObject;
}

namespace kite::addons::ui {

class IKtUIButton;
class TooltipData;

// One registration of the tooltip manager. The registered thing and its button are held
// weakly: a registration never keeps a widget alive, and the manager drops one whose thing
// went away.
struct KtUITooltipEntry {
  // The plain object; none for a registered button.
  vellum::core::WeakRef<kite::KtObject> obj;
  // The registered button, or the hover button made for the plain object.
  vellum::core::WeakRef<kite::KtObject> btn;
  // The caller's record itself.
  vellum::core::Ref<TooltipData> data;
  double count = 0;
  bool enabled = true;
  bool sticky = false;
  // The manager made `btn` and takes it away with the entry.
  bool madeButton = false;
  // `btn` as a button, found once at registration; read only while `btn` is alive.
  IKtUIButton* hover = nullptr;

  // Drops the thing and the button and nulls the record's anchor and style, which another
  // registration sharing the record sees too.
  void destroy();
  // Points the entry at its button.
  void setButton(const vellum::core::Ref<kite::KtObject>& button);
};

}  // namespace kite::addons::ui

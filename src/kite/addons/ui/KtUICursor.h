#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kite/addons/ui/IEventGetter.h"
#include "kite/addons/ui/KtUISprite.h"
#include "vellum/core/Callable.h"

namespace kite::addons::ui {

class KtUI;

// The keyboard and gamepad cursor: a sprite that walks lists of widgets and reports what it
// does to its callback. For now its widget lists and the search for a visible location; the
// key bindings and clicking come with the cursor proper.
class KtUICursor : public KtUISprite {
 public:
  using Callback = vellum::core::Callable<void(const std::string&, const IEventGetter::Sender&)>;
  using WidgetList = std::vector<vellum::core::Ref<KtSprite>>;

  void init(const Callback& callback, int32_t inputMethod = 1, int32_t defaultKeys = 1,
            const kite::system::KtGraphicAsset& image = kite::system::KtGraphicAsset());

  Callback callback;
  int32_t inputMethod = 1;
  // Index into the current widget list; -1 when on none.
  int32_t location = -1;
  std::vector<WidgetList> lists;
  int32_t listIndex = -1;

  // The UI's pointable widgets and groups, in member order, as one list made current.
  virtual void addWidgetsFromUI(const vellum::core::Ref<KtUI>& ui);
  virtual void addWidgetList(const WidgetList& list);
  // From `index`, the first widget whose visible is true; -1 when none qualifies. Nothing
  // when the location is -1.
  virtual void findVisibleLocation(int32_t index, bool forward = true, bool wrap = true);
  const WidgetList* currentList() const;
  void destroy() override;
};

}  // namespace kite::addons::ui

#include "kite/addons/ui/KtUICursor.h"

#include "kite/addons/ui/ICursorPointable.h"
#include "kite/addons/ui/KtUI.h"

namespace kite::addons::ui {

using vellum::core::Ref;

void KtUICursor::init(const Callback& callback_, int32_t inputMethod_, int32_t /*defaultKeys*/,
                      const kite::system::KtGraphicAsset& image) {
  KtUISprite::init(0, 0, image);
  callback = callback_;
  inputMethod = inputMethod_;
  location = -1;
  listIndex = -1;
}

void KtUICursor::addWidgetsFromUI(const Ref<KtUI>& ui) {
  if (!ui || !ui->group) return;
  WidgetList list;
  auto members = ui->group->members;
  for (size_t i = 0; i < members->size(); ++i) {
    Ref<KtSprite> member = (*members)[i];
    if (!member) continue;
    if (dynamic_cast<ICursorPointable*>(member.get()) || dynamic_cast<KtUIGroup*>(member.get()))
      list.push_back(member);
  }
  addWidgetList(list);
}

void KtUICursor::addWidgetList(const WidgetList& list) {
  lists.push_back(list);
  if (listIndex < 0) {
    listIndex = 0;
    location = lists[0].empty() ? -1 : 0;
  }
}

const KtUICursor::WidgetList* KtUICursor::currentList() const {
  if (listIndex < 0 || static_cast<size_t>(listIndex) >= lists.size()) return nullptr;
  return &lists[static_cast<size_t>(listIndex)];
}

void KtUICursor::findVisibleLocation(int32_t index, bool forward, bool wrap) {
  if (location == -1) return;
  const WidgetList* list = currentList();
  const int32_t n = list ? static_cast<int32_t>(list->size()) : 0;
  if (n == 0) {
    location = -1;
    return;
  }
  auto shown = [&](int32_t i) {
    const Ref<KtSprite>& w = (*list)[static_cast<size_t>(i)];
    return w && w->visible;
  };
  const int32_t step = forward ? 1 : -1;
  for (int32_t i = index; i >= 0 && i < n; i += step) {
    if (shown(i)) {
      location = i;
      return;
    }
  }
  if (wrap) {
    for (int32_t i = forward ? 0 : n - 1; i >= 0 && i < n && i != index; i += step) {
      if (shown(i)) {
        location = i;
        return;
      }
    }
  }
  location = -1;
}

void KtUICursor::destroy() {
  lists.clear();
  callback = nullptr;
  KtUISprite::destroy();
}

}  // namespace kite::addons::ui

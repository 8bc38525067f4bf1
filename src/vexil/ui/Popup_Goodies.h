#pragma once

#include <optional>
#include <string>
#include <vector>

#include "vexil/app/Popup_Confirmation.h"

namespace com::corvanta::vexil {

class Effect;
class Item;

// A confirmation dialog that also shows one item: its big icon, its name and, when asked,
// sparkles over the icon. The item is written "_,class,type,level".
class Popup_Goodies : public Popup_Confirmation {
  VELLUM_CLASS(Popup_Goodies)
 public:
  static constexpr const char* LAYOUT = "ui/popup_goodies";
  static constexpr int32_t SPARKLES = 6;

  void init(const std::string& title = "", const std::string& body = "",
            const std::optional<std::string>& eventCode = std::nullopt,
            const std::optional<Button>& affirm = std::nullopt,
            const std::optional<Button>& cancel = std::nullopt,
            const std::string& itemStr = std::string(), bool doShiny = false);

  std::string itemStr;
  bool doShiny = false;
  // The item's icon once shown (it took the placeholder's place), and its sparkles.
  vellum::core::Ref<kite::KtSprite> _itemIcon;
  std::vector<vellum::core::Ref<Effect>> _sparkles;

  // Also needs "back", "icon" and "icon_text" in the layout.
  void postCreate() override;
  virtual void hideItem();
  // An item the index does not know, or without an icon, is hidden.
  virtual void showItem(const std::string& text, bool shiny);
  // The item a text "_,class,type,level" names, null for one the index lacks (or none loaded).
  static vellum::core::Ref<Item> giftOf(const std::string& text);
  void destroy() override;

 private:
  void addSparkle(const vellum::core::Ref<kite::KtSprite>& icon);
};

}  // namespace com::corvanta::vexil

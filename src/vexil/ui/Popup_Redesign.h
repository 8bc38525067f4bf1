#pragma once

#include <string>
#include <vector>

#include "vexil/party/Character.h"
#include "vexil/party/SwatchHolder.h"
#include "vexil/app/VEXILPopUp.h"
#include "vexil/ui/ChosenNameField.h"

namespace kite::addons::ui {
class KtUIInputText;
class KtUIRegion;
class KtUIText;
}  // namespace kite::addons::ui
namespace kite::editors {
class EntityGraphics;
class EntitySprite;
}  // namespace kite::editors

namespace com::corvanta::vexil {

// The party screen's dialog that renames a party member and changes its colours: the
// recruiting panel's layout without its money and hire widgets, the name field showing the
// member's name, colour rows at the swatches nearest to its colours, and a large preview.
// Confirm writes name and colours into the member and tells the opener "confirm_redesign";
// cancel changes nothing.
class Popup_Redesign : public VEXILPopUp {
  VELLUM_CLASS(Popup_Redesign)
 public:
  static constexpr const char* LAYOUT_ID = "ui/popup_redesign";
  static constexpr const char* CONFIRM_EVENT = "confirm_redesign";

  void init(const vellum::core::Ref<Character>& character);

  vellum::core::Ref<Character> char_;
  std::vector<vellum::core::Ref<kite::addons::ui::KtUIRegion>> charHolders;
  std::vector<SwatchHolder> swatchHolders;
  vellum::core::Ref<kite::addons::ui::KtUIRegion> newCharHolder;
  vellum::core::Ref<kite::addons::ui::KtUIText> txtClassName;
  vellum::core::Ref<kite::addons::ui::KtUIText> txtClassDesc;
  vellum::core::Ref<kite::addons::ui::KtUIInputText> inputName;
  vellum::core::Ref<kite::editors::EntitySprite> newCharIcon;
  vellum::core::Ref<kite::editors::EntityGraphics> charGraphics;

  // The name field, with the keys while the hand stands on "redesign_name_pick" over it or after
  // a click into it.
  const ChosenNameField& nameKeys() const { return _nameKeys; }

  void update(double elapsed) override;
  void create() override;
  void destroy() override;
  void getEvent(const std::string& name, const Sender& sender, const vellum::core::Dynamic& data,
                const Params& params = nullptr) override;
  virtual void onConfirm();
  virtual void refreshClassData();
  virtual void refreshChars();
  virtual void updateCharacterIcon();
  virtual void refreshCharIcon();
  virtual void setRandomName();
  virtual void setName(const std::string& name);
  virtual void setAppearence(bool random);

 private:
  vellum::core::Ref<kite::KtSprite> widget(const std::string& id);
  // The member's icon graphic in its stored colours.
  vellum::core::Ref<kite::editors::EntityGraphics> freshGraphics();
  ChosenNameField _nameKeys;
};

}  // namespace com::corvanta::vexil

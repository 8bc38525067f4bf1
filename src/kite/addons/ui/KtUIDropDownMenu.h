#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kite/addons/ui/IHasParams.h"
#include "kite/addons/ui/IKtUIClickable.h"
#include "kite/addons/ui/KtUI9SliceSprite.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUIDropDownHeader.h"
#include "kite/addons/ui/KtUIDropDownMenuDropDirection.h"
#include "kite/addons/ui/KtUIGroup.h"
#include "kite/addons/ui/StrNameLabel.h"
#include "vellum/core/Callable.h"
#include "vellum/core/Dynamic.h"

namespace kite::addons::ui {

// A header that shows the current choice and a list of choices that opens below or above it.
// A release on the header opens or closes the list; a release on an entry chooses it, closes
// the list, calls `callback` with the entry's id and reports "click_dropdown"; a left press
// outside the open menu closes it. While the list is open the menu holds the focus of the
// innermost UI state's layout, which keeps the layout's other clickable widgets from input.
//
// Members in draw order: the panel, the entries, the header (entries made later by setData
// follow the header). Each entry's `name` is its id and its label's text its label.
class KtUIDropDownMenu : public KtUIGroup, public IKtUIClickable, public IHasParams {
  VELLUM_CLASS(KtUIDropDownMenu)
 public:
  using Items = std::vector<vellum::core::Ref<StrNameLabel>>;
  using Buttons = std::vector<vellum::core::Ref<KtUIButton>>;
  using Callback = vellum::core::Callable<void(const std::string&)>;
  using Params = vellum::core::Ref<vellum::core::DynamicArray>;
  using DropDirection = KtUIDropDownMenuDropDirection;

  static constexpr const char* CLICK_EVENT = "click_dropdown";

  // With a data list one entry per item and the first item selected; else, with a button
  // list, those buttons as entries (no callbacks of the menu's, no selection).
  void init(double x = 0, double y = 0, const std::optional<Items>& data = std::nullopt,
            Callback callback = nullptr, const vellum::core::Ref<KtUIDropDownHeader>& header = nullptr,
            const vellum::core::Ref<KtUI9SliceSprite>& dropPanel = nullptr,
            const std::optional<Buttons>& buttonList = std::nullopt);

  std::optional<std::string> _selectedId;
  std::optional<std::string> _selectedLabel;
  vellum::core::Ref<KtUIDropDownHeader> header;
  Buttons list;
  vellum::core::Ref<KtUI9SliceSprite> dropPanel;
  Params params;
  DropDirection dropDirection = DropDirection::Automatic;
  Callback callback;

  bool skipButtonUpdate() const override { return _skipButtonUpdate; }
  // Copied to the header's button; the entries keep taking input.
  bool set_skipButtonUpdate(bool value) override;
  Params get_params() override { return params; }
  Params set_params(const Params& value) override;

  virtual std::optional<std::string> get_selectedId() { return _selectedId; }
  // Selects the first entry with that id; an unknown id changes nothing. Returns the argument.
  virtual std::optional<std::string> set_selectedId(std::optional<std::string> id);
  virtual std::optional<std::string> get_selectedLabel() { return _selectedLabel; }
  // Selects the first entry with that label; an unknown label changes nothing.
  virtual std::optional<std::string> set_selectedLabel(std::optional<std::string> label);
  virtual DropDirection set_dropDirection(DropDirection value);
  // Puts the panel below or above the header and the entries on it.
  virtual void updateButtonPositions();
  virtual bool dropsUp();
  // The menu's y plus the panel's height passes the game's height.
  virtual bool exceedsHeight();
  virtual double getPanelHeight();
  // Relabels the entries it can reuse, builds or destroys the rest, selects the first item.
  virtual void setData(const std::optional<Items>& data);
  // Shows the label in the header, then selects by id and by label.
  virtual void selectSomething(const std::optional<std::string>& id,
                               const std::optional<std::string>& label);
  virtual vellum::core::Ref<KtUIButton> makeListButton(int32_t index, const std::string& label,
                                                       const std::string& id);
  // Neither changes the header or the selected label.
  virtual void changeLabelByIndex(int32_t index, const std::string& label);
  virtual void changeLabelById(const std::string& id, const std::string& label);
  virtual vellum::core::Ref<KtUIButton> getBtnByIndex(int32_t index);
  virtual vellum::core::Ref<KtUIButton> getBtnById(const std::string& id);
  virtual void showList(bool show);
  virtual void onDropdown();
  virtual void onClickItem(int32_t index);

  void update(double elapsed) override;
  // Leaves the list open or closed as it was.
  bool set_visible(bool value) override;
  void destroy() override;

  // name = the text (or its index in decimal with `useIndexAsId`), label = the text.
  static Items makeStrIdLabelArray(const std::vector<std::string>& texts, bool useIndexAsId = false);

 protected:
  bool _skipButtonUpdate = false;

  // The header box's width and height: the size of every entry's slot.
  double slotWidth();
  double slotHeight();
};

}  // namespace kite::addons::ui

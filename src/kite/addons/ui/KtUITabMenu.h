#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kite/addons/ui/IEventGetter.h"
#include "kite/addons/ui/IKtUIButton.h"
#include "kite/addons/ui/IKtUIClickable.h"
#include "kite/addons/ui/IResizable.h"
#include "kite/addons/ui/KtUIGroup.h"
#include "kite/addons/ui/StrNameLabel.h"

namespace kite::math {
class KtPoint;
}

namespace kite::addons::ui {

// A row of toggle buttons (the tabs) along the top of a background, and content groups tied
// to the tabs by name. Selecting a tab toggles it alone, shows and activates only the content
// group of its name and puts it in front of the background, the other tabs behind; a release
// on a tab selects it, then reports "tab_menu_click" with the tab's params. The tabs stay in
// name order, so every index means the position in that order. The tabs keep their own bus
// flags.
//
// The menu is the owner of its content layouts: what they pass to their owner ends here.
class KtUITabMenu : public KtUIGroup,
                    public IResizable,
                    public IKtUIClickable,
                    public IEventGetter {
  VELLUM_CLASS(KtUITabMenu)
 public:
  using Tab = vellum::core::Ref<IKtUIButton>;
  using Tabs = std::vector<Tab>;
  using Names = std::vector<vellum::core::Ref<StrNameLabel>>;
  using TabGroup = vellum::core::Ref<KtUIGroup>;

  static constexpr const char* CLICK_EVENT = "tab_menu_click";
  static constexpr const char* STACK_FRONT = "front";
  static constexpr const char* STACK_BACK = "back";

  // Without a background a 200 × 200 stock panel; without tabs, tabs made from the names and
  // labels (none without names either). Every tab is a UI button of the typed-button family.
  void init(const vellum::core::Ref<KtSprite>& background = nullptr,
            const std::optional<Tabs>& tabs = std::nullopt,
            const std::optional<Names>& names = std::nullopt,
            const vellum::core::Ref<kite::math::KtPoint>& tabOffset = nullptr,
            bool stretchTabs = false, std::optional<double> tabSpacing = std::nullopt,
            const std::optional<std::vector<std::string>>& tabStacking = std::nullopt);

  vellum::core::Ref<KtSprite> _back;
  // Empty when the menu was made with neither tabs nor names: then the tab operations have
  // nothing to work on.
  Tabs _tabs;
  std::vector<TabGroup> _tab_groups;
  bool _stretch_tabs = false;
  std::optional<double> _tab_spacing;
  // Kept for whoever reads it; the draw order is always stackTabs's.
  std::vector<std::string> _tab_stacking;
  vellum::core::Ref<kite::math::KtPoint> _tab_offset;
  std::string _selected_tab_id;
  int32_t _selected_tab = -1;

  virtual int32_t get_numTabs();
  // The stacking list as a list of values, for readers by name.
  vellum::core::Ref<vellum::core::DynamicArray> get__tab_stacking();
  // Content layouts report here; the menu answers nothing.
  void getEvent(const std::string& name, const Sender& sender, const vellum::core::Dynamic& data,
                const Params& params = nullptr) override;
  vellum::core::Dynamic getRequest(const std::string& name, const Sender& sender,
                                   const vellum::core::Dynamic& data,
                                   const Params& params = nullptr) override;
  bool skipButtonUpdate() const override { return _skipButtonUpdate; }
  // To the tabs and to the clickable direct members of every content group.
  bool set_skipButtonUpdate(bool value) override;
  void resize(double width, double height) override;
  virtual int32_t get_selected_tab() { return _selected_tab; }
  // Returns what got selected, not what was asked for.
  virtual int32_t set_selected_tab(int32_t index);
  virtual std::string get_selected_tab_id() { return _selected_tab_id; }
  virtual std::string set_selected_tab_id(const std::string& name);
  // By name first, else by index; none when neither finds one.
  virtual Tab getTab(const std::optional<std::string>& name = std::nullopt,
                     std::optional<int32_t> index = std::nullopt);
  virtual TabGroup getTabGroup(const std::optional<std::string>& name = std::nullopt,
                               std::optional<int32_t> index = std::nullopt);
  virtual vellum::core::Ref<KtSprite> getBack() { return _back; }
  // Puts the new background in the old one's member slot and place, then destroys the old.
  virtual void replaceBack(const vellum::core::Ref<KtSprite>& background);
  virtual void addGroup(const TabGroup& group);
  virtual void _onTabEvent(const std::string& name);
  // Every other member, then the background, the toggled tabs and the content groups.
  virtual void stackTabs();
  virtual void showTabId(const std::string& name);
  // Ordinal order of the names, a missing name before every name; 0 for equal names, so a
  // stable sort keeps such tabs in their order.
  virtual int32_t sortTabs(const Tab& a, const Tab& b);
  virtual void showTabInt(int32_t index);
  virtual void _showOnlyGroup(const std::string& name);
  virtual Tab getFirstTab();
  // One row in name order from the menu's left; with stretching the tabs share the width.
  virtual void distributeTabs(double width = -1);

  void destroy() override;
  double get_width() override;
  double set_width(double value) override { return KtUIGroup::set_width(value); }
  double get_height() override;
  double set_height(double value) override { return KtUIGroup::set_height(value); }

 protected:
  bool _skipButtonUpdate = false;
};

}  // namespace kite::addons::ui

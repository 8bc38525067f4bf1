#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "kite/addons/ui/KtUI.h"
#include "vellum/core/Callable.h"

namespace kite::addons::ui {
class FontDef;
class IKtUIState;
class KtUIRegion;
}  // namespace kite::addons::ui
namespace kite::editors {
class EntitySprite;
}

namespace com::corvanta::vexil {

class Effect;
class EnemySprite;
class KtUIHealthBar;
class UI_StatTextIcon;

// The selected enemy's panel of the battle HUD: name, level, icon, flavour, health, a block of
// stat rows and the icons of the statuses acting on it, each with a live tooltip. It loads its
// own layout "ui/battle_enemy_menu" with the outermost layout's point scale; the layout's
// second pass waits for the "post_load" of the battle HUD around it.
//
// Made with make<UI_BattleEnemyMenu>(receiver, owner, tongue); `init` runs once after.
class UI_BattleEnemyMenu : public kite::addons::ui::KtUI {
  VELLUM_CLASS(UI_BattleEnemyMenu)
 public:
  using Enemy = vellum::core::Ref<EnemySprite>;
  using Icons = std::shared_ptr<std::vector<vellum::core::Ref<Effect>>>;

  static constexpr const char* LAYOUT_ID = "ui/battle_enemy_menu";
  static constexpr size_t POOL_SIZE = 11;

  // One stat row for one enemy: a number goes through the stat's display, a text stands as is.
  struct Row {
    std::string stat;
    std::variant<double, std::string> value;
    std::string tooltip;
    std::optional<std::string> special;
  };
  struct Grid {
    int32_t numCols = 0;
    int32_t perCol = 0;
  };

  void init(IEventGetter* receiver, const vellum::core::Ref<KtUI>& owner,
            const std::shared_ptr<kite::addons::ui::ILexicon>& tongue, bool now = true);

  std::shared_ptr<std::vector<vellum::core::Ref<UI_StatTextIcon>>> statTextIcons;
  Icons statusIcons;
  vellum::core::Ref<kite::addons::ui::FontDef> textDef;
  kite::addons::ui::IKtUIState* leaf = nullptr;
  Enemy currentEnemy;
  vellum::core::Ref<kite::addons::ui::KtUIRegion> region;
  bool _init = false;
  // Set while deferredPostLoad runs the base pass.
  bool _deferring = false;
  std::optional<XmlElement> xml;
  vellum::core::Ref<KtUIHealthBar> healthBar;
  vellum::core::Ref<kite::editors::EntitySprite> iconSprite;

  static vellum::core::Ref<KtUI> mostSuperIndex(const vellum::core::Ref<KtUI>& ui);
  // Once: the health bar and the rows' text style; a second call does nothing.
  virtual void init();
  // Whether the screen's set-up leaves init() to later: the battle runs it in a frame after
  // its opening, or it runs when an enemy is first shown.
  bool buildLater = false;
  // Whether the layout is loaded: made without `now`, the panel is placed empty and build()
  // loads it.
  bool layoutLoaded() const { return _layoutLoaded; }
  // Runs after init() ran later, through build().
  vellum::core::Callable<void()> onBuilt;
  bool built() const { return _init; }
  // init() if not done yet; run later, the panel stands as one set up at open and then hidden.
  void build();
  virtual void deferredPostLoad();
  virtual void onBack() {}
  virtual void showHealth(const Enemy& enemy);
  // None hides the panel and keeps what it showed.
  virtual void show(const Enemy& enemy);
  virtual void refreshStatusEffects(const Enemy& enemy);
  virtual void showEnemyStats(const Enemy& enemy);

  void update(double elapsed) override;
  void getEvent(const std::string& name, const Sender& sender, const vellum::core::Dynamic& data,
                const Params& params = nullptr) override;
  bool set_visible(bool value) override;
  void _loadPointSize(const XmlElement&) override {}
  // The second pass waits for deferredPostLoad.
  void _postLoad(const XmlElement&) override;
  void destroy() override;

  // The enemy's rows in their fixed order.
  static std::vector<Row> buildRows(EnemySprite& enemy);
  // Columns and rows per column for n rows.
  static Grid gridFor(size_t n);

 private:
  // Sets the icon's animation to the exalt shape's frame.
  void showExaltFrame(const Enemy& enemy);
  // Adds a sprite placed from the panel's widgets, keeping its place.
  void addInPlace(const vellum::core::Ref<kite::KtSprite>& sprite);
 private:
  bool _layoutLoaded = false;
  void loadLayout();
};

}  // namespace com::corvanta::vexil

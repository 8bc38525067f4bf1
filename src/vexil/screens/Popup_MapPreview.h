#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kite/addons/ui/FontDef.h"
#include "kite/addons/ui/KtUIGroup.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/util/KtTimer.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/app/VEXILPopUp.h"
#include "vexil/enums/PearlType.h"

namespace com::corvanta::vexil {

class BattleFieldPreview;
class BonusData;
class EnemyWave;
class Item;
class PearlData;
class Popup_MapPreview_BonusLine;
class ScenarioReward;
class UI_MapPreviewStar;

// The dialog between the world map and a site: its title and text, and either the small page
// (towns, sites lacking medium or hard) or the full page with a star per difficulty showing
// the result reached there, the chosen one outlined. "begin" hands the site and the chosen
// difficulty to the transition hub (a bonus mission always at "easy"); a town is first marked
// started, and when that completes a step of the story only "pending_town" goes to the opener.
// "cancel" closes it and sends "close_map_preview". A difficulty shows its waves, level range,
// an icon per kind of monster (a boss always as the unknown monster "???") with its tooltip,
// the pass and perfect rewards and a thumbnail of the map; a bonus mission's page shows its
// easy waves, its map and one line per bonus criterion.
//
// The keyboard and pad cursor goes by direction over the star regions, the monster regions
// and the buttons; the tooltip of what it stands on shows by it (the UI state's rule), and a
// star is chosen by Return or the pad's select on it, not by passing over it. The select
// action presses what the finger shows, and begins only while no finger shows.
//
// Its getEvent does not pass "click_button" to the base dialog's, which would close it on
// "affirm" and "cancel": so the select action's begin runs before anything closes.
class Popup_MapPreview : public VEXILPopUp {
  VELLUM_CLASS(Popup_MapPreview)
 public:
  static constexpr const char* LAYOUT = "ui/popup_map_preview";
  // How long after opening a pad's cursor jumps to the preselected star (on a page without
  // stars, to Begin).
  static constexpr double CURSOR_DELAY = 0.01;
  // The pictures a site's page decodes on opening that its data names: the site's map and
  // the art of the enemies of each difficulty it offers, as the battle names them (none for a
  // town's small page). The world map has them decoded ahead while the hero stands there.
  static std::vector<std::string> picturesFor(const vellum::core::Ref<PearlData>& pearl);

  // What the bonus missions list opens the preview with: the mission, and where the panel's
  // right and top edges go (x counted from the game's right edge).
  struct BonusInfo {
    vellum::core::Ref<BonusData> bonus;
    double x = 0;
    double y = 0;
  };
  // One difficulty of a map at a glance: waves (-1 when endless), the level range over bosses
  // and waves, "Boss" per boss then the distinct wave kinds, and the boss names then the
  // distinct enemy types.
  struct WaveSummary {
    int32_t numWaves = 0;
    int32_t minLevel = 0;
    int32_t maxLevel = 0;
    std::vector<std::string> types;
    std::vector<std::string> names;
  };
  using Waves = std::vector<vellum::core::Ref<EnemyWave>>;

  void init(const vellum::core::Ref<PearlData>& pearl = nullptr,
            const std::shared_ptr<BonusInfo>& bonusInfo = nullptr);

  bool isBonus = false;
  // A sticky tooltip is in force (onStickyTooltip).
  bool hasSticky = false;
  std::optional<Waves> easy_waves, med_waves, hard_waves;
  std::optional<WaveSummary> easy_data, med_data, hard_data;
  // Casual's own, as its battle places the bosses at their casual levels.
  std::optional<Waves> casual_waves;
  std::optional<WaveSummary> casual_data;
  std::vector<vellum::xml::XmlElement> boss_data, ally_data;
  vellum::core::Ref<kite::addons::ui::KtUIText> _text_title, _text_body;
  vellum::core::Ref<PearlData> _pearlData;
  std::shared_ptr<BonusInfo> _bonusData;
  std::optional<std::map<std::string, vellum::core::Ref<UI_MapPreviewStar>>> _stars;
  std::string _difficulty = "easy";
  enums::PearlType _pearlType = enums::PearlType::Battle;
  // The pad cursor's deferred jump; cancelled with the dialog, whose cursor it moves.
  vellum::core::Ref<kite::util::KtTimer> _cursorTimer;
  // The code of the star preselected when the page was built, where the jump goes and the
  // hand opens.
  int32_t _cursorStar = -1;
  vellum::core::Ref<BattleFieldPreview> thePreview;
  vellum::core::Ref<kite::addons::ui::KtUIGroup> _group_icons;
  vellum::core::Ref<kite::KtSprite> _infinity;
  vellum::core::Ref<kite::addons::ui::KtUISprite> _itemPassed, _itemPerfect;
  vellum::core::Ref<kite::addons::ui::FontDef> _textDefRewardEarned, _textDefRewardNotEarned;
  std::vector<vellum::core::Ref<Popup_MapPreview_BonusLine>> bonusLines;

  void create() override;
  void update(double elapsed) override;
  void destroy() override;
  void getEvent(const std::string& name, const Sender& sender, const vellum::core::Dynamic& data,
                const Params& params = nullptr) override;
  void onActionDigital(kite::input::actions::KtActionDigital& action) override;
  void onActionAnalog(kite::input::actions::KtActionAnalog& action) override;
  void onCursorEvent(const std::string& code, const Sender& widget) override;
  // The keys' hand opens where the pad's jumps: the preselected star, Begin (Enter) on a site's
  // page without stars (a town's); a bonus mission's on its first enemy; whatever the device,
  // the size, the visit or the pass.
  kite::KtBasic* fingerOpensOn() override;

  virtual void showForBonus(double x, double y);
  virtual void beginBonus();
  virtual void beginPearl();
  virtual void calcWaveData();
  virtual WaveSummary getWaveData(const Waves& waves, const std::string& difficulty);
  virtual void closeThis();
  virtual void checkStartTown();
  virtual void setup();
  virtual void setupSmall();
  virtual void setupStars();
  virtual void addStarRegions();
  // The bonus mission's page: its title and text, its easy waves, its map and its criteria.
  virtual void setupBonus();
  // The reward's item, or the index's item its "class_type_level" value names; null else.
  virtual vellum::core::Ref<Item> getItemFromReward(const vellum::core::Ref<ScenarioReward>& reward);
  // Chooses the difficulty; one without a star changes nothing.
  virtual void onClick(const std::string& difficulty);
  // "unknown" when no star has that button.
  virtual std::string getStarDifficultyFromCursorWidget(const Sender& widget);
  virtual vellum::core::Ref<kite::KtSprite> getIconFromCursorWidget(const Sender& widget);
  virtual vellum::core::Ref<UI_MapPreviewStar> getStar(const std::string& difficulty);
  // Sticky: the tooltips stand pinned right of the layout's region of that name, with no
  // arrow; else (or with no name) where their records put them, the arrow shown again.
  virtual void onStickyTooltip(bool sticky, const std::string& regionName = std::string());
  // Every star's tooltip (its difficulty's name and text), pinned right of
  // "region_tooltip_star" for the pointer and the keys alike.
  virtual void refreshTooltips();
  // A new thumbnail of the map (the site's without an id) centred in "region_thumbnail".
  virtual void showMapData(const std::optional<std::string>& mapId = std::nullopt);
  virtual void showRewardData(const std::string& difficulty);
  virtual void showEnemyData(const std::optional<Waves>& waves,
                             const std::optional<WaveSummary>& summary);
  virtual void showMonsters(const std::vector<std::string>& names, const Waves& waves,
                            bool casual = false);

 private:
  void onCursorTimer(const vellum::core::Ref<kite::util::KtTimer>& timer);
  void showRewardLine(const vellum::core::Ref<ScenarioReward>& reward, const std::string& label,
                      const std::string& value,
                      const vellum::core::Ref<kite::addons::ui::FontDef>& style,
                      vellum::core::Ref<kite::addons::ui::KtUISprite>& icon);
  void showIndexTexts();
  void layOutIcons();
  void addMonsterRegions();
  // The page's buttons (Cancel, the scroll buttons, Begin) among the star and monster
  // regions, so the finger reaches them too; a hidden one is passed over.
  void addButtons();
  // What a trace line or error names: the bonus mission or the map.
  std::string mapName() const;
  void enter(const vellum::core::Ref<PearlData>& pearl, const vellum::core::Ref<BonusData>& bonus,
             const std::string& difficulty);
};

}  // namespace com::corvanta::vexil

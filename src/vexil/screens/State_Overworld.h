#pragma once

#include <optional>
#include <string>
#include <vector>

#include "vellum/core/Callable.h"
#include "vellum/geom/Point.h"
#include "vexil/enums/PearlType.h"
#include "vexil/screens/I_TutArrowHaver.h"
#include "vexil/screens/State_TutorialHaver.h"
#include "vexil/ui/MuteButton.h"

namespace kite {
class KtObject;
class KtSprite;
}  // namespace kite
namespace kite::addons::ui {
class KtUIButton;
class KtUIGroup;
class KtUIText;
}  // namespace kite::addons::ui
namespace kite::editors {
class EntitySprite;
}
namespace kite::math {
class KtPoint;
class KtRect;
}  // namespace kite::math
namespace kite::util {
class KtTimer;
}
namespace kite::input::mouse {
class KtMouse;
}
namespace kite::input::keyboard {
class KtKeyboard;
}
namespace kite::input::actions {
class KtActionSet;
}

namespace com::corvanta::vexil {

class BlinkSprite;
class MapPearl;
class TutorialBucket;
class PearlData;
class TutorialArrow;
class WorldMap;

// The world map screen: the overworld view with its nodes, the hero on the node he stands on,
// the button under that node (battle or town, opening its preview), and the chrome bar with
// the gold, the new journal entries, the mute switches and the bonus button. The whole screen
// is built within `create`; only the camera's settling waits 0.1 s. The pending town and
// battle are its statics, which the transition hub reads.
class State_Overworld : public State_TutorialHaver, public I_TutArrowHaver {
  VELLUM_CLASS(State_Overworld)
 public:
  static constexpr const char* LAYOUT_ID = "ui/state_overworld";
  static constexpr double SCROLL_DELAY = 0.1;
  static constexpr double AUTOPLAY_DELAY = 0.5;
  // The pad's direction step waits this long so that a second button can make a diagonal.
  static constexpr double DIRECTION_DELAY = 0.05;
  // A path search gives up after this many iterations.
  static constexpr int32_t PATH_LIMIT = 9999;
  static constexpr const char* MAP_CONTROLS = "MapControls";

  // The screen's scales, from the game height and the art style's heights.
  struct Scales {
    double drawScale = 1;
    double hdScaleFactor = 1;
    double minimumResolution = 0;
  };
  // A height of the art-style table by name; −1 (or anything not positive) when absent.
  using HeightOf = vellum::core::Callable<int32_t(const std::string&)>;
  // A missing or non-positive height counts as absent: hdScaleFactor 1, no tile rounding, and
  // the draw scale never ends at 0.
  static Scales scalesFor(double gameHeight, bool smooth, const HeightOf& heightOf);

  // The hero's skin and scale: the original style's factor (its target height over its art's
  // height, in whole steps of its draw scale, at least 1), the skin's art drawn at that size
  // (`fineness` times finer than the original's, HD only); `half` when that comes out at half,
  // whether or not a "_half" skin took it over at twice the scale.
  struct HeroLook {
    std::string skin;
    double scale = 1;
    bool half = false;
  };
  static HeroLook heroLookFor(double target, double originalHeight, double drawScale,
                              double fineness, bool hasHalfSkin, const std::string& skin = "hero");

  // ":" + gold, or ":" + thousands + "K" when past 9999 and the full text reaches past the
  // music button.
  static std::string goldText(int32_t gold, bool reachesPastMusic);

  // How far below the hero the node button drops; none for a kind without a button.
  static std::optional<double> buttonDrop(const std::string& type, bool hasHard, bool hasMed,
                                          double drawScale);

  vellum::core::Ref<kite::editors::EntitySprite> charSprite;
  vellum::core::Ref<kite::math::KtPoint> charSpriteSpeed;
  double moveCounter = -1;
  vellum::core::Ref<WorldMap> _map;
  vellum::core::Ref<kite::KtSprite> scrap_icon;
  vellum::core::Ref<kite::addons::ui::KtUIText> scrap_text;
  vellum::core::Ref<BlinkSprite> journal_count;
  vellum::core::Ref<kite::KtSprite> bonus_btn;
  vellum::core::Ref<MuteButton> mute_music_btn;
  vellum::core::Ref<MuteButton> mute_sfx_btn;
  vellum::core::Ref<kite::addons::ui::KtUIGroup> group_scroll;
  vellum::core::Ref<kite::addons::ui::KtUIGroup> group_noscroll;
  vellum::core::Ref<kite::KtSprite> btn_town;
  vellum::core::Ref<kite::KtSprite> btn_battle;
  vellum::core::Ref<MapPearl> curr_pearl;
  std::optional<std::string> battle_id;
  std::optional<std::string> battle_diff;
  bool battle_bonus = false;
  bool new_state = false;
  vellum::core::Ref<TutorialArrow> tutArrow;
  vellum::core::Ref<kite::KtObject> scrollPoint;
  vellum::core::Ref<kite::math::KtPoint> scrollPointRaw;
  double drawScale = 1;
  // The original style's whole step of the map: what stands on it is drawn at that size in
  // both styles (the map's `pictureStep`), the HD map's ground smooth at `drawScale`.
  double pictureStep = 1;
  bool drawSmooth = true;
  double hdScaleFactor = 1;
  double minimumResolution = 0;
  vellum::core::Ref<kite::math::KtRect> mapClickBounds;
  bool showSecret = false;
  bool fadeOutMusic = false;
  // The hero's look as setup0 chose it.
  HeroLook heroLook;
  // The one-shot timers; each is cancelled when the screen is destroyed.
  vellum::core::Ref<kite::util::KtTimer> _scrollTimer;
  vellum::core::Ref<kite::util::KtTimer> _autoPlayTimer;
  vellum::core::Ref<kite::util::KtTimer> _directionTimer;

  // --- the walk and the map's input ---
  using Path = std::vector<vellum::core::Ref<MapPearl>>;
  vellum::core::Ref<kite::input::mouse::KtMouse> mouse;
  vellum::core::Ref<kite::input::keyboard::KtKeyboard> keys;
  // Engine key codes of the scroll keys; -1 is unbound.
  int32_t SCROLL_UP = -1;
  int32_t SCROLL_DOWN = -1;
  int32_t SCROLL_LEFT = -1;
  int32_t SCROLL_RIGHT = -1;
  double SCROLL_SPEED = 240;
  // The pointer's screen position at the press, then at the last drag step; none when idle.
  vellum::core::Ref<kite::math::KtPoint> prevMouse;
  bool isDragging = false;
  vellum::core::Ref<DigitalAction> dAny, dSelect, dN, dE, dS, dW, dExit, dMenu, dJournal;
  vellum::core::Ref<AnalogAction> aMove, aScroll;
  // The hop: its length, the rate the counter grows (4 × length a second) and the nodes still
  // to reach, the next first. moveCounter is −1 while the hero stands.
  double move_dist = 0;
  double move_speed = 0;
  Path movePath;
  // A search that reached its limit says so once a screen.
  bool _pathLimitTraced = false;
  // The options now open were opened from the map menu, not from the bar.
  bool _optionsViaMenu = false;

  // Empty when none is pending; the statics live for the whole run.
  static inline std::string pending_battle;
  static inline std::string pending_diff;
  static inline bool pending_bonus = false;
  static inline std::string pending_town;
  // The map built again as the options close over it: where it was scrolled, and whether its
  // menu had opened them (the menu opens again, so the hand comes back on its Options). The map
  // that goes gives it to the one it builds, which reads it as it is created.
  struct ComeBack {
    bool pending = false;
    double x = 0, y = 0;
    bool viaMenu = false;
  };
  ComeBack comeBack;

  struct Pending {
    std::string id;
    enums::PearlType type = enums::PearlType::Place;
  };
  static bool hasPending();
  // The pending town with the type Place when there is one, else the pending battle.
  static std::optional<Pending> getPending();
  // Battle sets the pending battle, Place the pending town; the empty id clears it.
  static void setPending(const std::string& id, enums::PearlType type);
  static void resetStatics();
  // The blue (x) and gold (y) stars: the first pass, plus the plus pass in "plus" mode.
  static vellum::core::Ref<kite::math::KtPoint> countStars();
  // Some bonus mission's star colour and minimum is reached.
  static bool checkBonus();

  void init();

  void create() override;
  // The pictures an opening decodes, for the screen before it to have them decoded ahead: the
  // map's, the hero's, the sound switches' and the tutorial arrow.
  static std::vector<std::string> picturesFor();
  std::vector<std::string> picturesAhead() const override;
  void update(double elapsed) override;
  void destroy() override;
  void resetSubState() override;
  void transitionOut(vellum::core::Callable<void()> onExit = nullptr) override;
  void getEvent(const std::string& name, const Sender& sender, const vellum::core::Dynamic& data,
                const Params& params = nullptr) override;
  void onActionDigital(DigitalAction& action) override;
  void onActionAnalog(AnalogAction& action) override;
  // The "MapControls" set's actions with their pad defaults, "move_any" rebuilt from the
  // pad's direction buttons only (the keyboard scrolls, it never walks).
  void setupActions() override;

  // --- tutorials: "start" and a matching "click_pearl" show at once ---
  std::optional<vellum::geom::Rectangle> getTutTargetObject(const std::string& type,
                                                            const std::string& name) override;
  bool checkDontShowCondition(const std::string& type, const std::string& value) override;
  bool checkTrigger(const vellum::core::Ref<TutorialBucket>& bucket,
                    const std::vector<std::string>& values) override;

  // --- scrolling ---
  virtual void refreshScrollButtons();
  // After a walk by the keys or the pad, the hand on the site's shown button.
  void handOnSiteButton();
  virtual void checkKeys();
  // By speed: (dx, dy) in −1..1 at SCROLL_SPEED pixels a second of engine time.
  virtual void scrollMap(double dx, double dy);
  // Upper bound first: a map narrower than the screen keeps its far edge on the screen's.
  virtual void checkScrollPoint();
  // Where the map's terrain is drawn in the scrolling layer; the camera stays inside it.
  struct MapArea {
    double x = 0, y = 0, width = 0, height = 0;
  };
  MapArea mapArea();
  virtual void scrollMapAbsolute(double dx, double dy);
  virtual void snapScrollToChar();
  // The point the view centres: the hero's site as its sphere is drawn, the hero standing on
  // the sphere's top-left corner (at his place while he walks).
  vellum::geom::Point viewCentre() const;
  virtual void checkMouse();
  virtual void setOption(const std::string&, int32_t) {}

  // --- the hero's walk ---
  virtual void tryMoveMapMarker(double dx, double dy);
  virtual void finishMoveSprite();
  virtual void updateMarker();
  virtual void moveMapMarker(const vellum::core::Ref<MapPearl>& target);
  virtual void clickPearl(const vellum::core::Ref<MapPearl>& pearl);
  // The fewest links from start to goal, without start; empty when there is no route.
  virtual Path getPath(const vellum::core::Ref<MapPearl>& start,
                       const vellum::core::Ref<MapPearl>& goal);
  virtual void findPath(const vellum::core::Ref<MapPearl>& start,
                        const vellum::core::Ref<MapPearl>& goal);
  virtual void moveAlongPath(const Path& path);
  // The node of `pearls` under the id; none without one.
  vellum::core::Ref<MapPearl> pearlById(int32_t id) const;
  // The direction step's timer ran out: the held pad directions, diagonals first.
  void onDirectionTimer(const vellum::core::Ref<kite::util::KtTimer>& timer);

  // The world map shows no pointer of its own yet.
  vellum::core::Ref<vellum::core::Object> showTutArrow(double, double, const std::string&,
                                                       const std::string&,
                                                       const std::string&) override {
    return nullptr;
  }

  // Takes a pending battle over into battle_id, battle_diff and battle_bonus; true once.
  virtual bool checkPending();
  virtual void setupProgress();
  virtual void onMapLoad();
  virtual void setup0();
  virtual void setup3();
  virtual void setup4();
  virtual void setup5();
  virtual void setUpScroll(const vellum::core::Ref<kite::util::KtTimer>& timer);
  virtual void autoPlay(const vellum::core::Ref<kite::util::KtTimer>& timer);
  void autoPlayByName() { autoPlay(nullptr); }
  virtual void calculateStats();
  virtual void playMusic();
  virtual void onClick();
  virtual void showConfirmation();
  virtual void onButton(const std::string& id);
  virtual void onExitButton();
  // The map saves on the way out (onExitButton): the window's close keeps the walk too.
  bool savesOnClose() const override { return !destroyed; }
  virtual void onJournalButton();
  virtual void onPartyButton();
  virtual void onOptionsButton();
  virtual void onTownButton();
  virtual void onBattleButton();
  virtual void onMoviesButton();
  virtual void onTipsButton();
  virtual void onBonusButton();
  virtual void onCloseJournal();
  virtual void showButtons();
  // The node button's x moved off any other node's difficulty stars it would cover.
  double clearOfStars(double x, double y, double width, double height);
  virtual void hideButtons();
  virtual void hideScrap();
  virtual void updateBonus();
  // A sprite button's group label: every text takes the label, the last text sits centred
  // under the last icon, over a dim "bkg" made once and sized to the text's visible pixels.
  virtual void labelGroup(kite::addons::ui::KtUIGroup& group, const std::string& label);
  // Opens the map preview of the index's site of that id; nothing for an unknown id or while
  // a dialog is open.
  virtual void onPearl(int32_t id);
  // The new journal entries as the chrome bar counts them.
  virtual int32_t countNewEntries();
  // The popups of the chrome's other buttons; a screen without them opens nothing.
  virtual void openPopup(const std::string& className);

  // The statics by name.
  std::string get_pending_battle() { return pending_battle; }
  std::string set_pending_battle(const std::string& v) { return pending_battle = v; }
  std::string get_pending_diff() { return pending_diff; }
  std::string set_pending_diff(const std::string& v) { return pending_diff = v; }
  bool get_pending_bonus() { return pending_bonus; }
  bool set_pending_bonus(bool v) { return pending_bonus = v; }
  std::string get_pending_town() { return pending_town; }
  std::string set_pending_town(const std::string& v) { return pending_town = v; }

 private:
  // The site a taken-over battle enters once the screen is set up.
  void enterPendingBattle();
  // While the hero stands at a site, the pictures its preview opens with are decoded on worker
  // threads, so the frame the preview opens in does not decode them itself.
  void decodePreviewAhead();
  std::optional<std::string> _previewAhead;  // the site they were asked for
  int64_t _framesShown = 0;
};

}  // namespace com::corvanta::vexil

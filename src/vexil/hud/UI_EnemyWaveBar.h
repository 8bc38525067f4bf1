#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vellum/geom/Rectangle.h"
#include "vexil/ui/CustomUIGroup.h"

namespace kite::addons::ui {
class FontDef;
class KtUIButton;
class KtUISprite;
class KtUIText;
}  // namespace kite::addons::ui
namespace kite::math {
class KtPoint;
}
namespace kite::tweens {
class KtTween;
}

namespace com::corvanta::vexil {

class EnemyWave;
class UI_EnemyWaveBlock;

// The battle HUD's strip of coming enemy waves: one block per wave gliding along a track
// towards the send-next button as its wave's time runs down, the wave and "more" counters,
// the infinite-waves icon and, in endless bonus battles, the cash-out button. The layout fills
// the group; `init` finds the widgets by name, skins the two placeholder regions and measures
// everything once. Every widget is optional: a bar without them only counts.
class UI_EnemyWaveBar : public CustomUIGroup {
 public:
  using Waves = std::vector<vellum::core::Ref<EnemyWave>>;
  using Block = vellum::core::Ref<UI_EnemyWaveBlock>;
  using Button = vellum::core::Ref<kite::addons::ui::KtUIButton>;
  using Sprite = vellum::core::Ref<kite::addons::ui::KtUISprite>;
  using Rect = std::optional<vellum::geom::Rectangle>;

  static constexpr const char* CHROME = "assets/gfx/_hd/ui/chrome/";

  bool inactive = true;
  bool isFading = false;
  bool isInfinite = false;
  bool isBonus = false;
  bool allowCashOut = false;
  std::string difficulty;
  int32_t wavesStarted = 0;
  bool isOverNext = false;
  std::string sendNextText;
  vellum::core::Ref<kite::addons::ui::FontDef> waveTextDef;
  int32_t wavesTotal = 0;
  int32_t wavesCount = 0;
  vellum::core::Ref<kite::math::KtPoint> _pt;
  bool waveDirty = false;
  // Alpha lost per second of game time while fading; also the base of a block's fade-out.
  double fadeRate = 1.0;
  double START_X = 0, START_Y = 0, START_W = 0, START_H = 0;
  double PIX_X_PER_TIME = 1.0, PIX_Y_PER_TIME = 1.0;
  double MARGIN_X = 0, MARGIN_Y = 0;
  Block protoWaveBlock;
  double shortestWait = 1.0;
  std::shared_ptr<std::vector<Block>> list_blocks;
  bool isVertical = false;
  Sprite bar;
  Button btn_next;
  Button btn_cash_out;
  Sprite block_next;
  Button btn_more;
  Sprite wave_infinite;
  vellum::core::Ref<kite::addons::ui::KtUIText> text_waves;
  std::optional<std::array<std::string, 3>> block_gold_assets;

  void init() override;
  using CustomUIGroup::init;
  void update(double elapsed) override;
  void destroy() override;

  virtual bool set_isInfinite(bool value);
  virtual bool set_isBonus(bool value);
  // Only with both the bonus and the infinite flags.
  virtual bool set_allowCashOut(bool value);
  virtual int32_t get_wavesMore() const { return wavesTotal - wavesCount; }
  virtual int32_t set_wavesStarted(int32_t n);
  virtual int32_t set_wavesTotal(int32_t n);
  virtual int32_t set_wavesCount(int32_t n);
  virtual void startWaves();
  virtual void onOverNext();
  virtual void onOutNext();
  virtual Rect getWaveBlockRectFocusIcon(int32_t index = -1, const std::string& type = "");
  virtual Rect getWaveBlockRectFocusSigil(int32_t index = -1, const std::string& type = "");
  virtual Rect getWaveBlockRect(int32_t index = -1, const std::string& type = "");
  // Fills pt (a new point when none) and returns it.
  virtual vellum::core::Ref<kite::math::KtPoint> getWavePosition(
      bool vertical, const EnemyWave& wave, vellum::core::Ref<kite::math::KtPoint> pt);
  // A fade of no time (or less) ends at once.
  virtual void startFade(double time = 1);
  virtual void endFade();
  virtual void updateWaveText();
  virtual void skinWaveBack();
  virtual void skinNextBlock();
  virtual void removeWaveBlock(const Block& block, size_t index);
  virtual void onFadeBlock(const vellum::core::Ref<kite::tweens::KtTween>& tween);
  virtual void clearNullBlocks();
  virtual void initSizes();
  virtual void addWave(const vellum::core::Ref<EnemyWave>& wave);
  virtual Block copyBlock(const vellum::core::Ref<EnemyWave>& wave,
                          const vellum::core::Ref<kite::math::KtPoint>& pt);
  // No wave makes no blocks and keeps the scale; only positive waits set it. With
  // `blocksLater` the count is set at once and the blocks wait for buildBlocks() (the battle
  // screen's frame after its opening), or for the first call that needs them; built then, a
  // started bar places them as its updates would have.
  virtual void initBlocks(const std::shared_ptr<Waves>& list);
  bool blocksLater = false;
  bool blocksPending() const { return _wavesToBuild != nullptr; }
  void buildBlocks();
  // With `templateLater` init measures all but the template block every block is copied
  // from (never shown), which waits for the first blocks built or buildTemplate().
  bool templateLater = false;
  bool templatePending() const { return _template != nullptr; }
  void buildTemplate();
  virtual void buttonsOnTop();
  virtual void showSendNext(bool enabled);
  virtual void onOver(const Block&) {}
  virtual void onOut(const Block&) {}

 private:
  std::shared_ptr<Waves> _wavesToBuild;
  // What init measured for the template: its widgets, place and height, the "more" counter's
  // place.
  struct Template {
    Button block;
    vellum::core::Ref<kite::addons::ui::KtUIText> count, level;
    double x0, y0, H;
    int32_t marginX, marginY;
  };
  std::unique_ptr<Template> _template;
  void makeBlocks();
  // An update's pass over the blocks: places, counts, fades and removals.
  void walkBlocks();
  // The step's walk of the block list: removals then only empty entries, and the list is
  // compacted once the walk is over.
  bool _walking = false;
  bool _compactAfterWalk = false;
  // Puts the sprite in the place of the named region among the members; false when the
  // region is not among them.
  bool replaceRegion(const std::string& name, const Sprite& sprite);
};

}  // namespace com::corvanta::vexil

#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kite/group/KtTypedSpriteGroup.h"

namespace kite::addons::ui {
class KtUIButton;
}
namespace kite::text {
class KtText;
}
namespace kite::tweens {
class KtTween;
}

namespace com::corvanta::vexil {

class EnemyWave;

// One wave on the wave bar: the back button, the count and level texts, the enemy's icon
// and one sigil per start location. The bar moves it and drives its flags; its tooltip
// (the enemy's name and short description) is enabled only once the block is in view.
//
// Made with make<UI_EnemyWaveBlock>(x, y, back, text_count, text_level, info).
class UI_EnemyWaveBlock : public kite::group::KtSpriteGroup {
 public:
  using Button = vellum::core::Ref<kite::addons::ui::KtUIButton>;
  using Text = vellum::core::Ref<kite::text::KtText>;
  using Graphics = std::optional<std::vector<std::string>>;
  using FadeDone = vellum::core::Callable<void(const vellum::core::Ref<kite::tweens::KtTween>&)>;

  // Sigils up to this size come from the original sheet unscaled.
  static constexpr double ORIG_SIGIL = 14;
  static constexpr size_t MAX_SIGILS = 5;

  // A `pattern` block is the bar's template, never shown: it makes no icon of its wave.
  void init(double X, double Y, const Button& back, const Text& text_count,
            const Text& text_level, const vellum::core::Ref<EnemyWave>& info,
            bool pattern = false);

  vellum::core::Ref<EnemyWave> info;
  bool counted = false;
  bool hasPassed = false;
  bool isSpawning = false;
  bool finished = false;
  bool fadingOut = false;
  vellum::core::Ref<kite::KtSprite> icon;
  bool pattern = false;
  Button back;
  Text text_count;
  Text text_level;
  // Kept by the last setupSigils, for the sigil tests and the bar's focus rectangles.
  std::vector<vellum::core::Ref<kite::KtSprite>> sigils;
  // The running fade-out; none before one and for a fade of no time.
  vellum::core::Ref<kite::tweens::KtTween> fadeTween;

  void destroy() override;
  void kill() override;
  double get_width() override;
  double get_height() override;

  virtual bool set_hasPassed(bool value);
  virtual bool set_isSpawning(bool value);
  virtual void fadeOut(double time, const FadeDone& onComplete);
  virtual void setup(double X, double Y, const vellum::core::Ref<EnemyWave>& info);
  virtual void create(double X, double Y, const vellum::core::Ref<EnemyWave>& info);
  virtual void updateText();
  virtual void setGold(bool gold = true, const Graphics& graphics = std::nullopt);
  virtual void enableTooltip(bool enabled);
  // More than five locations show the first five.
  virtual void setupSigils(const std::vector<std::string>& locations);
  virtual void setMembersTo(const vellum::core::Ref<UI_EnemyWaveBlock>& other);
  virtual vellum::core::Ref<UI_EnemyWaveBlock> copy(const vellum::core::Ref<EnemyWave>& info);

  // The sigil centres relative to the back's, for n of 1 to 5 sigils of size s on a back
  // bw × bh at (bx, by).
  static std::vector<std::pair<double, double>> sigilCentres(size_t n, double bx, double by,
                                                             double bw, double bh);
  static double sigilSize(double bw);
};

}  // namespace com::corvanta::vexil

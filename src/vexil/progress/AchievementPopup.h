#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "kite/KtSprite.h"
#include "kite/group/KtTypedSpriteGroup.h"
#include "vellum/core/Callable.h"

namespace kite::addons::ui {
class FontDef;
class KtUISprite;
}  // namespace kite::addons::ui
namespace kite::text {
class KtText;
}
namespace kite::tweens {
class KtTween;
}

namespace com::corvanta::vexil {

// The banner of one reached achievement: a plate at the top right with the achievement's
// picture, a header line, its title and its description. It slides down in 1 s, rests 2.5 s
// and slides back up in 1 s. One banner shows at a time; the others wait in the process-wide
// queue, oldest first.
//
// Ownership: the banner is a member of its screen (which updates and draws it) and is held by
// Queue or ActivePopup while it waits or shows. destroy is idempotent and cancels the
// banner's own tweens, so a teardown's destroy followed by the screen's is harmless and
// nothing moves a destroyed banner.
class AchievementPopup : public kite::group::KtTypedSpriteGroup<kite::KtSprite> {
 public:
  using Completion = vellum::core::Callable<void(const vellum::core::Ref<AchievementPopup>&)>;

  static constexpr const char* LAYOUT = "ui/achievement_popup";
  static constexpr const char* PLATE = "_hd/ui/achievements/achievement_back";
  static constexpr const char* BLANK = "_hd/ui/achievements/blank";

  // Made killed, above the top edge at the right: neither updated nor drawn until
  // processNext starts it. The record is read by field name ("id", "title", "desc").
  void init(const vellum::core::Ref<vellum::core::Object>& achievement,
            const Completion& onComplete);

  Completion onComplete;
  vellum::core::Ref<kite::addons::ui::KtUISprite> background;
  vellum::core::Ref<kite::KtSprite> icon;
  vellum::core::Ref<kite::text::KtText> title;
  vellum::core::Ref<kite::text::KtText> subtitle;
  vellum::core::Ref<kite::text::KtText> description;
  // The record shown; none after destroy.
  vellum::core::Ref<vellum::core::Object> achievement;
  // The record's id, kept for those who report the banner.
  std::string id;

  // Process-wide: the metrics below are scaled to the game height once, by the first banner.
  static inline bool metricsScaled = false;
  static inline std::vector<vellum::core::Ref<AchievementPopup>> Queue;
  static inline vellum::core::Ref<AchievementPopup> ActivePopup;
  static inline vellum::core::Ref<kite::addons::ui::FontDef> titleDef;
  static inline vellum::core::Ref<kite::addons::ui::FontDef> subtitleDef;
  static inline vellum::core::Ref<kite::addons::ui::FontDef> bodyDef;
  static inline int32_t SLIDE_SPEED = 1;
  static inline double DISPLAY_TIME = 2.5;
  static inline int32_t CONTENT_OFF_Y = -5;
  static inline int32_t CONTENT_MARGINS = 10;
  static inline int32_t CONTENT_SPACING_X = 5;
  static inline int32_t CONTENT_SPACING_Y = 1;

  // Rests the banner with its top right corner at (right, top) instead of the camera's: it
  // still slides down from above the window.
  void restAt(double right, double top);
  double restY = 0;

  // Starts the oldest waiting banner when none is active.
  static void processNext();
  // Empty queue, no active banner, styles unread and metrics unscaled; the hub reset runs it.
  static void resetStatics();

  // Reads the three text styles of the layout asset; a missing asset or definition gives that
  // line the default style and one log line naming both.
  virtual void loadDefs();
  virtual void startAnimation();
  virtual void finishAnimation();
  // Moves the banner and its members to the height y; nothing in the banner calls it.
  virtual void animate(double y);

  void destroy() override;

 private:
  std::vector<vellum::core::Ref<kite::tweens::KtTween>> _tweens;
  // Picture keys already reported missing, so each is logged once.
  static inline std::set<std::string> _missingLogged;

  void cancelTweens();
  // The loaded key of the record's picture at that height, the blank one when it is missing.
  static std::string pictureKey(const std::string& id, double height);
};

}  // namespace com::corvanta::vexil

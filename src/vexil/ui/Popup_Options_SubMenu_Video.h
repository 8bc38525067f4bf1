#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kite/addons/ui/KtUIRadioGroup.h"
#include "kite/text/KtText.h"
#include "vexil/ui/Popup_Options_SubMenu.h"

namespace com::corvanta::vexil {

// The video page. Its window sizes come from the table "resolutions" in two radio groups, wide
// ("16:9") and narrow ("4:3"); the player's own screen size joins the list of its shape, and a
// size larger than the screen cannot be chosen. Full screen, window size and cursor change at
// once; a size change rebuilds the options popup, which reopens this page with the old values
// so that a cancel there still restores them.
class Popup_Options_SubMenu_Video : public Popup_Options_SubMenu {
  VELLUM_CLASS(Popup_Options_SubMenu_Video)
 public:
  using Texts = kite::addons::ui::KtUIRadioGroup::Texts;
  // Radio ids ("1280,720") first, their labels second, of equal length.
  struct SizeList {
    std::vector<std::string> ids;
    std::vector<std::string> labels;
  };
  static constexpr const char* RESOLUTIONS_ID = "resolutions";

  // With `old`, the values before the first changes of an earlier page (a rebuild's).
  void init(const std::string& name = std::string(),
            std::shared_ptr<OptionsArray> options = nullptr,
            const vellum::core::Ref<vellum::core::DynamicMap>& old = nullptr,
            const vellum::core::Ref<kite::math::KtPoint>& offset = nullptr);

  vellum::core::Ref<kite::text::KtText> title;
  vellum::core::Ref<kite::addons::ui::KtUIRadioGroup> radio_screen_size_hd;
  vellum::core::Ref<kite::addons::ui::KtUIRadioGroup> radio_screen_size_sd;

  // Set while a cancel waits for the page the rebuild reopens: that page closes itself once
  // loaded, and until then a restored window value moves the window.
  static inline bool cancelWaitForClose = false;

  void destroy() override;
  void getEvent(const std::string& name, const Sender& sender, const vellum::core::Dynamic& data,
                const Params& params = nullptr) override;
  void cancel(bool andClose = true) override;
  void initWidgets() override;
  void refresh() override;
  void setOption(const std::string& key, const vellum::core::Dynamic& value) override;

  virtual void onChangeFullScreen(bool fullscreen);
  // "1280,720" or "(1280,720)"; a text without two numbers, the game's own size, or a size the
  // window cannot take changes nothing.
  virtual void onChangeScreenSize(const std::string& size);
  // Shows the art-style choosers only for a kind that has both styles.
  virtual void checkGraphicStyles();

  // The room a window frame takes around the game.
  virtual int32_t getChromeX() { return 8; }
  virtual int32_t getChromeY() { return 30; }
  // Marks the sizes that do not fit on the screen (less the frame with `decorated`) as
  // unavailable; with no screen size reported every size stays available.
  virtual void filterRadio(const vellum::core::Ref<kite::addons::ui::KtUIRadioGroup>& group,
                           bool decorated = false);
  // Sets the availability of the radios whose id is listed, of all with no list.
  virtual void activateRadio(const vellum::core::Ref<kite::addons::ui::KtUIRadioGroup>& group,
                             bool available, const std::vector<std::string>* ids = nullptr);
  // The screen size when its shape belongs to the category: within 0.25 of the category's
  // ratio, and for "4:3" also a screen near neither shape. Any other category takes it.
  virtual std::optional<std::pair<int32_t, int32_t>> getCurrResolutionIfMatch(
      const std::string& category);
  // Appends the entry unless its id or its label is listed already.
  virtual void tryAddResolution(SizeList& list, const std::string& id, const std::string& label);
  // The category's sizes in table order with the screen size added once, in area order; none
  // when the table lacks the category or its sizes.
  virtual std::optional<SizeList> getRadioResolutions(const std::string& category);
  // The window sizes a category of the table offers, in its order: what the page reads of
  // the file (a mod's is refused by what this refuses).
  static std::vector<std::pair<int32_t, int32_t>> sizesOf(const vellum::xml::XmlElement& category);
  // "128O x 72O": zeros as the letter O, so the digits read evenly, and a blank after a
  // width of three digits or fewer so the "x" lines up.
  virtual std::string getResolutionLabel(int32_t width, int32_t height);
};

}  // namespace com::corvanta::vexil

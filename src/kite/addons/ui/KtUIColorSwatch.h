#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/SwatchData.h"
#include "kite/system/KtGraphicAsset.h"
#include "vellum/core/Boxed.h"
#include "vellum/core/Callable.h"

namespace kite::addons::ui {

// A clickable button showing a colour scheme: single-coloured, its template tinted with
// `midtone`; multi-coloured, the colours of its own copy of a swatch data as nested rings
// (last outermost, highlight in the centre) inside a one-pixel black frame. Painted images
// are cached under the template's key and the colours, so equal swatches share one.
class KtUIColorSwatch : public KtUIButton {
  VELLUM_CLASS(KtUIColorSwatch)
 public:
  static constexpr const char* CLICK_EVENT = "click_color_swatch";
  // The single colour that stands for "none given".
  static constexpr uint32_t NO_COLOR = 0xFFFFFFu;

  void init(double x = 0, double y = 0, uint32_t color = NO_COLOR,
            const vellum::core::Ref<SwatchData>& colors = nullptr,
            const kite::system::KtGraphicAsset& asset = nullptr,
            vellum::core::Callable<void()> callback = nullptr, int32_t defaultWidth = -1,
            int32_t defaultHeight = -1);

  bool multiColored = false;
  uint32_t hilight = 0;
  uint32_t midtone = 0;
  uint32_t shadowMid = 0;
  uint32_t shadowDark = 0;
  vellum::core::Ref<SwatchData> colors;
  vellum::core::Callable<void()> callback;
  std::string _origKey;
  bool _skipRefresh = false;

  void destroy() override;
  // Makes c the second colour; the sprite's tint is applied again unchanged.
  uint32_t set_color(uint32_t c) override;
  virtual void setColorAtIndex(uint32_t color, int32_t index);
  // Takes a copy of the data (padded to four entries); returns the argument.
  virtual vellum::core::Ref<SwatchData> set_colors(const vellum::core::Ref<SwatchData>& data);
  virtual bool set_multiColored(bool value);
  virtual uint32_t set_hilight(uint32_t c);
  virtual uint32_t set_midtone(uint32_t c);
  virtual uint32_t set_shadowMid(uint32_t c);
  virtual uint32_t set_shadowDark(uint32_t c);
  virtual bool equalsSwatch(const vellum::core::Ref<SwatchData>& data);
  virtual int32_t getRawDifferenceSwatch(const vellum::core::Ref<SwatchData>& data);
  virtual void refreshColor();
  virtual void onClick();
  // The template's key, multi-coloured followed by "+#RRGGBB" per colour.
  virtual std::string colorKey();
  // The callback, boxed, for by-name reads.
  vellum::core::Dynamic get_callbackBoxed() { return vellum::core::box(callback); }

 private:
  uint32_t storeColor(uint32_t& field, int32_t index, uint32_t c);
};

}  // namespace kite::addons::ui

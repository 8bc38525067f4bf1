#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "kite/addons/ui/IKtUIClickable.h"
#include "kite/addons/ui/KtUIColorSwatch.h"
#include "kite/addons/ui/KtUIGroup.h"
#include "kite/addons/ui/SwatchData.h"

namespace kite::addons::ui {

// A palette of colour swatches in a grid, the chosen one framed in white and copied into a
// preview swatch left of the grid. Members: the palette swatches, the selection sprite (when
// the selecter made it), the preview swatch. A click selects and reports the chosen colours.
class KtUIColorSwatchSelecter : public KtUIGroup, public IKtUIClickable {
  VELLUM_CLASS(KtUIColorSwatchSelecter)
 public:
  static constexpr const char* CLICK_EVENT = "click_color_swatch_selecter";

  // A swatch template: an asset (none: the stock swatch image) and a size (−1: the asset's).
  struct Graphic {
    kite::system::KtGraphicAsset asset;
    int32_t width = -1;
    int32_t height = -1;
  };
  using SwatchList = std::vector<vellum::core::Ref<SwatchData>>;

  void init(double x = 0, double y = 0,
            const vellum::core::Ref<KtSprite>& selectionSprite = nullptr,
            const std::optional<std::vector<uint32_t>>& colorList = std::nullopt,
            const std::optional<SwatchList>& swatchDataList = std::nullopt,
            const std::optional<std::vector<vellum::core::Ref<KtUIColorSwatch>>>& swatches =
                std::nullopt,
            double spacingH = 2, double spacingV = 2, double maxColumns = -1,
            const std::optional<Graphic>& previewGraphic = std::nullopt,
            const std::optional<Graphic>& swatchGraphic = std::nullopt);

  double spacingH = 2;
  double spacingV = 2;
  double maxColumns = -1;
  vellum::core::Ref<KtUIColorSwatch> _previewSwatch;
  bool _skipButtonUpdate = false;
  bool destroyed = false;
  Graphic _previewGraphic;
  Graphic _swatchGraphic;
  vellum::core::Ref<KtUIColorSwatch> _selectedSwatch;
  vellum::core::Ref<KtSprite> _selectionSprite;
  bool _dirtyLayout = false;

  void destroy() override;
  void update(double elapsed) override;
  virtual double set_spacingH(double value);
  virtual double set_spacingV(double value);
  virtual double set_maxColumns(double value);
  bool set_skipButtonUpdate(bool value) override;
  bool skipButtonUpdate() const override { return _skipButtonUpdate; }
  // The palette swatches: every swatch member but the preview.
  virtual int32_t get_numSwatches();
  virtual void updateLayout();
  // A new palette in place: swatches are reused where they can be, and the swatch nearest to
  // the previous choice is selected.
  virtual void changeColors(const SwatchList& list);
  virtual vellum::core::Ref<KtUIColorSwatch> get_selectedSwatch() { return _selectedSwatch; }
  virtual void selectCallback(int32_t index);
  virtual void selectByIndex(int32_t index);
  virtual void selectByColor(uint32_t color);
  // Exactly equal colours, or (pickClosest) the nearest scheme; the earlier swatch wins a tie.
  virtual void selectByColors(const vellum::core::Ref<SwatchData>& data, bool pickClosest = true,
                              bool skipTransparent = true);
  virtual void selectByName(const std::optional<std::string>& name);
  virtual void unselect();
  virtual void updateSelected();

  // Reflection views of the graphic records.
  vellum::core::Dynamic get_previewGraphicBoxed() { return vellum::core::box(_previewGraphic); }
  vellum::core::Dynamic get_swatchGraphicBoxed() { return vellum::core::box(_swatchGraphic); }
  // By-name forms taking untyped lists.
  void changeColorsDynamic(const vellum::core::Dynamic& list);

 private:
  vellum::core::Ref<KtUIColorSwatch> makeSwatch(const vellum::core::Ref<SwatchData>& data,
                                                int32_t index);
  void listen(const vellum::core::Ref<KtUIColorSwatch>& swatch, int32_t index);
  vellum::core::Ref<KtSprite> memberAt(size_t index) const;
  size_t memberCount() const;
};

}  // namespace kite::addons::ui

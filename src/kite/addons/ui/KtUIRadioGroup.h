#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kite/addons/ui/IHasParams.h"
#include "kite/addons/ui/IKtUIClickable.h"
#include "kite/addons/ui/KtUICheckBox.h"
#include "kite/addons/ui/KtUIGroup.h"

namespace kite::math {
class KtPoint;
}

namespace kite::addons::ui {

class CheckStyle;
class IKtUIButton;
class KtUIList;

// A column of radios of which at most one is selected: each radio is a check box with the
// radio images, paged by a vertical widget list that is the group's member. A click selects
// it, unchecks the others, calls the callback with its id and sends one "click_radio_group"
// with that id: the radios and their label buttons stay silent, so only the group reports.
class KtUIRadioGroup : public KtUIGroup, public IKtUIClickable, public IHasParams {
  VELLUM_CLASS(KtUIRadioGroup)
 public:
  static constexpr const char* CLICK_EVENT = "click_radio_group";
  using Text = std::optional<std::string>;
  using Texts = std::vector<Text>;
  using Graphic = KtUICheckBox::Graphic;
  using Params = vellum::core::Ref<vellum::core::DynamicArray>;
  using Radio = vellum::core::Ref<KtUICheckBox>;
  using PointRef = vellum::core::Ref<kite::math::KtPoint>;

  void init(double x = 0, double y = 0, std::optional<Texts> ids = std::nullopt,
            std::optional<Texts> labels = std::nullopt,
            vellum::core::Callable<void(const Text&)> callback = nullptr,
            std::optional<double> ySpace = std::nullopt, std::optional<int32_t> width = std::nullopt,
            std::optional<int32_t> height = std::nullopt,
            std::optional<int32_t> labelWidth = std::nullopt, Text moreString = std::nullopt,
            const PointRef& prevOffset = nullptr, const PointRef& nextOffset = nullptr,
            const std::shared_ptr<IKtUIButton>& prevButton = nullptr,
            const std::shared_ptr<IKtUIButton>& nextButton = nullptr);

  vellum::core::Ref<CheckStyle> activeStyle;
  vellum::core::Ref<CheckStyle> inactiveStyle;
  bool _skipButtonUpdate = false;
  vellum::core::Callable<void(const Text&)> callback;
  Params params;
  bool fixedSize = false;
  std::vector<bool> _list_active;
  vellum::core::Ref<KtUIList> _list;
  Graphic _box_asset;
  Graphic _dot_asset;
  Texts _labels;
  Texts _ids;
  int32_t _label_width = 100;
  int32_t _width = 100;
  int32_t _height = 20;
  double _y_space = 25;
  int32_t _selected = 0;
  bool _clickable = true;
  std::vector<Radio> _list_radios;

  virtual vellum::core::Ref<CheckStyle> set_activeStyle(const vellum::core::Ref<CheckStyle>& v);
  virtual vellum::core::Ref<CheckStyle> set_inactiveStyle(const vellum::core::Ref<CheckStyle>& v);
  virtual int32_t get_numRadios();
  bool set_skipButtonUpdate(bool value) override;
  bool skipButtonUpdate() const override { return _skipButtonUpdate; }
  Params set_params(const Params& value) override;
  Params get_params() override { return params; }
  // Absent images take the stock radio and dot.
  virtual void loadGraphics(const Graphic& box = Graphic(), const Graphic& dot = Graphic());
  virtual bool updateLabel(int32_t index, const Text& label);
  virtual bool updateId(int32_t index, const Text& id);
  virtual void show(bool visible);
  virtual void updateRadios(const Texts& ids, const std::optional<Texts>& labels);
  virtual std::vector<Radio>& getRadios();
  virtual Text getLabel(int32_t index);
  virtual Text getId(int32_t index);
  virtual bool getIsVisible(int32_t index);
  virtual bool get_clickable();
  virtual bool set_clickable(bool value);
  virtual int32_t get_selectedIndex();
  virtual int32_t set_selectedIndex(int32_t value);
  virtual Text get_selectedLabel();
  virtual Text set_selectedLabel(const Text& value);
  virtual Text get_selectedId();
  virtual Text set_selectedId(const Text& value);
  // Scrolls the list to the line; a count sizes the group to that many lines. A pooled point
  // (the caller puts it back): widgets before and after the page.
  virtual PointRef setLineScroll(int32_t line, std::optional<int32_t> count = std::nullopt);
  virtual void setRadioActive(int32_t index, bool active);
  virtual void _refreshRadios();
  virtual void updateActives();
  virtual vellum::core::Ref<CheckStyle> makeActiveStyle();
  virtual void _onCheckBoxEvent(const Radio& check);
  virtual bool _onClick(const Radio& check, bool callBack);

  void destroy() override;
  double set_width(double value) override;
  double set_height(double value) override;

 private:
  // Selects by an entry of the ids or labels: every radio whose entry equals it ends checked.
  Text selectBy(const Texts& entries, const Text& value);
};

}  // namespace kite::addons::ui

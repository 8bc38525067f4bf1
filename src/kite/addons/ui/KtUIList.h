#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kite/addons/ui/KtUIGroup.h"

namespace kite::math {
class KtPoint;
}

namespace kite::addons::ui {

class IKtUIButton;

// A group that shows one page of its widgets inside a box of fixed size, stacked along one
// axis with a fixed spacing; widgets before the scroll index and those that do not fit are
// hidden. A previous button before the box and a next button after it are members only while
// widgets lie on their side, and say how many through the more string ("<X> more...").
class KtUIList : public KtUIGroup {
  VELLUM_CLASS(KtUIList)
 public:
  static constexpr int32_t STACK_HORIZONTAL = 0;
  static constexpr int32_t STACK_VERTICAL = 1;
  static constexpr const char* MORE_STRING = "<X> more...";
  using Button = std::shared_ptr<IKtUIButton>;
  using PointRef = vellum::core::Ref<kite::math::KtPoint>;

  void init(double x = 0, double y = 0,
            const std::vector<std::shared_ptr<IKtUIWidget>>& widgets = {}, double width = 0,
            double height = 0, std::optional<std::string> moreString = std::nullopt,
            int32_t stacking = STACK_VERTICAL, double spacing = 0,
            const PointRef& prevOffset = nullptr, const PointRef& nextOffset = nullptr,
            const Button& prevButton = nullptr, const Button& nextButton = nullptr);

  int32_t scrollIndex = 0;
  int32_t stacking = STACK_VERTICAL;
  double spacing = 0;
  PointRef prevButtonOffset;
  PointRef nextButtonOffset;
  Button prevButton;
  Button nextButton;
  std::string moreString = MORE_STRING;
  int32_t amountPrevious = 0;
  int32_t amountNext = 0;
  bool _skipRefresh = true;

  virtual int32_t set_scrollIndex(int32_t value);
  virtual int32_t set_stacking(int32_t value);
  virtual double set_spacing(double value);
  virtual std::string set_moreString(const std::string& value);
  // Added without a layout.
  virtual Member safeAdd(const Member& sprite);
  // The more string with every "<X>" replaced by the amount.
  virtual std::string getMoreString(int32_t amount);
  // Scrolls by the amount: no bound, no wrap.
  virtual void onClick(int32_t amount);
  virtual void refreshList();

  void destroy() override;
  bool set_visible(bool value) override;
  void setSize(double width, double height) override;
  double set_width(double value) override;
  double set_height(double value) override;
  double get_width() override;
  double get_height() override;
  Member add(const Member& sprite) override;

 private:
  // A default arrow button, or the given one wired to scroll; the box's stacking at
  // construction picks the arrow.
  Button prepareButton(const Button& given, int32_t amount, bool previous);
  double _boxWidth = 0;
  double _boxHeight = 0;
};

}  // namespace kite::addons::ui

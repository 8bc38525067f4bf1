#pragma once

#include <cstdint>
#include <vector>

#include "kite/util/KtColor.h"
#include "vellum/core/Ref.h"

namespace vellum::display {
class BitmapData;
}
namespace vellum::text {
class TextField;
}

namespace kite::system::debug {

// The debugger's one text style (small, single-line, not selectable, auto-sized from the
// left, in the debugger font) and the pass its icons take before they are shown.
class DebuggerUtil {
 public:
  DebuggerUtil() = delete;

  static constexpr kite::util::KtColor DEFAULT_COLOR = 0xFFFFFFFF;
  static constexpr int32_t DEFAULT_SIZE = 12;

  static vellum::core::Ref<vellum::text::TextField> createTextField(
      double x = 0, double y = 0, kite::util::KtColor color = DEFAULT_COLOR,
      int32_t size = DEFAULT_SIZE);
  // Any text-field class; the field comes back as it went in. Its text is left alone: the
  // format applies to text set afterwards. The colour's alpha byte becomes the field's alpha.
  template <typename T>
  static vellum::core::Ref<T> initTextField(const vellum::core::Ref<T>& field, double x = 0,
                                            double y = 0, kite::util::KtColor color = DEFAULT_COLOR,
                                            int32_t size = DEFAULT_SIZE) {
    applyStyle(*field, x, y, color, size);
    return field;
  }
  // Gives the bitmap back unchanged: icons need no resampling on this platform.
  static vellum::core::Ref<vellum::display::BitmapData> fixSize(
      const vellum::core::Ref<vellum::display::BitmapData>& bitmap);
  // The icons of the debugger's tool buttons, in their row's order: log, bitmap log, watch,
  // stats, draw debug, the two arrows, maximise, minimise, the kite.
  static std::vector<vellum::core::Ref<vellum::display::BitmapData>> toolIcons();

 private:
  static void applyStyle(vellum::text::TextField& field, double x, double y,
                         kite::util::KtColor color, int32_t size);
};

}  // namespace kite::system::debug

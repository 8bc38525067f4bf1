#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "kite/KtBasic.h"
#include "vellum/core/Callable.h"
#include "vellum/geom/Rectangle.h"

namespace vellum::display {
class Bitmap;
}

namespace kite::addons::plugin::screengrab {

// Captures the stage, or a region of it, into a bitmap and saves the capture as a PNG file
// chosen in a save dialog. As a plugin it captures on the release of one of its hotkeys; all
// settings and operations are class-wide, so they do not depend on the instance.
class KtScreenGrab : public KtBasic {
  VELLUM_CLASS(KtScreenGrab)
 public:
  void init();

  // The last capture.
  static vellum::core::Ref<vellum::display::Bitmap> screenshot;
  // Keys whose release captures; none never triggers.
  static std::optional<std::vector<int32_t>> _hotkeys;
  static bool _autoSave;
  static bool _autoHideMouse;
  // What a capture without a region of its own takes; the whole stage when unset. The main
  // class sets it to the window whenever it sets the window.
  static std::optional<vellum::geom::Rectangle> captureRegion;
  // The local time a file name is stamped with; the system clock when empty (tests set it).
  static vellum::core::Callable<std::tm()> localTime;

  static void defineCaptureRegion(int32_t x, int32_t y, int32_t width, int32_t height);
  static void clearCaptureRegion();
  static void defineHotKeys(const std::vector<int32_t>& keys, bool saveToFile = false,
                            bool hideMouse = false);
  // Leaves an empty list, not none.
  static void clearHotKeys();
  // Draws the whole stage through a translation by the region's corner into a transparent
  // bitmap of the region's floored size; the region given is copied, not kept.
  static vellum::core::Ref<vellum::display::Bitmap> grab(
      const std::optional<vellum::geom::Rectangle>& region = std::nullopt,
      bool saveToFile = false, bool hideMouse = false);
  // Encodes the last capture as PNG and writes it, whole or not at all, to the path the save
  // dialog answers. Nothing is written when there is no capture (said once), when the dialog
  // is cancelled or cannot open.
  static void save(const std::string& fileName = "");
  // An empty name becomes "grab-YYYY-MM-DD HH-MM-SS.png" in local time; a name not ending in
  // ".png" (case counts) gets it appended.
  static std::string fixFilename(const std::string& fileName);

  void update(double elapsed) override;
  // Clears the region and the hotkeys for every user.
  void destroy() override;
};

}  // namespace kite::addons::plugin::screengrab

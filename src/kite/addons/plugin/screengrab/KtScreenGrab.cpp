/*
 * Captures the stage, or a part of it, into a bitmap and can offer it to the player as a PNG file.
 * update watches the hot keys and calls grab, which can also be called directly; grab stores its
 * result in screenshot, and save encodes whatever is stored there. Writing happens later, when the
 * dialog's onSelect listener receives the chosen path. The settings are static, so all instances
 * share them.
 */
#include "kite/addons/plugin/screengrab/KtScreenGrab.h"

#include <cstdio>
#include <memory>
#include <string_view>

#include "kite/KtG.h"
#include "kite/addons/util/PNGEncoder.h"
#include "kite/input/keyboard/KtKeyboard.h"
#include "kite/input/mouse/KtMouse.h"
#include "loom/system/System.h"
#include "loom/ui/FileDialog.h"
#include "vellum/core/DurableFile.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/Bitmap.h"
#include "vellum/display/BitmapData.h"
#include "vellum/display/Stage.h"
#include "vellum/geom/Matrix.h"

namespace kite::addons::plugin::screengrab {

using vellum::core::Num;
using vellum::core::Ref;
using vellum::display::Bitmap;
using vellum::display::BitmapData;

Ref<Bitmap> KtScreenGrab::screenshot;
std::optional<std::vector<int32_t>> KtScreenGrab::_hotkeys;
bool KtScreenGrab::_autoSave = false;
bool KtScreenGrab::_autoHideMouse = false;
std::optional<vellum::geom::Rectangle> KtScreenGrab::captureRegion;
vellum::core::Callable<std::tm()> KtScreenGrab::localTime;

namespace {

// The statics outlast a run, so without this a new run would keep the hot keys, region and bitmap
// of the previous one.
const bool startReset = KtG::addStartReset([] {
  KtScreenGrab::screenshot = nullptr;
  KtScreenGrab::_hotkeys.reset();
  KtScreenGrab::_autoSave = false;
  KtScreenGrab::_autoHideMouse = false;
  KtScreenGrab::captureRegion.reset();
  KtScreenGrab::localTime = nullptr;
});

std::tm now() {
  // A localTime that is set takes the place of the system clock, which makes the generated file
  // names predictable.
  if (KtScreenGrab::localTime) return KtScreenGrab::localTime();
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

void writePng(const std::string& path, const std::vector<uint8_t>& bytes) {
  // This runs from the dialog's listener, so a failed write is reported on stderr here and not
  // thrown into the dialog code.
  try {
    vellum::core::DurableFile::write(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  } catch (const vellum::core::Error& e) {
    // The dialog did open and the player chose a place: what failed is the write there.
    std::fprintf(stderr, "KtScreenGrab.save: could not write %s: %s\n", path.c_str(), e.what());
  }
}

}  // namespace

void KtScreenGrab::init() {
  KtBasic::init();
}

void KtScreenGrab::defineCaptureRegion(int32_t x, int32_t y, int32_t width, int32_t height) {
  captureRegion = vellum::geom::Rectangle(x, y, width, height);
}

void KtScreenGrab::clearCaptureRegion() {
  captureRegion.reset();
}

void KtScreenGrab::defineHotKeys(const std::vector<int32_t>& keys, bool saveToFile,
                                 bool hideMouse) {
  _hotkeys = keys;
  _autoSave = saveToFile;
  _autoHideMouse = hideMouse;
}

void KtScreenGrab::clearHotKeys() {
  _hotkeys = std::vector<int32_t>();
  _autoSave = false;
  _autoHideMouse = false;
}

void KtScreenGrab::update(double /*elapsed*/) {
  // Acting on the release gives one capture per key stroke, not one per step while the key is
  // down. The empty region lets captureRegion apply.
  if (_hotkeys && KtG::keys && KtG::keys->anyJustReleased(_hotkeys))
    grab(std::nullopt, _autoSave, _autoHideMouse);
}

// The last screenshot is kept, so save still has something to write afterwards.
void KtScreenGrab::destroy() {
  clearCaptureRegion();
  clearHotKeys();
}

Ref<Bitmap> KtScreenGrab::grab(const std::optional<vellum::geom::Rectangle>& region,
                               bool saveToFile, bool hideMouse) {
  auto* stage = KtG::get_stage();
  vellum::geom::Rectangle bounds;
  // The argument comes first, then captureRegion, then the whole stage. With none of them bounds
  // stays empty and the bitmap has no pixels.
  if (region)
    bounds = *region;
  else if (captureRegion)
    bounds = *captureRegion;
  else if (stage)
    bounds = vellum::geom::Rectangle(0, 0, stage->get_stageWidth(), stage->get_stageHeight());
  // The bitmap starts fully transparent and stays so without a stage. Fractions are cut off: a
  // width of 100.7 gives 100 pixels.
  auto data = vellum::core::make<BitmapData>(Num::floorInt(bounds.width, 0),
                                             Num::floorInt(bounds.height, 0), true, 0u);
  auto bitmap = vellum::core::make<Bitmap>(data);
  vellum::geom::Matrix m;
  // Moves the region's corner to the bitmap's origin: for a region at (40, 20), that stage point
  // is drawn at (0, 0).
  m.translate(-bounds.x, -bounds.y);
  // The pointer is hidden just around the draw, so that it does not appear in the picture.
  if (hideMouse && KtG::mouse) KtG::mouse->set_visible(false);
  if (stage) data->draw(*stage, &m);
  if (hideMouse && KtG::mouse) KtG::mouse->set_visible(true);
  // Must be set before save, which takes its picture from this field and not from an argument.
  screenshot = bitmap;
  if (saveToFile) save();
  return bitmap;
}

void KtScreenGrab::save(const std::string& fileName) {
  if (!screenshot) {
    // Keeps repeated calls from flooding stderr: the message appears once per process.
    static bool said = false;
    if (!said) std::fprintf(stderr, "KtScreenGrab.save: nothing has been captured yet\n");
    said = true;
    return;
  }
  const auto& data = screenshot->get_bitmapData();
  if (!data) return;
  const std::string name = fixFilename(fileName);
  // The listener carries the bytes, so a later answer does not depend on `screenshot`.
  auto bytes = std::make_shared<const std::vector<uint8_t>>(
      kite::addons::util::PNGEncoder::encode(*data));
  auto dialog = vellum::core::make<loom::ui::FileDialog>();
  // The chosen path goes through fixFilename again, because the player may have typed a name
  // without ".png".
  dialog->onSelect.add(
      [bytes](const std::string& chosen) { writePng(fixFilename(chosen), *bytes); });
  try {
    dialog->browse(loom::ui::FileDialogType::SAVE, "*.png",
                   loom::system::System::get_documentsDirectory(), name);
  } catch (const vellum::core::Error& e) {
    // A dialog that cannot open writes nothing rather than into the working folder.
    std::fprintf(stderr, "KtScreenGrab.save: the save dialog did not open: %s\n", e.what());
  }
}

std::string KtScreenGrab::fixFilename(const std::string& fileName) {
  if (fileName.empty()) {
    const std::tm tm = now();
    char stamp[64];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &tm);
    std::string s = stamp;
    // Colons are not allowed in file names on Windows, so a time of 10:20:30 becomes 10-20-30.
    for (char& c : s)
      if (c == ':') c = '-';
    return "grab-" + s + ".png";
  }
  // A name under four characters is compared whole, since size() - 4 would wrap round and make
  // substr throw. The test is case-sensitive: "shot.PNG" becomes "shot.PNG.png".
  const std::string tail = fileName.size() < 4 ? fileName : fileName.substr(fileName.size() - 4);
  if (tail != ".png") return fileName + ".png";
  return fileName;
}

}  // namespace kite::addons::plugin::screengrab

VELLUM_DEFINE_CLASS(kite::addons::plugin::screengrab::KtScreenGrab,
                    "kite.addons.plugin.screengrab.KtScreenGrab", kite::KtBasic) {
  c.constructor();
}

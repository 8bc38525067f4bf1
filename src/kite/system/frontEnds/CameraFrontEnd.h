#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "kite/KtBasic.h"
#include "kite/util/KtAxes.h"
#include "vellum/core/Callable.h"
#include "vellum/core/Object.h"

namespace vellum::display {
class BitmapData;
class Graphics;
}

namespace kite::system::frontEnds {

// The engine's cameras, in one ordered list that is also KtCamera::defaultCameras. The game
// object holds each camera's display object, below its input container.
class CameraFrontEnd : public vellum::core::Object {
 public:
  void init();

  vellum::core::Ref<KtCameraList> list;
  bool useBufferLocking = false;

  using Callback = vellum::core::Callable<void()>;

  // Appends the camera, numbers it by its index and puts its display object into the game
  // below the input container.
  vellum::core::Ref<KtCamera> add(const vellum::core::Ref<KtCamera>& camera);
  // Takes the camera out of the list and the game (in tile mode the others are numbered
  // again), then destroys it when asked, listed or not.
  void remove(const vellum::core::Ref<KtCamera>& camera, bool destroy = true);
  // Destroys every camera, then starts the list again with the given camera or, without one,
  // a new camera over the whole game; that camera becomes KtG::camera with ID 0.
  void reset(const vellum::core::Ref<KtCamera>& newCamera = nullptr);
  void update(double elapsed);
  // Prepares every existing, visible camera for the frame and paints its background.
  void lock();
  void render();
  void unlock();
  void resize();

  // On every listed camera, with the arguments passed on.
  void flash(uint32_t color = 0xFFFFFFFF, double duration = 1, const Callback& onComplete = {},
             bool force = false);
  void fade(uint32_t color = 0xFF000000, double duration = 1, bool fadeIn = false,
            const Callback& onComplete = {}, bool force = false);
  void shake(double intensity = 0.05, double duration = 0.5, const Callback& onComplete = {},
             bool force = true, std::optional<kite::util::KtAxes> axes = std::nullopt);

  // The main camera's background colour, opaque black without one.
  uint32_t get_bgColor() const;
  // Written into every camera.
  uint32_t set_bgColor(uint32_t color);

 private:
  // Ends the redraws of the buffers lock began.
  void endRedraws();

  // The blit buffers and tile canvases between lock and unlock, so each redraw ends though its
  // camera changed.
  std::vector<vellum::core::Ref<vellum::display::BitmapData>> _redrawn;
  std::vector<vellum::core::Ref<vellum::display::Graphics>> _redrawnGraphics;
};

}  // namespace kite::system::frontEnds

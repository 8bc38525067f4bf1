#pragma once

#include <cstdint>

#include "kite/KtBasic.h"
#include "vellum/core/Object.h"

namespace kite::system::frontEnds {

// The engine's cameras, in one ordered list that is also KtCamera::defaultCameras. The game
// object holds each camera's display object, below its input container.
class CameraFrontEnd : public vellum::core::Object {
 public:
  void init();

  vellum::core::Ref<KtCameraList> list;
  bool useBufferLocking = false;

  // Appends the camera and puts its display object into the game below the input container.
  vellum::core::Ref<KtCamera> add(const vellum::core::Ref<KtCamera>& camera);
  // Destroys every camera, then starts the list again with the given camera or, without one,
  // a new camera over the whole game; that camera becomes KtG::camera with ID 0.
  void reset(const vellum::core::Ref<KtCamera>& newCamera = nullptr);
  void update(double elapsed);
  // Prepares every existing, visible camera for the frame and paints its background.
  void lock();
  void render();
  void unlock();
  void resize();

  // The main camera's background colour, opaque black without one.
  uint32_t get_bgColor() const;
  // Written into every camera.
  uint32_t set_bgColor(uint32_t color);
};

}  // namespace kite::system::frontEnds

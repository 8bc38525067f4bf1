/*
 * Holds the list of cameras and takes them through each frame. lock clears the visible cameras and
 * begins tracking what is drawn, render lets each one draw, and unlock adds the effects and ends
 * the tracking, so the three belong in that order. KtG::renderBlit decides whether a camera is
 * drawn to its buffer or its canvas. The list is shared with KtCamera::defaultCameras, and a
 * camera's ID is its position in it.
 */
#include "kite/system/frontEnds/CameraFrontEnd.h"

#include <algorithm>

#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/KtGame.h"
#include "vellum/display/BitmapData.h"
#include "vellum/display/Graphics.h"
#include "vellum/display/Sprite.h"

namespace kite::system::frontEnds {

using vellum::core::make;
using vellum::core::Ref;

void CameraFrontEnd::init() {
  list = std::make_shared<KtCameraList>();
  // Both names refer to one list object, so cameras added or removed later show up in the defaults
  // too.
  KtCamera::defaultCameras = list;
}

Ref<KtCamera> CameraFrontEnd::add(const Ref<KtCamera>& camera) {
  if (!camera) return camera;
  if (KtG::game && camera->flashSprite) {
    auto& game = *KtG::game;
    const auto& input = game._inputContainer;
    // Inserting at the input container's index puts the flash sprite directly beneath it. The
    // parent is checked first because the index only has meaning for a child of the game.
    if (input && input->get_parent() == &game)
      game.addChildAt(camera->flashSprite, game.getChildIndex(input));
    else
      game.addChild(camera->flashSprite);
  }
  list->push_back(camera);
  // The ID is the index just filled: the third camera gets 2.
  camera->ID = static_cast<int32_t>(list->size()) - 1;
  return camera;
}

void CameraFrontEnd::remove(const Ref<KtCamera>& camera, bool destroy) {
  auto it = std::find(list->begin(), list->end(), camera);
  if (camera && it != list->end()) {
    if (KtG::game && camera->flashSprite && camera->flashSprite->get_parent() == KtG::game.get())
      KtG::game->removeChild(camera->flashSprite);
    list->erase(it);
  }
  // With tile rendering the IDs are made to match the positions again: after the second of three
  // cameras goes, the last one changes from 2 to 1.
  if (KtG::renderTile)
    for (size_t i = 0; i < list->size(); ++i)
      if ((*list)[i]) (*list)[i]->ID = static_cast<int32_t>(i);
  // Applies even to a camera that was not in the list.
  if (destroy && camera) camera->destroy();
}

void CameraFrontEnd::reset(const Ref<KtCamera>& newCamera) {
  // Walk a copy: a camera's destroy must not change the walk.
  KtCameraList old = *list;
  for (const auto& camera : old) {
    if (!camera) continue;
    if (KtG::game && camera->flashSprite && camera->flashSprite->get_parent() == KtG::game.get())
      KtG::game->removeChild(camera->flashSprite);
    camera->destroy();
  }
  list->clear();
  // The cameras listed before are destroyed by now, so newCamera must not be one of them. Without
  // one, a camera of the game's full size is made.
  Ref<KtCamera> camera =
      newCamera ? newCamera : make<KtCamera>(0.0, 0.0, KtG::width, KtG::height, 0.0);
  add(camera);
  KtG::camera = camera;
  camera->ID = 0;
  // Points the defaults back at this list in case they were set to another since init.
  KtCamera::defaultCameras = list;
}

void CameraFrontEnd::update(double elapsed) {
  // The size is read anew at each step and the camera held by its own reference, so an update that
  // adds or removes cameras cannot leave the loop with a dangling one.
  for (size_t i = 0; i < list->size(); ++i) {
    Ref<KtCamera> camera = (*list)[i];
    if (camera && camera->exists && camera->active) camera->update(elapsed);
  }
}

void CameraFrontEnd::lock() {
  // Closes redraws still open from a lock that no unlock followed, so nothing is begun twice.
  endRedraws();
  for (size_t i = 0; i < list->size(); ++i) {
    Ref<KtCamera> camera = (*list)[i];
    if (!camera || !camera->exists || !camera->visible) continue;
    if (KtG::renderBlit) {
      // Comes before the buffer is locked and remembered, so that both apply to the buffer in use
      // after any resize.
      camera->checkResize();
      if (useBufferLocking && camera->buffer) camera->buffer->lock();
      // Drawn afresh every frame: only a picture that differs from the last marks a change.
      if (camera->buffer) {
        camera->buffer->beginRedraw();
        _redrawn.push_back(camera->buffer);
      }
    } else {
      camera->clearDrawStack();
      if (camera->canvas) {
        // Drawn afresh every frame: only commands that differ from the last mark a change.
        const auto& graphics = camera->canvas->get_graphics();
        // Begun before the clear, so that clearing is itself part of the redraw.
        graphics->beginRedraw();
        _redrawnGraphics.push_back(graphics);
        graphics->clear();
      }
    }
    if (KtG::renderBlit) {
      camera->fill(camera->bgColor, camera->useBgAlphaBlending);
      camera->screenDirty = true;
    } else {
      // Here colour and opacity go in separately, so the top byte is split off: 0x80FF0000 becomes
      // colour 0xFF0000 with alpha 128 / 255, about 0.5.
      camera->fill(camera->bgColor & 0xFFFFFF, camera->useBgAlphaBlending,
                   static_cast<double>(camera->bgColor >> 24) / 255.0);
    }
  }
}

void CameraFrontEnd::render() {
  for (size_t i = 0; i < list->size(); ++i) {
    Ref<KtCamera> camera = (*list)[i];
    if (camera && camera->exists && camera->visible) camera->render();
  }
}

void CameraFrontEnd::unlock() {
  for (size_t i = 0; i < list->size(); ++i) {
    Ref<KtCamera> camera = (*list)[i];
    if (!camera || !camera->exists || !camera->visible) continue;
    // Effects are drawn before the buffer is unlocked and the redraws end, so they belong to the
    // frame's picture.
    camera->drawFX();
    if (KtG::renderBlit) {
      if (useBufferLocking && camera->buffer) camera->buffer->unlock();
      camera->screenDirty = true;
    }
  }
  endRedraws();
}

void CameraFrontEnd::endRedraws() {
  // Every buffer begun, whatever became of its camera since (hidden, gone, given a new one).
  for (const auto& buffer : _redrawn) buffer->endRedraw();
  _redrawn.clear();
  for (const auto& graphics : _redrawnGraphics) graphics->endRedraw();
  _redrawnGraphics.clear();
}

void CameraFrontEnd::resize() {
  for (size_t i = 0; i < list->size(); ++i) {
    Ref<KtCamera> camera = (*list)[i];
    if (camera) camera->onResize();
  }
}

void CameraFrontEnd::flash(uint32_t color, double duration, const Callback& onComplete,
                           bool force) {
  // Walk a copy: a callback may change the list.
  const KtCameraList cameras = *list;
  // Each camera is handed the same onComplete, so it is not a single signal that all of them have
  // finished.
  for (const auto& camera : cameras)
    if (camera) camera->flash(color, duration, onComplete, force);
}

void CameraFrontEnd::fade(uint32_t color, double duration, bool fadeIn, const Callback& onComplete,
                          bool force) {
  const KtCameraList cameras = *list;
  for (const auto& camera : cameras)
    if (camera) camera->fade(color, duration, fadeIn, onComplete, force);
}

void CameraFrontEnd::shake(double intensity, double duration, const Callback& onComplete,
                           bool force, std::optional<kite::util::KtAxes> axes) {
  const KtCameraList cameras = *list;
  for (const auto& camera : cameras)
    if (camera) camera->shake(intensity, duration, onComplete, force, axes);
}

// Reads the main camera only, though set_bgColor writes to every camera in the list. With no main
// camera the answer is opaque black.
uint32_t CameraFrontEnd::get_bgColor() const {
  return KtG::camera ? KtG::camera->bgColor : 0xFF000000u;
}

uint32_t CameraFrontEnd::set_bgColor(uint32_t color) {
  for (const auto& camera : *list)
    if (camera) camera->bgColor = color;
  return color;
}

}  // namespace kite::system::frontEnds

/*
 * Gives the objects of the frame loop their life-cycle flags and their cameras. kill, revive and
 * destroy change the flags through the virtual setters, so overrides in derived classes see the
 * change. An object without a camera list of its own falls back to the shared default list.
 */
#include "kite/KtBasic.h"

#include "kite/KtCamera.h"
#include "kite/util/KtStringUtil.h"
#include "kite/util/LabelValuePair.h"
#include "vellum/core/Reflect.h"

namespace kite {

using vellum::core::Ref;

void KtBasic::init() {
  // Written directly, not through the setters, so no override runs during this step.
  ID = -1;
  active = visible = alive = exists = true;
  kiteType = KIND_BASIC;
  _cameras = nullptr;
}

void KtBasic::destroy() {
  // Set first, so an overridden set_exists already sees get_destroyed() true.
  _destroyed = true;
  set_exists(false);
  _cameras = nullptr;
}

void KtBasic::kill() {
  set_alive(false);
  set_exists(false);
}

void KtBasic::revive() {
  set_alive(true);
  set_exists(true);
}

void KtBasic::update(double /*elapsed*/) {}

void KtBasic::draw() {}

bool KtBasic::set_visible(bool value) {
  return visible = value;
}

bool KtBasic::set_active(bool value) {
  return active = value;
}

bool KtBasic::set_exists(bool value) {
  return exists = value;
}

bool KtBasic::set_alive(bool value) {
  return alive = value;
}

Ref<KtCamera> KtBasic::get_camera() {
  // An own list that is empty counts as none here, whereas get_cameras returns it.
  if (_cameras && !_cameras->empty()) return _cameras->front();
  const auto& defaults = KtCamera::defaultCameras;
  return defaults && !defaults->empty() ? defaults->front() : nullptr;
}

// Replaces the first entry in place, so every object that was given the same list sees the new
// camera. Without an own list a new one is made, and the default list stays untouched.
Ref<KtCamera> KtBasic::set_camera(const Ref<KtCamera>& camera) {
  if (!_cameras)
    _cameras = std::make_shared<KtCameraList>(KtCameraList{camera});
  else if (_cameras->empty())
    _cameras->push_back(camera);
  else
    _cameras->front() = camera;
  return camera;
}

const Ref<KtCameraList>& KtBasic::get_cameras() {
  return _cameras ? _cameras : KtCamera::defaultCameras;
}

Ref<KtCameraList> KtBasic::set_cameras(const Ref<KtCameraList>& list) {
  return _cameras = list;
}

std::string KtBasic::toString() {
  using kite::util::LabelValuePair;
  return kite::util::KtStringUtil::getDebugString(
      {LabelValuePair::weak("active", active), LabelValuePair::weak("visible", visible),
       LabelValuePair::weak("alive", alive), LabelValuePair::weak("exists", exists)});
}

}  // namespace kite

VELLUM_DEFINE_CLASS(kite::KtBasic, "kite.KtBasic", vellum::core::Object) {
  // Flags written by name go through their setters as well; ID and kiteType are plain fields.
  c.field("ID", &KtBasic::ID)
      .property("active", &KtBasic::active, &KtBasic::set_active)
      .property("visible", &KtBasic::visible, &KtBasic::set_visible)
      .property("alive", &KtBasic::alive, &KtBasic::set_alive)
      .property("exists", &KtBasic::exists, &KtBasic::set_exists)
      .field("kiteType", &KtBasic::kiteType)
      .method("destroy", &KtBasic::destroy)
      .method("kill", &KtBasic::kill)
      .method("revive", &KtBasic::revive)
      .method("update", &KtBasic::update)
      .method("draw", &KtBasic::draw)
      .constructor();
}

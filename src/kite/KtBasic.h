#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kite/util/IKtDestroyable.h"
#include "vellum/core/Object.h"

namespace kite {

class KtCamera;

// A list of cameras, shared by reference: an object keeps the list it is given, not a copy.
using KtCameraList = std::vector<vellum::core::Ref<KtCamera>>;

// The root of everything that takes part in the frame loop. Containers update members that
// exist and are active and draw members that exist and are visible. Every change of a flag
// made here goes through its virtual setter, so derived classes can pass it on.
class KtBasic : public vellum::core::Object, public kite::util::IKtDestroyable {
  VELLUM_CLASS(KtBasic)

 public:
  // Values of kiteType, read by the overlap code instead of a type test.
  static constexpr int32_t KIND_BASIC = 0;
  static constexpr int32_t KIND_OBJECT = 1;
  static constexpr int32_t KIND_GROUP = 2;
  static constexpr int32_t KIND_TILEMAP = 3;
  static constexpr int32_t KIND_SPRITEGROUP = 4;

  void init();

  // Free for the game's use.
  int32_t ID = -1;
  bool active = true;
  bool visible = true;
  bool alive = true;
  bool exists = true;
  int32_t kiteType = KIND_BASIC;

 private:
  // Beside the flags, in what would be padding: a group's scans read a member's flags, and
  // the object stays as small as its fields make it.
  bool _destroyed = false;

 public:

  // No longer exists, and forgets its own cameras; alive, active and visible stay.
  void destroy() override;
  virtual void kill();
  virtual void revive();
  virtual void update(double elapsed);
  virtual void draw();
  virtual bool set_visible(bool value);
  virtual bool set_active(bool value);
  virtual bool set_exists(bool value);
  virtual bool set_alive(bool value);
  // True once destroy() has run. A callback may destroy its object in the middle of the
  // object's update: every update path checks this after calling out and stops there.
  bool get_destroyed() const { return _destroyed; }
  // The first own camera, else the first default camera, else none.
  virtual vellum::core::Ref<KtCamera> get_camera();
  virtual vellum::core::Ref<KtCamera> set_camera(const vellum::core::Ref<KtCamera>& camera);
  // The own list when set (even empty), else KtCamera::defaultCameras.
  virtual const vellum::core::Ref<KtCameraList>& get_cameras();
  // None goes back to the default list.
  virtual vellum::core::Ref<KtCameraList> set_cameras(const vellum::core::Ref<KtCameraList>& list);

  // "(active: true | visible: true | alive: true | exists: true)"
  std::string toString() override;

 protected:
  vellum::core::Ref<KtCameraList> _cameras;
};

}  // namespace kite

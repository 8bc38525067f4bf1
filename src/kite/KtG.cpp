#include "kite/KtG.h"

#include <string>

#include "kite/KtBasic.h"
#include "kite/KtCamera.h"
#include "kite/KtObject.h"
#include "kite/math/KtRandom.h"
#include "kite/math/KtRect.h"
#include "kite/system/KtQuadTree.h"
#include "kite/system/KtVersion.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "kite/system/frontEnds/BitmapLogFrontEnd.h"
#include "kite/system/frontEnds/ConsoleFrontEnd.h"
#include "kite/system/frontEnds/DebuggerFrontEnd.h"
#include "kite/system/frontEnds/LogFrontEnd.h"
#include "kite/system/frontEnds/SignalFrontEnd.h"
#include "kite/system/frontEnds/WatchFrontEnd.h"
#include "vellum/core/Error.h"

namespace kite {

using namespace kite::system::frontEnds;
using vellum::core::make;
using vellum::core::Ref;

// Definition order is initialisation order.
double KtG::timeScale = 1.0;
constinit Ref<KtCamera> KtG::camera;
Ref<kite::system::KtVersion> KtG::VERSION = make<kite::system::KtVersion>(4, 1, 0);
bool KtG::renderBlit = false;
bool KtG::renderTile = false;
double KtG::elapsed = 0;
int32_t KtG::width = 0;
int32_t KtG::height = 0;
Ref<kite::math::KtRect> KtG::worldBounds = kite::math::KtRect::get(0, 0, 0, 0);
Ref<kite::math::KtRandom> KtG::random = make<kite::math::KtRandom>();
Ref<ConsoleFrontEnd> KtG::console = make<ConsoleFrontEnd>();
Ref<LogFrontEnd> KtG::log = make<LogFrontEnd>();
Ref<BitmapLogFrontEnd> KtG::bitmapLog = make<BitmapLogFrontEnd>();
Ref<WatchFrontEnd> KtG::watch = make<WatchFrontEnd>();
Ref<DebuggerFrontEnd> KtG::debugger = make<DebuggerFrontEnd>();
namespace {
// Until the camera front end owns the camera list, the hub publishes an empty one.
[[maybe_unused]] const bool camerasPublished =
    (KtCamera::defaultCameras = std::make_shared<KtCameraList>(), true);
}  // namespace
Ref<SignalFrontEnd> KtG::signals = make<SignalFrontEnd>();

// ---- Overlap queries ---------------------------------------------------------------------

int32_t KtG::worldDivisions = 6;

namespace {

bool overlapRunning = false;

// What stands in for a missing first argument: the game object's current state, once the
// hub knows the game object. Without one there is nothing to test.
Ref<KtBasic> currentState() {
  return nullptr;
}

}  // namespace

bool KtG::overlap(const Ref<KtBasic>& objectOrGroup1, const Ref<KtBasic>& objectOrGroup2,
                  const OverlapNotify& notifyCallback, const OverlapProcess& processCallback) {
  using kite::system::KtQuadTree;
  if (overlapRunning) {
    throw vellum::core::Error("KtG.overlap: an overlap query cannot start inside another");
  }
  if (worldDivisions < 1) {
    throw vellum::core::Error("KtG.worldDivisions must be at least 1, not " +
                              std::to_string(worldDivisions));
  }
  Ref<KtBasic> first = objectOrGroup1 ? objectOrGroup1 : currentState();
  Ref<KtBasic> second = objectOrGroup2 == first ? nullptr : objectOrGroup2;
  KtQuadTree::divisions = worldDivisions;
  const kite::math::KtRect& bounds = *worldBounds;
  Ref<KtQuadTree> tree = KtQuadTree::recycle(bounds.x, bounds.y, bounds.width, bounds.height);
  // The tree goes back to its cache also when a callback throws.
  struct Release {
    Ref<KtQuadTree>& tree;
    ~Release() {
      tree->destroy();
      overlapRunning = false;
    }
  } release{tree};
  overlapRunning = true;
  tree->load(first, second, notifyCallback, processCallback);
  return tree->execute();
}

bool KtG::collide(const Ref<KtBasic>& objectOrGroup1, const Ref<KtBasic>& objectOrGroup2,
                  const OverlapNotify& notifyCallback) {
  return overlap(objectOrGroup1, objectOrGroup2, notifyCallback, &KtObject::separate);
}

Ref<BitmapFrontEnd> KtG::bitmap = make<BitmapFrontEnd>();

}  // namespace kite

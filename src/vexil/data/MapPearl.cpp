/*
 * Builds the sprite of one map node and keeps its links to other nodes. The short init makes an
 * empty sprite with its rewards; the long one fills in the node's values and ends in
 * refreshGraphic, which goes from state and kind to a sphere name, an image path and a scaled
 * sheet of frames. setDestroy takes that path again, while setHighlighted only switches frames.
 * Links are lists of ids, and the two link methods keep both ends in step by calling each other.
 */
#include "vexil/data/MapPearl.h"

#include "vellum/core/Reflect.h"

#include <algorithm>

#include "kite/addons/ui/U.h"
#include "kite/animation/KtAnimationController.h"
#include "vellum/display/BitmapData.h"
#include "vexil/data/SquareScale.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using vellum::core::make;
using vellum::core::Ref;

// Runs before the long init, because the scale and style set here decide which image
// refreshGraphic loads and how large it is drawn.
void MapPearl::init(double drawScale_, bool drawSmooth_) {
  drawScale = drawScale_;
  drawSmooth = drawSmooth_;
  KtSprite::init(0, 0);
  for (Ref<ScenarioReward>* r :
       {&easyNormalReward, &easyPerfectReward, &medNormalReward, &medPerfectReward,
        &hardNormalReward, &hardPerfectReward, &casualNormalReward, &casualPerfectReward,
        &specialReward})
    *r = make<ScenarioReward>();
}

void MapPearl::init(Text level_, Text level_id_, double x_, double y_, int32_t id_,
                    Text description_, Text type_, Text destroy_desc_, Text sub_type_) {
  id = id_;
  level = std::move(level_);
  level_id = std::move(level_id_);
  mapCoords = kite::math::KtPoint::get(x_, y_);
  description = std::move(description_);
  destroy_desc = destroy_desc_.value_or("");
  type = std::move(type_);
  sub_type = sub_type_.value_or("");
  set_x(x_);
  set_y(y_);
  // Comes last, since the sphere is chosen from the type and sub_type set above.
  refreshGraphic();
}

std::string MapPearl::sphereName() const {
  // The destroyed state is tested before the kind, so a destroyed node shows the black sphere even
  // when its kind is none of the three.
  if (is_destroyed) return "blacksphere";
  if (type == PLACE) return sub_type == "upgrade" ? "goldsphere" : "bluesphere";
  if (type == BATTLE) return "redsphere";
  if (type == SIDEQUEST) return "purplesphere";
  return "";
}

std::string MapPearl::spherePath() const {
  const std::string sphere = sphereName();
  if (sphere.empty()) return "";
  return std::string("assets/gfx/") + (drawSmooth ? "_hd/" : "_orig/") + "worldmap/" + sphere +
         ".png";
}

void MapPearl::refreshGraphic() {
  const std::string path = spherePath();
  // A kind outside the three names no file: the sprite keeps what it shows.
  if (path.empty()) return;
  const Ref<vellum::display::BitmapData> image = kite::addons::ui::U::getBmp(path);
  if (!image) throw vellum::core::Error("MapPearl: no sphere image at " + path);
  // Four square frames stacked: a frame is as tall as the image is wide.
  const int32_t tw = Conventions::toInt(image->height() * 0.25);
  // The frames being square, both values come out the same: an image 40 wide and 160 high gives
  // 160 * 0.25 = 40 and 40. With a sphereScale of 0.5 the drawn frame is then 20 by 20.
  const int32_t th = image->width();
  sphereScale = SquareScale::figureScale(drawScale, SquareScale::fineness(path));
  const int32_t fw = Conventions::toInt(tw * sphereScale);
  const int32_t fh = Conventions::toInt(th * sphereScale);
  // Catches an image or a scale that would leave a frame without a single pixel, before any
  // tileset is built from it.
  if (tw < 1 || th < 1 || fw < 1 || fh < 1)
    throw vellum::core::Error("MapPearl: the sphere " + path + " is too small at scale " +
                              Conventions::print(sphereScale));
  const std::string key =
      UU::scaleAndPadTileset(path, 0, tw, th, fw, sphereScale, fh, drawSmooth);
  loadGraphic(key, true, fw, fh);
  animation->add("default", std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{0, 1, 2, 3}),
                 0);
  animation->play("default", true);
  animation->set_frameIndex(0);
}

void MapPearl::setDestroy(bool destroyed) {
  is_destroyed = destroyed;
  refreshGraphic();
}

void MapPearl::setHighlighted(int32_t state) {
  if (state == litState) return;
  litState = state;
  // A state outside 0 to 3 is remembered but leaves the current frame showing.
  if (state >= 0 && state <= 3 && animation) animation->set_frameIndex(state);
}

void MapPearl::addAdjacentPearl(const Ref<MapPearl>& other) {
  if (!other) return;
  if (std::find(adjPearls.begin(), adjPearls.end(), other->id) == adjPearls.end())
    adjPearls.push_back(other->id);
  // The own list is filled before the other node is asked to link back, which is what ends the
  // recursion. Linking 3 to 7 puts 7 in the list of 3, then 7 calls back, adds 3, finds itself
  // already listed and stops.
  const auto& theirs = other->adjPearls;
  if (std::find(theirs.begin(), theirs.end(), id) == theirs.end())
    other->addAdjacentPearl(self<MapPearl>());
}

void MapPearl::removeAdjacentPearl(const Ref<MapPearl>& other) {
  if (!other) return;
  auto at = std::find(adjPearls.begin(), adjPearls.end(), other->id);
  // Erased before the other side is called, so the call back finds nothing left to remove here and
  // the recursion ends.
  if (at != adjPearls.end()) adjPearls.erase(at);
  const auto& theirs = other->adjPearls;
  if (std::find(theirs.begin(), theirs.end(), id) != theirs.end())
    other->removeAdjacentPearl(self<MapPearl>());
}

bool MapPearl::isAdjacent(const Ref<MapPearl>& other) const {
  return other && other->isVisible &&
         std::find(adjPearls.begin(), adjPearls.end(), other->id) != adjPearls.end();
}

void MapPearl::destroy() {
  KtSprite::destroy();
  for (Ref<ScenarioReward>* r :
       {&easyNormalReward, &easyPerfectReward, &medNormalReward, &medPerfectReward,
        &hardNormalReward, &hardPerfectReward, &casualNormalReward, &casualPerfectReward,
        &specialReward}) {
    // The pointer is tested because it is cleared right after, so a second destroy passes over the
    // rewards.
    if (*r) (*r)->destroy();
    *r = nullptr;
  }
  adjPearls.clear();
  mapCoords = nullptr;
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::MapPearl, "com.corvanta.vexil.MapPearl",
                    kite::KtSprite) {
  using P = com::corvanta::vexil::MapPearl;
  c.field("easyNormalReward", &P::easyNormalReward)
      .field("easyPerfectReward", &P::easyPerfectReward)
      .field("medNormalReward", &P::medNormalReward)
      .field("medPerfectReward", &P::medPerfectReward)
      .field("hardNormalReward", &P::hardNormalReward)
      .field("hardPerfectReward", &P::hardPerfectReward)
      .field("casualNormalReward", &P::casualNormalReward)
      .field("casualPerfectReward", &P::casualPerfectReward)
      .constructor();
}

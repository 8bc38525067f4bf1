/*
 * Turns an entity graphics definition into a drawable sprite. loadEntityGraphics leads: it looks
 * for a finished scaled sheet in the bitmap cache, otherwise lets basicLoad fetch or recolour the
 * art and doScale resize it, and files the animations last, against the final frames. Cache keys
 * carry colouring, scale and the part of the sheet drawn, since other sprites share those
 * pictures. A stacked look keeps one tinted sprite per colour layer in _layerSprites, with its
 * colour and alpha at the same position in _layerSpriteProperties. The setters, updates and draws
 * hand the main sprite's state on to these layers.
 */
#include "kite/editors/EntitySprite.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "kite/KtG.h"
#include "kite/addons/ui/U.h"
#include "kite/animation/KtAnimation.h"
#include "kite/animation/KtAnimationController.h"
#include "kite/editors/EntitySkin.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/graphics/frames/KtAtlasFrames.h"
#include "kite/graphics/frames/KtFrame.h"
#include "kite/graphics/frames/KtFramesCollection.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "kite/util/KtArrayUtil.h"
#include "kite/util/KtDestroyUtil.h"
#include "vellum/Assets.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/BitmapData.h"
#include "vellum/geom/Matrix.h"

namespace kite::editors {

using kite::addons::ui::U;
using kite::graphics::KtGraphic;
using kite::graphics::frames::KtAtlasFrames;
using kite::graphics::frames::KtFrame;
using kite::group::KtSpriteGroup;
using kite::util::KtArrayUtil;
using kite::util::KtDestroyUtil;
using vellum::core::Error;
using vellum::core::make;
using vellum::core::Num;
using vellum::core::Ref;
using vellum::display::BitmapData;
using vellum::display::BlendMode;
using vellum::geom::ColorTransform;

namespace {
// The key a scaled first frame is kept under, apart from the whole scaled sheet.
constexpr const char* STILL_SUFFIX = "#still";

// Below this a scale counts as 1 for smoothing.
constexpr double SCALE_EPSILON = 1e-8;
// A colour transform works on pieces of at most this many pixels a side.
constexpr int32_t MAX_TRANSFORM_SIDE = 2048;

// The graphic the cache holds under the key, or none.
Ref<KtGraphic> cached(const std::string& key) {
  return KtG::bitmap ? KtG::bitmap->get(key) : nullptr;
}

// The sheet magnified by whole factors without smoothing, as the scaled draw over a clear
// bitmap leaves it (each pixel a block of kx by ky, one without alpha clear), written block by
// block: the general draw samples every pixel, and the recruit panel's sheets at 1920x1080 made
// its frame late.
Ref<BitmapData> magnifiedWhole(const BitmapData& source, int32_t kx, int32_t ky) {
  const int32_t sw = source.width(), sh = source.height();
  // Sizes are multiplied as size_t, so a large sheet does not overflow 32 bits. A 2 by 1 sheet
  // with kx 3 and ky 2 becomes 6 by 2.
  const size_t ow = static_cast<size_t>(sw) * static_cast<size_t>(kx);
  std::vector<uint32_t> pixels(ow * static_cast<size_t>(sh) * static_cast<size_t>(ky));
  for (int32_t y = 0; y < sh; ++y) {
    const uint32_t* sp = source.row(y);
    uint32_t* first = pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(ky) * ow;
    uint32_t* dp = first;
    // Fills the top line of the block row: with kx 3, source pixel 1 covers columns 3 to 5. The
    // other ky - 1 lines are copies of this one.
    for (int32_t x = 0; x < sw; ++x, dp += kx)
      std::fill_n(dp, kx, (sp[x] >> 24) != 0 ? sp[x] : 0u);
    for (int32_t r = 1; r < ky; ++r) std::copy_n(first, ow, first + static_cast<size_t>(r) * ow);
  }
  return BitmapData::fromImageData(Num::toInt(static_cast<double>(ow)), sh * ky,
                                   std::move(pixels), true);
}

std::string skinImageId(const EntitySkin& skin, const std::string& image) {
  return skin.path.value_or("") + "/" + image;
}

// floor((base / 255) × factor × 255 + 0.5), in that order, held to a byte.
uint32_t tintChannel(uint32_t base, double factor) {
  // Base 200 with factor 128/255 gives 100.39, and so 100.
  const double v = std::floor((static_cast<double>(base) / 255.0) * factor * 255.0 + 0.5);
  return static_cast<uint32_t>(std::clamp(v, 0.0, 255.0));
}

// Each live layer sprite in order (the count taken once), the group and every member held, so
// a member's step or draw cannot free them under the walk.
template <typename F>
void eachLayer(const Ref<KtSpriteGroup>& group, F&& visit) {
  // Members without an animation controller are passed over, because the callers use it without a
  // test.
  if (!group || !group->_sprites) return;
  const Ref<KtSpriteGroup> layers = group;
  const auto members = layers->_sprites;
  const size_t count = members->size();
  // The size is tested again on each round because a visit may shrink the list. Members that a
  // visit adds wait for the next walk.
  for (size_t i = 0; i < count && i < members->size(); ++i) {
    const Ref<KtSprite> member = (*members)[i];
    if (member && member->animation) visit(*layers, *member);
  }
}

// The animations the controller holds are those the definitions file, one for one (same
// names and frame lists, every frame within the sprite's `frames`): a sprite loading the same
// graphic again, as a pooled one does, then sets them back as new from the definitions (rate,
// looping, flips) instead of making them again.
bool reviveAnimations(kite::animation::KtAnimationController& controller,
                      const EntityGraphics::AnimationMap& animations, int32_t frames) {
  if (controller._prerotated) return false;
  size_t filed = 0;
  // This pass only compares and the next one writes, so a false answer leaves the controller as it
  // was.
  for (const auto& [animName, data] : animations) {
    if (!data || !data->frames || data->frames->empty()) continue;
    for (int32_t i : *data->frames)
      if (i >= frames) return false;
    auto it = controller._animations.find(data->name);
    // The frame lists are compared as pointers, not by content: an animation qualifies only when
    // it holds the very list of this definition.
    if (it == controller._animations.end() || !it->second || it->second->_frames != data->frames)
      return false;
    ++filed;
  }
  // A name given twice files its last definition: made again as before.
  if (filed != controller._animations.size()) return false;
  // No animation is current after a revival, just as after a fresh load; the owner has to play
  // one.
  controller._curAnim = nullptr;
  for (const auto& [animName, data] : animations) {
    if (!data || !data->frames || data->frames->empty()) continue;
    kite::animation::KtAnimation& anim = *controller._animations.find(data->name)->second;
    // As init leaves a new one: finished, paused, at the start.
    anim.curFrame = 0;
    anim.finished = true;
    anim.paused = true;
    anim.reversed = false;
    anim._frameTimer = 0;
    anim.init(&controller, data->name, data->frames, data->frameRate, data->looped, data->flipX,
              data->flipY);
  }
  return true;
}

// With the animations revived, the sweet spots copied at the last load are set again in place
// from the definitions when they stand one for one; false (nothing changed) when they do not.
bool refreshSweetSpots(EntitySprite::SweetSpotMap& map,
                       const EntityGraphics::AnimationMap& animations) {
  // As in reviveAnimations, a checking pass comes before the writing pass, so the map is either
  // wholly refreshed or not touched.
  size_t lists = 0;
  for (const auto& [animName, data] : animations) {
    if (!data || !data->sweets) continue;
    auto it = map.find(data->name);
    if (it == map.end() || !it->second || it->second->size() != data->sweets->size()) return false;
    // A spot in the definition needs an object already standing at its place to be written into.
    // The reverse is no obstacle: where the definition has none, the place is set to null below.
    for (size_t i = 0; i < data->sweets->size(); ++i)
      if ((*data->sweets)[i] && !(*it->second)[i]) return false;
    ++lists;
  }
  // Catches a list left in the map that no definition answers to, which would otherwise go on
  // firing old spots.
  if (lists != map.size()) return false;
  for (const auto& [animName, data] : animations) {
    if (!data || !data->sweets) continue;
    EntitySprite::SweetSpotList& list = *map.find(data->name)->second;
    for (size_t i = 0; i < list.size(); ++i) {
      const Ref<AnimSweetSpot>& from = (*data->sweets)[i];
      if (!from) {
        list[i] = nullptr;
        continue;
      }
      AnimSweetSpot& to = *list[i];
      to.x = from->x;
      to.y = from->y;
      to.name.assign(from->name);
      // Taken from a copy of the spot, as addSweetSpots does, so both ways of loading give the
      // same kind of meta.
      to.meta = from->meta ? from->copy()->meta : nullptr;
    }
  }
  return true;
}

}  // namespace

void EntitySprite::init(double x_, double y_, const Ref<EntityGraphics>& graphics) {
  KtSprite::init(x_, y_);
  _layerSpriteProperties = nullptr;
  // A definition without a current skin leaves a plain empty sprite here, whereas
  // loadEntityGraphics raises an error for it.
  if (graphics && graphics->get_skin()) loadEntityGraphics(graphics);
}

// Lists the asset paths the current look draws from: the base image first, then the layer images
// for the two layered modes. With a remotePath the images come from files and not from assets, so
// the list is empty.
std::vector<std::string> EntitySprite::picturesOf(const Ref<EntityGraphics>& graphics) {
  if (!graphics || !graphics->remotePath.empty()) return {};
  Ref<EntitySkin> skin = graphics->get_skin();
  if (!skin) return {};
  std::vector<std::string> ids{U::gfx(skinImageId(*skin, skin->asset_src.value_or("")))};
  const int32_t mode = skin->color_change_mode;
  const bool layered = mode == EntityGraphics::COLOR_CHANGE_LAYERS_STACKED ||
                       mode == EntityGraphics::COLOR_CHANGE_LAYERS_BAKED;
  if (layered && skin->list_color_layers)
    for (const EntityColorLayer& layer : *skin->list_color_layers)
      if (!layer.asset_src.empty()) ids.push_back(U::gfx(skinImageId(*skin, layer.asset_src)));
  return ids;
}

std::string EntitySprite::describe(EntityGraphics& graphics, EntitySkin& skin) {
  return "entity graphics \"" + graphics.name.value_or("") + "\", skin \"" +
         skin.name.value_or("") + "\"";
}

void EntitySprite::scaledFrameSize(EntityGraphics& graphics, EntitySkin& skin, double sx,
                                   double sy, int32_t& w, int32_t& h) {
  // Rounds half up: a frame 25 wide at scale 1.5 is 37.5 and becomes 38.
  const double fw = std::floor(skin.width * sx + 0.5);
  const double fh = std::floor(skin.height * sy + 0.5);
  // Named only when it fails: a pooled sprite loads its graphic at every revival.
  static const std::string unnamed;
  try {
    // Checked while the sizes are still doubles, before the conversion to int. The error gains the
    // definition's and skin's names, and w and h are written only once the check has passed.
    U::checkScaledSize(unnamed, fw, fh);
  } catch (const Error& e) {
    throw Error(describe(graphics, skin) + e.message());
  }
  w = Num::toInt(fw);
  h = Num::toInt(fh);
}

// Switches antialiasing on and leaves it as it stands otherwise; it does not switch it off for an
// unscaled look.
void EntitySprite::smoothIfScaled(EntityGraphics& graphics, double sx, double sy) {
  if ((std::abs(sx - 1) >= SCALE_EPSILON || std::abs(sy - 1) >= SCALE_EPSILON) &&
      graphics.scaleSmooth)
    set_antialiasing(true);
}

// The property records stay behind. That does no harm to set_color and set_alpha, which test
// _layerSprites first, and a new stacked look brings a new list of records along with its group.
void EntitySprite::releaseLayers() {
  if (_layerSprites) _layerSprites = KtDestroyUtil::destroy(_layerSprites);
}

// --- loading ---

void EntitySprite::loadEntityGraphics(const Ref<EntityGraphics>& graphics) {
  Ref<EntitySkin> skin = graphics ? graphics->get_skin() : nullptr;
  if (!skin) throw Error("Can't load if EntityGraphics.skin == null!");
  // A frame of no size cannot cut a sheet, and scaling it would divide by 0.
  if (skin->width <= 0 || skin->height <= 0)
    throw Error(describe(*graphics, *skin) + ": the frame size " + std::to_string(skin->width) +
                " x " + std::to_string(skin->height) + " is not above 0");
  // The two scales multiply: 2 on the definition and 1.5 on the skin draw at 3.
  const double sx = graphics->scaleX * skin->scaleX;
  const double sy = graphics->scaleY * skin->scaleY;
  int32_t w = 0, h = 0;
  scaledFrameSize(*graphics, *skin, sx, sy, w, h);
  const bool needsScale = sx != 1 || sy != 1;
  const int32_t mode = skin->color_change_mode;
  // Settled before anything loads, because it decides the cache look-up, the hitbox, the scaling
  // step and how animations are filed.
  _usingAtlas = checkHasAtlas(skin->path.value_or(""), skin->asset_meta.value_or(""));

  // Detached while the sheet changes (which ends every filed animation), so a load of the same
  // definitions can set them back as new; otherwise they end below as before.
  kite::animation::KtAnimationController::AnimationMap kept;
  if (animation) {
    kept = std::move(animation->_animations);
    animation->_animations.clear();
  }
  std::optional<std::string> loadKey;
  Ref<KtGraphic> found;
  bool foundStill = false;
  // The suffix of a sheet found drawn within onlyAnimation's frames alone.
  std::string partSuffix;
  // Looks for the finished scaled sheet. A stacked look is asked for by image path and scale
  // without any colour, since its colours are tints on the layer sprites; the other modes have the
  // colours in the pixels and so in the key.
  if (!_usingAtlas && needsScale) {
    if (mode == EntityGraphics::COLOR_CHANGE_LAYERS_STACKED)
      loadKey = U::gfx(skinImageId(*skin, skin->asset_src.value_or(""))) +
                graphics->getScaleSuffix();
    else
      loadKey = graphics->get_scaledColorKey();
    found = cached(*loadKey);
    // The whole sheet is tried first because it can serve a still sprite as well. foundStill
    // records which kind was found, since the layers must then come from the same kind.
    if (!found && stillFrame) {
      found = cached(*loadKey + STILL_SUFFIX);
      foundStill = found != nullptr;
    }
    if (!found && !stillFrame) {
      partSuffix = onlyFramesSuffix(*graphics);
      if (!partSuffix.empty()) found = cached(*loadKey + partSuffix);
      if (!found) partSuffix.clear();
    }
  }
  // A stacked look comes from the cache only with every layer's scaled copy there too, each
  // held by the new layer sprites before the old ones let theirs go: a sprite reloading its
  // own look is the only user of those copies, and the cache drops a copy with its last user.
  Ref<KtSpriteGroup> cachedLayers;
  std::shared_ptr<LayerProperties> cachedRecords;
  if (found && mode == EntityGraphics::COLOR_CHANGE_LAYERS_STACKED && skin->list_color_layers) {
    cachedLayers = make<KtSpriteGroup>(0.0, 0.0);
    cachedRecords = std::make_shared<LayerProperties>();
    const auto& layers = *skin->list_color_layers;
    const std::string suffix =
        graphics->getScaleSuffix() + (foundStill ? std::string(STILL_SUFFIX) : partSuffix);
    // A single missing layer copy gives up the whole cache hit, and the look is then built again
    // from its images through basicLoad.
    for (size_t i = 0; i < layers.size() && found; ++i) {
      if (layers[i].asset_src.empty()) continue;
      Ref<KtGraphic> g = cached(U::gfx(skinImageId(*skin, layers[i].asset_src)) + suffix);
      if (!g) {
        found = nullptr;
        break;
      }
      auto layer = make<KtSprite>(0.0, 0.0);
      layer->loadGraphic(g, true, w, h);
      cachedLayers->add(layer);
      LayerSpriteProperty record;
      // The colour is taken by layer position but the record is stored by sprite position. With
      // layers A, one without an image, and C, the sprites are A and C and their records hold
      // colours 0 and 2.
      if (skin->list_colors && i < skin->list_colors->size())
        record.color = (*skin->list_colors)[i];
      cachedRecords->push_back(record);
    }
    if (!found) cachedLayers = KtDestroyUtil::destroy(cachedLayers);
  }

  bool fromCache = false;
  if (found) {
    smoothIfScaled(*graphics, sx, sy);
    // Unbound while the sheet changes, so a frame change during the load does not reach
    // animationCallback. loadAnimations binds it again.
    animation->callback = nullptr;
    loadGraphic(found, true, w, h);
    if (cachedLayers) {
      releaseLayers();
      _layerSprites = std::move(cachedLayers);
      _layerSpriteProperties = std::move(cachedRecords);
    } else if (mode != EntityGraphics::COLOR_CHANGE_LAYERS_STACKED) {
      // Layers of an earlier stacked look would go on drawing over this one.
      releaseLayers();
    }
    // White is the neutral tint: with factor 1 on each channel, every layer sprite gets exactly
    // the colour of its record.
    set_color(0xFFFFFF);
    fromCache = true;
  } else {
    basicLoad(graphics);
  }
  // The load may have ended the sprite. The detached animations then have no controller to destroy
  // them, so it is done here.
  if (get_destroyed()) {
    for (auto& [animName, anim] : kept)
      if (anim) anim->destroy();
    return;
  }

  // Starts from zero because a reloaded sprite still carries the last look's offset. For an atlas
  // updateHitbox has to come before the skin's own offset is added, as it sets the offset itself.
  offset->set(0, 0);
  if (_usingAtlas) updateHitbox();
  offset->set_x(offset->x + Num::toInt(sx * skin->off_x, 0));
  offset->set_y(offset->y + Num::toInt(sy * skin->off_y, 0));

  // Scaling replaces the sheet, so it has to come before the animations are filed against its
  // frames. A cached sheet is scaled already, and an atlas is scaled by loadAtlasFrames through
  // the sprite's scale.
  if (!fromCache && needsScale && !_usingAtlas) doScale(graphics);
  // The detached animations go back only into a controller that holds none. The swap leaves kept
  // empty, so the loop below ends just those that were not taken back.
  if (animation && animation->_animations.empty()) animation->_animations.swap(kept);
  for (auto& [animName, anim] : kept)
    if (anim) anim->destroy();
  loadAnimations(graphics->animations, true, _usingAtlas);

  // Layer sprites are made with their own antialiasing setting; they take the main sprite's once
  // all steps that may change it are done.
  if (_layerSprites && _layerSprites->_sprites) {
    const auto& members = *_layerSprites->_sprites;
    for (size_t i = 0; i < members.size(); ++i)
      if (members[i]) members[i]->set_antialiasing(antialiasing);
  }
}

// Loads the look at its natural size. A recolouring mode is tried first, then an atlas, and a
// plain sheet cut by the skin's frame size comes last. The caller has already made sure that a
// skin exists.
void EntitySprite::basicLoad(const Ref<EntityGraphics>& graphics) {
  Ref<EntitySkin> skin = graphics->get_skin();
  if (skin->color_change_mode != EntityGraphics::COLOR_CHANGE_NONE) {
    loadCustomColors(graphics);
    return;
  }
  const std::string path = skin->path.value_or("");
  const std::string description = getAtlasXmlStr(path, skin->asset_meta.value_or(""));
  if (!description.empty()) {
    loadAtlasFrames(*this, graphics, skin->asset_src.value_or(""), description);
    return;
  }
  Ref<BitmapData> bitmap =
      getBmp(skinImageId(*skin, skin->asset_src.value_or("")), graphics->remotePath, skin->width,
             skin->height);
  loadGraphic(bitmap, true, skin->width, skin->height);
}

Ref<BitmapData> EntitySprite::getBmp(const std::string& id, const std::string& remote,
                                     int32_t frameWidth, int32_t frameHeight) {
  // Without a remote folder the id names a game asset, and a missing asset gives null instead of a
  // load error. With one, folder, id and ".png" are joined as they stand, so the folder must end
  // in its own separator.
  if (remote.empty()) {
    const std::string path = U::gfx(id);
    if (!vellum::Assets::exists(path, "IMAGE")) return nullptr;
    if (frameWidth > 0 && frameHeight > 0) return U::pictureAtLeast(path, frameWidth, frameHeight);
    return vellum::Assets::getBitmapData(path);
  }
  // Only below the user data and mod folders, never where the name would climb out.
  return EntityGraphics::readRemoteImage(remote + id + ".png");
}

// --- atlas frames and animation registration ---

bool EntitySprite::checkHasAtlas(const std::string& path, const std::string& meta) {
  // The meta text has to contain ".xml" somewhere, so other meta values do not even ask the asset
  // library.
  if (meta.empty() || meta.find(".xml") == std::string::npos) return false;
  return vellum::Assets::exists("assets/gfx/" + path + "/" + meta);
}

std::string EntitySprite::getAtlasXmlStr(const std::string& path, const std::string& meta) {
  // An empty string stands for "no atlas", also when the file yields no text, so callers need just
  // one test.
  if (!checkHasAtlas(path, meta)) return std::string();
  return vellum::Assets::getText("assets/gfx/" + path + "/" + meta, MAX_ATLAS_BYTES)
      .value_or(std::string());
}

void EntitySprite::loadAtlasFrames(KtSprite& target, const Ref<EntityGraphics>& graphics,
                                   const std::string& imageId, const std::string& description) {
  Ref<EntitySkin> skin = graphics->get_skin();
  const std::string imagePath = U::gfx(skinImageId(*skin, imageId));
  target.set_frames(KtAtlasFrames::fromSparrow(imagePath, description));
  const double sx = graphics->scaleX * skin->scaleX;
  const double sy = graphics->scaleY * skin->scaleY;
  // This sets the antialiasing of the main sprite even when the target is one of its layers;
  // loadEntityGraphics passes the setting on to the layers at its end.
  smoothIfScaled(*graphics, sx, sy);
  // An atlas is enlarged by the drawing scale and its bitmap stays as it is, which is why
  // loadEntityGraphics skips doScale for it.
  target.scale->set(sx, sy);
  target.updateHitbox();
}

void EntitySprite::addAnimation(const Ref<AnimationData>& data, bool useAtlas) {
  if (useAtlas)
    addAtlasAnimation(*this, data);
  else
    animation->add(data->name, data->frames, data->frameRate, data->looped, data->flipX,
                   data->flipY);
  addSweetSpots(data);
}

void EntitySprite::addSweetSpots(const Ref<AnimationData>& data) {
  if (!data->sweets) return;
  _hasSweetSpots = true;
  if (!_sweetSpotMap) _sweetSpotMap = std::make_shared<SweetSpotMap>();
  // Two definitions with the same name share one list, the second's spots following the first's.
  std::shared_ptr<SweetSpotList>& list = (*_sweetSpotMap)[data->name];
  if (!list) list = std::make_shared<SweetSpotList>();
  // The sprite owns copies, so destroying them leaves the definition intact. Null entries are kept
  // because the position in the list is the animation's frame number.
  for (const Ref<AnimSweetSpot>& spot : *data->sweets)
    list->push_back(spot ? spot->copy() : nullptr);
}

// Atlas frames are found by name, not by position: frame numbers 0 and 12 ask for the frames named
// "0" and "12".
void EntitySprite::addAtlasAnimation(KtSprite& target, const Ref<AnimationData>& data) {
  std::vector<std::string> names;
  names.reserve(data->frames ? data->frames->size() : 0);
  if (data->frames)
    for (int32_t frameNumber : *data->frames) names.push_back(std::to_string(frameNumber));
  target.animation->addByNames(data->name, names, data->frameRate, data->looped, data->flipX,
                               data->flipY);
}

// Paints one frame at its place within the untrimmed picture. The given bitmap is cleared and used
// again when its size fits exactly, otherwise a new one is made; a frame whose graphic has no
// bitmap comes out clear.
Ref<BitmapData> EntitySprite::framePaint(const Ref<KtFrame>& frame_, const Ref<BitmapData>& given) {
  const KtFrame& f = *frame_;
  int32_t w = Num::toInt(f.sourceSize->x, 0);
  int32_t h = Num::toInt(f.sourceSize->y, 0);
  // Widens the canvas for a frame that sticks out: a source 40 wide with a frame 35 wide at offset
  // 10 needs 45.
  if (f.offset->x + f.frame->width > w) w = Num::toInt(f.offset->x + f.frame->width, 0);
  if (f.offset->y + f.frame->height > h) h = Num::toInt(f.offset->y + f.frame->height, 0);
  Ref<BitmapData> bitmap;
  if (given && given->width() == w && given->height() == h) {
    bitmap = given;
    bitmap->fillRect(bitmap->rect(), 0x00000000u);
  } else {
    bitmap = make<BitmapData>(w, h, true, 0x00000000u);
  }
  framePaintPoint.setTo(f.offset->x, f.offset->y);
  framePaintRect.setTo(f.frame->x, f.frame->y, f.frame->width, f.frame->height);
  if (Ref<KtGraphic> parent = f.get_parent(); parent && parent->bitmap)
    bitmap->copyPixels(*parent->bitmap, framePaintRect, framePaintPoint, false);
  return bitmap;
}

void EntitySprite::logFrames() {
  if (!frames) return;
  Ref<BitmapData> scratch;
  for (size_t i = 0; i < frames->frames.size(); ++i)
    if (frames->frames[i]) scratch = frames->frames[i]->paint(scratch, nullptr, false, true);
}

// --- scaling ---

std::vector<int32_t> EntitySprite::onlyFrames(const EntityGraphics& graphics) const {
  // An empty result means "no limit", whether no animation is named, it is unknown or it has no
  // frames.
  if (!onlyAnimation || !graphics.animations) return {};
  const Ref<AnimationData>* anim = graphics.animations->find(*onlyAnimation);
  if (!anim || !*anim || !(*anim)->frames) return {};
  std::vector<int32_t> frames = *(*anim)->frames;
  // Frames 5, 3, 3, 4 become 3, 4, 5. doScale relies on this order to test the range by the first
  // and last entry, and animations that show the same frames in another order share one cache key.
  std::sort(frames.begin(), frames.end());
  frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
  return frames;
}

// Frames 3, 4 and 5 give "#frames:3,4,5", and no limit gives an empty suffix, which is the key of
// the whole sheet.
std::string EntitySprite::onlyFramesSuffix(const EntityGraphics& graphics) const {
  std::string suffix;
  for (const int32_t f : onlyFrames(graphics))
    suffix += (suffix.empty() ? "#frames:" : ",") + std::to_string(f);
  return suffix;
}

void EntitySprite::doScale(const Ref<EntityGraphics>& graphics) {
  Ref<EntitySkin> skin = graphics->get_skin();
  const double sx = graphics->scaleX * skin->scaleX;
  const double sy = graphics->scaleY * skin->scaleY;
  smoothIfScaled(*graphics, sx, sy);
  const Ref<BitmapData> sheet = get_pixels();
  if (!sheet || sheet->width() <= 0 || sheet->height() <= 0) return;
  if (skin->width <= 0 || skin->height <= 0)
    throw Error(describe(*graphics, *skin) + ": the frame size " + std::to_string(skin->width) +
                " x " + std::to_string(skin->height) + " is not above 0");
  int32_t w = 0, h = 0;
  // The same rounding as in loadEntityGraphics, so that the frame size used here matches the one
  // the cached sheets are cut by.
  scaledFrameSize(*graphics, *skin, sx, sy, w, h);
  // Counts whole frames: a sheet 130 wide with frames of 32 has 4 columns.
  const int32_t cols = Num::toInt(static_cast<double>(sheet->width()) / skin->width, 0);
  const int32_t rows = Num::toInt(static_cast<double>(sheet->height()) / skin->height, 0);
  const std::string key = graphics->get_scaledColorKey();
  const int32_t mode = skin->color_change_mode;
  const bool stacked = mode == EntityGraphics::COLOR_CHANGE_LAYERS_STACKED && _layerSprites &&
                       _layerSprites->_sprites;
  const std::string suffix = graphics->getScaleSuffix();

  // The target size is built from the rounded frame, so that frames start on whole pixels. Four
  // frames of 25 at scale 1.5 are 38 wide each, 152 together, and the sheet of 100 is drawn at
  // 1.52 and not 1.5.
  const double tw = static_cast<double>(cols) * w;
  const double th = static_cast<double>(rows) * h;
  const double fx = tw / sheet->width();
  const double fy = th / sheet->height();
  const bool smooth = graphics->scaleSmooth;
  vellum::geom::Matrix matrix;
  matrix.scale(fx, fy);
  // A sheet the frames divide evenly, scaled without smoothing by whole factors.
  const bool whole = !smooth && fx == std::floor(fx) && fy == std::floor(fy);
  // The first frame alone: the same matrix into a frame-sized picture gives the very pixels of
  // the whole sheet's top-left frame, neighbours' taps included.
  const bool still = stillFrame && !graphics->scaleWithHardware && !whole && cols >= 1 &&
                     rows >= 1 && w >= 1 && h >= 1;
  // The frames onlyAnimation shows, when they are fewer than the sheet's: drawn each through
  // the whole sheet's matrix clipped to its place, they get that sheet's very pixels.
  std::vector<int32_t> part;
  // Hardware scaling makes no new bitmap, and whole factors take the fast path over the full
  // sheet, so neither gains anything from drawing a part.
  if (!still && !graphics->scaleWithHardware && !whole && w >= 1 && h >= 1)
    part = onlyFrames(*graphics);
  const int64_t frameCount = int64_t{cols} * rows;
  // On a sheet of eight frames 3, 4, 5 stay, while 6, 9 are dropped because 9 lies off the sheet.
  // A part that covers all eight is dropped as well, and the result can then serve every sprite.
  if (!part.empty() && (part.front() < 0 || part.back() >= frameCount ||
                        int64_t(part.size()) >= frameCount))
    part.clear();
  const std::string partSuffix = part.empty() ? std::string() : onlyFramesSuffix(*graphics);
  // Scales the base sheet or a layer by one and the same matrix, so their frames stay aligned.
  // With one set the picture is a single frame, and with some set only the listed frames are
  // filled in on a full-size sheet.
  auto redraw = [&](const BitmapData& source, bool one, bool some) {
    // The factors come from the base sheet. A layer of another size takes the general draw, whose
    // output keeps the base's measures and so can be cut into the same frames.
    if (whole && source.width() == sheet->width() && source.height() == sheet->height())
      return magnifiedWhole(source, Num::toInt(fx), Num::toInt(fy));
    auto out = one ? make<BitmapData>(w, h, true, 0x00000000u)
                   : make<BitmapData>(Num::toInt(tw), Num::toInt(th), true, 0x00000000u);
    if (!some) {
      out->draw(source, &matrix, nullptr, BlendMode::Normal, nullptr, smooth);
      return out;
    }
    for (const int32_t f : part) {
      // The place of a frame in the scaled grid: frame 5 on four columns is column 1, row 1, so
      // with frames of 38 by 38 the clip starts at 38, 38.
      const vellum::geom::Rectangle clip(double(f % cols) * w, double(f / cols) * h, w, h);
      out->draw(source, &matrix, nullptr, BlendMode::Normal, &clip, smooth);
    }
    return out;
  };

  // A whole sheet already scaled serves a still sprite too, and one drawn within some frames;
  // a still frame or some frames serve no other.
  Ref<KtGraphic> done = cached(key);
  // The flags note which kind of picture answered, because the layers have to be fetched or drawn
  // as the same kind to match it.
  const bool doneStill = !done && still;
  if (doneStill) done = cached(key + STILL_SUFFIX);
  const bool donePart = !done && !part.empty();
  if (donePart) done = cached(key + partSuffix);
  if (done) {
    loadGraphic(done, true, w, h);
    if (stacked) {
      // A layer's copy may have left the cache with its last user while the sheet stayed.
      const std::string layerSuffix =
          doneStill ? suffix + STILL_SUFFIX : donePart ? suffix + partSuffix : suffix;
      const auto& members = *_layerSprites->_sprites;
      for (size_t i = 0; i < members.size(); ++i) {
        const Ref<KtSprite>& member = members[i];
        if (!member || !member->graphic || !member->graphic->key) continue;
        // Read from the layer's present, unscaled graphic, and therefore before loadGraphic puts
        // the scaled one in its place.
        const std::string layerKey = *member->graphic->key + layerSuffix;
        Ref<KtGraphic> g = cached(layerKey);
        if (!g && member->graphic->bitmap)
          g = KtG::bitmap->add(redraw(*member->graphic->bitmap, doneStill, donePart), false,
                               layerKey);
        member->loadGraphic(g, true, w, h);
      }
    }
    return;
  }

  // Measures the whole scaled sheet before a bitmap of that size is made; scaledFrameSize has
  // looked at one frame only.
  U::checkScaledSize(describe(*graphics, *skin), tw, th);

  if (graphics->scaleWithHardware) {
    // The sheet stays at its natural size and the factors go to the drawing scale, with the hitbox
    // brought in line afterwards.
    scale->set(fx, fy);
    updateHitbox();
    set_antialiasing(smooth);
  } else {
    // Each kind of picture is filed under its own key. With no part the suffix is empty and this
    // is the whole sheet's key, so a partial picture does not answer for a full one.
    loadGraphic(redraw(*sheet, still, !part.empty()), true, w, h, false,
                still ? key + STILL_SUFFIX : key + partSuffix);
  }

  if (!stacked) return;
  const std::string layerSuffix = still ? suffix + STILL_SUFFIX : suffix + partSuffix;
  const auto& members = *_layerSprites->_sprites;
  for (size_t i = 0; i < members.size(); ++i) {
    const Ref<KtSprite>& member = members[i];
    if (!member) continue;
    if (graphics->scaleWithHardware) {
      member->scale->set(fx, fy);
      member->updateHitbox();
      member->set_antialiasing(smooth);
      continue;
    }
    // The scaled key is built on the layer's own key, so a layer without a graphic, bitmap or key
    // is left at its natural size.
    if (!member->graphic || !member->graphic->bitmap || !member->graphic->key) continue;
    Ref<KtGraphic> g = KtG::bitmap->add(redraw(*member->graphic->bitmap, still, !part.empty()), false,
                                        *member->graphic->key + layerSuffix);
    member->loadGraphic(g, true, w, h);
  }
}

// --- recolouring ---

void EntitySprite::loadCustomColors(const Ref<EntityGraphics>& graphics) {
  Ref<EntitySkin> skin = graphics->get_skin();
  const int32_t mode = skin->color_change_mode;
  // Goes first because just the stacked mode builds layers again; an earlier look's layers would
  // otherwise be drawn over this one.
  releaseLayers();
  const std::string key = graphics->get_colorKey();
  const bool atlas = checkHasAtlas(skin->path.value_or(""), skin->asset_meta.value_or(""));
  // A cached sheet holds pixels alone. It can bring back neither atlas frames nor layer sprites,
  // so those looks are put together on each load.
  if (!atlas && mode != EntityGraphics::COLOR_CHANGE_LAYERS_STACKED) {
    if (Ref<KtGraphic> done = cached(key)) {
      loadGraphic(done, true, skin->width, skin->height);
      return;
    }
  }
  if (mode == EntityGraphics::COLOR_CHANGE_LAYERS_BAKED)
    loadCustomColorLayersBaked(graphics);
  else if (mode == EntityGraphics::COLOR_CHANGE_LAYERS_STACKED)
    loadCustomColorLayersStacked(graphics);
  else if (mode == EntityGraphics::COLOR_CHANGE_PIXEL_PALETTE)
    loadCustomPixelPalette(graphics);
  // Modes 1 and 2 cache their own result, and nothing when their image was found nowhere;
  // mode 3 never caches a composite.
  if (mode != EntityGraphics::COLOR_CHANGE_LAYERS_BAKED &&
      mode != EntityGraphics::COLOR_CHANGE_PIXEL_PALETTE &&
      mode != EntityGraphics::COLOR_CHANGE_LAYERS_STACKED && !cached(key)) {
    if (Ref<BitmapData> current = get_pixels()) KtG::bitmap->add(current, false, key);
  }
}

void EntitySprite::loadCustomPixelPalette(const Ref<EntityGraphics>& graphics) {
  Ref<EntitySkin> skin = graphics->get_skin();
  Ref<BitmapData> source = getBmp(graphics->get_asset_src().value_or(""), graphics->remotePath);
  if (!source) return;
  // Painting goes into a copy, since the asset's bitmap is used by other sprites too.
  Ref<BitmapData> bitmap = source->clone();
  const auto& sources = skin->list_original_pixel_colors;
  // The palette sits in the left column, one colour per row, and is erased so that it does not
  // show in the sprite. With known source colours a row is cleared only if it still holds its
  // colour; without them the first 16 rows are cleared.
  const size_t n = sources ? sources->size() : 16;
  for (size_t y = 0; y < n; ++y) {
    const auto row = static_cast<int32_t>(y);
    if (sources && bitmap->getPixel32(0, row) != (*sources)[y]) continue;
    bitmap->setPixel32(0, row, 0u);
  }
  if (skin->list_colors && sources) {
    const auto& colors = *skin->list_colors;
    // ignoreColor is compared without the top byte, so a replacement of 0xFF112233 is skipped when
    // 0x112233 is to be ignored.
    const bool ignoring = graphics->ignoreColor.isNumber();
    const auto ignored =
        ignoring ? static_cast<uint32_t>(Num::toInt(graphics->ignoreColor.as<double>(), 0)) &
                       0xFFFFFFu
                 : 0u;
    const vellum::geom::Point origin(0, 0);
    for (size_t i = 0; i < sources->size(); ++i) {
      // A source without a replacement, or with 0 as its replacement, keeps its pixels.
      if (i >= colors.size()) continue;
      const uint32_t replacement = colors[i];
      if (replacement == 0) continue;
      if (ignoring && ignored == (replacement & 0xFFFFFFu)) continue;
      try {
        // The full mask compares all four bytes, so a pixel of the same colour with a different
        // alpha is left alone.
        bitmap->threshold(*bitmap, bitmap->rect(), origin, "==", (*sources)[i], replacement,
                          0xFFFFFFFFu, false);
      } catch (const Error&) {
        // One colour that cannot be replaced leaves the others to go on.
      }
    }
  }
  loadGraphic(bitmap, true, skin->width, skin->height, false, graphics->get_colorKey());
}

void EntitySprite::loadCustomColorLayersBaked(const Ref<EntityGraphics>& graphics) {
  Ref<EntitySkin> skin = graphics->get_skin();
  Ref<BitmapData> source = getBmp(graphics->get_asset_src().value_or(""), graphics->remotePath);
  // Without a base image nothing is loaded or cached, so a later load tries again.
  if (!source) return;
  // The copy is composed before it is cached, so a bitmap already cached under the key is
  // never painted over a second time.
  Ref<BitmapData> bitmap = source->clone();
  if (skin->list_colors && skin->list_color_layers) {
    const auto& layers = *skin->list_color_layers;
    const auto& colors = *skin->list_colors;
    ColorTransform transform;
    const vellum::geom::Point origin(0, 0);
    for (size_t i = 0; i < layers.size(); ++i) {
      if (layers[i].asset_src.empty()) continue;
      Ref<BitmapData> art = getBmp(skinImageId(*skin, layers[i].asset_src), graphics->remotePath);
      if (!art) continue;
      // A private copy: the asset's own bitmap stays as it was for the next sprite.
      Ref<BitmapData> layer = art->clone();
      // Colour 0xFF8000 gives the multipliers 1, 0.502 and 0, so white art takes on the colour and
      // black art stays black. The top byte is not used, and a layer beyond the colours is laid on
      // untinted.
      if (i < colors.size()) {
        const uint32_t c = colors[i];
        transform.redMultiplier = ((c >> 16) & 0xFF) / 255.0;
        transform.greenMultiplier = ((c >> 8) & 0xFF) / 255.0;
        transform.blueMultiplier = (c & 0xFF) / 255.0;
        layer->colorTransform(layer->rect(), transform);
      }
      // Blended by alpha in list order, so a later layer covers an earlier one.
      bitmap->copyPixels(*layer, layer->rect(), origin, true);
      layer->dispose();
    }
  }
  loadGraphic(bitmap, true, skin->width, skin->height, false, graphics->get_colorKey());
  // Has the current frame worked out again from the new pixels at once instead of at the next
  // draw.
  dirty = true;
  calcFrame();
}

void EntitySprite::loadCustomColorLayersStacked(const Ref<EntityGraphics>& graphics) {
  Ref<EntitySkin> skin = graphics->get_skin();
  const std::string path = skin->path.value_or("");
  const std::string baseId = graphics->get_asset_src().value_or("");
  const std::string baseAtlas = getAtlasXmlStr(path, skin->asset_meta.value_or(""));
  bool usingAtlas = false;
  if (!baseAtlas.empty()) {
    loadAtlasFrames(*this, graphics, skin->asset_src.value_or(""), baseAtlas);
    usingAtlas = true;
  } else {
    // Under a key of its own: the image path alone may be a colour key holding other pixels.
    loadGraphic(getBmp(baseId, graphics->remotePath, skin->width, skin->height), true, skin->width,
                skin->height, false,
                path + "/" + baseId + ".png");
  }
  // Without colours or layers the base image alone is the look, and no layer group is made.
  if (!skin->list_colors || !skin->list_color_layers) return;
  const auto& layers = *skin->list_color_layers;
  for (size_t i = 0; i < layers.size(); ++i) {
    if (!_layerSprites) {
      _layerSprites = make<KtSpriteGroup>(0.0, 0.0);
      _layerSpriteProperties = std::make_shared<LayerProperties>();
    }
    const EntityColorLayer& layer = layers[i];
    if (!layer.asset_src.empty()) {
      const std::string layerId = skinImageId(*skin, layer.asset_src);
      const std::string layerKey = U::gfx(layerId);
      // Layer art is shared between sprites in its untinted form, because the colour is set on the
      // sprite and not in the bitmap. An atlas layer gets its frames from loadAtlasFrames instead.
      Ref<KtGraphic> shared = baseAtlas.empty() ? cached(layerKey) : nullptr;
      Ref<BitmapData> layerBitmap =
          shared ? shared->bitmap : getBmp(layerId, graphics->remotePath);
      if (layerBitmap) {
        LayerSpriteProperty record;
        // A layer beyond the colours keeps the record's initial colour.
        if (i < skin->list_colors->size()) record.color = (*skin->list_colors)[i];
        auto sprite = make<KtSprite>(0.0, 0.0);
        if (usingAtlas) {
          loadAtlasFrames(*sprite, graphics, layer.asset_src,
                          getAtlasXmlStr(path, layer.asset_meta));
        } else {
          if (!shared) shared = KtG::bitmap->add(layerBitmap, false, layerKey);
          // Cut by the frame size the main sprite has just taken, so that one frame index means
          // the same pose on both.
          sprite->loadGraphic(shared, true, frameWidth, frameHeight);
        }
        _layerSprites->add(sprite);
        _layerSpriteProperties->push_back(record);
      }
    }
    // Neutral for the main sprite, while through the records it gives each layer added so far its
    // colour.
    set_color(0xFFFFFF);
  }
}

// Transforms the bitmap in place and returns that same bitmap. A picture 3000 wide and 5000 high
// is halved to heights of 2500 and then 1250, then to widths of 1500, and each piece is
// transformed by itself.
Ref<BitmapData> EntitySprite::safeColorTransform(const Ref<BitmapData>& bitmap,
                                                 const ColorTransform& transform) {
  const int32_t width = bitmap->width();
  const int32_t height = bitmap->height();
  const bool tall = height > MAX_TRANSFORM_SIDE;
  if (!tall && width <= MAX_TRANSFORM_SIDE) {
    bitmap->colorTransform(bitmap->rect(), transform);
    return bitmap;
  }
  // Two halves across the longer-than-allowed side, the height first.
  const int32_t half = Num::toInt((tall ? height : width) * 0.5);
  const int32_t firstW = tall ? width : half, firstH = tall ? half : height;
  // The second piece takes what the first leaves, so an odd side loses no pixel.
  const int32_t secondW = tall ? width : width - half, secondH = tall ? height - half : height;
  auto first = make<BitmapData>(firstW, firstH, true, 0x00000000u);
  auto second = make<BitmapData>(secondW, secondH, true, 0x00000000u);
  const vellum::geom::Point zero(0, 0);
  const vellum::geom::Point split(tall ? 0 : half, tall ? half : 0);
  first->copyPixels(*bitmap, first->rect(), zero, false);
  second->copyPixels(*bitmap, vellum::geom::Rectangle(split.x, split.y, secondW, secondH), zero,
                     false);
  // The recursion works on the pieces themselves, so its result need not be kept. Both pieces are
  // finished before they are copied back without blending, which replaces the old pixels.
  safeColorTransform(first, transform);
  safeColorTransform(second, transform);
  bitmap->copyPixels(*first, first->rect(), zero, false);
  bitmap->copyPixels(*second, second->rect(), split, false);
  first->dispose();
  second->dispose();
  return bitmap;
}

// Tints each layer by its own colour times the given one: a layer of 0xFF8040 under 0x808080
// becomes 0x804020. The base is read from the record and not from the layer sprite, so repeated
// tints do not pile up.
uint32_t EntitySprite::set_color(uint32_t value) {
  const uint32_t result = KtSprite::set_color(value);
  if (!_layerSprites || !_layerSprites->_sprites || !_layerSpriteProperties) return result;
  const double r = ((value >> 16) & 0xFF) / 255.0;
  const double g = ((value >> 8) & 0xFF) / 255.0;
  const double b = (value & 0xFF) / 255.0;
  const auto& members = *_layerSprites->_sprites;
  // Sprites and records are paired by position; the smaller count keeps the walk within both
  // lists.
  const size_t count = std::min(members.size(), _layerSpriteProperties->size());
  for (size_t i = 0; i < count; ++i) {
    if (!members[i]) continue;
    const uint32_t base = (*_layerSpriteProperties)[i].color;
    const uint32_t tinted = (base & 0xFF000000u) | tintChannel((base >> 16) & 0xFF, r) << 16 |
                            tintChannel((base >> 8) & 0xFF, g) << 8 | tintChannel(base & 0xFF, b);
    members[i]->set_color(tinted);
  }
  return result;
}

double EntitySprite::set_alpha(double value) {
  // The stored, clamped value counts: the inherited setter hands an unchanged value back as
  // given.
  KtSprite::set_alpha(value);
  if (!_layerSprites || !_layerSprites->_sprites || !_layerSpriteProperties) return alpha;
  const auto& members = *_layerSprites->_sprites;
  // Each layer's alpha is its record's times the sprite's: 0.5 under 0.8 is drawn at 0.4.
  const size_t count = std::min(members.size(), _layerSpriteProperties->size());
  for (size_t i = 0; i < count; ++i)
    if (members[i]) members[i]->set_alpha((*_layerSpriteProperties)[i].alpha * alpha);
  return alpha;
}

// --- animations, sweet spots and layers in step ---

void EntitySprite::loadAnimations(const std::shared_ptr<EntityGraphics::AnimationMap>& animations,
                                  bool destroyOld, bool useAtlas) {
  // Revival needs the old animations to be due for replacement anyway and a plain sheet, since
  // atlas animations are filed by frame name.
  const bool revived = destroyOld && !useAtlas && animations &&
                       reviveAnimations(*animation, *animations, numFrames);
  if (destroyOld && !revived) animation->destroyAnimations();
  const bool refreshed =
      revived && _sweetSpotMap && refreshSweetSpots(*_sweetSpotMap, *animations);
  if (_sweetSpotMap && !refreshed) {
    // The spots are the sprite's own copies, so ending them does not touch the definitions.
    for (auto& [animName, list] : *_sweetSpotMap)
      if (list) KtDestroyUtil::destroyArray(*list);
    _sweetSpotMap->clear();
  }
  if (animations && !refreshed)
    for (const auto& [animName, data] : *animations) {
      if (!data) continue;
      // The animations already stand and just their sweet spots have to be filed anew;
      // addAnimation would make the animations a second time.
      if (revived)
        addSweetSpots(data);
      else
        addAnimation(data, useAtlas);
    }
  animation->callback = kite::animation::KtAnimationController::Callback::bind(
      this, &EntitySprite::animationCallback);
  if (!_layerSprites || !_layerSprites->_sprites) return;
  const auto& members = *_layerSprites->_sprites;
  const size_t count = members.size();
  for (size_t i = 0; i < count; ++i) {
    const Ref<KtSprite>& member = members[i];
    if (!member) continue;
    // Layers cut from a plain sheet need no animations, as draw sets their frame index from the
    // main sprite. Atlas layers get the same animations by frame name.
    if (destroyOld) member->animation->destroyAnimations();
    if (!useAtlas || !animations) continue;
    for (const auto& [animName, data] : *animations)
      if (data) addAtlasAnimation(*member, data);
  }
}

std::shared_ptr<EntitySprite::SweetSpotList> EntitySprite::getSweetSpotList(
    const std::optional<std::string>& animName) {
  const std::string* wanted = animName ? &*animName : nullptr;
  // Without a name the animation now playing is meant; when there is none either, the answer is
  // null.
  if (!wanted && animation && animation->_curAnim && animation->_curAnim->name)
    wanted = &*animation->_curAnim->name;
  if (!wanted || !_sweetSpotMap) return nullptr;
  auto it = _sweetSpotMap->find(*wanted);
  return it == _sweetSpotMap->end() ? nullptr : it->second;
}

Ref<AnimSweetSpot> EntitySprite::getSweetSpot(const std::optional<std::string>& animName,
                                              std::optional<int32_t> frameNumber,
                                              const std::optional<std::string>& spotName) {
  std::shared_ptr<SweetSpotList> list = getSweetSpotList(animName);
  if (!list) return nullptr;
  // A frame number goes before a name. In a list of four, 2 gives the third spot, -1 gives null at
  // once, and 9 is past the end and falls through to the search by name.
  if (frameNumber && *frameNumber < static_cast<int64_t>(list->size()))
    return *frameNumber < 0 ? nullptr : (*list)[static_cast<size_t>(*frameNumber)];
  if (spotName)
    for (const Ref<AnimSweetSpot>& spot : *list)
      if (spot && spot->name == *spotName) return spot;
  return nullptr;
}

void EntitySprite::animationCallback(const std::optional<std::string>& animName,
                                     int32_t frameNumber, int32_t frameIndex) {
  (void)frameIndex;
  // A spot fires once on arrival at a frame: a callback with the same animation and frame as the
  // last one is passed over. While a listener is running the member is empty, so the running one
  // counts as a listener too.
  if (_hasSweetSpots && _sweetSpotMap && animName && (onSweetSpotCallback || _firingSweetSpot) &&
      (frameNumber != _lastAnimFrame || *animName != _lastAnimName)) {
    auto it = _sweetSpotMap->find(*animName);
    if (it != _sweetSpotMap->end() && it->second && frameNumber >= 0 &&
        static_cast<size_t>(frameNumber) < it->second->size()) {
      // Held: the listener may reload or destroy the sprite.
      const Ref<AnimSweetSpot> spot = (*it->second)[static_cast<size_t>(frameNumber)];
      if (spot) {
        // Moved out for the call rather than copied (a copy allocates): the listener may
        // reload or destroy the sprite, which sets or clears the member. A call nested in it
        // reaches the same listener; an untouched member gets it back.
        struct Firing {
          EntitySprite& sprite;
          SweetSpotCallback* outer;
          SweetSpotCallback listener;
          // Runs on a normal return and on a throw from the listener alike, so the sprite is not
          // left pointing at a listener that dies with this block.
          ~Firing() {
            sprite._firingSweetSpot = outer;
            if (listener && !sprite.onSweetSpotCallback && !sprite.get_destroyed())
              sprite.onSweetSpotCallback = std::move(listener);
          }
        } firing{*this, _firingSweetSpot, std::move(onSweetSpotCallback)};
        onSweetSpotCallback = nullptr;
        // In a nested call that found the member empty, the listener of the outer call is used.
        SweetSpotCallback* const listener = firing.listener ? &firing.listener : firing.outer;
        _firingSweetSpot = listener;
        (*listener)(*animName, spot->name, spot->x, spot->y);
        if (get_destroyed() || !animation) return;
      }
    }
  }
  // Comes after the sweet spot, so a spot on the last frame is reported before the end of the
  // animation.
  if (animation->get_finished()) {
    onAnimationFinish(animName);
    if (get_destroyed() || !animation) return;
  }
  // Noted after both calls and just when the sprite is still alive, since these members are
  // compared at the next callback.
  _lastAnimFrame = frameNumber;
  if (animName)
    _lastAnimName = *animName;
  else
    _lastAnimName.clear();
}

void EntitySprite::updateMotion(double elapsed) {
  KtSprite::updateMotion(elapsed);
  if (!_layerSprites) return;
  // Layers follow once the sprite's own motion is done, so they take this step's position and not
  // the last one's.
  _layerSprites->set_x(x);
  _layerSprites->set_y(y);
  _layerSprites->offset->set(offset->x, offset->y);
  _layerSprites->updateMotion(elapsed);
}

void EntitySprite::updateAnimation(double elapsed) {
  KtSprite::updateAnimation(elapsed);
  // The sprite's own step may run callbacks that destroy it, and the layers are not to be stepped
  // after that.
  if (get_destroyed()) return;
  eachLayer(_layerSprites, [&](KtSpriteGroup&, KtSprite& member) {
    member.updateAnimation(elapsed);
    const Ref<kite::animation::KtAnimation>& current = animation->_curAnim;
    // Starts a layer that has no current animation in the main sprite's animation and at its
    // present frame, so that it does not lag behind. A layer already playing is left to run.
    if (current && !member.animation->_curAnim)
      member.animation->play(current->name, true, false, current->curFrame);
  });
}

Ref<BitmapData> EntitySprite::composedFrame() {
  drawFrame(true);
  if (!framePixels) return nullptr;
  // Cloned because framePixels belongs to the sprite and must not take on the layers' pixels.
  Ref<BitmapData> picture = framePixels->clone();
  if (!animation) return picture;
  const vellum::geom::Point origin(0, 0);
  eachLayer(_layerSprites, [&](KtSpriteGroup&, KtSprite& member) {
    // Frame and flips are set before drawFrame, which paints from them; set later, the layer would
    // show its last pose.
    member.animation->set_frameIndex(animation->frameIndex);
    if (animation->_curAnim && member.animation->_curAnim) {
      member.animation->_curAnim->flipX = animation->_curAnim->flipX;
      member.animation->_curAnim->flipY = animation->_curAnim->flipY;
    }
    member.drawFrame(true);
    if (member.framePixels)
      picture->copyPixels(*member.framePixels, member.framePixels->rect(), origin, true);
  });
  return picture;
}

void EntitySprite::draw() {
  // The main sprite is drawn first so that the layers lie over it.
  KtSprite::draw();
  if (!animation) return;
  eachLayer(_layerSprites, [&](KtSpriteGroup& layers, KtSprite& member) {
    // The sprite may have moved since its last updateMotion, so the group is brought to its place
    // here. The offset goes along with a change of position.
    if (!(layers.x == x) || !(layers.y == y)) {
      layers.set_x(x);
      layers.set_y(y);
      layers.offset->set(offset->x, offset->y);
    }
    // The layers take the frame shown by the main sprite instead of trusting their own clocks,
    // which keeps the colour parts on the body.
    member.animation->set_frameIndex(animation->frameIndex);
    if (animation->_curAnim && member.animation->_curAnim) {
      member.animation->_curAnim->flipX = animation->_curAnim->flipX;
      member.animation->_curAnim->flipY = animation->_curAnim->flipY;
    }
    member.draw();
  });
}

bool EntitySprite::set_flipX(bool value) {
  KtSprite::set_flipX(value);
  // Passes on the value the sprite has stored after its own setter, not the one that was asked
  // for.
  if (_layerSprites) _layerSprites->set_flipX(flipX);
  return flipX;
}

bool EntitySprite::set_flipY(bool value) {
  KtSprite::set_flipY(value);
  if (_layerSprites) _layerSprites->set_flipY(flipY);
  return flipY;
}

std::optional<BlendMode> EntitySprite::set_blend(std::optional<BlendMode> value) {
  KtSprite::set_blend(value);
  // The layers are sprites of their own and would keep their old blend if it were not handed on.
  if (_layerSprites) _layerSprites->set_blend(value);
  return value;
}

void EntitySprite::destroy() {
  // Raised before the teardown, so code that is reached from it already finds the flag set.
  destroyed = true;
  KtSprite::destroy();
  releaseLayers();
  // A listener may destroy the sprite while it runs; the block in animationCallback then sees the
  // destroyed sprite and does not put the listener back.
  onSweetSpotCallback = nullptr;
  framePaintPoint = vellum::geom::Point();
  framePaintRect = vellum::geom::Rectangle();
  if (_sweetSpotMap) {
    for (auto& [animName, list] : *_sweetSpotMap)
      if (list) KtArrayUtil::clearArray(*list);
    _sweetSpotMap->clear();
    _sweetSpotMap = nullptr;
  }
  // The list is emptied after the layers have gone, so no setter pairs a record with a dead
  // sprite.
  if (_layerSpriteProperties) _layerSpriteProperties->clear();
}

}  // namespace kite::editors

// Registers the simple state for access by name; the listener, the layer lists and the sweet spot
// map are not among these fields.
VELLUM_DEFINE_CLASS(kite::editors::EntitySprite, "kite.editors.EntitySprite", kite::KtSprite) {
  using kite::editors::EntitySprite;
  c.field("recycled", &EntitySprite::recycled)
      .field("destroyed", &EntitySprite::destroyed)
      .field("_usingAtlas", &EntitySprite::_usingAtlas)
      .field("_hasSweetSpots", &EntitySprite::_hasSweetSpots)
      .field("_lastAnimFrame", &EntitySprite::_lastAnimFrame)
      .field("_lastAnimName", &EntitySprite::_lastAnimName)
      .constructor();
}

#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kite/KtSprite.h"
#include "kite/editors/AnimSweetSpot.h"
#include "kite/editors/AnimationData.h"
#include "kite/editors/EntityGraphics.h"
#include "kite/editors/LayerSpriteProperty.h"
#include "kite/group/KtTypedSpriteGroup.h"
#include "vellum/core/Callable.h"
#include "vellum/geom/ColorTransform.h"
#include "vellum/geom/Point.h"
#include "vellum/geom/Rectangle.h"

namespace vellum::display {
class BitmapData;
}

namespace kite::editors {

class EntitySkin;

// The sprite that shows the current skin of an entity graphics definition: cut from a sheet of
// equal frames or from a Sparrow atlas, recoloured by the skin's colour-change mode, scaled by
// the definition's and the skin's scale, offset by the skin and animated by the definition's
// animations with their sweet spots. Stacked colour layers are sprites of their own, kept in
// step with this one and drawn over it.
//
// Finished bitmaps go into the engine's bitmap cache under keys of their image, colours and
// scale, so the first sprite of a look does the pixel work and every later one only cuts the
// cached sheet into frames. The sprite keeps no reference to a definition: every load reads it
// afresh. Made by make<T>(x, y, graphics): the load runs from init, so a subclass's
// loadEntityGraphics is the one that runs.
class EntitySprite : public KtSprite {
  VELLUM_CLASS(EntitySprite)

 public:
  using SweetSpotList = std::vector<vellum::core::Ref<AnimSweetSpot>>;
  using SweetSpotMap = std::map<std::string, std::shared_ptr<SweetSpotList>, std::less<>>;
  using LayerProperties = std::vector<LayerSpriteProperty>;
  // (animation name, sweet spot name, x, y).
  using SweetSpotCallback =
      vellum::core::Callable<void(const std::string&, const std::string&, double, double)>;

  // What the atlas description may weigh, read before the atlas reader sees it.
  static constexpr size_t MAX_ATLAS_BYTES = size_t(4) << 20;

  // Loads the definition when its current skin exists; otherwise the sprite stays empty.
  void init(double x = 0, double y = 0,
            const vellum::core::Ref<EntityGraphics>& graphics = nullptr);

  std::optional<std::string> name;
  bool recycled = false;
  bool destroyed = false;
  // A sprite that only ever shows its first frame (a preview): a scaled sheet is drawn for that
  // frame alone, the same pixels as the whole sheet's first frame, at a fraction of the cost.
  bool stillFrame = false;
  // A sprite that only ever plays this animation (a hero's figure on a card): a scaled sheet is
  // drawn within that animation's frames alone, the same pixels there as the whole sheet's,
  // the other frames left clear.
  std::optional<std::string> onlyAnimation;
  vellum::geom::Point framePaintPoint;
  vellum::geom::Rectangle framePaintRect;
  SweetSpotCallback onSweetSpotCallback;
  // The listener of the sweet-spot call running, moved out of the member for it.
  SweetSpotCallback* _firingSweetSpot = nullptr;
  bool _usingAtlas = false;
  bool _hasSweetSpots = false;
  // The sprite's own copies of the sweet spots, per animation; none until the first.
  std::shared_ptr<SweetSpotMap> _sweetSpotMap;
  vellum::core::Ref<kite::group::KtSpriteGroup> _layerSprites;
  // One record per member of _layerSprites, same order.
  std::shared_ptr<LayerProperties> _layerSpriteProperties;
  int32_t _lastAnimFrame = 0;
  std::string _lastAnimName;

  // Registers one animation by frame index (by frame name on an atlas) and copies its sweet
  // spots.
  virtual void addAnimation(const vellum::core::Ref<AnimationData>& data, bool useAtlas = false);
  // The sweet-spot half of addAnimation, for animations kept from the last load.
  void addSweetSpots(const vellum::core::Ref<AnimationData>& data);
  // Shows the definition's current skin. Raises "Can't load if EntityGraphics.skin == null!"
  // without one, and an error naming the definition and skin for a frame size that is not
  // above 0 or whose scaled size is past U::checkScaledSize (the sprite unchanged), or for a
  // scaled sheet past it (the unscaled sheet stays shown).
  virtual void loadEntityGraphics(const vellum::core::Ref<EntityGraphics>& graphics);
  // The asset ids of the pictures a load of the definition's current skin may decode: its
  // sheet and, for a layered look, each colour layer's (none for a remote definition, whose
  // files are not assets). For a screen to have them decoded ahead of its opening.
  static std::vector<std::string> picturesOf(const vellum::core::Ref<EntityGraphics>& graphics);
  virtual void addAtlasAnimation(KtSprite& target, const vellum::core::Ref<AnimationData>& data);
  // Whether "assets/gfx/<path>/<meta>" exists, for a meta holding ".xml".
  virtual bool checkHasAtlas(const std::string& path, const std::string& meta);
  // The skin image: the asset U::gfx(id), or with a remote folder the file
  // "<remote><id>.png" below one of EntityGraphics::remoteRoots(); none when not found. An
  // asset that holds no whole frame of frameWidth x frameHeight gives way to the game's own
  // where there is one (U::pictureAtLeast).
  virtual vellum::core::Ref<vellum::display::BitmapData> getBmp(const std::string& id,
                                                                const std::string& remote = "",
                                                                int32_t frameWidth = 0,
                                                                int32_t frameHeight = 0);
  // The atlas description's text; empty without one.
  virtual std::string getAtlasXmlStr(const std::string& path, const std::string& meta);
  // Paints every frame once into a scratch bitmap; changes nothing.
  virtual void logFrames();
  // The target (this sprite or a layer sprite) takes the atlas frames and the scale.
  virtual void loadAtlasFrames(KtSprite& target, const vellum::core::Ref<EntityGraphics>& graphics,
                               const std::string& imageId, const std::string& description);
  // One frame at its untrimmed size, into the given bitmap when it has exactly that size.
  virtual vellum::core::Ref<vellum::display::BitmapData> framePaint(
      const vellum::core::Ref<kite::graphics::frames::KtFrame>& frame,
      const vellum::core::Ref<vellum::display::BitmapData>& bitmap = nullptr);
  // The current skin unscaled: recoloured, from an atlas, or as a sheet.
  virtual void basicLoad(const vellum::core::Ref<EntityGraphics>& graphics);
  // Brings the unscaled sheet (and the stacked layers) to the definition's scale: redrawn
  // into the cache under the scaled colour key, or scaled at display time.
  virtual void doScale(const vellum::core::Ref<EntityGraphics>& graphics);
  virtual void loadCustomColors(const vellum::core::Ref<EntityGraphics>& graphics);
  // Drops the old sweet-spot lists (and with destroyOld the old animations), registers these
  // and installs the frame callback.
  virtual void loadAnimations(const std::shared_ptr<EntityGraphics::AnimationMap>& animations,
                              bool destroyOld = true, bool useAtlas = false);
  // The list itself, of the named or else the current animation; none when it has none.
  virtual std::shared_ptr<SweetSpotList> getSweetSpotList(
      const std::optional<std::string>& animName = std::nullopt);
  // By frame number when it is below the list's length, else by spot name; none otherwise.
  virtual vellum::core::Ref<AnimSweetSpot> getSweetSpot(
      const std::optional<std::string>& animName, std::optional<int32_t> frameNumber = std::nullopt,
      const std::optional<std::string>& spotName = std::nullopt);
  // The controller's per-frame callback: a sweet spot once per arrival on its frame, the
  // finish hook while the animation stands finished.
  virtual void animationCallback(const std::optional<std::string>& animName, int32_t frameNumber,
                                 int32_t frameIndex);
  virtual void onAnimationFinish(const std::optional<std::string>& animName) { (void)animName; }
  virtual void loadCustomPixelPalette(const vellum::core::Ref<EntityGraphics>& graphics);
  virtual void loadCustomColorLayersStacked(const vellum::core::Ref<EntityGraphics>& graphics);
  virtual void loadCustomColorLayersBaked(const vellum::core::Ref<EntityGraphics>& graphics);
  // In place, in pieces of at most 2048 pixels a side (halving the height first).
  virtual vellum::core::Ref<vellum::display::BitmapData> safeColorTransform(
      const vellum::core::Ref<vellum::display::BitmapData>& bitmap,
      const vellum::geom::ColorTransform& transform);

  // The current frame as it is drawn: the base's frame pixels with each stacked layer's same
  // frame over them, in its tint and opacity; a new bitmap, none without a frame. A picture
  // taken of the sprite from framePixels alone leaves the layers out.
  vellum::core::Ref<vellum::display::BitmapData> composedFrame();
  // Drops the stacked layers, for a sprite made to show a picture they are drawn into.
  void releaseLayers();

  void destroy() override;
  void updateMotion(double elapsed) override;
  void updateAnimation(double elapsed) override;
  // The base, then each layer on the base's frame index, the last layer on top.
  void draw() override;
  bool set_flipX(bool value) override;
  bool set_flipY(bool value) override;
  std::optional<vellum::display::BlendMode> set_blend(
      std::optional<vellum::display::BlendMode> value) override;
  // Each layer gets its record's colour times the tint's red, green and blue.
  uint32_t set_color(uint32_t value) override;
  // Each layer gets its record's alpha times the stored alpha.
  double set_alpha(double value) override;

  // "entity graphics \"<name>\", skin \"<skin>\"", for errors (a check of the art's values
  // before a sprite loads it names them alike).
  static std::string describe(EntityGraphics& graphics, EntitySkin& skin);

 private:
  // The frame size times the scale, floor(v + 0.5), checked.
  static void scaledFrameSize(EntityGraphics& graphics, EntitySkin& skin, double sx, double sy,
                              int32_t& w, int32_t& h);
  void smoothIfScaled(EntityGraphics& graphics, double sx, double sy);
  // The frames of onlyAnimation in the definition, in order and each once; none without one.
  std::vector<int32_t> onlyFrames(const EntityGraphics& graphics) const;
  // The key suffix a sheet drawn within those frames is kept under; empty without them.
  std::string onlyFramesSuffix(const EntityGraphics& graphics) const;
};

}  // namespace kite::editors

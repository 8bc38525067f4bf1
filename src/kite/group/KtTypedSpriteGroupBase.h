#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <type_traits>
#include <vector>

#include "kite/KtSprite.h"
#include "kite/group/KtTypedGroupBase.h"

namespace kite::group {

// What every sprite group is, whatever its member type: a sprite that is never drawn itself
// and makes the sprites of an inner typed group follow it. Its setters pass each change on to
// every member (through the member's own setter, so nested sprite groups pass it further)
// before storing the group's own value; the point fields offset, origin, scale and
// scrollFactor call back on every write and copy themselves into the members.
//
// KtTypedSpriteGroup<T> holds the typed inner group; what does not depend on T lives here, so
// engine code that meets "some sprite group" (group resolution, the overlap walks) reaches
// the inner group through innerGroup(). Every KtTypedSpriteGroup<T> reports the one class
// name "kite.group.KtTypedSpriteGroup".
//
// A sprite group has no animation, frame, colour transform or previous position of its own:
// sprite operations that need them are not for it.
class KtTypedSpriteGroupBase : public KtSprite {
  VELLUM_CLASS(KtTypedSpriteGroupBase)
 public:
  using FloatTransform = void (KtTypedSpriteGroupBase::*)(KtSprite&, double);

  // While set, set_x and set_y only store (setPosition moves the members itself).
  bool _skipTransformChildren = false;

  // The inner group; null during construction and after destroy.
  virtual vellum::core::Ref<KtTypedGroupBase> innerGroup() const = 0;

  // Calls the transform on every non-null member, whatever its flags, re-reading the member
  // count at every step. Does nothing without an inner group.
  template <typename V>
  void transformChildren(void (KtTypedSpriteGroupBase::*function)(KtSprite&, V),
                         std::type_identity_t<V> value) {
    if (!innerGroup()) return;
    for (int32_t i = 0; i < spritesLength(); ++i) {
      // Held for the call, so a member that leaves the group meanwhile is not freed under it.
      vellum::core::Ref<KtSprite> sprite = spriteAt(i);
      if (sprite) (this->*function)(*sprite, value);
    }
  }
  // All transforms on one existing member before the next; nothing when there are fewer
  // values than transforms. Lists, not vectors: a group moved every frame allocates nothing.
  void multiTransformChildren(std::initializer_list<FloatTransform> functions,
                              std::initializer_list<double> values);

  // The inner group's size and cap.
  virtual int32_t get_length();
  virtual int32_t get_maxSize();
  virtual int32_t set_maxSize(int32_t size);

  void initVars() override;
  // The point fields, then the inner group with its members, then the sprite's own.
  void destroy() override;
  void kill() override;
  void revive() override;
  // The members' update, then the group's own motion, which moves the members along.
  void update(double elapsed) override;
  // Only the members are drawn.
  void draw() override;
  bool set_visible(bool value) override;
  bool set_active(bool value) override;
  bool set_exists(bool value) override;
  bool set_alive(bool value) override;
  // Every member gets the same list object.
  vellum::core::Ref<KtCameraList> set_cameras(const vellum::core::Ref<KtCameraList>& list) override;
  // Any existing, visible member that answers true.
  bool overlapsPoint(const vellum::core::Ref<kite::math::KtPoint>& point,
                     bool inScreenSpace = false,
                     const vellum::core::Ref<KtCamera>& camera = nullptr) override;
  // Revives, moves the existing members along, then puts every member exactly at (x, y).
  void reset(double x, double y) override;
  bool isOnScreen(const vellum::core::Ref<KtCamera>& camera = nullptr) override;
  // Any existing, visible member whose pixels are hit.
  bool pixelsOverlapPoint(const vellum::core::Ref<kite::math::KtPoint>& point, int32_t mask = 0xFF,
                          const vellum::core::Ref<KtCamera>& camera = nullptr) override;
  // Every non-null member recolours its own pixels, whatever its flags; with fetchPositions
  // the members' changed positions in member order, otherwise none.
  std::optional<std::vector<vellum::core::Ref<kite::math::KtPoint>>> replaceColor(
      uint32_t color, uint32_t newColor, bool fetchPositions = false) override;
  // Moves the existing members by the change in one pass.
  void setPosition(double x = 0, double y = 0) override;
  double set_x(double value) override;
  double set_y(double value) override;
  // The size is always the span of the members: writes change nothing.
  double set_width(double value) override;
  double set_height(double value) override;
  double get_width() override;
  double get_height() override;
  bool set_solid(bool value) override;
  double set_angle(double value) override;
  bool set_moves(bool value) override;
  bool set_immovable(bool value) override;
  bool set_pixelPerfectRender(bool value) override;
  // A new group at this position with the same cap and a clone of every member.
  vellum::core::Ref<KtSprite> clone() override = 0;

  // A sprite group has no graphic: these load, make, store and paint nothing.
  KtSprite& loadGraphicFromSprite(const vellum::core::Ref<KtSprite>& sprite) override;
  KtSprite& loadGraphic(const kite::system::KtGraphicAsset& source, bool animated = false,
                        int32_t frameWidth = 0, int32_t frameHeight = 0, bool unique = false,
                        const Key& key = std::nullopt) override;
  KtSprite& loadRotatedGraphic(const kite::system::KtGraphicAsset& source, int32_t rotations = 16,
                               int32_t frame = -1, bool antialiasing = false,
                               bool autoBuffer = false, const Key& key = std::nullopt) override;
  KtSprite& makeGraphic(int32_t width, int32_t height, uint32_t color = 0xFFFFFFFF,
                        bool unique = false, const Key& key = std::nullopt) override;
  void resetHelpers() override;
  void calcFrame(bool useFramePixels = false) override;
  void stamp(const vellum::core::Ref<KtSprite>& brush, int32_t x = 0, int32_t y = 0) override;
  void updateColorTransform() override;
  vellum::core::Ref<vellum::display::BitmapData> get_pixels() const override;
  vellum::core::Ref<vellum::display::BitmapData> set_pixels(
      const vellum::core::Ref<vellum::display::BitmapData>& pixels) override;
  vellum::core::Ref<kite::graphics::frames::KtFrame> set_frame(
      const vellum::core::Ref<kite::graphics::frames::KtFrame>& value) override;
  vellum::core::Ref<kite::graphics::frames::KtFramesCollection> set_frames(
      const vellum::core::Ref<kite::graphics::frames::KtFramesCollection>& frames) override;

  int32_t set_facing(int32_t direction) override;
  // Clamped to 0 … 1; members are scaled by new / old (0 when the old alpha was 0).
  double set_alpha(double value) override;
  uint32_t set_color(uint32_t value) override;
  std::optional<vellum::display::BlendMode> set_blend(
      std::optional<vellum::display::BlendMode> value) override;
  bool set_flipX(bool value) override;
  bool set_flipY(bool value) override;

  // What each setter does to one member, through the member's own setter.
  virtual void xTransform(KtSprite& sprite, double dx);
  virtual void yTransform(KtSprite& sprite, double dy);
  virtual void angleTransform(KtSprite& sprite, double dAngle);
  virtual void alphaTransform(KtSprite& sprite, double factor);
  virtual void facingTransform(KtSprite& sprite, int32_t facing);
  virtual void flipXTransform(KtSprite& sprite, bool flipX);
  virtual void flipYTransform(KtSprite& sprite, bool flipY);
  virtual void movesTransform(KtSprite& sprite, bool moves);
  virtual void pixelPerfectTransform(KtSprite& sprite, bool pixelPerfect);
  virtual void gColorTransform(KtSprite& sprite, uint32_t color);
  virtual void blendTransform(KtSprite& sprite, std::optional<vellum::display::BlendMode> blend);
  virtual void immovableTransform(KtSprite& sprite, bool immovable);
  virtual void visibleTransform(KtSprite& sprite, bool visible);
  virtual void activeTransform(KtSprite& sprite, bool active);
  virtual void solidTransform(KtSprite& sprite, bool solid);
  virtual void aliveTransform(KtSprite& sprite, bool alive);
  virtual void existsTransform(KtSprite& sprite, bool exists);
  virtual void camerasTransform(KtSprite& sprite, const vellum::core::Ref<KtCameraList>& cameras);
  virtual void offsetTransform(KtSprite& sprite, kite::math::KtPoint& offset);
  virtual void originTransform(KtSprite& sprite, kite::math::KtPoint& origin);
  virtual void scaleTransform(KtSprite& sprite, kite::math::KtPoint& scale);
  virtual void scrollFactorTransform(KtSprite& sprite, kite::math::KtPoint& scrollFactor);

  // Called by the point fields on every write; absolute, and regardless of any flag.
  virtual void offsetCallback(kite::math::KtPoint& offset);
  virtual void originCallback(kite::math::KtPoint& origin);
  virtual void scaleCallback(kite::math::KtPoint& scale);
  virtual void scrollFactorCallback(kite::math::KtPoint& scrollFactor);

 protected:
  // The member array's length and its entry (null for an empty slot or past the end); 0 and
  // null without an inner group.
  virtual int32_t spritesLength() const = 0;
  virtual vellum::core::Ref<KtSprite> spriteAt(int32_t index) const = 0;
  // Destroys the inner group with its members and drops it and the member array.
  virtual void releaseGroup() = 0;
  // True once a member that exists and is visible passes the test; a weak point is given
  // back once, after the walk.
  bool anyShownMember(const vellum::core::Ref<kite::math::KtPoint>& point,
                      const std::function<bool(KtSprite&)>& test);
  // The inner group, or the system error once it is gone.
  vellum::core::Ref<KtTypedGroupBase> liveGroup() const;
};

}  // namespace kite::group

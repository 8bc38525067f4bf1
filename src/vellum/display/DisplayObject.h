#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "vellum/display/BlendMode.h"
#include "vellum/display/IBitmapDrawable.h"
#include "vellum/events/EventDispatcher.h"
#include "vellum/filters/BitmapFilter.h"
#include "vellum/geom/ColorTransform.h"
#include "vellum/geom/Matrix.h"
#include "vellum/geom/Point.h"
#include "vellum/geom/Rectangle.h"

namespace vellum::geom {
class Transform;
}

namespace vellum::display {

class DisplayObjectContainer;
class Stage;

// A node of the display tree. Its matrix maps its own space to its parent's and is built from
// x, y, scaleX, scaleY and rotation (degrees, turned clockwise since y grows downwards). A
// compositor walks the tree from the stage: children in index order, each with its matrix,
// colour transform (whose alpha multiplier is `alpha`), visibility, blend mode, filters and
// optional `scrollRect`. A scroll rectangle shifts the object's content by its top-left corner
// and clips it to its size. Subclasses may override the setters to react to changes.
//
// The parent is a plain back pointer (parents own their children); the stage is found by
// walking up, so an object is on the stage exactly while its root is the stage.
class DisplayObject : public events::EventDispatcher, public IBitmapDrawable {
  VELLUM_CLASS(DisplayObject)
 public:
  DisplayObject() = default;
  ~DisplayObject() override;
  void init();

  double get_x() const { return _x; }
  virtual double set_x(double v);
  double get_y() const { return _y; }
  virtual double set_y(double v);
  double get_scaleX() const { return _scaleX; }
  virtual double set_scaleX(double v);
  double get_scaleY() const { return _scaleY; }
  virtual double set_scaleY(double v);
  // Degrees; stored in -180 … 180 as the platform reads it back.
  double get_rotation() const { return _rotation; }
  virtual double set_rotation(double v);
  // 0 … 1; values outside are clamped. It is the colour transform's alpha multiplier.
  double get_alpha() const { return _colorTransform.alphaMultiplier; }
  virtual double set_alpha(double v);
  bool get_visible() const { return _visible; }
  virtual bool set_visible(bool v);
  const std::string& get_name() const { return _name; }
  std::string set_name(std::string v) { return _name = std::move(v); }
  BlendMode get_blendMode() const { return _blendMode; }
  BlendMode set_blendMode(BlendMode v);

  DisplayObjectContainer* get_parent() const { return _parent; }
  // The stage when this object's root is the stage, else null.
  Stage* get_stage() const;

  // The list is held, not copied: later changes to it reach the compositor. Null for none.
  const core::Ref<filters::FilterList>& get_filters() const { return _filters; }
  void set_filters(const core::Ref<filters::FilterList>& list);

  // A copy; change it and assign it back.
  std::optional<geom::Rectangle> get_scrollRect() const { return _scrollRect; }
  void set_scrollRect(const std::optional<geom::Rectangle>& r);

  // This object's matrix and colour transform, read and written through copies.
  core::Ref<geom::Transform> get_transform();

  // The size of the bounds in the parent's space. Setting one scales the object to reach it;
  // an object with no extent on that axis keeps its scale.
  virtual double get_width() const;
  virtual double set_width(double v);
  virtual double get_height() const;
  virtual double set_height(double v);

  // The bounds of this object and its children in the space of `target` (this object's own
  // space when null). An object that draws nothing gives a zero-size rectangle at its origin.
  geom::Rectangle getBounds(const DisplayObject* target) const;
  template <typename T>
  geom::Rectangle getBounds(const std::shared_ptr<T>& target) const {
    return getBounds(static_cast<const DisplayObject*>(target.get()));
  }

  // Conversions between this object's space and the stage's (the root's when off the stage).
  geom::Point localToGlobal(const geom::Point& p) const;
  geom::Point globalToLocal(const geom::Point& p) const;

  // The pointer in this object's space, from the position the stage holds; 0 off the stage.
  double get_mouseX() const;
  double get_mouseY() const;

  // Whether a point in stage space lies within this object's bounds.
  bool hitTestPoint(double stageX, double stageY) const;

  // BitmapData.draw of this object: the compositor draws it and its tree, with the draw's
  // matrix, colour transform and blend mode in place of the object's own.
  void drawInto(BitmapData& target, const DrawParams& params) const override;

  // For the compositor and Transform.
  const geom::Matrix& matrix() const { return _matrix; }
  // Takes position, scale and rotation from the matrix; a skew is kept until one of those
  // is set on its own.
  void setMatrix(const geom::Matrix& m);
  const geom::ColorTransform& colorTransform() const { return _colorTransform; }
  void setColorTransform(const geom::ColorTransform& ct);
  // Content space to the parent's: the scroll rectangle's shift, then the matrix.
  geom::Matrix contentMatrix() const;
  // Content space to the stage's.
  geom::Matrix concatenatedMatrix() const;
  geom::ColorTransform concatenatedColorTransform() const;
  // What this object covers in its content space: the scroll rectangle when it has one, else
  // its own drawing and its children's; none when it covers nothing.
  std::optional<geom::Rectangle> localBounds() const;
  // What this object draws itself, without its children, in its content space (hit tests).
  std::optional<geom::Rectangle> ownBounds() const { return drawnBounds(); }

  static constexpr const char* INSTANCE_PREFIX = "instance";

 protected:
  // What the object draws itself (graphics, bitmap, text box), in its content space.
  virtual std::optional<geom::Rectangle> drawnBounds() const { return std::nullopt; }
  // drawnBounds plus the children's; containers add theirs.
  virtual std::optional<geom::Rectangle> contentBounds() const { return drawnBounds(); }

  events::EventDispatcher* propagationParent() const override;
  void listenersChanged(const std::string& type) override;

  // Sends "enterFrame" to every display object that listens for it, on the stage or not, each
  // as its own target with no capture or bubbling.
  static void broadcastEnterFrame(events::Event& event);

 private:
  friend class DisplayObjectContainer;
  friend class Stage;

  void rebuildMatrix();

  double _x = 0, _y = 0, _scaleX = 1, _scaleY = 1, _rotation = 0;
  geom::Matrix _matrix;
  geom::ColorTransform _colorTransform;
  bool _visible = true;
  std::string _name;
  BlendMode _blendMode = BlendMode::Normal;
  core::Ref<filters::FilterList> _filters;
  // The list's filters when it was last given, so the same list given again marks a change
  // only when it was changed in place; made for the first list that holds any.
  std::unique_ptr<filters::FilterList> _filtersGiven;
  std::optional<geom::Rectangle> _scrollRect;
  core::Ref<geom::Transform> _transform;
  DisplayObjectContainer* _parent = nullptr;
  bool _isStage = false;
  bool _inFrameList = false;
};

}  // namespace vellum::display

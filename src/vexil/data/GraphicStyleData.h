#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kite/addons/ui/FontDef.h"
#include "vellum/core/Object.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/enums/GraphicStyle.h"

namespace com::corvanta::vexil {

// The art-style table: which styles each display mode offers, the pixel height of each kind of
// art element (plain id: original style, id + "_hd": HD style), free values and font
// definitions. Ids are compared exactly; the graphics step stores them lower-cased.
class GraphicStyleData : public vellum::core::Object {
  VELLUM_CLASS(GraphicStyleData)

 public:
  using GraphicStyle = enums::GraphicStyle;
  using StyleList = std::shared_ptr<std::vector<GraphicStyle>>;

  std::map<std::string, int32_t> heights;
  std::map<std::string, double> values;
  using FontDefRef = vellum::core::Ref<kite::addons::ui::FontDef>;

  // The font definitions by name; owned here and never changed after the bake.
  std::map<std::string, FontDefRef> fontdefs;
  std::map<std::string, StyleList> modes;

  // The game's height over the height of "native_hd"; 1 without one.
  virtual double get_hdScaleFactor();
  // The session's measured square height over the height of "square".
  virtual double get_battleSquareScale();
  virtual void addFontDef(const std::string& name, const FontDefRef& def);
  virtual void addValue(const std::string& id, double value);
  virtual void addHeight(const std::string& id, int32_t height);
  // The style list itself when given, else the texts converted; neither: no change.
  virtual void addMode(const std::string& id, StyleList styles,
                       const std::optional<std::vector<std::string>>& texts);
  // size / height of id (id + "_hd" with the HD flag). Without a height the result is -size;
  // callers take a result not above 0 as no scale.
  virtual double getEffectiveScale(const std::string& id, double size, bool hd);
  // -1 when the id has none.
  virtual int32_t getHeight(const std::string& id);
  // The tallest height an element may be given: an 8K screen's rows. The art is drawn at its
  // kind's height over its own, so a height past it (or not above 0) gives sizes the game
  // cannot draw.
  static constexpr int32_t MAX_HEIGHT = 4320;
  // "" when every height is from 1 to MAX_HEIGHT, else the first that is not, by its id.
  std::string heightDamage() const;
  // The stored definition itself unscaled; scaled, a copy sized for the game's height (its size
  // and its border's, each kept when the scaled one is not above 0). None for an unknown name.
  virtual FontDefRef getFontDef(const std::string& name, bool scaled = true);
  // NaN when the id has none.
  virtual double getValue(const std::string& id);
  virtual bool isModeSupported(const std::string& mode, std::optional<GraphicStyle> style);

  // "orig"/"original" and "hd" in any case; everything else is Unknown.
  static GraphicStyle strToStyle(const std::optional<std::string>& text);
  static std::string styleToStr(GraphicStyle style);
  // A font size designed for a 600-pixel game, at the given game height: truncated toward
  // zero, and the size itself when that is not above 0.
  static int32_t scaledFontSize(double size, int32_t gameHeight);
};

}  // namespace com::corvanta::vexil

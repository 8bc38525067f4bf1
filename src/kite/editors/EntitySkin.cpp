/*
 * Edits, copies and writes out the recolouring data of one skin. A colour feature holds positions
 * in list_colors, not colours, so reading a swatch and storing one both go through those
 * positions. The calls that take a feature name share one look-up, feature(), and do nothing when
 * it finds none. list_default_colors stands apart from this: no edit here touches it, copies share
 * it, and colorsOver lays a creature's own colours over it. toXML turns the whole state into the
 * "skin" element.
 */
#include "kite/editors/EntitySkin.h"

#include <algorithm>
#include <cstdio>

#include "kite/editors/ColorFeature.h"
#include "kite/editors/ColorPalette.h"
#include "kite/editors/EntityGraphics.h"
#include "kite/util/KtDestroyUtil.h"
#include "vellum/core/Enum.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"

namespace kite::editors {

using kite::addons::ui::SwatchData;
using vellum::core::make;
using vellum::core::Num;
using vellum::core::Ref;
using vellum::xml::XmlElement;

namespace {

// Appends without looking for an attribute of that name, so each name may be put once per node.
// pugixml copies the text, which lets callers pass temporaries.
void put(pugi::xml_node node, const char* name, const std::string& value) {
  node.append_attribute(name).set_value(value.c_str());
}

// The word stored as the mode of the "colors" element. toXML returns early for mode 0, so from
// there the default branch is reached just by a number outside 1 to 3.
const char* modeName(int32_t mode) {
  switch (mode) {
    case EntityGraphics::COLOR_CHANGE_LAYERS_BAKED:
      return "layers_baked";
    case EntityGraphics::COLOR_CHANGE_PIXEL_PALETTE:
      return "pixels";
    case EntityGraphics::COLOR_CHANGE_LAYERS_STACKED:
      return "layers_stacked";
    default:
      // A value that names no mode reads back as none.
      return "none";
  }
}

}  // namespace

void EntitySkin::destroy() {
  if (list_colors) list_colors->clear();
  if (list_original_pixel_colors) list_original_pixel_colors->clear();
  if (list_color_layers) list_color_layers->clear();
  if (list_color_features) kite::util::KtDestroyUtil::destroyArray(*list_color_features);
  list_colors = nullptr;
  // Let go but not emptied: copy() hands this same list to the copies, which go on wearing it.
  list_default_colors = nullptr;
  list_original_pixel_colors = nullptr;
  list_color_layers = nullptr;
  list_color_features = nullptr;
}

// Finds the first feature of that name, passing over null entries. The position is written on a
// hit alone, so callers test the result before they use it.
Ref<ColorFeature> EntitySkin::feature(const std::string& name_, size_t* position) {
  if (!list_color_features) return nullptr;
  for (size_t i = 0; i < list_color_features->size(); ++i) {
    const Ref<ColorFeature>& f = (*list_color_features)[i];
    if (f && f->name == name_) {
      if (position) *position = i;
      return f;
    }
  }
  return nullptr;
}

void EntitySkin::removeColorFeature(const std::string& name_) {
  size_t at = 0;
  Ref<ColorFeature> f = feature(name_, &at);
  if (!f) return;
  // The local reference keeps the feature alive past the erase, so it has left the list by the
  // time it is destroyed.
  list_color_features->erase(list_color_features->begin() + static_cast<std::ptrdiff_t>(at));
  f->destroy();
}

// Gives four tones whatever the feature holds. Indexes 2, 9, 0 over three colours give colour 2,
// then 0, colour 0 and 0; a fifth index is left out.
Ref<SwatchData> EntitySkin::getSwatchFromColorFeature(const std::string& name_) {
  Ref<ColorFeature> f = feature(name_);
  if (!f || !list_colors) return nullptr;
  auto tones = std::make_shared<SwatchData::Colors>(4, 0u);
  const auto& indexes = *f->colors;
  for (size_t j = 0; j < 4 && j < indexes.size(); ++j) {
    const int32_t k = indexes[j];
    if (k >= 0 && static_cast<size_t>(k) < list_colors->size())
      (*tones)[j] = (*list_colors)[static_cast<size_t>(k)];
  }
  return make<SwatchData>(std::string(), tones);
}

// Names are not compared: a second feature of the same name lies behind the first and is not found
// until that one is removed or renamed.
void EntitySkin::addColorFeature(const Ref<ColorFeature>& f) {
  if (!list_color_features) list_color_features = std::make_shared<Features>();
  list_color_features->push_back(f);
}

void EntitySkin::changeColorFeaturePalette(const std::string& name_,
                                           const Ref<ColorPalette>& palette,
                                           const std::string& newName) {
  Ref<ColorFeature> f = feature(name_);
  if (!f || !palette) return;
  // Destroying the palette the feature holds and then storing it would keep a dead palette.
  if (f->palette == palette) return;
  // The feature destroys the palette it gives up, so a palette object should belong to one feature
  // at a time.
  if (f->palette) f->palette->destroy();
  f->palette = palette;
  // Kept beside the palette because toXML falls back on this name when the feature holds no
  // palette object.
  f->palette_name = palette->name.value_or(std::string());
  if (!newName.empty()) f->name = newName;
}

void EntitySkin::replaceColorFeature(const std::string& name_, const Ref<ColorFeature>& with) {
  size_t at = 0;
  Ref<ColorFeature> f = feature(name_, &at);
  // Destroying the feature before copying it would copy a dead feature.
  if (!f || !with || f == with) return;
  // The copy goes into the slot just vacated, so the order toXML writes and the first-wins look-up
  // stay as they were.
  f->destroy();
  (*list_color_features)[at] = with->copy();
}

void EntitySkin::changeColorFeature(const std::string& name_, const Ref<SwatchData>& swatch) {
  Ref<ColorFeature> f = feature(name_);
  if (!f || !swatch) return;
  if (!list_colors) list_colors = std::make_shared<Colors>();
  const auto& indexes = *f->colors;
  for (size_t i = 0; i < indexes.size(); ++i) {
    const int32_t k = indexes[i];
    // A negative index points at no colour; cast to size_t it would ask for a huge list.
    if (k < 0) continue;
    const auto at = static_cast<size_t>(k);
    // Grows the list just far enough: index 5 in a list of three makes it six long, with 0 in
    // entries 3 and 4. An index without a tone in the swatch writes 0.
    if (at >= list_colors->size()) list_colors->resize(at + 1, 0u);
    (*list_colors)[at] = swatch->colors && i < swatch->colors->size() ? (*swatch->colors)[i] : 0u;
  }
}

// 0xFF gives "0000FF", and a colour with its top byte set, such as 0x80FF0000, gives all eight
// digits, which the buffer holds with room to spare.
std::string EntitySkin::hexDigits(uint32_t color) {
  char text[16];
  std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(color));
  return text;
}

std::string EntitySkin::hexColor(uint32_t color) { return "0x" + hexDigits(color); }

// With file colours A, B, C and own colours X, the result is X, B, C. Own colours that reach as
// far as the file's come back as the same list, and so does null when the file gave none.
std::shared_ptr<EntitySkin::Colors> EntitySkin::colorsOver(
    const std::shared_ptr<Colors>& own) const {
  const size_t given = own ? own->size() : 0;
  if (!list_default_colors || list_default_colors->size() <= given) return own;
  auto worn = std::make_shared<Colors>(*list_default_colors);
  if (own) std::copy(own->begin(), own->end(), worn->begin());
  return worn;
}

std::string EntitySkin::colorString() {
  std::string out;
  if (!list_colors) return out;
  for (size_t i = 0; i < list_colors->size(); ++i) {
    if (i) out += ",";
    out += hexColor((*list_colors)[i]);
  }
  return out;
}

// The lists are duplicated, so recolouring the copy leaves this skin alone; the const default list
// is the one that both share.
Ref<EntitySkin> EntitySkin::copy() {
  auto s = make<EntitySkin>();
  s->name = name;
  s->path = path;
  s->width = width;
  s->height = height;
  s->off_x = off_x;
  s->off_y = off_y;
  s->asset_src = asset_src;
  s->asset_meta = asset_meta;
  s->isDefault = isDefault;
  s->color_change_mode = color_change_mode;
  s->using_default_structure = using_default_structure;
  s->using_structure = using_structure;
  s->scaleX = scaleX;
  s->scaleY = scaleY;
  s->blend = blend;
  if (list_original_pixel_colors)
    s->list_original_pixel_colors = std::make_shared<Colors>(*list_original_pixel_colors);
  if (list_colors) s->list_colors = std::make_shared<Colors>(*list_colors);
  s->list_default_colors = list_default_colors;
  if (list_color_features) {
    s->list_color_features = std::make_shared<Features>();
    // A null entry stays null in the copy, so features keep their positions.
    for (const auto& f : *list_color_features)
      s->list_color_features->push_back(f ? f->copy() : nullptr);
  }
  if (list_color_layers) {
    s->list_color_layers = std::make_shared<Layers>();
    for (const auto& layer : *list_color_layers)
      s->list_color_layers->push_back(EntityGraphics::copyEntityColorLayer(layer));
  }
  return s;
}

XmlElement EntitySkin::toXML() {
  XmlElement doc = XmlElement::parse("<skin/>", "skin");
  XmlElement skin = doc.element("skin");
  pugi::xml_node n = skin.node();
  put(n, "name", name.value_or(""));
  put(n, "default", isDefault ? "true" : "false");
  put(n, "asset_src", asset_src.value_or(""));
  put(n, "asset_meta", asset_meta.value_or(""));
  put(n, "path", path.value_or(""));
  put(n, "width", std::to_string(width));
  put(n, "height", std::to_string(height));
  put(n, "off_x", std::to_string(off_x));
  put(n, "off_y", std::to_string(off_y));
  put(n, "scale_x", Num::toText(scaleX));
  put(n, "scale_y", Num::toText(scaleY));
  // A skin without a blend is written with the name of Add, so the file does not tell the two
  // apart.
  put(n, "blend",
      std::string(vellum::core::Enum<vellum::display::BlendMode>::toString(
          blend.value_or(vellum::display::BlendMode::Add))));
  // Mode 0 writes no "colors" element, so colours, features and layers the skin still holds do not
  // reach the file.
  if (color_change_mode == EntityGraphics::COLOR_CHANGE_NONE) return skin;

  pugi::xml_node colors = n.append_child("colors");
  put(colors, "mode", modeName(color_change_mode));
  // The default structure wins over a named one, and either one replaces the skin's own features
  // and layers. The colours below are written in all three cases.
  if (using_default_structure) {
    put(colors, "use_default", "true");
  } else if (!using_structure.empty()) {
    put(colors, "use_structure", using_structure);
  } else {
    if (list_color_features)
      for (const auto& f : *list_color_features) {
        if (!f) continue;
        pugi::xml_node e = colors.append_child("feature");
        put(e, "name", f->name);
        put(e, "palette", f->palette ? f->palette->name.value_or("") : f->palette_name);
        // Positions become numbered attributes: indexes 4 and 7 are written as c0="4" and c1="7".
        if (f->colors)
          for (size_t i = 0; i < f->colors->size(); ++i)
            put(e, ("c" + std::to_string(i)).c_str(), std::to_string((*f->colors)[i]));
      }
    if (list_color_layers)
      for (const auto& layer : *list_color_layers) {
        pugi::xml_node e = colors.append_child("layer");
        put(e, "name", layer.name);
        put(e, "asset_src", layer.asset_src);
        put(e, "asset_meta", layer.asset_meta);
        // Written for a layer that is partly transparent; a missing attribute means 1 or more.
        if (layer.alpha < 1) put(e, "alpha", Num::toText(layer.alpha));
        put(e, "sort", std::to_string(layer.sort));
      }
  }
  if (list_colors)
    for (size_t i = 0; i < list_colors->size(); ++i) {
      pugi::xml_node e = colors.append_child("color");
      put(e, "value", hexColor((*list_colors)[i]));
      put(e, "index", std::to_string(i));
    }
  return skin;
}

}  // namespace kite::editors

// Registers the plain fields for access by name. The optional texts, the blend and the shared
// lists are not among them.
VELLUM_DEFINE_CLASS(kite::editors::EntitySkin, "kite.editors.EntitySkin", vellum::core::Object) {
  c.field("width", &EntitySkin::width)
      .field("height", &EntitySkin::height)
      .field("off_x", &EntitySkin::off_x)
      .field("off_y", &EntitySkin::off_y)
      .field("scaleX", &EntitySkin::scaleX)
      .field("scaleY", &EntitySkin::scaleY)
      .field("isDefault", &EntitySkin::isDefault)
      .field("color_change_mode", &EntitySkin::color_change_mode)
      .field("using_structure", &EntitySkin::using_structure)
      .field("using_default_structure", &EntitySkin::using_default_structure)
      .constructor();
}

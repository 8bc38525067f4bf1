#include "kite/editors/EntityGraphics.h"

#include <algorithm>
#include <filesystem>

#include "kite/addons/ui/U.h"
#include "kite/editors/ColorFeature.h"
#include "kite/editors/EntitySkin.h"
#include "kite/editors/Facing.h"
#include "kite/util/KtColor.h"
#include "vellum/Assets.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"
#include "vellum/core/PathCheck.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/BitmapData.h"

namespace kite::editors {

using kite::addons::ui::StrNameLabel;
using kite::addons::ui::U;
using vellum::core::Dynamic;
using vellum::core::Error;
using vellum::core::make;
using vellum::core::Num;
using vellum::core::Ref;
using vellum::xml::XmlElement;

namespace {

// Colour positions beyond this are no skin's: a file could otherwise grow a list to 2^31.
constexpr int32_t kMaxColorIndex = 4095;

std::vector<std::string>& roots() {
  static std::vector<std::string> list;
  return list;
}

void put(pugi::xml_node node, const std::string& name, const std::string& value) {
  node.append_attribute(name.c_str()).set_value(value.c_str());
}

const char* flag(bool v) { return v ? "true" : "false"; }

int32_t modeOf(const std::string& text) {
  if (text == "layers" || text == "layers_baked" || text == "baked")
    return EntityGraphics::COLOR_CHANGE_LAYERS_BAKED;
  if (text == "pixels") return EntityGraphics::COLOR_CHANGE_PIXEL_PALETTE;
  if (text == "stacked" || text == "layers_stacked")
    return EntityGraphics::COLOR_CHANGE_LAYERS_STACKED;
  return EntityGraphics::COLOR_CHANGE_NONE;
}

std::vector<std::string> split(const std::string& text, char at) {
  std::vector<std::string> parts(1);
  for (char c : text) {
    if (c == at)
      parts.emplace_back();
    else
      parts.back() += c;
  }
  return parts;
}

bool isColorModeWithLayers(int32_t mode) {
  return mode == EntityGraphics::COLOR_CHANGE_LAYERS_BAKED ||
         mode == EntityGraphics::COLOR_CHANGE_LAYERS_STACKED;
}

}  // namespace

void EntityGraphics::setRemoteRoots(std::vector<std::string> list) { roots() = std::move(list); }
const std::vector<std::string>& EntityGraphics::remoteRoots() { return roots(); }

Ref<vellum::display::BitmapData> EntityGraphics::readRemoteImage(const std::string& file) {
  if (!vellum::core::PathCheck::staysBelow(file)) return nullptr;
  for (const std::string& root : roots()) {
    const std::string path = root + "/" + file;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) continue;
    try {
      if (auto bitmap = vellum::display::BitmapData::fromFile(path)) return bitmap;
    } catch (const Error&) {
    }
  }
  return nullptr;
}

// --- current skin and keys ---

Ref<EntitySkin> EntityGraphics::get_skin() {
  if (!map_skins) return nullptr;
  const Ref<EntitySkin>* held = map_skins->find(skinName);
  return held ? *held : nullptr;
}

std::optional<std::string> EntityGraphics::get_asset_src() {
  Ref<EntitySkin> s = get_skin();
  if (!s) return std::nullopt;
  return s->path.value_or("") + "/" + s->asset_src.value_or("");
}

std::string EntityGraphics::get_colorKey() {
  Ref<EntitySkin> s = get_skin();
  std::string key = U::gfx(get_asset_src().value_or(""));
  if (!s) return key;
  if (s->color_change_mode == COLOR_CHANGE_LAYERS_BAKED && s->list_color_layers && s->list_colors) {
    const auto& layers = *s->list_color_layers;
    for (size_t i = 0; i < layers.size() && i < s->list_colors->size(); ++i) {
      if (layers[i].asset_src.empty())
        key += "+_";
      else
        key += "+" + layers[i].asset_src + "#" + EntitySkin::hexDigits((*s->list_colors)[i]);
    }
  } else if (s->color_change_mode == COLOR_CHANGE_PIXEL_PALETTE && s->list_original_pixel_colors &&
             s->list_colors) {
    for (uint32_t c : *s->list_colors) key += "+#" + EntitySkin::hexDigits(c);
  }
  return key;
}

std::string EntityGraphics::getScaleSuffix() {
  double sx = scaleX;
  double sy = scaleY;
  if (Ref<EntitySkin> s = get_skin()) {
    sx *= s->scaleX;
    sy *= s->scaleY;
  }
  return "_sX:" + Num::toText(sx) + "_sY:" + Num::toText(sy);
}

std::string EntityGraphics::get_scaledColorKey() { return get_colorKey() + getScaleSuffix(); }

// --- lifecycle and lists ---

void EntityGraphics::destroy() {
  if (map_skins) {
    for (auto& [key, skin] : *map_skins)
      if (skin) skin->destroy();
    map_skins->clear();
  }
  if (animations) {
    for (auto& [key, anim] : *animations)
      if (anim) anim->destroy();
    animations->clear();
  }
  name = std::string();
  skinName.clear();
  remotePath.clear();
  ignoreColor = nullptr;
}

int32_t EntityGraphics::countSkins() {
  return map_skins ? static_cast<int32_t>(map_skins->size()) : 0;
}

Ref<EntitySkin> EntityGraphics::getDefaultSkin() {
  if (!map_skins) return nullptr;
  for (auto& [key, skin] : *map_skins)
    if (skin && skin->isDefault) return skin;
  return nullptr;
}

bool EntityGraphics::hasSkin(const std::string& name_) { return map_skins && map_skins->has(name_); }

std::vector<Ref<EntitySkin>> EntityGraphics::getSkins() {
  std::vector<Ref<EntitySkin>> out;
  if (map_skins)
    for (auto& [key, skin] : *map_skins) out.push_back(skin);
  return out;
}

std::vector<std::optional<std::string>> EntityGraphics::getSkinNames() {
  std::vector<std::optional<std::string>> out;
  if (map_skins)
    for (auto& [key, skin] : *map_skins) out.push_back(skin ? skin->name : std::nullopt);
  return out;
}

namespace {

template <typename Map>
EntityGraphics::Labels labelsOf(const std::shared_ptr<Map>& map) {
  EntityGraphics::Labels out;
  if (!map) return out;
  for (const std::string& key : map->keys()) out.push_back(make<StrNameLabel>(key, key));
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
    return StrNameLabel::sortByLabel(a, b) < 0;
  });
  return out;
}

}  // namespace

EntityGraphics::Labels EntityGraphics::getSkinList() { return labelsOf(map_skins); }
EntityGraphics::Labels EntityGraphics::getAnimationList() { return labelsOf(animations); }

Ref<EntityGraphics> EntityGraphics::copy() {
  auto g = make<EntityGraphics>();
  g->fromXML(toXML());
  g->scaleX = scaleX;
  g->scaleY = scaleY;
  g->scaleSmooth = scaleSmooth;
  g->scaleWithHardware = scaleWithHardware;
  g->ignoreColor = ignoreColor;
  g->skinName = skinName;
  return g;
}

// --- writing ---

XmlElement EntityGraphics::toXML() {
  XmlElement doc = XmlElement::parse("<graphic/>", "graphic " + name.value_or(""));
  pugi::xml_node g = doc.element("graphic").node();
  put(g, "name", name.value_or(""));

  pugi::xml_node facing = g.append_child("facing");
  std::string names;
  for (size_t i = 0; i < facings.size(); ++i) {
    if (i) names += ",";
    names += Facing::toDirectionStr(facings[i]);
  }
  put(facing, "value", names);
  put(facing, "default", Facing::toDirectionStr(defaultFacing));

  if (animations)
    for (auto& [key, anim] : *animations) {
      if (!anim) continue;
      pugi::xml_node a = g.append_child("anim");
      put(a, "name", anim->name);
      put(a, "framerate", std::to_string(anim->frameRate));
      put(a, "looped", flag(anim->looped));
      put(a, "flipX", flag(anim->flipX));
      put(a, "flipY", flag(anim->flipY));
      for (size_t i = 0; i < anim->frames->size(); ++i) {
        pugi::xml_node f = a.append_child("frame");
        put(f, "value", std::to_string((*anim->frames)[i]));
        Ref<AnimSweetSpot> spot = anim->getSweetSpot(static_cast<int32_t>(i));
        if (!spot) continue;
        put(f, "sweet", "true");
        if (spot->x != 0) put(f, "x", Num::toText(spot->x));
        if (spot->y != 0) put(f, "y", Num::toText(spot->y));
        if (!spot->name.empty()) put(f, "name", spot->name);
        if (spot->meta)
          for (const auto& [mk, mv] : spot->meta->entries()) {
            // A key that is one of the frame's own attributes would be read as that.
            if (mk.empty() || mk == "value" || mk == "range" || mk == "sweet" || mk == "name" ||
                mk == "x" || mk == "y")
              continue;
            put(f, mk, mv.toString());
          }
      }
    }

  if (map_skins)
    for (auto& [key, skin] : *map_skins)
      if (skin) g.append_copy(skin->toXML().node());
  return doc;
}

// --- reading ---

void EntityGraphics::fromXML(const XmlElement& element) {
  XmlElement graphic = element.element("graphic");
  // The animations are read first and apart: a bad one leaves the definition as it was.
  std::shared_ptr<AnimationMap> anims = readAnims(graphic);
  name = U::xml_str(graphic, "name", true);
  _skinsFromXML(graphic);
  getColorsFromXML(graphic);
  applyAnims(anims);
  _facingsFromXML(graphic);
}

EntityColorLayer EntityGraphics::copyEntityColorLayer(const EntityColorLayer& layer) {
  return layer;
}

int32_t EntityGraphics::sortEntityColorLayers(const EntityColorLayer& a,
                                              const EntityColorLayer& b) {
  return a.sort < b.sort ? -1 : a.sort > b.sort ? 1 : 0;
}

void EntityGraphics::_skinsFromXML(const XmlElement& g) {
  if (!g.hasElement("skin")) return;
  if (!map_skins) map_skins = std::make_shared<SkinMap>();
  std::string firstName;
  bool defaultFound = false;
  for (const XmlElement& e : g.elements("skin")) {
    auto skin = make<EntitySkin>();
    skin->name = U::xml_str(e, "name", true);
    if (firstName.empty()) firstName = *skin->name;
    bool isDefault = U::xml_bool(e, "default");
    if (isDefault) {
      if (defaultFound)
        isDefault = false;
      else
        defaultFound = true;
    }
    skin->path = U::xml_str(e, "path");
    skin->width = U::xml_i(e, "width");
    skin->height = U::xml_i(e, "height");
    skin->off_x = U::xml_i(e, "off_x");
    skin->off_y = U::xml_i(e, "off_y");
    skin->color_change_mode = COLOR_CHANGE_NONE;
    skin->isDefault = isDefault;
    skin->asset_src = U::xml_str(e, "asset_src");
    skin->asset_meta = U::xml_str(e, "asset_meta");
    if (e.hasElement("colors")) {
      XmlElement colors = e.element("colors");
      if (colors.hasElement("layer")) {
        skin->list_color_layers = std::make_shared<EntitySkin::Layers>();
        skin->list_colors = std::make_shared<EntitySkin::Colors>();
        for (const XmlElement& l : colors.elements("layer")) {
          EntityColorLayer layer;
          layer.name = U::xml_str(l, "name", true);
          layer.asset_src = U::xml_str(l, "asset_src");
          layer.asset_meta = U::xml_str(l, "asset_meta");
          layer.alpha = U::xml_f(l, "alpha", 1);
          layer.sort = U::xml_i(l, "sort");
          skin->list_color_layers->push_back(std::move(layer));
        }
        std::stable_sort(skin->list_color_layers->begin(), skin->list_color_layers->end(),
                         [this](const EntityColorLayer& a, const EntityColorLayer& b) {
                           return sortEntityColorLayers(a, b) < 0;
                         });
      }
    }
    map_skins->set(*skin->name, skin);
  }
  if (!defaultFound) {
    for (auto& [key, skin] : *map_skins) {
      if (!skin) continue;
      skin->isDefault = true;
      skinName = skin->name.value_or("");
      break;
    }
  }
  if (skinName.empty()) skinName = firstName;
}

void EntityGraphics::getColorsFromXML(const XmlElement& g) {
  if (!g.hasElement("skin") || !map_skins) return;
  for (const XmlElement& e : g.elements("skin")) {
    const Ref<EntitySkin>* held = map_skins->find(U::xml_str(e, "name", true));
    if (!held || !*held || !e.hasElement("colors")) continue;
    Ref<EntitySkin> skin = *held;
    XmlElement colors = e.element("colors");
    skin->color_change_mode = modeOf(U::xml_str(colors, "mode", true));
    const bool useDefault = U::xml_bool(colors, "use_default");
    const std::string useStructure = U::xml_str(colors, "use_structure");

    if (isColorModeWithLayers(skin->color_change_mode)) {
      Ref<EntitySkin> source;
      bool skip = false;
      if (useDefault) {
        skin->using_default_structure = true;
        source = getDefaultSkin();
      }
      if (!useStructure.empty()) {
        skin->using_structure = useStructure;
        const Ref<EntitySkin>* named = map_skins->find(useStructure);
        if (named && *named)
          source = *named;
        else
          skip = true;
      }
      if (!skip && source && source->list_color_layers) {
        // In place before the source is read: a skin that names itself ends with none.
        auto from = source->list_color_layers;
        skin->list_color_layers = std::make_shared<EntitySkin::Layers>();
        if (from != skin->list_color_layers && source != skin)
          for (const auto& layer : *from)
            skin->list_color_layers->push_back(copyEntityColorLayer(layer));
      }
    } else if (skin->color_change_mode == COLOR_CHANGE_PIXEL_PALETTE) {
      skinName = skin->name.value_or("");
      skin->list_original_pixel_colors =
          std::make_shared<EntitySkin::Colors>(peekPixelPalette());
    }

    if (colors.hasElement("color")) {
      skin->list_colors = std::make_shared<EntitySkin::Colors>();
      for (const XmlElement& c : colors.elements("color")) {
        auto color = kite::util::KtColor::fromString(U::xml_str(c, "value", true, "0xffffffff"));
        const uint32_t value = color ? static_cast<uint32_t>(*color) : 0u;
        int32_t position = U::xml_i(c, "index", -1);
        const std::string layerName = U::xml_str(c, "name", true);
        if (isColorModeWithLayers(skin->color_change_mode) && !layerName.empty() &&
            skin->list_color_layers) {
          const auto& layers = *skin->list_color_layers;
          for (size_t i = 0; i < layers.size(); ++i)
            if (layers[i].name == layerName) {
              position = static_cast<int32_t>(i);
              break;
            }
        }
        if (position == -1) {
          skin->list_colors->push_back(value);
        } else if (position >= 0 && position <= kMaxColorIndex) {
          const auto at = static_cast<size_t>(position);
          if (at >= skin->list_colors->size()) skin->list_colors->resize(at + 1, 0u);
          (*skin->list_colors)[at] = value;
        }
      }
    }

    if (skin->list_colors && !skin->list_colors->empty())
      skin->list_default_colors = std::make_shared<const EntitySkin::Colors>(*skin->list_colors);

    if (colors.hasElement("feature")) {
      skin->list_color_features = std::make_shared<EntitySkin::Features>();
      for (const XmlElement& f : colors.elements("feature")) {
        auto indexes = std::make_shared<ColorFeature::Indexes>();
        for (int i = 0; i < 16; ++i) {
          const std::string key = "c" + std::to_string(i);
          if (!U::xml_str(f, key).empty()) indexes->push_back(U::xml_i(f, key));
        }
        skin->list_color_features->push_back(make<ColorFeature>(
            U::xml_str(f, "name", true), indexes, U::xml_str(f, "palette", true)));
      }
    } else {
      Ref<EntitySkin> source;
      if (useDefault) source = getDefaultSkin();
      if (!useStructure.empty()) {
        skin->using_structure = useStructure;
        const Ref<EntitySkin>* named = map_skins->find(useStructure);
        if (!named || !*named) continue;
        source = *named;
      }
      if (source && source->list_color_features) {
        auto from = source->list_color_features;
        skin->list_color_features = std::make_shared<EntitySkin::Features>();
        if (source != skin)
          for (const auto& feature : *from)
            if (feature) skin->list_color_features->push_back(feature->copy());
      }
    }
  }
}

bool EntityGraphics::hasMetaAttr(const XmlElement& frame) {
  return frame.hasAttribute("width") || frame.hasAttribute("height");
}

std::shared_ptr<EntityGraphics::AnimationMap> EntityGraphics::readAnims(const XmlElement& g) {
  auto map = std::make_shared<AnimationMap>();
  for (const XmlElement& a : g.elements("anim")) {
    auto anim = make<AnimationData>();
    anim->name = U::xml_str(a, "name");
    if (anim->name.empty()) anim->name = U::xml_str(a, "id");
    if (anim->name.empty()) anim->name = "default";
    anim->looped = U::xml_bool(a, "looped") || U::xml_bool(a, "loop");
    anim->frameRate = U::xml_i(a, "framerate");
    anim->flipX = U::xml_bool(a, "flipX");
    anim->flipY = U::xml_bool(a, "flipY");
    int32_t counter = 0;
    for (const XmlElement& f : a.elements("frame")) {
      const int32_t value = U::xml_i(f, "value", -1);
      if (value != -1) {
        anim->frames->push_back(value);
      } else {
        const std::string range = U::xml_str(f, "range", true);
        if (range.find('-') != std::string::npos) {
          const std::vector<std::string> parts = split(range, '-');
          const int64_t first = U::toInt(parts[0]);
          const int64_t last = U::toInt(parts[1]);
          if (last - first + 1 > static_cast<int64_t>(MAX_RANGE_FRAMES))
            throw Error(g.source() + ": animation " + anim->name + ": the frame range " + range +
                        " holds more than " + std::to_string(MAX_RANGE_FRAMES) + " frames");
          for (int64_t i = first; i <= last; ++i) anim->frames->push_back(static_cast<int32_t>(i));
        }
      }
      const std::string sweet = U::xml_str(f, "sweet", true);
      if (!sweet.empty()) {
        const std::string spotName = sweet == "true" ? U::xml_str(f, "name") : sweet;
        Ref<vellum::core::DynamicMap> meta;
        if (hasMetaAttr(f)) {
          meta = Dynamic::map();
          for (const char* key : {"width", "height"}) {
            const std::string text = U::xml_str(f, key);
            if (!text.empty()) meta->set(key, U::toInt(text));
          }
        }
        anim->setSweetSpot(counter, make<AnimSweetSpot>(spotName, U::xml_f(f, "x"),
                                                        U::xml_f(f, "y"), meta));
      }
      if (value != -1) ++counter;
    }
    map->set(anim->name, anim);
  }
  return map;
}

void EntityGraphics::applyAnims(const std::shared_ptr<AnimationMap>& anims) { animations = anims; }

void EntityGraphics::getAnimsFromXML(const XmlElement& g) { applyAnims(readAnims(g)); }

void EntityGraphics::_facingsFromXML(const XmlElement& g) {
  facings.clear();
  if (!g.hasElement("facing")) return;
  for (const XmlElement& f : g.elements("facing")) {
    const std::string value = U::xml_str(f, "value");
    if (!value.empty()) {
      const std::vector<std::string> parts = split(value, ',');
      if (parts.size() >= 2)
        for (const std::string& p : parts) facings.push_back(Facing::fromStr(p));
    }
    defaultFacing = Facing::fromStr(U::xml_str(f, "default"));
  }
}

// --- pixel palettes and colour transforms ---

std::vector<uint32_t> EntityGraphics::peekPixelPalette() {
  std::vector<uint32_t> out;
  const std::optional<std::string> src = get_asset_src();
  if (!src) return out;
  Ref<vellum::display::BitmapData> bitmap;
  bool shared = false;
  if (!remotePath.empty()) bitmap = readRemoteImage(remotePath + *src + ".png");
  if (!bitmap) {
    // The cache's picture, only read: the sprite drawn with these colours takes the same sheet
    // next, so it is decoded once (a copy of its own decoded it twice, the map preview's
    // enemies at every opening).
    try {
      bitmap = vellum::Assets::getBitmapData(U::gfx(*src));
      shared = true;
    } catch (const Error&) {
      bitmap = nullptr;
    }
  }
  if (!bitmap) return out;
  for (int32_t y = 0; y < bitmap->height(); ++y) {
    const uint32_t pixel = bitmap->getPixel32(0, y);
    if (pixel <= 0x00FFFFFFu) break;
    out.push_back(pixel);
  }
  if (!shared) bitmap->dispose();
  return out;
}

vellum::geom::ColorTransform EntityGraphics::getColorTransform(vellum::geom::ColorTransform* t,
                                                               int32_t color, double alpha) {
  vellum::geom::ColorTransform fresh;
  vellum::geom::ColorTransform& out = t ? *t : fresh;
  const auto c = static_cast<uint32_t>(color);
  out.redMultiplier = static_cast<double>((c >> 16) & 0xFFu) / 255.0;
  out.greenMultiplier = static_cast<double>((c >> 8) & 0xFFu) / 255.0;
  out.blueMultiplier = static_cast<double>(c & 0xFFu) / 255.0;
  out.alphaMultiplier = alpha;
  return out;
}

}  // namespace kite::editors

VELLUM_DEFINE_CLASS(kite::editors::EntityGraphics, "kite.editors.EntityGraphics",
                    vellum::core::Object) {
  c.field("skinName", &EntityGraphics::skinName)
      .field("remotePath", &EntityGraphics::remotePath)
      .field("defaultFacing", &EntityGraphics::defaultFacing)
      .field("scaleX", &EntityGraphics::scaleX)
      .field("scaleY", &EntityGraphics::scaleY)
      .field("scaleSmooth", &EntityGraphics::scaleSmooth)
      .field("scaleWithHardware", &EntityGraphics::scaleWithHardware)
      .accessor("colorKey", &EntityGraphics::get_colorKey)
      .accessor("scaledColorKey", &EntityGraphics::get_scaledColorKey)
      .constructor();
}

#include "vexil/data/OptionsData.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "kite/addons/ui/U.h"
#include "kite/input/keyboard/KtKey.h"
#include "kite/math/KtPoint.h"
#include "loom/Assets.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"
#include "vellum/core/Quote.h"
#include "vellum/core/Reflect.h"
#include "vexil/data/GraphicStyleData.h"
#include "vexil/data/HotKeys.h"
#include "vexil/util/Conventions.h"

namespace com::corvanta::vexil {

using kite::math::KtPoint;
using vellum::core::Dynamic;
using vellum::core::DynamicArray;
using vellum::core::make;
using vellum::core::Num;
using vellum::xml::XmlElement;

namespace {

constexpr const char* DEFAULT_OPTIONS_FILE = "assets/xml/options/pc.xml";

Dynamic readInt(const std::string& text) {
  bool ok = false;
  int32_t v = Num::parseInt(text, &ok);
  return ok ? Dynamic(v) : Dynamic();
}

Dynamic newPoint(double x, double y) {
  return Dynamic(make<KtPoint>(x, y));
}

vellum::core::Ref<KtPoint> asPoint(const Dynamic& v) {
  if (v.kind() != Dynamic::Kind::Object) return nullptr;
  return std::dynamic_pointer_cast<KtPoint>(v.asObject());
}

std::string attributeEscape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#039;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

void OptionsData::init(Dynamic source, bool useFirstElement) {
  if (source.isNull()) {
    source = getDefaultOptionsFile();
    useFirstElement = true;
  }
  if (source.kind() == Dynamic::Kind::Map) {
    buildFromMap(source);
    return;
  }
  if (!source.isString()) return;
  const std::string file = kite::addons::ui::U::sourceFile(source.asString());
  XmlElement xml;
  try {
    auto text = loom::Assets::getText(source.asString(), MAX_DEFAULTS_BYTES);
    if (!text) return;
    xml = XmlElement::parse(*text, file);
    if (useFirstElement) xml = xml.firstElement();
  } catch (const vellum::core::Error& e) {
    // A defaults file that cannot be used leaves the tree empty; the reader says why.
    const std::string& message = e.message();
    defaultsProblem = message.rfind(file, 0) == 0 ? message : file + ": " + message;
    return;
  }
  if (!xml || (xml.isDocument() && !xml.firstElement())) {
    defaultsProblem = file + ": no settings in it";
    return;
  }
  parse(xml);
  checkDefaults(xml, file, xml.isDocument() ? std::string() : xml.name());
}

void OptionsData::init(const XmlElement& source, bool useFirstElement) {
  XmlElement xml = useFirstElement && source.isDocument() ? source.firstElement() : source;
  if (xml) parse(xml);
}

void OptionsData::buildFromMap(const Dynamic& tree) {
  auto map = tree.asMap();
  if (map->size() == 0) return;
  children = std::make_shared<std::map<std::string, Ref, std::less<>>>();
  for (const auto& [key, v] : map->entries()) {
    auto node = make<OptionsData>(Dynamic(Dynamic::map()));
    node->name = key;
    if (v.kind() == Dynamic::Kind::Map) {
      node->buildFromMap(v);
    } else {
      node->values = Dynamic::map();
      switch (v.kind()) {
        case Dynamic::Kind::Bool: node->value_type = "bool"; break;
        case Dynamic::Kind::Int: node->value_type = "int"; break;
        case Dynamic::Kind::Float: node->value_type = "float"; break;
        case Dynamic::Kind::Object:
          node->value_type = asPoint(v) ? "point" : "string";
          break;
        default: node->value_type = "string";
      }
      node->values->set("value", v);
    }
    (*children)[key] = node;
  }
}

std::string OptionsData::getDefaultOptionsFile() {
  return DEFAULT_OPTIONS_FILE;
}

void OptionsData::parse(const XmlElement& xml) {
  if (!xml.isDocument()) name = xml.name();
  auto elements = xml.elements();
  if (!elements.empty()) {
    children = std::make_shared<std::map<std::string, Ref, std::less<>>>();
    for (const auto& e : elements) (*children)[e.name()] = make<OptionsData>(e);
  }
  if (xml.isDocument()) return;
  auto attributes = xml.attributes();
  if (attributes.empty()) return;
  values = Dynamic::map();
  std::vector<std::string> names, texts;
  for (auto& [n, t] : attributes) {
    names.push_back(n);
    texts.push_back(t);
  }
  setValues(names, texts);
}

void OptionsData::setValues(const std::vector<std::string>& names,
                            const std::vector<std::string>& texts) {
  if (!values) values = Dynamic::map();
  std::string type;
  for (size_t i = 0; i < names.size() && i < texts.size(); ++i) {
    const std::string& n = names[i];
    const std::string& t = texts[i];
    if (n == "b") {
      values->set("value", boolify(t));
      type = "bool";
    } else if (n == "i") {
      values->set("value", readInt(t));
      type = "int";
    } else if (n == "f") {
      values->set("value", Num::parseFloat(t));
      type = "float";
    } else if (n == "s") {
      values->set("value", t);
      type = "string";
    } else if (n == "pt") {
      auto p = pointify(t);
      values->set("value", p ? Dynamic(p) : Dynamic());
      type = "point";
    } else if (n == "range") {
      auto comma = t.find(',');
      std::string a = t.substr(0, comma);
      std::string b = comma == std::string::npos ? std::string() : t.substr(comma + 1);
      values->set("range", newPoint(Num::parseFloat(a), Num::parseFloat(b)));
    } else if (n == "step") {
      values->set("step", Num::parseFloat(t));
    } else if (n == "choices") {
      values->set("choices", getChoices(t, type));
    }
  }
  value_type = type;
}

Dynamic OptionsData::getChoices(const std::string& text, const std::string& type) {
  if (type != "string" && type != "bool" && type != "int" && type != "float") return Dynamic();
  auto list = Dynamic::array();
  size_t start = 0;
  while (true) {
    size_t comma = text.find(',', start);
    std::string part = text.substr(start, comma == std::string::npos ? std::string::npos
                                                                       : comma - start);
    if (type == "string")
      list->push_back(part);
    else if (type == "bool")
      list->push_back(boolify(part));
    else if (type == "int")
      list->push_back(Num::parseInt(part));
    else
      list->push_back(Num::parseFloat(part));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return Dynamic(list);
}

bool OptionsData::boolify(const std::string& text) {
  std::string s = Conventions::lower(text);
  return s == "true" || s == "1";
}

vellum::core::Ref<KtPoint> OptionsData::pointify(const std::string& text) {
  std::string t;
  for (char c : text)
    if (c != '(' && c != ')' && c != ' ' && c != '=' && c != ':') t += c;
  if (t.find(',') == std::string::npos)
    for (char& c : t)
      if (c == 'x') c = ',';
  auto comma = t.find(',');
  if (comma == std::string::npos || t.find(',', comma + 1) != std::string::npos) return nullptr;
  return make<KtPoint>(Num::parseFloat(t.substr(0, comma)), Num::parseFloat(t.substr(comma + 1)));
}

OptionsData::Ref OptionsData::child(std::string_view childName) const {
  if (!children) return nullptr;
  auto it = children->find(childName);
  return it == children->end() ? nullptr : it->second;
}

bool OptionsData::isMetaDataValue(const std::string& key) {
  return key == "range" || key == "step" || key == "choices";
}

Dynamic OptionsData::get(const std::string& key) { return lookup(key); }

Dynamic OptionsData::lookup(std::string_view key) {
  size_t dot = key.find('.');
  if (dot == std::string_view::npos) {
    if (values && !value_type.empty()) {
      const std::string leaf(key);
      const std::string entry = isMetaDataValue(leaf) ? leaf : "value";
      return values->exists(entry) ? values->get(entry) : Dynamic();
    }
    if (auto c = child(key)) return c->lookup("value");
    return Dynamic();
  }
  if (auto c = child(key.substr(0, dot))) return c->lookup(key.substr(dot + 1));
  return Dynamic();
}

Dynamic OptionsData::set(const std::string& key, const Dynamic& value) {
  size_t dot = key.find('.');
  if (dot != std::string::npos) {
    auto c = child(key.substr(0, dot));
    return c ? c->set(key.substr(dot + 1), value) : Dynamic();
  }
  if (!values || value_type.empty()) {
    auto c = child(key);
    return c ? c->set(key, value) : Dynamic();
  }
  Dynamic stored;
  bool refused = false;
  const auto kind = value.kind();
  auto point = asPoint(value);
  if (value_type == "bool") {
    if (kind == Dynamic::Kind::String) stored = boolify(value.asString());
    else if (value.isNumber()) stored = value.asFloat() != 0;
    else if (kind == Dynamic::Kind::Bool) stored = value;
    else refused = true;
  } else if (value_type == "int") {
    if (kind == Dynamic::Kind::String) stored = readInt(value.asString());
    else if (value.isNumber()) stored = Conventions::toInt(value.asFloat());
    else refused = true;
  } else if (value_type == "float") {
    if (kind == Dynamic::Kind::String) stored = Num::parseFloat(value.asString());
    else if (value.isNumber()) stored = value.asFloat();
    else refused = true;
    // Not-a-number is no setting: it would be written back and read as nothing.
    if (!refused && std::isnan(stored.asFloat())) refused = true;
  } else if (value_type == "string") {
    if (point) stored = Num::toText(point->x) + "," + Num::toText(point->y);
    else stored = value.isNull() ? std::string("null") : value.toString();
  } else if (value_type == "point") {
    if (kind == Dynamic::Kind::String) {
      auto p = pointify(value.asString());
      stored = p ? Dynamic(p) : Dynamic();
    } else if (point) {
      stored = value;
    } else if (kind == Dynamic::Kind::Array) {
      double xy[2] = {0, 0};
      auto list = value.asArray();
      for (size_t i = 0; i < 2 && i < list->size(); ++i) {
        const Dynamic& e = (*list)[i];
        if (e.isNumber()) xy[i] = e.asFloat();
        else if (e.isString()) xy[i] = Num::parseFloat(e.asString());
      }
      stored = newPoint(xy[0], xy[1]);
    } else {
      refused = true;
    }
  } else {
    refused = true;
  }
  if (refused) return Dynamic();
  values->set("value", stored);
  return values->exists(key) ? values->get(key) : Dynamic();
}

vellum::core::Ref<KtPoint> OptionsData::getPoint(const std::string& key) {
  return asPoint(get(key));
}

std::string OptionsData::getString(const std::string& key) {
  Dynamic v = get(key);
  if (v.isNull()) return std::string();
  if (auto p = asPoint(v)) return xmlValToStr(v);
  return v.toString();
}

std::optional<enums::GraphicStyle> OptionsData::getGfxStyle(const std::string& key) {
  if (get(key).isNull()) return std::nullopt;
  return GraphicStyleData::strToStyle(getString(key));
}

bool OptionsData::getBool(const std::string& key) {
  Dynamic v = get(key);
  switch (v.kind()) {
    case Dynamic::Kind::Bool:
      return v.asBool();
    case Dynamic::Kind::Int:
    case Dynamic::Kind::Float:
      return v.asFloat() != 0;
    case Dynamic::Kind::String:
      return boolify(v.asString());
    default:
      return false;
  }
}

double OptionsData::getFloat(const std::string& key) {
  Dynamic v = get(key);
  if (v.isNumber()) return v.asFloat();
  if (v.isString()) {
    double d = kite::addons::ui::U::toFloat(v.asString());
    return std::isnan(d) ? 0 : d;
  }
  return 0;
}

int32_t OptionsData::getInt(const std::string& key) {
  Dynamic v = get(key);
  if (v.isNumber()) return Conventions::toInt(v.asFloat());
  if (v.kind() == Dynamic::Kind::Bool) return v.asBool() ? 1 : 0;
  if (v.isString()) return Num::parseInt(v.asString());
  return 0;
}

Dynamic OptionsData::convertText(const std::string& text) const {
  if (value_type == "bool") return boolify(text);
  if (value_type == "int") return readInt(text);
  if (value_type == "float") return Num::parseFloat(text);
  if (value_type == "string") return text;
  if (value_type == "point") {
    auto p = pointify(text);
    return p ? Dynamic(p) : Dynamic();
  }
  return Dynamic();
}

std::string OptionsData::refusal(Dynamic& v, const std::string& text) const {
  const std::string shown = "\"" + vellum::core::Quote::bytes(text) + "\"";
  // A text setting with choices holds one of them: the game compares it to each, so any other
  // text would leave no choice in force. A choice in another case is that choice.
  if (value_type == "string" && values && values->exists("choices")) {
    const auto list = values->get("choices").asArray();
    if (!list || list->empty()) return std::string();
    std::string names;
    for (const Dynamic& c : *list) {
      if (!c.isString()) continue;
      if (Conventions::lower(c.asString()) == Conventions::lower(text)) {
        v = c;
        return std::string();
      }
      names += (names.empty() ? "" : ", ") + c.asString();
    }
    return shown + " is none of " + names;
  }
  const bool number = value_type == "float" || value_type == "int";
  if (!number) return std::string();
  if (v.isNull()) return shown + " is no number";
  const double x = v.asFloat();
  if (value_type == "float") {
    // Only the whole text as one number: "0.5abc" is no number either.
    size_t used = 0;
    (void)Num::parseFloat(text, &used);
    bool rest = false;
    for (size_t i = used; i < text.size(); ++i)
      if (text[i] != ' ' && text[i] != '\t') rest = true;
    if (std::isnan(x) || rest) return shown + " is no number";
    if (!std::isfinite(x)) return shown + " is out of range";
  }
  if (values && values->exists("range"))
    if (auto r = asPoint(values->get("range")); r && (x < r->x || x > r->y))
      return shown + " is out of its range " + Num::toText(r->x) + " to " + Num::toText(r->y);
  return std::string();
}

void OptionsData::checkDefaults(const XmlElement& element, const std::string& source,
                                 const std::string& path) {
  if (values && !value_type.empty()) {
    std::optional<std::string> text;
    for (const auto& [n, t] : element.attributes())
      if (n == "b" || n == "i" || n == "f" || n == "s" || n == "pt") text = t;
    Dynamic v = values->get("value");
    const std::string why = text ? refusal(v, *text) : std::string();
    if (!why.empty()) {
      const auto range = values->exists("range") ? asPoint(values->get("range")) : nullptr;
      // A range that holds no number at all is no range; an open end is the largest number.
      const bool ranged = range && range->x <= range->y;
      constexpr double most = std::numeric_limits<double>::max();
      const double lo = ranged ? std::max(range->x, -most) : -most;
      const double hi = ranged ? std::min(range->y, most) : most;
      if (value_type == "string") {
        v = values->get("choices").asArray()->at(0);
      } else {
        double x = v.isNull() ? std::nan("") : v.asFloat();
        // No number is the range's low end (or 0); an endless one its nearest end (or 0).
        if (std::isnan(x) || (!std::isfinite(x) && !ranged))
          x = lo > -most ? lo : std::clamp(0.0, lo, hi);
        x = std::clamp(x, lo, hi);
        v = value_type == "int" ? Dynamic(static_cast<int32_t>(std::clamp(x, -2147483648.0,
                                                                           2147483647.0)))
                                : Dynamic(x);
      }
      std::fputs((source + ": element " + path + ": " + why + "; " + xmlValToStr(v) +
                  " is used\n")
                     .c_str(),
                 stderr);
      std::fflush(stderr);
    }
    // A choice written in another case is held as the choice.
    if (text) values->set("value", v);
  }
  if (!children) return;
  // A later element of a name is the one its node was built from.
  std::map<std::string, XmlElement, std::less<>> last;
  for (const auto& e : element.elements()) last[e.name()] = e;
  for (const auto& [tag, e] : last)
    if (auto c = child(tag)) c->checkDefaults(e, source, path.empty() ? tag : path + "." + tag);
}

void OptionsData::collectUserValues(const XmlElement& element, const std::string& source,
                                    const std::string& path,
                                    std::vector<std::pair<OptionsData*, Dynamic>>& out,
                                    std::vector<std::string>& refused) {
  if (auto text = element.optionalAttribute("value")) {
    if (text->size() > MAX_VALUE_BYTES)
      throw vellum::core::Error(source + ": element " + path + ": value of " +
                                std::to_string(text->size()) + " bytes, more than " +
                                std::to_string(MAX_VALUE_BYTES));
    if (!value_type.empty()) {
      Dynamic v = convertText(*text);
      const std::string why = refusal(v, *text);
      if (why.empty()) {
        out.emplace_back(this, v);
      } else {
        // One line per refused element; the rest of the file still counts.
        refused.push_back(path);
        std::fputs((source + ": element " + path + ": " + why + "; its default is used\n").c_str(),
                   stderr);
        std::fflush(stderr);
      }
    }
  }
  // Only elements that name a node are walked, so the tree bounds the work.
  if (!children) return;
  for (const auto& e : element.elements()) {
    auto c = child(e.name());
    if (c) c->collectUserValues(e, source, path + "." + e.name(), out, refused);
  }
}

namespace {

// The key bindings a settings file holds under one device: (element path, key name).
void collectBindings(const XmlElement& element, const std::string& path, const std::string& name,
                     std::vector<std::pair<std::string, std::string>>& out) {
  if (auto text = element.optionalAttribute("value"))
    if (!HotKeys::optionNameToHotKey(name).verb.empty()) out.emplace_back(path, *text);
  for (const auto& e : element.elements())
    collectBindings(e, path + "." + e.name(), name.empty() ? e.name() : name + "." + e.name(), out);
}

// How many key bindings the tree below `node` holds.
size_t countBindings(const OptionsData& node, const std::string& name) {
  size_t n = !name.empty() && node.values && !HotKeys::optionNameToHotKey(name).verb.empty();
  if (node.children)
    for (const auto& [key, c] : *node.children)
      if (c) n += countBindings(*c, name.empty() ? key : name + "." + key);
  return n;
}

// A binding to no key or to a name the keyboard lacks, and a device whose every action is on
// one key, are said: the game reads them as they are, so the player learns why keys are dead.
void warnOfBindings(const OptionsData& tree, const XmlElement& root, const std::string& source) {
  if (!root.hasElement("controls")) return;
  const XmlElement controls = root.element("controls");
  for (const char* device : {"keyboard", "gamepad"}) {
    if (!controls.hasElement(device)) continue;
    const std::string path = root.name() + ".controls." + device;
    std::vector<std::pair<std::string, std::string>> bindings;
    collectBindings(controls.element(device), path, "", bindings);
    std::vector<std::string> lines;
    for (const auto& [where, key] : bindings) {
      if (key.empty())
        lines.push_back(source + ": element " + where + ": the key name is empty");
      else if (std::string(device) == "keyboard" &&
               kite::input::keyboard::KtKey::fromString(Conventions::upper(key)) == -1)
        lines.push_back(source + ": element " + where + ": \"" + key + "\" is no key name");
    }
    // Only a file that binds every action of the device can bind them all to one key.
    const auto known = tree.child("controls") ? tree.child("controls")->child(device) : nullptr;
    bool oneKey = known && bindings.size() > 1 && bindings.size() >= countBindings(*known, "") &&
                  !bindings.front().second.empty();
    for (const auto& [where, key] : bindings)
      oneKey = oneKey && Conventions::upper(key) == Conventions::upper(bindings.front().second);
    if (oneKey)
      lines.push_back(source + ": element " + path + ": every action is bound to the one key \"" +
                      bindings.front().second + "\"");
    for (const auto& line : lines) std::fputs((line + "\n").c_str(), stderr);
    std::fflush(stderr);
  }
}

}  // namespace

bool OptionsData::loadUserValues(const XmlElement& xml, const std::string& source) {
  refusedOnLoad.clear();
  XmlElement element = xml && xml.isDocument() ? xml.firstElement() : xml;
  if (!element) return false;
  std::vector<std::pair<OptionsData*, Dynamic>> found;
  std::vector<std::string> refused;
  collectUserValues(element, source.empty() ? std::string("user options") : source,
                    element.name(), found, refused);
  // Another document (a root not the tree's, with no setting of it) is no settings file.
  if (found.empty() && !name.empty() && element.name() != name) return false;
  refusedOnLoad = std::move(refused);
  warnOfBindings(*this, element, source.empty() ? std::string("user options") : source);
  // Every value read and checked: only now does the tree change.
  for (auto& [node, v] : found) {
    if (!node->values) node->values = Dynamic::map();
    node->values->set("value", v);
  }
  return true;
}

bool OptionsData::loadUserText(const std::string& text, const std::string& source) {
  if (text.size() > MAX_USER_FILE_BYTES)
    throw vellum::core::Error(source + ": " + std::to_string(text.size()) +
                              " bytes, more than " + std::to_string(MAX_USER_FILE_BYTES));
  return loadUserValues(XmlElement::parse(text, source), source);
}

std::string OptionsData::xmlValToStr(const Dynamic& value) {
  if (auto p = asPoint(value)) return Num::toText(p->x) + "," + Num::toText(p->y);
  if (value.isNull()) return "null";
  if (value.kind() == Dynamic::Kind::Float) return Num::toText(value.asFloat());
  return value.toString();
}

void OptionsData::writeXml(std::string& out, int depth) {
  out.append(static_cast<size_t>(depth), '\t');
  out += "<" + name;
  if (values)
    for (const auto& [key, v] : values->entries())
      if (!isMetaDataValue(key)) out += " " + key + "=\"" + attributeEscape(xmlValToStr(v)) + "\"";
  if (!children || children->empty()) {
    out += "/>\n";
    return;
  }
  out += ">\n";
  for (const auto& [key, c] : *children) c->writeXml(out, depth + 1);
  out.append(static_cast<size_t>(depth), '\t');
  out += "</" + name + ">\n";
}

std::string OptionsData::userValuesToXMLString() {
  std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n";
  writeXml(out, 0);
  return out;
}

std::string OptionsData::toString() {
  std::string out = "[OptionsData, type->" + value_type;
  out += values ? ", values->" + Dynamic(values).toString() : std::string(", values->null");
  if (children) {
    out += ", children->{";
    bool first = true;
    for (const auto& [key, c] : *children) {
      out += (first ? "" : ", ") + key;
      first = false;
    }
    out += "}";
  } else {
    out += ", children->null";
  }
  return out + "]";
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::OptionsData, "com.corvanta.vexil.OptionsData",
                    vellum::core::Object) {
  c.field("name", &OptionsData::name)
      .field("isNew", &OptionsData::isNew)
      .field("value_type", &OptionsData::value_type)
      .constructor();
}

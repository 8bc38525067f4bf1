#include "vexil/data/OptionsData.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <utility>

#include "kite/addons/ui/KtMultiGamepadAnalogStick.h"
#include "kite/addons/ui/U.h"
#include "kite/input/gamepad/KtGamepadInputID.h"
#include "kite/input/keyboard/KtKey.h"
#include "kite/math/KtPoint.h"
#include "loom/Assets.h"
#include "vellum/Lib.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"
#include "vellum/core/Quote.h"
#include "vellum/core/Reflect.h"
#include "vexil/data/GraphicStyleData.h"
#include "vexil/data/HotKeys.h"
#include "vexil/data/ModFileCheck.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/KeptFiles.h"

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
    } else if (n == "formerly") {
      values->set("formerly", getChoices(t, "string"));
    } else if (n == "form") {
      values->set("form", t);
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

namespace {

// A pair's two number texts: brackets, blanks, "=" and ":" left out, parted at its one comma
// (or its "x", without one); none for a text of no such parting.
std::optional<std::pair<std::string, std::string>> pairParts(const std::string& text) {
  std::string t;
  for (char c : text)
    if (c != '(' && c != ')' && c != ' ' && c != '=' && c != ':') t += c;
  if (t.find(',') == std::string::npos)
    for (char& c : t)
      if (c == 'x') c = ',';
  auto comma = t.find(',');
  if (comma == std::string::npos || t.find(',', comma + 1) != std::string::npos) return std::nullopt;
  return std::pair{t.substr(0, comma), t.substr(comma + 1)};
}

}  // namespace

vellum::core::Ref<KtPoint> OptionsData::pointify(const std::string& text) {
  const auto parts = pairParts(text);
  if (!parts) return nullptr;
  return make<KtPoint>(Num::parseFloat(parts->first), Num::parseFloat(parts->second));
}

bool OptionsData::isStoredPair(const std::string& text) {
  const auto parts = pairParts(text);
  return parts && Num::storedFloat(parts->first) && Num::storedFloat(parts->second);
}

OptionsData::Ref OptionsData::child(std::string_view childName) const {
  if (!children) return nullptr;
  auto it = children->find(childName);
  return it == children->end() ? nullptr : it->second;
}

bool OptionsData::isMetaDataValue(const std::string& key) {
  return key == "range" || key == "step" || key == "choices" || key == "formerly" ||
         key == "form";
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
  // A value set is written: the file names it from now on.
  if (OptionsData* node = valueNode(key)) node->unwritten = false;
  return setHeld(key, value);
}

Dynamic OptionsData::setHeld(const std::string& key, const Dynamic& value) {
  // A key held for the run and set to another value is the player's (or the game's) own again:
  // it is written as it then stands; set back to the value held (a page's cancel), it is held
  // again.
  if (!held.empty())
    if (const auto h = held.find(key); h != held.end()) {
      const Dynamic result = setValue(key, value);
      h->second.active = getString(key) == h->second.inForce;
      return result;
    }
  return setValue(key, value);
}

Dynamic OptionsData::setValue(const std::string& key, const Dynamic& value) {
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
  readAs.reset();
  return values->exists(key) ? values->get(key) : Dynamic();
}

OptionsData* OptionsData::valueNode(std::string_view key) {
  OptionsData* node = this;
  size_t start = 0;
  while (true) {
    const size_t dot = key.find('.', start);
    auto c = node->child(key.substr(start, dot == std::string_view::npos ? std::string_view::npos
                                                                         : dot - start));
    if (!c) return nullptr;
    node = c.get();
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return node->values && !node->value_type.empty() ? node : nullptr;
}

std::optional<std::string> OptionsData::writtenAs(std::string_view key) {
  const OptionsData* node = valueNode(key);
  return node ? node->readAs : std::nullopt;
}

void OptionsData::tellRefused(const std::string& file, std::string_view key,
                              const std::string& why, const std::string& used) {
  const std::optional<std::string> written = writtenAs(key);
  if (!written) return;
  // Named from the file's root, as the values refused on load are.
  const std::string root = !userRoot.empty() ? userRoot : name;
  const std::string element = (root.empty() ? "" : root + ".") + std::string(key);
  std::fputs((file + ": element " + element + ": \"" + vellum::core::Quote::bytes(*written) +
              "\" " + why + "; " + used + " is used\n")
                 .c_str(),
             stderr);
  std::fflush(stderr);
  KeptFiles::valuesRefused(file, element);
}

void OptionsData::leaveUnwrittenUntilSet(std::string_view key) {
  if (OptionsData* node = valueNode(key)) node->unwritten = true;
}

bool OptionsData::isUnwritten(std::string_view key) {
  const OptionsData* node = valueNode(key);
  return node && node->unwritten;
}

void OptionsData::holdForRun(const std::string& key, const Dynamic& value) {
  OptionsData* node = valueNode(key);
  if (!node) return;
  const auto before = held.find(key);
  // Held again, the key still writes what it had before the first hold.
  const Dynamic written =
      before != held.end() ? before->second.written : node->values->get("value");
  const std::optional<std::string> readAs = node->readAs;
  setValue(key, value);
  held[key] = Held{written, getString(key), true};
  node->readAs = readAs;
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
    // A word the game itself once wrote for the default reads as the default, with no word.
    if (values->exists("formerly"))
      if (const auto former = values->get("formerly").asArray())
        for (const Dynamic& w : *former)
          if (w.isString() && Conventions::lower(w.asString()) == Conventions::lower(text)) {
            v = values->get("value");
            return std::string();
          }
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
  // A web address: the game opens no other (vellum::Lib::getURL).
  if (value_type == "string" && values && values->exists("form") &&
      values->get("form").toString() == "web" && !text.empty() && !vellum::Lib::isWebAddress(text))
    return shown + " is no web address (http:// or https://)";
  // A pair written as anything else would be held as nothing and written back as "null". The
  // window's size is weighed by the game itself, which says why it opens another
  // (Main::storedSizeOnScreen).
  if (value_type == "point") {
    if (values && values->exists("form") && values->get("form").toString() == "window")
      return std::string();
    return isStoredPair(text) ? std::string()
                              : shown + " is no pair of numbers (two joined by a comma)";
  }
  if (value_type == "bool") {
    // The game reads anything but "true" and "1" as no: a word it does not know is said.
    const std::string word = Conventions::lower(text);
    if (word == "true" || word == "false" || word == "1" || word == "0") return std::string();
    return shown + " is neither true nor false";
  }
  const bool number = value_type == "float" || value_type == "int";
  if (!number) return std::string();
  // The stored rule (Num::storedFloat, storedInt): the whole text, blanks around it aside, one
  // number the game holds; "0.5abc" is no number, "1e999" and an int beyond 32 bits out of range.
  if (value_type == "int" ? !Num::storedInt(text) : !Num::storedFloat(text)) {
    size_t used = 0;
    const double read = Num::parseFloat(text, &used);
    bool rest = used == 0;
    for (size_t i = used; i < text.size(); ++i)
      if (!std::isspace(static_cast<unsigned char>(text[i]))) rest = true;
    if (rest) return shown + " is no number";
    if (value_type == "int" && std::isfinite(read) && read != std::trunc(read))
      return shown + " is no whole number";
    return shown + " is out of range";
  }
  if (v.isNull()) return shown + " is no number";
  const double x = v.asFloat();
  if (values && values->exists("range"))
    if (auto r = asPoint(values->get("range")); r && (x < r->x || x > r->y))
      return shown + " is out of its range " + Num::toText(r->x) + " to " + Num::toText(r->y);
  return std::string();
}

std::string OptionsData::defaultsDamage(const XmlElement& root) {
  auto tree = vellum::core::make<OptionsData>(root);
  std::vector<std::string> told;
  tree->checkDefaults(root, root.source(), root.name(), &told);
  return told.empty() ? std::string() : told.front();
}

void OptionsData::checkDefaults(const XmlElement& element, const std::string& source,
                                 const std::string& path, std::vector<std::string>* told) {
  if (values && !value_type.empty()) {
    std::optional<std::string> text;
    for (const auto& [n, t] : element.attributes())
      if (n == "b" || n == "i" || n == "f" || n == "s" || n == "pt") text = t;
    Dynamic v = values->get("value");
    // A defaults file's pair that is none stays as it reads (nothing), as it always has.
    const std::string why =
        text && value_type != "point" ? refusal(v, *text) : std::string();
    if (!why.empty()) {
      const auto range = values->exists("range") ? asPoint(values->get("range")) : nullptr;
      // A range that holds no number at all is no range; an open end is the largest number.
      const bool ranged = range && range->x <= range->y;
      constexpr double most = std::numeric_limits<double>::max();
      const double lo = ranged ? std::max(range->x, -most) : -most;
      const double hi = ranged ? std::min(range->y, most) : most;
      if (value_type == "string") {
        v = values->get("choices").asArray()->at(0);
      } else if (value_type == "bool") {
        v = false;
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
      if (told) {
        told->push_back(source + ": element " + path + ": " + why);
      } else {
        std::fputs((source + ": element " + path + ": " + why + "; " + xmlValToStr(v) +
                    " is used\n")
                       .c_str(),
                   stderr);
        std::fflush(stderr);
      }
    }
    // A choice written in another case is held as the choice.
    if (text) values->set("value", v);
  }
  if (!children) return;
  // A later element of a name is the one its node was built from.
  std::map<std::string, XmlElement, std::less<>> last;
  for (const auto& e : element.elements()) last[e.name()] = e;
  for (const auto& [tag, e] : last)
    if (auto c = child(tag)) c->checkDefaults(e, source, path.empty() ? tag : path + "." + tag, told);
}

namespace {

// Why a key binding's text names nothing the device has: a keyboard's key by the engine's
// name, a pad's button or stick direction; "" for a name it has, for another option and for
// an empty name (told with the bindings, as a key the player left unbound).
std::string bindingRefusal(const std::string& key, const std::string& text,
                           const std::string& shown) {
  for (const std::string device : {"keyboard", "gamepad"}) {
    const std::string prefix = "controls." + device + ".";
    if (key.compare(0, prefix.size(), prefix) != 0) continue;
    if (text.empty() || HotKeys::optionNameToHotKey(key.substr(prefix.size())).verb.empty())
      return std::string();
    if (device == "keyboard")
      return kite::input::keyboard::KtKey::fromString(Conventions::upper(text)) == -1
                 ? shown + " is no key name"
                 : std::string();
    const bool named = kite::input::gamepad::KtGamepadInputID::fromString(text) !=
                           kite::input::gamepad::KtGamepadInputID::NONE ||
                       kite::addons::ui::KtMultiGamepadAnalogStick::getStickInput(text);
    return named ? std::string() : shown + " is no button or stick of a pad";
  }
  return std::string();
}

}  // namespace

void OptionsData::collectUserValues(const XmlElement& element, const std::string& source,
                                    const std::string& path, const std::string& key,
                                    std::vector<Read>& out, std::vector<std::string>& refused) {
  if (auto text = element.optionalAttribute("value")) {
    if (!value_type.empty()) {
      // A value too long to be any option's is that option's refusal alone: the file is
      // bounded whole before it is parsed, so its other values still count.
      const bool long_ = text->size() > MAX_VALUE_BYTES;
      Dynamic v = long_ ? Dynamic() : convertText(*text);
      std::string why = long_ ? "a value of " + std::to_string(text->size()) +
                                    " bytes, more than " + std::to_string(MAX_VALUE_BYTES)
                              : refusal(v, *text);
      if (why.empty() && value_type == "string")
        why = bindingRefusal(key, *text, "\"" + vellum::core::Quote::bytes(*text) + "\"");
      if (why.empty()) {
        out.push_back({this, v, *text});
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
    if (c)
      c->collectUserValues(e, source, path + "." + e.name(),
                           key.empty() ? e.name() : key + "." + e.name(), out, refused);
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

// A binding to no key, and a device whose every action is on one key, are said: the game reads
// them as they are, so the player learns why keys are dead. (A name the device lacks is
// refused with the other values.)
void warnOfBindings(const OptionsData& tree, const XmlElement& root, const std::string& source) {
  if (!root.hasElement("controls")) return;
  const XmlElement controls = root.element("controls");
  for (const char* device : {"keyboard", "gamepad"}) {
    if (!controls.hasElement(device)) continue;
    const std::string path = root.name() + ".controls." + device;
    std::vector<std::pair<std::string, std::string>> bindings;
    collectBindings(controls.element(device), path, "", bindings);
    std::vector<std::string> lines;
    for (const auto& [where, key] : bindings)
      if (key.empty()) lines.push_back(source + ": element " + where + ": the key name is empty");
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

namespace {

// Every binding below `node`: its name under the device, its node and its key in upper case.
struct Binding {
  std::string name;
  const OptionsData* node;
  std::string key;
  int read = -1;  // the index of the value read for it, or none
};
void collectDeviceBindings(const OptionsData& node, const std::string& name,
                           std::vector<Binding>& out) {
  if (!name.empty() && node.values && !node.value_type.empty() &&
      !HotKeys::optionNameToHotKey(name).verb.empty() && node.values->exists("value"))
    out.push_back({name, &node, Conventions::upper(node.values->get("value").toString())});
  if (node.children)
    for (const auto& [key, c] : *node.children)
      if (c) collectDeviceBindings(*c, name.empty() ? key : name + "." + key, out);
}

}  // namespace

void OptionsData::refuseSharedKeys(std::vector<Read>& found, std::vector<std::string>& refused,
                                   const std::string& source, const std::string& root) {
  const auto controls = child("controls");
  if (!controls) return;
  std::vector<bool> dropped(found.size(), false);
  for (const char* device : {"keyboard", "gamepad"}) {
    const auto tree = controls->child(device);
    if (!tree) continue;
    std::vector<Binding> all;
    collectDeviceBindings(*tree, "", all);
    const std::vector<Binding> defaults = all;
    for (size_t i = 0; i < found.size(); ++i)
      for (Binding& b : all)
        if (found[i].node == b.node) {
          b.read = static_cast<int>(i);
          b.key = Conventions::upper(found[i].text);
        }
    // Every action on one key is told as that (warnOfBindings).
    bool oneKey = all.size() > 1;
    for (const Binding& b : all) oneKey = oneKey && b.read >= 0 && b.key == all.front().key;
    if (oneKey) continue;
    for (bool changed = true; changed;) {
      changed = false;
      for (size_t i = 0; i < all.size() && !changed; ++i) {
        if (all[i].key.empty()) continue;
        // Those on this key: fine when the defaults give it to them all.
        std::vector<size_t> on;
        bool shared = true;
        for (size_t j = 0; j < all.size(); ++j)
          if (all[j].key == all[i].key) {
            on.push_back(j);
            shared = shared && defaults[j].key == all[i].key;
          }
        if (on.size() < 2 || shared) continue;
        // The key stays with a binding at its default, else with the first the file gives.
        size_t keeper = on.front();
        for (size_t j : on)
          if (defaults[j].key == all[j].key) keeper = j;
        if (defaults[keeper].key != all[keeper].key)
          for (size_t j : on)
            if (all[j].read >= 0 && all[j].read < all[keeper].read) keeper = j;
        for (size_t j : on) {
          if (j == keeper || all[j].read < 0 || defaults[j].key == all[j].key) continue;
          const std::string base = root + ".controls." + device + ".";
          const std::string path = base + all[j].name;
          refused.push_back(path);
          std::fputs((source + ": element " + path + ": \"" +
                      vellum::core::Quote::bytes(found[static_cast<size_t>(all[j].read)].text) +
                      "\" is the key of " + base + all[keeper].name + " too; its default is used\n")
                         .c_str(),
                     stderr);
          dropped[static_cast<size_t>(all[j].read)] = true;
          all[j].read = -1;
          all[j].key = defaults[j].key;
          changed = true;
        }
      }
    }
  }
  std::fflush(stderr);
  std::vector<Read> kept;
  for (size_t i = 0; i < found.size(); ++i)
    if (!dropped[i]) kept.push_back(std::move(found[i]));
  found = std::move(kept);
}

bool OptionsData::loadUserValues(const XmlElement& xml, const std::string& source) {
  refusedOnLoad.clear();
  XmlElement element = xml && xml.isDocument() ? xml.firstElement() : xml;
  if (!element) return false;
  std::vector<Read> found;
  std::vector<std::string> refused;
  collectUserValues(element, source.empty() ? std::string("user options") : source,
                    element.name(), std::string(), found, refused);
  // Another document (a root not the tree's, with no setting of it) is no settings file.
  // (Settings of it that are all refused still make it one.)
  if (found.empty() && refused.empty() && !name.empty() && element.name() != name) return false;
  refuseSharedKeys(found, refused, source.empty() ? std::string("user options") : source,
                   element.name());
  refusedOnLoad = std::move(refused);
  userRoot = element.name();
  warnOfBindings(*this, element, source.empty() ? std::string("user options") : source);
  // Every value read and checked: only now does the tree change.
  for (Read& r : found) {
    if (!r.node->values) r.node->values = Dynamic::map();
    r.node->values->set("value", r.value);
    r.node->readAs = std::move(r.text);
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
  if (auto p = asPoint(value)) return Num::storedText(p->x) + "," + Num::storedText(p->y);
  if (value.isNull()) return "null";
  if (value.kind() == Dynamic::Kind::Float) return Num::storedText(value.asFloat());
  return value.toString();
}

void OptionsData::writeXml(std::string& out, int depth) {
  out.append(static_cast<size_t>(depth), '\t');
  out += "<" + name;
  if (values)
    for (const auto& [key, v] : values->entries())
      if (!isMetaDataValue(key) && !(unwritten && key == "value")) out += " " + key + "=\"" + attributeEscape(xmlValToStr(v)) + "\"";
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
  // A value held for the run stands aside for the one it had while the file is written.
  std::vector<std::pair<OptionsData*, Dynamic>> inForce;
  for (const auto& [key, hold] : held)
    if (OptionsData* node = hold.active ? valueNode(key) : nullptr) {
      inForce.emplace_back(node, node->values->get("value"));
      node->values->set("value", hold.written);
    }
  std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n";
  writeXml(out, 0);
  for (auto& [node, value] : inForce) node->values->set("value", value);
  return out;
}

namespace {

// Where an element's start tag stands in the text its document was read from: the end of the
// tag ("/>" or ">") and the span of its "value" attribute's text; none where the reader's
// place for it is not the element's name after a "<" (a text read from another encoding).
struct StartTag {
  size_t end = 0;
  bool empty = false;
  std::optional<std::pair<size_t, size_t>> value;
};

std::optional<StartTag> startTag(std::string_view text, const XmlElement& element) {
  const std::string name = element.name();
  const ptrdiff_t found = element.node().offset_debug();
  if (found < 1 || static_cast<size_t>(found) >= text.size()) return std::nullopt;
  size_t at = static_cast<size_t>(found);
  if (text[at - 1] != '<' || text.compare(at, name.size(), name) != 0) return std::nullopt;
  auto blank = [&](size_t i) {
    return i < text.size() && std::isspace(static_cast<unsigned char>(text[i]));
  };
  StartTag tag;
  at += name.size();
  while (true) {
    while (blank(at)) ++at;
    if (at >= text.size()) return std::nullopt;
    if (text[at] == '>' || text[at] == '/') {
      tag.end = at;
      tag.empty = text[at] == '/';
      return tag;
    }
    const size_t nameStart = at;
    while (at < text.size() && !blank(at) && text[at] != '=') ++at;
    const std::string_view attribute = text.substr(nameStart, at - nameStart);
    while (blank(at)) ++at;
    if (at >= text.size() || text[at] != '=') return std::nullopt;
    ++at;
    while (blank(at)) ++at;
    if (at >= text.size() || (text[at] != '"' && text[at] != '\'')) return std::nullopt;
    const size_t valueEnd = text.find(text[at], at + 1);
    if (valueEnd == std::string_view::npos) return std::nullopt;
    // The first, as the reader takes it.
    if (attribute == "value" && !tag.value) tag.value = std::pair{at + 1, valueEnd};
    at = valueEnd + 1;
  }
}

}  // namespace

std::optional<std::string> OptionsData::withValue(std::string_view text, const std::string& source,
                                                  std::string_view key, std::string_view value) {
  XmlElement document;
  try {
    document = XmlElement::parse(text, source);
  } catch (const vellum::core::Error&) {
    return std::nullopt;
  }
  std::vector<std::string_view> names;
  for (size_t start = 0;;) {
    const size_t dot = key.find('.', start);
    names.push_back(key.substr(start, dot == std::string_view::npos ? std::string_view::npos
                                                                    : dot - start));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  // Every element on the path, level by level, in the order the reading walks them: the last
  // value counts. `deepest` is the last element of the deepest level the text has.
  XmlElement deepest = document.firstElement();
  if (!deepest) return std::nullopt;
  std::vector<XmlElement> level{deepest};
  size_t depth = 0;
  for (; depth < names.size(); ++depth) {
    std::vector<XmlElement> next;
    for (const XmlElement& e : level)
      for (XmlElement& c : e.elements(names[depth])) next.push_back(std::move(c));
    if (next.empty()) break;
    level = std::move(next);
    deepest = level.back();
  }
  const std::string escaped = attributeEscape(std::string(value));
  std::string out(text);
  if (depth == names.size()) {
    XmlElement last = deepest;
    for (const XmlElement& e : level)
      if (e.hasAttribute("value")) last = e;
    const auto tag = startTag(text, last);
    if (!tag) return std::nullopt;
    if (tag->value)
      out.replace(tag->value->first, tag->value->second - tag->value->first, escaped);
    else
      out.insert(tag->end, " value=\"" + escaped + "\"");
    return out;
  }
  // The elements the text lacks, inside the deepest it has, as its first children.
  std::string inner;
  for (size_t i = depth; i + 1 < names.size(); ++i) inner += "<" + std::string(names[i]) + ">";
  inner += "<" + std::string(names.back()) + " value=\"" + escaped + "\"/>";
  for (size_t i = names.size() - 1; i > depth; --i) inner += "</" + std::string(names[i - 1]) + ">";
  const auto tag = startTag(text, deepest);
  if (!tag) return std::nullopt;
  if (tag->empty)
    out.replace(tag->end, 2, ">" + inner + "</" + deepest.name() + ">");
  else
    out.insert(tag->end + 1, inner);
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

namespace {

// A mod's defaults of the options, judged as the game reads them: a value the option would not
// take makes the file the mod's no longer, told once by the file (and its notice) where each
// was told apart with no notice.
const bool defaultsRule = ModFileCheck::addValueRule(
    DEFAULT_OPTIONS_FILE,
    [](const std::string&, const XmlElement& root) { return OptionsData::defaultsDamage(root); });

}  // namespace

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::OptionsData, "com.corvanta.vexil.OptionsData",
                    vellum::core::Object) {
  c.field("name", &OptionsData::name)
      .field("isNew", &OptionsData::isNew)
      .field("value_type", &OptionsData::value_type)
      .constructor();
}

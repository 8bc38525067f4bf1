#include "vexil/data/ModAssetLibrary.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <unordered_set>
#include <utility>

#include "kite/KtG.h"
#include "loom/audio/AudioBuffer.h"
#include "loom/text/Font.h"
#include "vellum/core/Error.h"
#include "vellum/core/PathCheck.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/BitmapData.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view PREFIX = "assets/";

std::string withoutPrefix(const std::string& id) {
  return id.compare(0, PREFIX.size(), PREFIX) == 0 ? id.substr(PREFIX.size()) : id;
}

// Whether the text is a layout, and whether it takes the window's unit (a point size of its
// own or the shared one, "ui/units"); none for a text that is no layout.
std::optional<bool> layoutInUnits(const std::string& text, const std::string& source) {
  try {
    const vellum::xml::XmlElement root = vellum::xml::XmlElement::parse(text, source).firstElement();
    if (!root || root.name() != "layout") return std::nullopt;
    if (root.hasElement("point_size")) return true;
    for (const auto& include : root.elements("include"))
      if (include.attribute("name") == "ui/units") return true;
    return false;
  } catch (const vellum::core::Error&) {
    // Broken: the layout's reader tells that, naming the file.
    return std::nullopt;
  }
}

// The mod's layouts already looked at, by file, so each is told once.
std::set<std::string>& layoutsLookedAt() {
  static std::set<std::string> files;
  return files;
}
const bool layoutsLookedAtReset = kite::KtG::addStartReset([] { layoutsLookedAt().clear(); });

// The mod's damaged layouts already told, by file: every layout that includes a shared one reads
// it again, and one error screen a file is enough.
std::set<std::string>& damagedLayoutsTold() {
  static std::set<std::string> files;
  return files;
}
std::vector<std::string>& damagedLayoutsPending() {
  static std::vector<std::string> pending;
  return pending;
}
const bool damagedLayoutsToldReset = kite::KtG::addStartReset([] {
  damagedLayoutsTold().clear();
  damagedLayoutsPending().clear();
});

// Why the text gives no layout ("" when it does), naming `source`.
std::string layoutDamage(const std::string& text, const std::string& source) {
  if (text.size() > vellum::xml::XmlElement::MAX_BYTES)
    return source + ": the layout is larger than " +
           std::to_string(vellum::xml::XmlElement::MAX_BYTES) + " bytes";
  try {
    if (!vellum::xml::XmlElement::parse(text, source).firstElement())
      return source + ": the layout has no root element";
  } catch (const vellum::core::Error& e) {
    const std::string& message = e.message();
    return message.rfind(source, 0) == 0 ? message : source + ": " + message;
  }
  return std::string();
}

// The widgets a layout names, with their kind, in the order written.
void namedWidgets(const vellum::xml::XmlElement& element,
                  std::vector<std::pair<std::string, std::string>>& found) {
  for (const vellum::xml::XmlElement& child : element.elements()) {
    const std::string kind = Conventions::lower(child.name());
    if (!ModAssetLibrary::namesAWidget(kind)) continue;
    if (const std::optional<std::string> name = child.optionalAttribute("name"); name && !name->empty())
      found.emplace_back(*name, kind);
    namedWidgets(child, found);
  }
}

// Why a mod's layout that reads still cannot take the place of the game's own ("" when it can):
// a widget the game's own names that it lacks, or holds as another kind. The screens ask their
// layout for such widgets by name, and one missing ended the run.
std::string widgetDamage(const std::string& mine, const std::string& own, const std::string& source) {
  if (mine == own) return std::string();
  std::vector<std::pair<std::string, std::string>> wanted, held;
  namedWidgets(vellum::xml::XmlElement::parse(own, source).firstElement(), wanted);
  namedWidgets(vellum::xml::XmlElement::parse(mine, source).firstElement(), held);
  const std::set<std::pair<std::string, std::string>> have(held.begin(), held.end());
  for (const auto& widget : wanted) {
    if (have.count(widget)) continue;
    const auto other = std::find_if(held.begin(), held.end(),
                                    [&](const auto& h) { return h.first == widget.first; });
    if (other == held.end())
      return source + ": the layout has no widget \"" + widget.first + "\" (a " + widget.second +
             " in the game's own)";
    return source + ": the widget \"" + widget.first + "\" is a " + other->second + ", not a " +
           widget.second + " as in the game's own";
  }
  return std::string();
}

}  // namespace

bool ModAssetLibrary::namesAWidget(const std::string& kind) {
  static const std::set<std::string> directives = {
      "include", "inject", "hide",  "show",  "mode",     "position", "change", "default",
      "definition", "variable", "data", "failure", "align", "anchor", "param", "locale", "color"};
  return directives.count(Conventions::lower(kind)) == 0;
}

void ModAssetLibrary::tellLayoutInPixels(const std::string& id, const std::string& text) {
  if (id.rfind("assets/xml/", 0) != 0 || !id.ends_with(".xml") || !fallback) return;
  const std::string path = resolve(id);
  if (path.empty() || !layoutsLookedAt().insert(path).second) return;
  if (layoutInUnits(text, path) != false) return;
  const std::optional<std::string> own = fallback->getText(id);
  if (!own || layoutInUnits(*own, id) != true) return;
  std::fprintf(stderr,
               "%s: a layout in plain pixels (no <include name=\"ui/units\"/>) where the game's "
               "own takes the window's unit: it opens at 1:1, not scaled to the window\n",
               path.c_str());
  std::fflush(stderr);
}

std::optional<std::string> ModAssetLibrary::standInForDamagedLayout(const std::string& id,
                                                                    const std::string& text) {
  if (id.rfind("assets/xml/ui/", 0) != 0 || !id.ends_with(".xml") || !shipped) return std::nullopt;
  const std::string path = resolve(id);
  std::string why = layoutDamage(text, path);
  std::optional<std::string> own = shipped->getText(id);
  if (!own || !layoutDamage(*own, id).empty()) return std::nullopt;
  if (why.empty()) why = widgetDamage(text, *own, path);
  if (why.empty()) return std::nullopt;
  if (damagedLayoutsTold().insert(path).second) damagedLayoutsPending().push_back(why);
  return own;
}

std::vector<std::string> ModAssetLibrary::takeDamagedLayouts() {
  return std::exchange(damagedLayoutsPending(), {});
}

void ModAssetLibrary::init(const std::string& folder,
                           const vellum::core::Ref<loom::AssetLibrary>& base) {
  type.clear();
  fallback = nullptr;
  dir = folder;
  fallback = base;
  shipped = base;
  fallBackToDefault = static_cast<bool>(base);
  loom::AssetLibrary::init();
  initTypes();
}

std::string ModAssetLibrary::typeOfName(const std::string& name) {
  auto dot = name.find('.');
  std::string ext =
      dot == std::string::npos ? std::string() : Conventions::lower(name.substr(dot + 1));
  if (ext == "mp3" || ext == "ogg" || ext == "wav") return "SOUND";
  if (ext == "jpg" || ext == "png") return "IMAGE";
  static const char* texts[] = {"txt", "xml", "json", "tsv", "csv",
                                "mpf", "tsx", "tmx",  "vdf", "evg"};
  for (const char* t : texts)
    if (ext == t) return "TEXT";
  return "BINARY";
}

void ModAssetLibrary::initTypes() {
  type.clear();
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    type[name] = typeOfName(name);
  }
}

std::string ModAssetLibrary::file(const std::string& id) {
  return dir + UU::getSlash() + withoutPrefix(id);
}

std::string ModAssetLibrary::resolve(const std::string& id) {
  checkId(id);
  std::string rel = withoutPrefix(id);
  if (rel.empty()) return {};
  std::error_code ec;
  fs::path root = fs::canonical(dir, ec);
  if (ec) return {};
  fs::path real = fs::canonical(file(id), ec);
  if (ec || !fs::is_regular_file(real, ec) || !vellum::core::PathCheck::isInside(real, root))
    return {};
  return real.string();
}

bool ModAssetLibrary::check(const std::string& id) {
  return !resolve(id).empty();
}

bool ModAssetLibrary::exists(const std::string& id, const std::string& kind) {
  if (check(id)) return true;
  return fallBackToDefault ? fallback->exists(id, kind) : false;
}

bool ModAssetLibrary::isLocal(const std::string& id, const std::string& kind) {
  if (check(id)) return true;
  return fallBackToDefault ? fallback->isLocal(id, kind) : false;
}

std::string ModAssetLibrary::getPath(const std::string& id) {
  std::string path = resolve(id);
  if (!path.empty()) return path;
  return fallBackToDefault ? fallback->getPath(id) : std::string();
}

std::optional<std::vector<uint8_t>> ModAssetLibrary::getBytes(const std::string& id) {
  std::string path = resolve(id);
  if (path.empty()) return fallBackToDefault ? fallback->getBytes(id) : std::nullopt;
  // A mod's file shadows the base file even when it cannot be read.
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::optional<std::string> ModAssetLibrary::getText(const std::string& id) {
  if (!check(id)) return fallBackToDefault ? fallback->getText(id) : std::nullopt;
  auto bytes = getBytes(id);
  if (!bytes) return std::nullopt;
  std::string text(bytes->begin(), bytes->end());
  if (std::optional<std::string> own = standInForDamagedLayout(id, text)) return own;
  tellLayoutInPixels(id, text);
  return text;
}

vellum::core::Ref<vellum::display::BitmapData> ModAssetLibrary::getImage(const std::string& id) {
  std::string path = resolve(id);
  if (path.empty()) return fallBackToDefault ? fallback->getImage(id) : nullptr;
  try {
    return vellum::display::BitmapData::fromFile(path);
  } catch (const vellum::core::Error&) {
    return nullptr;
  }
}

std::string ModAssetLibrary::imageFile(const std::string& id) {
  std::string path = resolve(id);
  if (path.empty()) return fallBackToDefault ? fallback->imageFile(id) : std::string();
  return path;
}

vellum::core::Ref<loom::text::Font> ModAssetLibrary::getFont(const std::string& id) {
  std::string path = resolve(id);
  if (path.empty()) return fallBackToDefault ? fallback->getFont(id) : nullptr;
  return loom::text::Font::fromFile(path);
}

vellum::core::Ref<loom::audio::AudioBuffer> ModAssetLibrary::getAudioBuffer(const std::string& id) {
  std::string path = resolve(id);
  if (path.empty()) return fallBackToDefault ? fallback->getAudioBuffer(id) : nullptr;
  return loom::audio::AudioBuffer::fromFile(path);
}

std::vector<std::string> ModAssetLibrary::list(const std::string& kind) {
  std::vector<std::string> base;
  if (fallBackToDefault) base = fallback->list(kind);
  std::vector<std::string> result;
  std::unordered_set<std::string> seen;
  for (const auto& [name, t] : type)
    if (kind.empty() || exists(name, kind)) {
      result.push_back(name);
      seen.insert(name);
    }
  for (auto& id : base)
    if (seen.insert(id).second) result.push_back(std::move(id));
  return result;
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::ModAssetLibrary, "com.corvanta.vexil.ModAssetLibrary",
                    loom::AssetLibrary) {}

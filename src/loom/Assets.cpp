/*
 * Routes each request to a library by the prefix of its id and passes on the id without that
 * prefix. All state but the public callback is in one registry: the libraries by name, the
 * factory, and the built-in library, which outlives a reset. Registered libraries report changes
 * through one shared listener, which drops the remembered real roots and then tells the program.
 */
#include "loom/Assets.h"

#include <map>

#include "loom/AssetLibrary.h"
#include "vellum/core/Error.h"
#include "loom/audio/AudioBuffer.h"
#include "loom/text/Font.h"
#include "vellum/display/BitmapData.h"

namespace loom {

using vellum::core::Callable;
using vellum::core::Ref;

namespace {

struct Registry {
  std::map<std::string, Ref<AssetLibrary>> libraries;
  Callable<Ref<AssetLibrary>()> defaultFactory;
  // The one built-in library of the process, made at the first initialisation.
  Ref<AssetLibrary> builtIn;
};

// A local static is made at first use, so the registry is ready even when it is called while other
// globals are being initialised.
Registry& registry() {
  static Registry r;
  return r;
}

// The library of the id when it has the asset under the type and has it at hand.
Ref<AssetLibrary> servingLibrary(const std::string& id, const std::string& type,
                                 std::string& symbol) {
  // `symbol` is filled in even when the result is null; the getters then use it for the library's
  // own call.
  auto lib = Assets::libraryFor(id, symbol);
  if (!lib || !lib->exists(symbol, type) || !lib->isLocal(symbol, type)) return nullptr;
  return lib;
}

void notifyChanged() {
  // Forgotten before the callback runs, so a handler that looks up assets already gets the new
  // roots.
  AssetLibrary::forgetRealRoots();
  if (Assets::changed) Assets::changed();
}

}  // namespace

Callable<void()> Assets::changed;

void Assets::initialize() {
  auto& r = registry();
  if (r.libraries.count("default")) return;
  if (!r.builtIn) r.builtIn = r.defaultFactory ? r.defaultFactory() : nullptr;
  // Also covers a factory that returned null.
  if (!r.builtIn) r.builtIn = vellum::core::make<AssetLibrary>();
  registerLibrary("default", r.builtIn);
}

void Assets::setDefaultLibraryFactory(Callable<Ref<AssetLibrary>()> f) {
  registry().defaultFactory = std::move(f);
  // The next initialize() then asks the new factory. A library already registered as "default"
  // stays in place until it is removed.
  registry().builtIn = nullptr;
}

void Assets::registerLibrary(const std::string& name, const Ref<AssetLibrary>& lib) {
  AssetLibrary::forgetRealRoots();
  auto& r = registry();
  Callable<void()> listener(&notifyChanged);
  auto it = r.libraries.find(name);
  if (it != r.libraries.end()) {
    // Without this, a replaced library that is still held elsewhere would go on reporting its
    // changes here. The listener names the same function wherever it is added or removed, and
    // those places must stay in step.
    if (it->second) it->second->onChange.remove(listener);
    r.libraries.erase(it);
  }
  // A null library ends here with the old one gone, which is how unregisterLibrary works.
  if (!lib) return;
  lib->onChange.add(listener);
  r.libraries[name] = lib;
}

void Assets::unregisterLibrary(const std::string& name) {
  registerLibrary(name, nullptr);
}

Ref<AssetLibrary> Assets::getLibrary(const std::string& name) {
  auto& libs = registry().libraries;
  auto it = libs.find(name);
  return it == libs.end() ? nullptr : it->second;
}

void Assets::reset() {
  AssetLibrary::forgetRealRoots();
  auto& r = registry();
  Callable<void()> listener(&notifyChanged);
  for (auto& [name, lib] : r.libraries)
    if (lib) lib->onChange.remove(listener);
  r.libraries.clear();
}

Ref<AssetLibrary> Assets::libraryFor(const std::string& id, std::string& symbol) {
  auto colon = id.find(':');
  if (colon != std::string::npos) {
    // Only the first colon splits: "a:b:c" asks library "a" for "b:c". If no library "a" is
    // registered, the whole id, colons included, goes to the default one.
    if (auto lib = getLibrary(id.substr(0, colon))) {
      symbol = id.substr(colon + 1);
      return lib;
    }
  }
  symbol = id;
  return getLibrary("default");
}

bool Assets::exists(const std::string& id, const std::string& type) {
  std::string symbol;
  auto lib = libraryFor(id, symbol);
  return lib && lib->exists(symbol, type.empty() ? "BINARY" : type);
}

std::string Assets::getPath(const std::string& id) {
  std::string symbol;
  auto lib = libraryFor(id, symbol);
  // Asks with no type and without isLocal, so a path can be had for an asset that is not at hand
  // yet.
  return lib && lib->exists(symbol, std::string()) ? lib->getPath(symbol) : std::string();
}

std::optional<std::vector<uint8_t>> Assets::getBytes(const std::string& id) {
  std::string symbol;
  auto lib = servingLibrary(id, "BINARY", symbol);
  return lib ? lib->getBytes(symbol) : std::nullopt;
}

std::optional<std::string> Assets::getText(const std::string& id) {
  std::string symbol;
  auto lib = servingLibrary(id, "TEXT", symbol);
  return lib ? lib->getText(symbol) : std::nullopt;
}

std::optional<std::string> Assets::getText(const std::string& id, size_t maxBytes) {
  std::string symbol;
  auto lib = servingLibrary(id, "TEXT", symbol);
  if (!lib) return std::nullopt;
  auto refuse = [&](uint64_t size) {
    throw vellum::core::Error(id + ": " + std::to_string(size) + " bytes is over the limit of " +
                              std::to_string(maxBytes));
  };
  // A size equal to maxBytes is still accepted.
  if (auto size = lib->getSize(symbol); size && *size > maxBytes) refuse(*size);
  auto text = lib->getText(symbol);
  // Checked again because the library may not know the size beforehand, and a file can grow
  // between the two calls.
  if (text && text->size() > maxBytes) refuse(text->size());
  return text;
}

Ref<vellum::display::BitmapData> Assets::getImage(const std::string& id) {
  std::string symbol;
  auto lib = servingLibrary(id, "IMAGE", symbol);
  return lib ? lib->getImage(symbol) : nullptr;
}

std::string Assets::imageFile(const std::string& id) {
  std::string symbol;
  auto lib = servingLibrary(id, "IMAGE", symbol);
  return lib ? lib->imageFile(symbol) : std::string();
}

bool Assets::refusePicture(const std::string& id, const std::string& why) {
  std::string symbol;
  auto lib = servingLibrary(id, "IMAGE", symbol);
  return lib && lib->refusePicture(symbol, why);
}

Ref<text::Font> Assets::getFont(const std::string& id) {
  std::string symbol;
  auto lib = servingLibrary(id, "FONT", symbol);
  return lib ? lib->getFont(symbol) : nullptr;
}

Ref<audio::AudioBuffer> Assets::getAudioBuffer(const std::string& id) {
  std::string symbol;
  // MUSIC assets are found as well, where the library lets the two sound types serve each other as
  // typeServes does.
  auto lib = servingLibrary(id, "SOUND", symbol);
  return lib ? lib->getAudioBuffer(symbol) : nullptr;
}

std::vector<std::string> Assets::list(const std::string& type) {
  // Ids of libraries under other names are not included.
  auto lib = getLibrary("default");
  return lib ? lib->list(type) : std::vector<std::string>{};
}

}  // namespace loom

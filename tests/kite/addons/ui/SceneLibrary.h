#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "loom/AssetLibrary.h"
#include "loom/Assets.h"
#include "vellum/core/Ref.h"

namespace kite::testing {

// The default asset library, swapped for one scene test for a fresh one over the default
// roots, and the one it replaced put back afterwards.
class SceneLibrary {
 public:
  // The fresh library, not yet in place; the one in place now is kept to put back.
  vellum::core::Ref<loom::AssetLibrary> open() {
    _previous = loom::Assets::getLibrary("default");
    auto library = vellum::core::make<loom::AssetLibrary>();
    library->roots = loom::AssetLibrary::defaultRoots();
    return library;
  }
  // Puts the library, filled or not, in place as the default one.
  static void use(const vellum::core::Ref<loom::AssetLibrary>& library) {
    loom::Assets::registerLibrary("default", library);
  }
  // The stock images of the UI layer (made by make-content) as entries under the ids the
  // program's manifest gives them.
  static void addStockImages(loom::AssetLibrary& library) {
    for (const auto& file : std::filesystem::directory_iterator("assets/kite/kite-ui/img")) {
      std::ifstream in(file.path(), std::ios::binary);
      std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
      library.entries["kite/kite-ui/img/" + file.path().filename().string()] = {
          "IMAGE", std::move(bytes), ""};
    }
  }
  // Puts back the library that was in place before open(), or none.
  void close() {
    if (_previous)
      loom::Assets::registerLibrary("default", _previous);
    else
      loom::Assets::unregisterLibrary("default");
    _previous = nullptr;
  }

 private:
  vellum::core::Ref<loom::AssetLibrary> _previous;
};

}  // namespace kite::testing

#pragma once

#include <string>

#include "loom/AssetLibrary.h"
#include "loom/Assets.h"
#include "vellum/core/Ref.h"

namespace com::corvanta::vexil::testing {

// The default library's roots and entries in a library that names its files to the decode-ahead
// workers, as the game's own library does (a test's plain library names none): in place as
// "default" while it lives, the library before put back after.
class DecodeAheadLibrary {
 public:
  DecodeAheadLibrary() : _previous(loom::Assets::getLibrary("default")) {
    auto library = vellum::core::make<FileNaming>();
    if (_previous) {
      library->roots = _previous->roots;
      library->entries = _previous->entries;
    }
    loom::Assets::registerLibrary("default", library);
  }
  ~DecodeAheadLibrary() {
    if (_previous)
      loom::Assets::registerLibrary("default", _previous);
    else
      loom::Assets::unregisterLibrary("default");
  }
  DecodeAheadLibrary(const DecodeAheadLibrary&) = delete;
  DecodeAheadLibrary& operator=(const DecodeAheadLibrary&) = delete;

 private:
  class FileNaming : public loom::AssetLibrary {
   public:
    std::string imageFile(const std::string& id) override { return getPath(id); }
  };
  vellum::core::Ref<loom::AssetLibrary> _previous;
};

}  // namespace com::corvanta::vexil::testing

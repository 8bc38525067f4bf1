#pragma once

#include "loom/AssetLibrary.h"

// The built-in asset table: the engine's own entries, whose bytes are part of the program, and
// the game's files below the asset roots (the working directory's "assets" folder, then the
// source tree's). Registered as the "default" library when the asset registry starts.
class DefaultAssetLibrary : public loom::AssetLibrary {
  VELLUM_CLASS(DefaultAssetLibrary)
 public:
  void init();
};

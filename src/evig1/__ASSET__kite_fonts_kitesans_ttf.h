#pragma once

#include "loom/text/Font.h"

// The engine's font "kite/fonts/kitesans.ttf", the debugger's font, "Kite Sans": a DejaVu face
// carried in the program, named as the engine asks for it (the face's own family name is DejaVu's).
// It has no path, so text finds it by that name only.
class __ASSET__kite_fonts_kitesans_ttf : public loom::text::Font {
  VELLUM_CLASS(__ASSET__kite_fonts_kitesans_ttf)
 public:
  static constexpr const char* resourceName = "LOOM_font___ASSET__kite_fonts_kitesans_ttf";
  void init();
};

#pragma once

#include <cstdint>

#include "vellum/events/KeyLocation.h"

namespace vellum::ui {

// The display list's key codes, and their translation from the window layer's keys (SDL key
// symbols and scan codes). A key that makes a character always reports it as its char code,
// with Ctrl or Alt held too, so a letter never arrives with char code 0.
class Keyboard {
 public:
  static constexpr int32_t BACKSPACE = 8;
  static constexpr int32_t TAB = 9;
  static constexpr int32_t ENTER = 13;
  static constexpr int32_t COMMAND = 15;
  static constexpr int32_t SHIFT = 16;
  static constexpr int32_t CONTROL = 17;
  static constexpr int32_t ALTERNATE = 18;
  static constexpr int32_t PAUSE = 19;
  static constexpr int32_t CAPS_LOCK = 20;
  static constexpr int32_t ESCAPE = 27;
  static constexpr int32_t SPACE = 32;
  static constexpr int32_t PAGE_UP = 33;
  static constexpr int32_t PAGE_DOWN = 34;
  static constexpr int32_t END = 35;
  static constexpr int32_t HOME = 36;
  static constexpr int32_t LEFT = 37;
  static constexpr int32_t UP = 38;
  static constexpr int32_t RIGHT = 39;
  static constexpr int32_t DOWN = 40;
  static constexpr int32_t INSERT = 45;
  static constexpr int32_t DELETE = 46;
  static constexpr int32_t NUMBER_0 = 48;  // to NUMBER_9 = 57
  static constexpr int32_t A = 65;         // to Z = 90
  static constexpr int32_t NUMPAD_0 = 96;  // to NUMPAD_9 = 105
  static constexpr int32_t NUMPAD_MULTIPLY = 106;
  static constexpr int32_t NUMPAD_ADD = 107;
  static constexpr int32_t NUMPAD_SUBTRACT = 109;
  static constexpr int32_t NUMPAD_DECIMAL = 110;
  static constexpr int32_t NUMPAD_DIVIDE = 111;
  static constexpr int32_t F1 = 112;  // to F15 = 126
  static constexpr int32_t NUM_LOCK = 144;
  static constexpr int32_t SCROLL_LOCK = 145;
  static constexpr int32_t SEMICOLON = 186;
  static constexpr int32_t EQUAL = 187;
  static constexpr int32_t COMMA = 188;
  static constexpr int32_t MINUS = 189;
  static constexpr int32_t PERIOD = 190;
  static constexpr int32_t SLASH = 191;
  static constexpr int32_t BACKQUOTE = 192;
  static constexpr int32_t LEFTBRACKET = 219;
  static constexpr int32_t BACKSLASH = 220;
  static constexpr int32_t RIGHTBRACKET = 221;
  static constexpr int32_t QUOTE = 222;
  static constexpr int32_t PRINT_SCREEN = 301;

  // The key code of a key; 0 for a key the display list has no code for. Keys whose symbol
  // the layout replaced by a character of its own are found by their position.
  static int32_t keyCodeOf(int32_t sdlKey, int32_t scanCode);
  // The character (Unicode code point) a key makes with these modifiers (SDL's KMOD_ bits),
  // 0 for none. Shifted punctuation follows the US layout.
  static int32_t charCodeOf(int32_t sdlKey, uint16_t modifier);
  // The same, falling back on the US layout's key at the position when the symbol makes no
  // character, so a key that has a character code never reports 0 for it.
  static int32_t charCodeOf(int32_t sdlKey, int32_t scanCode, uint16_t modifier);
  static events::KeyLocation locationOf(int32_t sdlKey);
};

}  // namespace vellum::ui

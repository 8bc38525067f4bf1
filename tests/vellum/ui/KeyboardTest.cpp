/*
 * Checks how SDL keys become key codes, character codes and key locations. The three Keyboard
 * functions take plain numbers, so no window or event loop is needed. The key code is worked out
 * from the symbol and the physical position, the character from the symbol and the modifiers, and
 * the location from the symbol alone. A table covers single keys, and a sweep then covers the
 * alphabet under modifiers that must not change the character.
 */
#include "vellum/ui/Keyboard.h"

#include <gtest/gtest.h>

#include <SDL.h>

using vellum::events::KeyLocation;
using vellum::ui::Keyboard;

namespace {

// One key press and what it must translate to. The location defaults to STANDARD, so only rows for
// sided and numpad keys name it.
struct KeyCase {
  const char* what;
  // SDL's symbol for a printable key is its unshifted character, which is why rows for other
  // layouts can give '&' or 0xFC directly.
  int32_t sym;
  int32_t scan;
  uint16_t mod;
  int32_t keyCode;
  // 0 where the key makes no character, as for arrows and function keys.
  int32_t charCode;
  KeyLocation location = KeyLocation::STANDARD;
};

// Shift and Caps Lock cancel out on a letter, so both together give 97 for "a" again. Letters take
// their key code from the symbol: 'y' at the Z position is 89. The digit row takes it from the
// position: '&' at the 1 position is 49. A key with no mapping gives 0 for both codes.
const KeyCase CASES[] = {
    {"a", SDLK_a, SDL_SCANCODE_A, 0, 65, 97},
    {"Shift+a", SDLK_a, SDL_SCANCODE_A, KMOD_LSHIFT, 65, 65},
    {"CapsLock+a", SDLK_a, SDL_SCANCODE_A, KMOD_CAPS, 65, 65},
    {"CapsLock+Shift+a", SDLK_a, SDL_SCANCODE_A, KMOD_CAPS | KMOD_RSHIFT, 65, 97},
    // A letter keeps its character under Ctrl and Alt: with char code 0 the engine would
    // read Ctrl+P as F1.
    {"Ctrl+p", SDLK_p, SDL_SCANCODE_P, KMOD_LCTRL, 80, 112},
    {"Ctrl+Shift+z", SDLK_z, SDL_SCANCODE_Z, KMOD_RCTRL | KMOD_LSHIFT, 90, 90},
    {"Alt+x", SDLK_x, SDL_SCANCODE_X, KMOD_LALT, 88, 120},
    {"0", SDLK_0, SDL_SCANCODE_0, 0, 48, 48},
    {"Shift+0", SDLK_0, SDL_SCANCODE_0, KMOD_LSHIFT, 48, ')'},
    {"Shift+1", SDLK_1, SDL_SCANCODE_1, KMOD_LSHIFT, 49, '!'},
    {"Shift+2", SDLK_2, SDL_SCANCODE_2, KMOD_LSHIFT, 50, '@'},
    {"Shift+9", SDLK_9, SDL_SCANCODE_9, KMOD_LSHIFT, 57, '('},
    {"Shift+minus", SDLK_MINUS, SDL_SCANCODE_MINUS, KMOD_LSHIFT, 189, '_'},
    {"Shift+slash", SDLK_SLASH, SDL_SCANCODE_SLASH, KMOD_LSHIFT, 191, '?'},
    {"Shift+[", SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, KMOD_LSHIFT, 219, '{'},
    {"quote", SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE, 0, 222, '\''},
    {"backquote", SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, 0, 192, '`'},
    {"up", SDLK_UP, SDL_SCANCODE_UP, 0, 38, 0},
    {"down", SDLK_DOWN, SDL_SCANCODE_DOWN, 0, 40, 0},
    {"left", SDLK_LEFT, SDL_SCANCODE_LEFT, 0, 37, 0},
    {"right", SDLK_RIGHT, SDL_SCANCODE_RIGHT, 0, 39, 0},
    {"F1", SDLK_F1, SDL_SCANCODE_F1, 0, 112, 0},
    {"F12", SDLK_F12, SDL_SCANCODE_F12, 0, 123, 0},
    {"enter", SDLK_RETURN, SDL_SCANCODE_RETURN, 0, 13, 13},
    {"escape", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 0, 27, 27},
    {"space", SDLK_SPACE, SDL_SCANCODE_SPACE, 0, 32, 32},
    {"backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 0, 8, 8},
    {"tab", SDLK_TAB, SDL_SCANCODE_TAB, 0, 9, 9},
    {"delete", SDLK_DELETE, SDL_SCANCODE_DELETE, 0, 46, 127},
    {"insert", SDLK_INSERT, SDL_SCANCODE_INSERT, 0, 45, 0},
    {"home", SDLK_HOME, SDL_SCANCODE_HOME, 0, 36, 0},
    {"end", SDLK_END, SDL_SCANCODE_END, 0, 35, 0},
    {"page up", SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, 0, 33, 0},
    {"page down", SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, 0, 34, 0},
    {"print screen", SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN, 0, 301, 0},
    {"caps lock", SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK, 0, 20, 0},
    {"left shift", SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, 16, 0, KeyLocation::LEFT},
    {"right shift", SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, 0, 16, 0, KeyLocation::RIGHT},
    {"left ctrl", SDLK_LCTRL, SDL_SCANCODE_LCTRL, 0, 17, 0, KeyLocation::LEFT},
    {"right alt", SDLK_RALT, SDL_SCANCODE_RALT, 0, 18, 0, KeyLocation::RIGHT},
    {"numpad 0", SDLK_KP_0, SDL_SCANCODE_KP_0, 0, 96, '0', KeyLocation::NUM_PAD},
    {"numpad 9", SDLK_KP_9, SDL_SCANCODE_KP_9, 0, 105, '9', KeyLocation::NUM_PAD},
    {"numpad *", SDLK_KP_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY, 0, 106, '*', KeyLocation::NUM_PAD},
    {"numpad +", SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, 0, 107, '+', KeyLocation::NUM_PAD},
    {"numpad -", SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, 0, 109, '-', KeyLocation::NUM_PAD},
    {"numpad .", SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, 0, 110, '.', KeyLocation::NUM_PAD},
    {"numpad /", SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE, 0, 111, '/', KeyLocation::NUM_PAD},
    {"numpad enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 0, 13, 13, KeyLocation::NUM_PAD},
    // A layout whose digit row makes other characters: the code follows the position.
    {"AZERTY 1", '&', SDL_SCANCODE_1, 0, 49, '&'},
    {"German z", 'y', SDL_SCANCODE_Z, 0, 89, 'y'},
    {"German u-umlaut", 0xFC, SDL_SCANCODE_LEFTBRACKET, 0, 219, 0xFC},
    {"Shift+u-umlaut", 0xFC, SDL_SCANCODE_LEFTBRACKET, KMOD_LSHIFT, 219, 0xDC},
    {"an unknown key", SDLK_APPLICATION, SDL_SCANCODE_APPLICATION, 0, 0, 0},
};

}  // namespace

TEST(Keyboard, TranslatesKeysToCodesAndCharacters) {
  for (const auto& c : CASES) {
    // Names the row in a failure's message; the EXPECT checks let the remaining rows run.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Keyboard::keyCodeOf(c.sym, c.scan), c.keyCode);
    EXPECT_EQ(Keyboard::charCodeOf(c.sym, c.mod), c.charCode);
    // The location is what tells the two Enter keys apart, as both have key code 13 and character
    // 13.
    EXPECT_EQ(Keyboard::locationOf(c.sym), c.location);
  }
}

TEST(Keyboard, EveryLetterCarriesItsCharacterWithAnyModifier) {
  // Shift and Caps Lock are left out on purpose of the expected value: they would turn 97 + i into
  // the capital, 65 + i.
  const uint16_t mods[] = {0, KMOD_LCTRL, KMOD_LALT, KMOD_LGUI, KMOD_LCTRL | KMOD_LALT};
  for (int32_t i = 0; i < 26; ++i) {
    for (uint16_t mod : mods) {
      // SDL numbers both the letter symbols and the letter scan codes in alphabetical order
      // without gaps, so one index steps through both. For i = 25 that is Z, with key code 90 and
      // character 122.
      EXPECT_EQ(Keyboard::keyCodeOf(SDLK_a + i, SDL_SCANCODE_A + i), 65 + i);
      EXPECT_EQ(Keyboard::charCodeOf(SDLK_a + i, mod), 97 + i);
    }
  }
}

/*
 * Translates SDL key symbols and scan codes into the display list's key codes, character codes and
 * key locations. The symbol is tried first, since it follows the user's layout. When it leads to
 * nothing, the scan code is turned into the US layout's symbol for that position, which goes
 * through the same lookup again. A result of 0 means "nothing found" at each stage, and that is
 * what lets the lookups chain. No state is kept between calls, so their order does not matter.
 */
#include "vellum/ui/Keyboard.h"

#include <SDL.h>
#include <utf8proc.h>

namespace vellum::ui {

namespace {

// Codes of the keys that do not depend on the layout, and of the US layout's punctuation.
int32_t codeOfSymbol(int32_t key) {
  // SDL numbers the letters in one unbroken run, so the offset carries over: SDLK_c is 2 past
  // SDLK_a and gives 65 + 2 = 67.
  if (key >= SDLK_a && key <= SDLK_z) return Keyboard::A + (key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return Keyboard::NUMBER_0 + (key - SDLK_0);
  if (key >= SDLK_F1 && key <= SDLK_F12) return Keyboard::F1 + (key - SDLK_F1);
  // F13 does not follow F12 in SDL's numbering, so it needs a range of its own: SDLK_F15 gives 112
  // + 12 + 2 = 126.
  if (key >= SDLK_F13 && key <= SDLK_F15) return Keyboard::F1 + 12 + (key - SDLK_F13);
  // SDL puts keypad 0 after keypad 9, so this range starts at 1 and 0 is a case below: SDLK_KP_5
  // gives 96 + 1 + 4 = 101.
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return Keyboard::NUMPAD_0 + 1 + (key - SDLK_KP_1);
  switch (key) {
    case SDLK_KP_0:
      return Keyboard::NUMPAD_0;
    case SDLK_BACKSPACE:
      return Keyboard::BACKSPACE;
    case SDLK_TAB:
      return Keyboard::TAB;
    // Main and keypad Enter share a code, as do left and right Shift; locationOf() tells them
    // apart.
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER:
      return Keyboard::ENTER;
    case SDLK_LGUI:
    case SDLK_RGUI:
      return Keyboard::COMMAND;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      return Keyboard::SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
      return Keyboard::CONTROL;
    case SDLK_LALT:
    case SDLK_RALT:
      return Keyboard::ALTERNATE;
    case SDLK_PAUSE:
      return Keyboard::PAUSE;
    case SDLK_CAPSLOCK:
      return Keyboard::CAPS_LOCK;
    case SDLK_ESCAPE:
      return Keyboard::ESCAPE;
    case SDLK_SPACE:
      return Keyboard::SPACE;
    case SDLK_PAGEUP:
      return Keyboard::PAGE_UP;
    case SDLK_PAGEDOWN:
      return Keyboard::PAGE_DOWN;
    case SDLK_END:
      return Keyboard::END;
    case SDLK_HOME:
      return Keyboard::HOME;
    case SDLK_LEFT:
      return Keyboard::LEFT;
    case SDLK_UP:
      return Keyboard::UP;
    case SDLK_RIGHT:
      return Keyboard::RIGHT;
    case SDLK_DOWN:
      return Keyboard::DOWN;
    case SDLK_INSERT:
      return Keyboard::INSERT;
    case SDLK_DELETE:
      return Keyboard::DELETE;
    case SDLK_KP_MULTIPLY:
      return Keyboard::NUMPAD_MULTIPLY;
    case SDLK_KP_PLUS:
      return Keyboard::NUMPAD_ADD;
    case SDLK_KP_MINUS:
      return Keyboard::NUMPAD_SUBTRACT;
    case SDLK_KP_PERIOD:
    case SDLK_KP_DECIMAL:
      return Keyboard::NUMPAD_DECIMAL;
    case SDLK_KP_DIVIDE:
      return Keyboard::NUMPAD_DIVIDE;
    case SDLK_NUMLOCKCLEAR:
      return Keyboard::NUM_LOCK;
    case SDLK_SCROLLLOCK:
      return Keyboard::SCROLL_LOCK;
    case SDLK_SEMICOLON:
      return Keyboard::SEMICOLON;
    case SDLK_EQUALS:
    case SDLK_KP_EQUALS:
      return Keyboard::EQUAL;
    case SDLK_COMMA:
      return Keyboard::COMMA;
    case SDLK_MINUS:
      return Keyboard::MINUS;
    case SDLK_PERIOD:
      return Keyboard::PERIOD;
    case SDLK_SLASH:
      return Keyboard::SLASH;
    case SDLK_BACKQUOTE:
      return Keyboard::BACKQUOTE;
    case SDLK_LEFTBRACKET:
      return Keyboard::LEFTBRACKET;
    case SDLK_BACKSLASH:
      return Keyboard::BACKSLASH;
    case SDLK_RIGHTBRACKET:
      return Keyboard::RIGHTBRACKET;
    case SDLK_QUOTE:
      return Keyboard::QUOTE;
    case SDLK_PRINTSCREEN:
      return Keyboard::PRINT_SCREEN;
    // The 0 that usSymbolAt() returns for an unlisted position also ends here, so keyCodeOf() can
    // pass that result on untested.
    default:
      return 0;
  }
}

// The US layout's key at a position of the main block, for layouts whose symbols differ.
int32_t usSymbolAt(int32_t scanCode) {
  // The result is an SDL symbol, not a key code, so both codeOfSymbol() and charCodeOf() can take
  // it.
  if (scanCode >= SDL_SCANCODE_A && scanCode <= SDL_SCANCODE_Z)
    return SDLK_a + (scanCode - SDL_SCANCODE_A);
  // Among scan codes 0 comes after 9, unlike among the symbols, hence its own case below.
  if (scanCode >= SDL_SCANCODE_1 && scanCode <= SDL_SCANCODE_9)
    return SDLK_1 + (scanCode - SDL_SCANCODE_1);
  switch (scanCode) {
    case SDL_SCANCODE_0:
      return SDLK_0;
    case SDL_SCANCODE_MINUS:
      return SDLK_MINUS;
    case SDL_SCANCODE_EQUALS:
      return SDLK_EQUALS;
    case SDL_SCANCODE_LEFTBRACKET:
      return SDLK_LEFTBRACKET;
    case SDL_SCANCODE_RIGHTBRACKET:
      return SDLK_RIGHTBRACKET;
    case SDL_SCANCODE_BACKSLASH:
    case SDL_SCANCODE_NONUSHASH:
      return SDLK_BACKSLASH;
    case SDL_SCANCODE_SEMICOLON:
      return SDLK_SEMICOLON;
    case SDL_SCANCODE_APOSTROPHE:
      return SDLK_QUOTE;
    case SDL_SCANCODE_GRAVE:
      return SDLK_BACKQUOTE;
    case SDL_SCANCODE_COMMA:
      return SDLK_COMMA;
    case SDL_SCANCODE_PERIOD:
      return SDLK_PERIOD;
    case SDL_SCANCODE_SLASH:
      return SDLK_SLASH;
    default:
      return 0;
  }
}

// Expects the unshifted character and hands back one without a pair here, such as a space,
// unchanged. Letters are not raised either; charCodeOf() settles their case beforehand.
int32_t usShifted(int32_t ch) {
  // Indexed by the digit's value, so it starts with the sign over 0: '2' picks index 2, '@'.
  static constexpr char DIGITS[] = ")!@#$%^&*(";
  if (ch >= '0' && ch <= '9') return DIGITS[ch - '0'];
  switch (ch) {
    case '-':
      return '_';
    case '=':
      return '+';
    case '[':
      return '{';
    case ']':
      return '}';
    case '\\':
      return '|';
    case ';':
      return ':';
    case '\'':
      return '"';
    case ',':
      return '<';
    case '.':
      return '>';
    case '/':
      return '?';
    case '`':
      return '~';
    default:
      return ch;
  }
}

}  // namespace

// The symbol goes first so that a moved letter keeps its own code: A on a French layout gives 65
// although it sits at the US Q. That layout's '&' symbol has no code, so its position, the US 1,
// gives 49.
int32_t Keyboard::keyCodeOf(int32_t sdlKey, int32_t scanCode) {
  int32_t code = codeOfSymbol(sdlKey);
  if (code != 0) return code;
  return codeOfSymbol(usSymbolAt(scanCode));
}

// Keypad and control keys are settled first and ignore the modifiers. Num Lock is not looked at
// either: SDLK_KP_7 gives '7' whether it is on or off.
int32_t Keyboard::charCodeOf(int32_t sdlKey, uint16_t modifier) {
  bool shift = (modifier & KMOD_SHIFT) != 0;
  if (sdlKey >= SDLK_KP_1 && sdlKey <= SDLK_KP_9) return '1' + (sdlKey - SDLK_KP_1);
  switch (sdlKey) {
    case SDLK_KP_0:
      return '0';
    case SDLK_KP_MULTIPLY:
      return '*';
    case SDLK_KP_PLUS:
      return '+';
    case SDLK_KP_MINUS:
      return '-';
    case SDLK_KP_PERIOD:
    case SDLK_KP_DECIMAL:
      return '.';
    case SDLK_KP_DIVIDE:
      return '/';
    case SDLK_KP_EQUALS:
      return '=';
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER:
      return 13;
    case SDLK_BACKSPACE:
      return 8;
    case SDLK_TAB:
      return 9;
    case SDLK_ESCAPE:
      return 27;
    case SDLK_DELETE:
      return 127;
    default:
      break;
  }
  if (sdlKey >= SDLK_a && sdlKey <= SDLK_z) {
    // Shift and Caps Lock cancel each other out: either alone gives 'A', both together give 'a'.
    bool upper = shift != ((modifier & KMOD_CAPS) != 0);
    return upper ? 'A' + (sdlKey - SDLK_a) : sdlKey;
  }
  // Letters lie in this range too, so they must be handled before it: usShifted() would leave them
  // small. Caps Lock plays no part for digits and punctuation.
  if (sdlKey >= 32 && sdlKey < 127) return shift ? usShifted(sdlKey) : sdlKey;
  // A layout's own characters: the symbol is the character itself.
  if (sdlKey >= 0xA0 && (sdlKey & SDLK_SCANCODE_MASK) == 0 && sdlKey <= 0x10FFFF) {
    // With Shift, 0xF6 becomes 0xD6; a character without an upper case comes back as it is.
    bool upper = shift != ((modifier & KMOD_CAPS) != 0);
    return upper ? utf8proc_toupper(sdlKey) : sdlKey;
  }
  // Arrows, function keys and modifier keys end here: their symbols carry SDL's scan code bit and
  // are no characters.
  return 0;
}

int32_t Keyboard::charCodeOf(int32_t sdlKey, int32_t scanCode, uint16_t modifier) {
  int32_t ch = charCodeOf(sdlKey, modifier);
  // A symbol with a key code but no character, such as an arrow, keeps its 0. The position is
  // consulted only for a symbol that gives neither.
  if (ch != 0 || codeOfSymbol(sdlKey) != 0) return ch;
  return charCodeOf(usSymbolAt(scanCode), modifier);
}

events::KeyLocation Keyboard::locationOf(int32_t sdlKey) {
  switch (sdlKey) {
    case SDLK_LSHIFT:
    case SDLK_LCTRL:
    case SDLK_LALT:
    case SDLK_LGUI:
      return events::KeyLocation::LEFT;
    case SDLK_RSHIFT:
    case SDLK_RCTRL:
    case SDLK_RALT:
    case SDLK_RGUI:
      return events::KeyLocation::RIGHT;
    default:
      break;
  }
  // The range covers the keypad's operators, Enter, digits and period; SDL numbers equals and
  // decimal outside it, so they are tested by name.
  if ((sdlKey >= SDLK_KP_DIVIDE && sdlKey <= SDLK_KP_PERIOD) || sdlKey == SDLK_KP_EQUALS ||
      sdlKey == SDLK_KP_DECIMAL)
    return events::KeyLocation::NUM_PAD;
  return events::KeyLocation::STANDARD;
}

}  // namespace vellum::ui

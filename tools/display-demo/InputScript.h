#pragma once

// A script of input for the display demo: one input a line, "<frame> <input>", pushed as SDL
// events when the demo's loop reaches that frame, as a person's hands would make them. The
// inputs:
//
//   key_down NAME, key_up NAME   a key by its SDL name ("Tab", "Return", "Backspace", "A",
//                                "Left Shift"); held Shift, Ctrl, Alt and GUI keys ride along
//   text TEXT                    printable ASCII typed key by key (down, text, up), the rest
//                                of the line, Shift held for the characters that need it
//   mouse_move X Y               the pointer to (X, Y) in the window
//   mouse_down [X Y], mouse_up [X Y]   the left button, where the pointer last moved to
//   pad_button NAME 0|1          a button of the script's virtual pad (A, B, X, Y, BACK,
//                                GUIDE, START, LEFTSTICK, RIGHTSTICK, LEFTSHOULDER,
//                                RIGHTSHOULDER, DPAD_UP, DPAD_DOWN, DPAD_LEFT, DPAD_RIGHT)
//   pad_axis NAME VALUE          an axis of that pad (LEFTX, LEFTY, RIGHTX, RIGHTY from -1 to
//                                1, TRIGGERLEFT, TRIGGERRIGHT from 0 to 1)
//
// Blank lines and lines starting with "#" are skipped; frames never go back. A script is read
// whole or refused whole: every bad line is reported as "<file>:<line>: <what>", and nothing of
// a script with one is played. The virtual pad is plugged in when a script has pad inputs.

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ScriptedKeys.h"
#include "ScriptedMouse.h"
#include "vellum/core/Num.h"
#include "vellum/core/Ref.h"
#include "vellum/ui/GameInput.h"
#include "vellum/ui/GameInputDevice.h"
#include "vellum/ui/Keyboard.h"

namespace displayDemo {

class InputScript {
 public:
  // What a script may hold: longer lines, more lines, later frames or farther points are
  // refused (a file longer than the lines it may hold is not read at all).
  static constexpr size_t MAX_LINE_BYTES = 200;
  static constexpr size_t MAX_LINES = 10000;
  static constexpr size_t MAX_FILE_BYTES = MAX_LINES * (MAX_LINE_BYTES + 2);
  static constexpr int64_t MAX_FRAME = 1000000;
  static constexpr int32_t MAX_COORDINATE = 16384;
  static constexpr size_t MAX_TEXT_BYTES = 31;  // what one SDL text event holds
  static constexpr size_t MAX_ERRORS = 20;      // reported; the rest are counted

  enum class Kind { KEY_DOWN, KEY_UP, TEXT, MOUSE_MOVE, MOUSE_DOWN, MOUSE_UP, PAD_BUTTON, PAD_AXIS };

  struct Step {
    int64_t frame = 0;
    Kind kind = Kind::KEY_DOWN;
    SDL_Keycode key = SDLK_UNKNOWN;
    uint16_t mod = KMOD_NONE;  // the modifiers held as the key goes down or up
    int32_t x = 0, y = 0;      // the pointer's place, for every mouse input
    int32_t control = -1;      // the pad control's index in the standard layout
    double value = 0;
    std::string text;
  };

  // Reads a script's text; `source` names it in the errors. Null when a line is bad; then
  // `errors` holds one "<source>:<line>: <what>" a bad line (at most MAX_ERRORS of them and a
  // count of the rest).
  static std::optional<InputScript> parse(std::string_view text, const std::string& source,
                                          std::vector<std::string>& errors) {
    InputScript script;
    Reader reader(source, errors);
    size_t start = 0, number = 0;
    while (start < text.size() && reader.ok()) {
      size_t end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      std::string_view line = text.substr(start, end - start);
      start = end + 1;
      if (++number > MAX_LINES) {
        reader.fail(number, "more than " + std::to_string(MAX_LINES) + " lines");
        break;
      }
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (line.size() > MAX_LINE_BYTES) {
        reader.fail(number, "longer than " + std::to_string(MAX_LINE_BYTES) + " bytes");
        continue;
      }
      if (std::optional<Step> step = reader.line(line, number)) {
        script._steps.push_back(std::move(*step));
      }
    }
    if (reader.bad > MAX_ERRORS)
      errors.push_back(source + ": " + std::to_string(reader.bad - MAX_ERRORS) +
                       " more bad lines");
    if (reader.bad) return std::nullopt;
    return script;
  }

  // Reads a script file (see parse); a file that does not open or is too long is one error.
  static std::optional<InputScript> load(const std::string& path,
                                         std::vector<std::string>& errors) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      errors.push_back(path + ": cannot be read");
      return std::nullopt;
    }
    std::string text(MAX_FILE_BYTES + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > MAX_FILE_BYTES) {
      errors.push_back(path + ": longer than " + std::to_string(MAX_FILE_BYTES) + " bytes");
      return std::nullopt;
    }
    return parse(text, path, errors);
  }

  const std::vector<Step>& steps() const { return _steps; }
  bool usesPad() const {
    return std::any_of(_steps.begin(), _steps.end(), [](const Step& s) {
      return s.kind == Kind::PAD_BUTTON || s.kind == Kind::PAD_AXIS;
    });
  }

  // Plugs the virtual pad in when the script presses it (before the engine starts, so the
  // engine finds it among the devices), and out again.
  void plugPad() {
    if (!usesPad() || _pad) return;
    _pad = vellum::core::make<vellum::ui::GameInputDevice>("Virtual pad", "virtual");
    _pad->addStandardControls();
    vellum::ui::GameInput::addDevice(_pad);
  }
  void unplugPad() {
    if (_pad) vellum::ui::GameInput::removeDevice(_pad);
    _pad = nullptr;
  }

  // Pushes the inputs of this frame and any of earlier frames not pushed yet (the demo's first
  // frame is 1, so inputs of frame 0 come with it), in the order the script gives them.
  void play(int64_t frame) {
    for (; _next < _steps.size() && _steps[_next].frame <= frame; ++_next) push(_steps[_next]);
  }

  // The SDL key and modifiers that type a printable ASCII character on the display list's
  // keyboard, as a US keyboard does: a key of its own, or Shift with the key it is on ("A" is
  // Shift and a, "!" Shift and 1); SDLK_UNKNOWN for any other character.
  static std::pair<SDL_Keycode, uint16_t> keyOf(char c) {
    const int32_t wanted = static_cast<unsigned char>(c);
    for (SDL_Keycode key = 32; key < 127; ++key)
      if (key != wanted && vellum::ui::Keyboard::charCodeOf(key, KMOD_LSHIFT) == wanted)
        return {key, uint16_t(KMOD_LSHIFT)};
    if (wanted >= 32 && wanted < 127 && vellum::ui::Keyboard::charCodeOf(wanted, KMOD_NONE) == wanted)
      return {wanted, uint16_t(KMOD_NONE)};
    return {SDLK_UNKNOWN, uint16_t(KMOD_NONE)};
  }

 private:
  struct Reader {
    Reader(const std::string& source, std::vector<std::string>& errors)
        : source(source), errors(errors) {}
    const std::string& source;
    std::vector<std::string>& errors;
    size_t bad = 0;
    int64_t lastFrame = 0;
    int32_t x = 0, y = 0;
    uint16_t held = KMOD_NONE;

    bool ok() const { return bad <= MAX_ERRORS * 50; }  // a file of nothing but faults ends early
    void fail(size_t line, const std::string& what) {
      if (++bad <= MAX_ERRORS) errors.push_back(source + ":" + std::to_string(line) + ": " + what);
    }

    std::optional<Step> line(std::string_view text, size_t number) {
      std::string_view rest = skipSpace(text);
      if (rest.empty() || rest.front() == '#') return std::nullopt;
      for (char c : rest)
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t')
          return failed(number, "holds a control character");
      Step step;
      const std::string_view frame = word(rest);
      if (!whole(frame, 0, MAX_FRAME, step.frame))
        return failed(number, "the frame must be a whole number from 0 to " +
                                  std::to_string(MAX_FRAME));
      if (step.frame < lastFrame)
        return failed(number, "frame " + std::string(frame) + " comes after frame " +
                                  std::to_string(lastFrame));
      const std::string kind(word(rest));
      bool good = false;
      if (kind == "key_down" || kind == "key_up") {
        step.kind = kind == "key_down" ? Kind::KEY_DOWN : Kind::KEY_UP;
        good = key(rest, step);
      } else if (kind == "text") {
        step.kind = Kind::TEXT;
        good = typed(rest, step);
      } else if (kind == "mouse_move" || kind == "mouse_down" || kind == "mouse_up") {
        step.kind = kind == "mouse_move"   ? Kind::MOUSE_MOVE
                    : kind == "mouse_down" ? Kind::MOUSE_DOWN
                                           : Kind::MOUSE_UP;
        good = point(rest, step);
      } else if (kind == "pad_button" || kind == "pad_axis") {
        step.kind = kind == "pad_button" ? Kind::PAD_BUTTON : Kind::PAD_AXIS;
        good = pad(rest, step);
      } else {
        return failed(number, "unknown input \"" + printable(kind) +
                                  "\" (key_down, key_up, text, mouse_move, mouse_down, "
                                  "mouse_up, pad_button, pad_axis)");
      }
      if (!good) return failed(number, _why);
      lastFrame = step.frame;
      return step;
    }

   private:
    std::string _why;

    std::optional<Step> failed(size_t number, const std::string& what) {
      fail(number, what);
      return std::nullopt;
    }
    bool refuse(std::string why) {
      _why = std::move(why);
      return false;
    }

    bool key(std::string_view rest, Step& step) {
      const std::string name(trimEnd(rest));
      if (name.empty()) return refuse("key_down and key_up take a key name");
      for (char c : name)
        if (static_cast<unsigned char>(c) > 0x7E) return refuse("a key name is plain ASCII");
      step.key = SDL_GetKeyFromName(name.c_str());
      if (step.key == SDLK_UNKNOWN) return refuse("no key is called \"" + name + "\"");
      const uint16_t bit = modifierOf(step.key);
      if (step.kind == Kind::KEY_DOWN)
        held |= bit;
      else
        held &= static_cast<uint16_t>(~bit);
      step.mod = held;
      return true;
    }

    bool typed(std::string_view rest, Step& step) {
      step.text = std::string(rest);
      if (step.text.empty()) return refuse("text takes the characters to type");
      if (step.text.size() > MAX_TEXT_BYTES)
        return refuse("text types at most " + std::to_string(MAX_TEXT_BYTES) + " characters");
      for (char c : step.text)
        if (keyOf(c).first == SDLK_UNKNOWN) return refuse("text types printable ASCII only");
      step.mod = held;
      return true;
    }

    bool point(std::string_view rest, Step& step) {
      const std::string_view a = word(rest), b = word(rest);
      if (!skipSpace(rest).empty()) return refuse("a mouse input takes at most X and Y");
      if (a.empty() && step.kind == Kind::MOUSE_MOVE) return refuse("mouse_move takes X and Y");
      if (!a.empty()) {
        int64_t px = 0, py = 0;
        if (!whole(a, -MAX_COORDINATE, MAX_COORDINATE, px) ||
            !whole(b, -MAX_COORDINATE, MAX_COORDINATE, py))
          return refuse("X and Y are whole numbers from " + std::to_string(-MAX_COORDINATE) +
                        " to " + std::to_string(MAX_COORDINATE));
        x = static_cast<int32_t>(px);
        y = static_cast<int32_t>(py);
      }
      step.x = x;
      step.y = y;
      return true;
    }

    bool pad(std::string_view rest, Step& step) {
      const std::string name(word(rest));
      const std::string_view value = word(rest);
      if (name.empty() || value.empty() || !skipSpace(rest).empty())
        return refuse(step.kind == Kind::PAD_BUTTON ? "pad_button takes a button and 0 or 1"
                                                    : "pad_axis takes an axis and a value");
      const bool button = step.kind == Kind::PAD_BUTTON;
      step.control = controlIndex((button ? "BUTTON_" : "AXIS_") + name);
      if (step.control < 0)
        return refuse("the virtual pad has no " + std::string(button ? "button" : "axis") +
                      " \"" + printable(name) + "\"");
      if (button) {
        if (value != "0" && value != "1") return refuse("a pad button is 0 or 1");
        step.value = value == "1" ? 1 : 0;
        return true;
      }
      size_t used = 0;
      step.value = vellum::core::Num::parseFloat(value, &used);
      const double low = step.control < 4 ? -1 : 0;
      if (used != value.size() || !(step.value >= low && step.value <= 1))
        return refuse(std::string("the axis's value is a number from ") + (low < 0 ? "-1" : "0") +
                      " to 1");
      return true;
    }
  };

  void push(const Step& step) {
    switch (step.kind) {
      case Kind::KEY_DOWN:
      case Kind::KEY_UP:
        pushKey(step.kind == Kind::KEY_DOWN ? SDL_KEYDOWN : SDL_KEYUP, step.key,
                SDL_GetScancodeFromKey(step.key), step.mod);
        break;
      case Kind::TEXT:
        for (char c : step.text) {
          const auto [key, shift] = keyOf(c);
          const uint16_t mod = static_cast<uint16_t>(step.mod | shift);
          pushKey(SDL_KEYDOWN, key, SDL_GetScancodeFromKey(key), mod);
          SDL_Event e{};
          e.type = SDL_TEXTINPUT;
          e.text.text[0] = c;
          SDL_PushEvent(&e);
          pushKey(SDL_KEYUP, key, SDL_GetScancodeFromKey(key), mod);
        }
        break;
      case Kind::MOUSE_MOVE:
        pushMouse(SDL_MOUSEMOTION, step.x, step.y);
        break;
      case Kind::MOUSE_DOWN:
        pushMouse(SDL_MOUSEBUTTONDOWN, step.x, step.y);
        break;
      case Kind::MOUSE_UP:
        pushMouse(SDL_MOUSEBUTTONUP, step.x, step.y);
        break;
      case Kind::PAD_BUTTON:
      case Kind::PAD_AXIS:
        if (_pad) _pad->setControlValue(step.control, step.value);
        break;
    }
  }

  // The index of a control of the standard pad layout by its id; -1 for none.
  static int32_t controlIndex(const std::string& id) {
    static const auto standard = [] {
      auto device = vellum::core::make<vellum::ui::GameInputDevice>("standard", "standard");
      device->addStandardControls();
      return device;
    }();
    for (int32_t i = 0; i < standard->get_numControls(); ++i)
      if (standard->getControlAt(i)->get_id() == id) return i;
    return -1;
  }

  static uint16_t modifierOf(SDL_Keycode key) {
    switch (key) {
      case SDLK_LSHIFT: return KMOD_LSHIFT;
      case SDLK_RSHIFT: return KMOD_RSHIFT;
      case SDLK_LCTRL: return KMOD_LCTRL;
      case SDLK_RCTRL: return KMOD_RCTRL;
      case SDLK_LALT: return KMOD_LALT;
      case SDLK_RALT: return KMOD_RALT;
      case SDLK_LGUI: return KMOD_LGUI;
      case SDLK_RGUI: return KMOD_RGUI;
      default: return KMOD_NONE;
    }
  }

  static std::string_view skipSpace(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    return text;
  }
  static std::string_view trimEnd(std::string_view text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
  }
  // The next word of `rest`, which moves past it and the space after it.
  static std::string_view word(std::string_view& rest) {
    rest = skipSpace(rest);
    size_t end = 0;
    while (end < rest.size() && rest[end] != ' ' && rest[end] != '\t') ++end;
    const std::string_view w = rest.substr(0, end);
    rest = skipSpace(rest.substr(end));
    return w;
  }
  // A whole number of digits (one leading "-" at most) within [low, high].
  static bool whole(std::string_view text, int64_t low, int64_t high, int64_t& out) {
    const std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
    if (digits.empty() || digits.size() > 9) return false;
    for (char c : digits)
      if (c < '0' || c > '9') return false;
    out = vellum::core::Num::parseInt(text);
    return out >= low && out <= high;
  }
  // A name from the file as an error shows it: printable ASCII, the rest as "?".
  static std::string printable(std::string_view text) {
    std::string shown(text.substr(0, 40));
    for (char& c : shown)
      if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) c = '?';
    return shown;
  }

  std::vector<Step> _steps;
  size_t _next = 0;
  vellum::core::Ref<vellum::ui::GameInputDevice> _pad;
};

}  // namespace displayDemo

#pragma once

#include <string>

namespace com::corvanta::vexil {

class LexiconEx;

// What the text and path helpers read from the data hub, which stands on a higher floor: its
// locale tables, operating system, cutscene art mode, folder settings and game progression.
// The hub's folder installs readers that look at the hub in force at each call; before that
// (and in a program without the hub) the answers are those of no hub.
class HubFacts {
 public:
  HubFacts() = delete;

  // The hub's locale tables; null without a hub or tables. Not owned.
  using Locale = LexiconEx* (*)();
  static Locale locale;
  // The operating system the hub names; "" for none.
  using Os = std::string (*)();
  static Os currentOs;
  using Flag = bool (*)();
  static Flag cutsceneModeHD;
  // The entry of the hub's folder settings; "" without a hub or settings.
  using Path = std::string (*)(const std::string& key);
  static Path configuredPath;
  // The game progression text the start-up read; null for none. Not owned.
  using Progression = const std::string* (*)();
  static Progression gameProgressionText;
};

}  // namespace com::corvanta::vexil

#pragma once

#include <cstdint>
#include <exception>
#include <string>

namespace com::corvanta::vexil {

// What the records and models below the main object ask of the running game: show an error,
// refresh the cursor, save, flash the screen. The main object installs the one implementation
// at start; before that (and in a program without it) errors go to stderr and the rest does
// nothing.
class IGameHost {
 public:
  virtual ~IGameHost() = default;

  virtual void handleError(const std::exception& error, const std::string& where) = 0;
  virtual void handleError(const std::string& error, const std::string& where) = 0;
  // The cursor as the options and the screen want it; `forceFancy` shows the game's own.
  virtual void refreshMouse(bool forceFancy) = 0;
  // Saves through the screen or dialog on top, so its failure dialog opens over that one.
  virtual void trySaveGame() = 0;
  virtual void flash(uint32_t color, double seconds) = 0;

  static IGameHost& get();
  // Not owned: the implementation lives as long as the program.
  static void install(IGameHost& host);
};

}  // namespace com::corvanta::vexil

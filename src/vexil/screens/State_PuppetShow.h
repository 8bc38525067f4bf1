#pragma once

// Ownership: the screen owns its puppets and pixel winds as members (destroyed with it) and
// the parsed show; the factory and the sound manager are the game's.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "kite/editors/EntitySprite.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/app/VEXILState.h"

namespace com::corvanta::vexil {

// Plays one named puppet show of "scenes/puppet_shows": a time line of lines that place,
// show, move, fade, animate or dissolve puppets, flash or shake the screen and play sounds.
// Lines fire in document order once the show's time is strictly past theirs, several in one
// frame when due. The show ends once (watched, saved, `Main::endPuppetShow`), at once when
// the show is missing or empty, or when the player clicks or presses a key or button.
class State_PuppetShow : public VEXILState {
  VELLUM_CLASS(State_PuppetShow)
 public:
  static constexpr const char* DATA_ID = "scenes/puppet_shows";
  // Mods ship the show file: it is read under these bounds.
  static constexpr size_t MAX_SHOW_BYTES = size_t{8} << 20;
  static constexpr size_t MAX_LINES = 16384;

  // With `ending` set, a name beginning "ending" or "gameover" leads into that cutscene.
  void init(const std::string& name, bool ending = false,
            const std::string& specialCode = std::string());

  void create() override;
  void update(double elapsed) override;

  virtual void onTimeThreshold();
  virtual void lastCommand();
  virtual void playSfx(const vellum::xml::XmlElement& line);
  virtual void playMusic(const vellum::xml::XmlElement& line);
  virtual void showSprite(const vellum::xml::XmlElement& line);
  virtual void placeSprite(const vellum::xml::XmlElement& line);
  virtual void flash(const vellum::xml::XmlElement& line);
  virtual void shake(const vellum::xml::XmlElement& line);
  virtual void explodeSprite(const vellum::xml::XmlElement& line);
  virtual void animateSprite(const vellum::xml::XmlElement& line);
  virtual void tweenSprite(const vellum::xml::XmlElement& line);
  virtual void doSomething(const vellum::xml::XmlElement& line);
  virtual void onClick(const vellum::core::Ref<vellum::core::Object>& button = nullptr);
  virtual void startShow();
  virtual void finishScene();
  // The time line's step alone: what update runs after the base screen's.
  virtual void advance(double elapsed);
  // The root element of the show file; an empty element when there is none.
  virtual vellum::xml::XmlElement readShows();

  // The left edge of an 800-unit stage centred on a screen of that size.
  static double offsetFor(int32_t width, int32_t height);
  // The show's root element from its text; a text over MAX_SHOW_BYTES is refused naming
  // `source`.
  static vellum::xml::XmlElement parseShows(std::string_view text, const std::string& source);

  bool isEnding = false;
  bool isGameOver = false;
  std::string currScene;
  vellum::xml::XmlElement myXML;
  double time_elapsed = 0;
  size_t curr_index = 0;
  std::vector<double> timeline;
  std::vector<vellum::xml::XmlElement> actions;
  std::unordered_map<std::string, vellum::core::Ref<kite::editors::EntitySprite>> sprites;
  // Names whose place_sprite found no puppet record: their later lines do nothing.
  std::unordered_map<std::string, bool> missing;
  bool started = false;
  std::string special_code;
  double offsetX = 0;
  bool finished = false;

 protected:
  // The sprite placed under the line's "value", or none.
  kite::editors::EntitySprite* spriteOf(const vellum::xml::XmlElement& line) const;
  int32_t stageX(double units) const;
  static int32_t stageY(double units);
};

}  // namespace com::corvanta::vexil

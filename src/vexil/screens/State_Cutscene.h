#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kite/KtSprite.h"
#include "kite/addons/ui/KtUIGroup.h"
#include "kite/group/KtTypedSpriteGroup.h"
#include "kite/system/KtGraphicAsset.h"
#include "kite/text/KtText.h"
#include "vellum/display/BlendMode.h"
#include "vellum/geom/Point.h"
#include "vellum/text/TextField.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/app/VEXILState.h"
#include "vexil/enums/WaitTarget.h"
#include "vexil/screens/Command.h"
#include "vexil/ui/CompositeGroup.h"
#include "vexil/util/CutsceneAliases.h"
#include "vexil/util/MouthIndex.h"

namespace vellum::core {
class Error;
}

namespace com::corvanta::vexil {

// The cutscene screen: plays one scene of the script file command by command over the
// layers of an 800 by 600 design fitted to the screen. Commands that need no waiting run one
// after another in the same call; one that waits sets `waitTarget` and the frame update
// completes it. The scene ends once: marked watched, saved, handed to `Main::endCutscene`.
// Owns its layer sprites (through the layout's group), the parsed script and the commands.
class State_Cutscene : public VEXILState {
  VELLUM_CLASS(State_Cutscene)
 public:
  using WaitTarget = enums::WaitTarget;
  static constexpr const char* LAYOUT_ID = "ui/state_cutscene";
  static constexpr const char* SCRIPTS_PATH = "assets/xml/scenes/scripts.xml";
  static constexpr int32_t BASE_SCREEN_WIDTH = 800;
  static constexpr int32_t BASE_SCREEN_HEIGHT = 600;
  static constexpr const char* LEFT = "left";
  static constexpr const char* RIGHT = "right";
  static constexpr int32_t TEXT_TITLE_OFF = 7;
  static constexpr int32_t TEXT_BODY_OFF = 20;
  // Mods ship the script file: it is read under these bounds.
  static constexpr size_t MAX_SCRIPT_BYTES = size_t{8} << 20;
  static constexpr size_t MAX_SCENES = 4096;
  static constexpr size_t MAX_COMMANDS = 16384;

  // With `special` set, an id beginning "ending" or "gameover" gives the codes handed on at
  // the end ("ending_A,B" plays "ending_A" and hands on A and B).
  void init(const std::optional<std::string>& sceneId, bool special = false,
            const std::string& specialCode = std::string());

  void create() override;
  // The speech bubble and its arrows, then the pictures of the scene's layers and of its
  // commands up to the first that waits for the player, in playing order: what its opening
  // loads, read from the script file (none of the scene's when it cannot be read).
  std::vector<std::string> picturesAhead() const override;
  void destroy() override;
  void update(double elapsed) override;
  // Back (the pad's B, the keys' BackSpace) goes one step back: a line back while Back
  // shows, out of the scene, as Skip, from its first line.
  void onHotKey(const std::string& name, int32_t value, int32_t kind) override;
  void getEvent(const std::string& name, const Sender& sender, const vellum::core::Dynamic& data,
                const Params& params = nullptr) override;

  // --- set-up ---
  virtual void preCreate();
  virtual void initDirs();
  virtual void loadScripts(const std::string& path);
  // The script file's root element from its text; a text over MAX_SCRIPT_BYTES is refused
  // naming `source`.
  static vellum::xml::XmlElement parseScripts(std::string_view text, const std::string& source);
  virtual void setupScene();
  // A scene id the script file does not hold: said on standard error and on the error screen.
  virtual void sceneNotFound(const std::string& message);
  // A scene that cannot be set up or a command that cannot play: the scene plays no further,
  // and the error screen tells it rather than the run ending.
  void stopOnError(const vellum::core::Error& error);
  virtual void fixSpeechBubble(int32_t tries = 2);
  // The name after the "16x9?", "4x3?", "hd?" and "orig?" markers, or none.
  static std::optional<std::string> testAssetCondition(const std::optional<std::string>& name);
  int32_t bkgX() const;
  int32_t atScaleX(double v) const;
  int32_t atScale(double v) const;
  // The scale of the design to a screen of that width and height, and the wide flag; no side
  // effects, so the rule is checked alone.
  struct Scales {
    bool wide = false;
    double scaleX = 0, scaleY = 0;
    int32_t bkgX = 0;
  };
  static Scales scalesFor(int32_t width, int32_t height);

  // --- the command flow ---
  static vellum::core::Ref<Command> createCommandFromFast(const vellum::xml::XmlElement& element);
  virtual void nextCommand();
  virtual void execCommand(const vellum::core::Ref<Command>& command);
  virtual void commandComplete();
  virtual void waitForClick();
  virtual void sceneEnd();
  virtual void finishScene();
  virtual void onNext();
  virtual void onSkip();
  virtual void onBack();

  // --- handlers: they draw on the screen's sprites; portraits, lines, narration and a fading
  // background may wait ---
  virtual void setOffsetCommand(const std::optional<std::string>& side, double x, double y);
  virtual void clearLineCommand();
  virtual void lineCommand(const std::optional<std::string>& character,
                           const std::optional<std::string>& text,
                           const std::optional<std::string>& side, bool symbols,
                           int32_t arrowOff, bool arrowAlt, double balloonOff,
                           const std::string& bubbleColor, bool hideArrow,
                           const std::string& arrowSide);
  virtual void narrationCommand(const std::optional<std::string>& text, int32_t color,
                                uint32_t bkg, const std::optional<std::string>& image,
                                bool dontWait, const std::string& subText,
                                const std::string& subSubText, bool smallFont);
  virtual void soundCommand(const std::optional<std::string>& id);
  virtual void musicCommand(const std::optional<std::string>& id);
  virtual void enterCommand(const std::optional<std::string>& image,
                            const std::optional<std::string>& side, bool instant, bool fade,
                            const std::string& blend, const std::string& light, double midY,
                            double midX);
  virtual void exitCommand(const std::optional<std::string>& side, bool instant, bool fade,
                           const std::string& blend, double midY, double midX);
  virtual void swapCommand(const std::optional<std::string>& image,
                           const std::optional<std::string>& side, const std::string& light,
                           double midY, double midX, const std::string& blend);
  virtual void backgroundCommand(const std::optional<std::string>& image, int32_t color,
                                 int32_t bkg, int32_t flash, bool shake, bool fade,
                                 const std::optional<std::string>& foregroundLeft,
                                 const std::optional<std::string>& foregroundRight,
                                 const std::string& midground);
  // --- stepping back ---
  // Pushes what puts back the scene as `command` finds it, just before it runs: an inverse
  // command, or an empty entry when there is nothing to put back.
  virtual void createUndo(const vellum::core::Ref<Command>& command);
  // One step back: pops entries, newest first, running their inverse commands, until the scene
  // stands at an earlier line, narration or click wait (shown again) or at its first command.
  virtual void undo();
  // Ends an inverse command that completed: the rest of its entry, then the step goes on or
  // stops at the command now current.
  virtual void finishUndo();
  // The text before its first "."; the whole text without one; none for none.
  static std::optional<std::string> getUndoImage(const std::optional<std::string>& text);
  // The file name of the sprite's picture (no folder, no extension), through getUndoImage;
  // none without a graphic, or for a picture made in code rather than loaded.
  static std::optional<std::string> undoImageOf(const vellum::core::Ref<kite::KtSprite>& sprite);
  // The name of the portrait's blend mode ("add" when never set, as mode 0 is).
  static std::string blendNameOf(const vellum::core::Ref<kite::KtSprite>& sprite);

  // An image of the scene below its folder: a name that is absolute or climbs ("..") is
  // refused before any lookup, naming the scene; a missing file gives none.
  std::optional<std::string> sceneImage(const std::string& folder, const std::string& name) const;

  // --- image lookup ---
  // The name its alias stands for ("_talk" kept, moved to the end).
  virtual std::string imgAlias(const std::string& name) const;
  virtual std::string lightAlias(const std::string& name) const;
  // A scene picture: the "_hd" variant first in the hd style, the wide background folder on a
  // wide screen, aliases, talking frames for "_talk" portraits; with `fallback`, the folder's
  // "image_not_found" when nothing is found, without it none. A cached graphic comes back as
  // the graphic, anything else as its path. Names that leave their folder are refused.
  virtual kite::system::KtGraphicAsset getCutsceneImage(const std::string& folder,
                                                        const std::string& name,
                                                        const std::string& extension = "png",
                                                        bool fallback = true);
  // Only the file itself: no alias, style, wide folder or cache.
  virtual bool existsCSImage(const std::string& folder, const std::string& name,
                             const std::string& extension = "png") const;
  virtual void fixStoredKey(const vellum::core::Ref<kite::KtSprite>& sprite,
                            const std::string& folder, const std::string& name,
                            const std::string& extension = "png");
  virtual void changeKey(const std::optional<std::string>& oldKey,
                         const std::optional<std::string>& newKey);
  // Loads the source into the sprite when it names something that exists; false otherwise
  // (the sprite is left as it was).
  static bool loadSource(const vellum::core::Ref<kite::KtSprite>& sprite,
                         const kite::system::KtGraphicAsset& source);
  // --- portrait placement ---
  // The middle portrait's resting x: midX in design units across a 4:3 picture centred on the
  // screen, plus the offset of a "left" or "right" side, truncated; at most a screen off either
  // edge of the screen, and 0 when it is no number.
  virtual double getMidTargetX(const std::optional<std::string>& side, double midX) const;
  // The middle portrait's y for a midY in design units, held likewise.
  double midPlaceY(double midY) const;
  double getFourByThreeWidth() const;
  double getWidescreenWidthExtra() const;
  // Lays the light picture (light name + "_" + the portrait's light name, that of its still
  // picture when a talking one has none) over the slot of that portrait, multiplied, capped
  // at the text's second part (1 when empty).
  virtual void bakeLight(const std::string& image, const vellum::core::Ref<kite::KtSprite>& portrait,
                         const std::string& light, const std::optional<std::string>& side);
  // Scales the sprite by `scale`, or to `height` when that is above 0, in whole pixels, hit box
  // updated so it draws from its top-left corner; a sprite without a graphic, or whose graphic
  // has no height, is left as it is.
  virtual void scalifySprite(const vellum::core::Ref<kite::KtSprite>& sprite, double scale = -1,
                             double height = -1);
  // A side portrait (or the middle one, which keeps its place) back to its empty 1 by 1 state.
  // The blend a portrait draws with: the named mode (an unknown or empty name is "normal"),
  // and "normal" for a mode the renderer cannot blend, traced the first time the scene meets it.
  vellum::display::BlendMode portraitBlend(const std::string& name);
  virtual void resetPortrait(const vellum::core::Ref<kite::KtSprite>& sprite,
                             const vellum::core::Ref<kite::KtSprite>& light, bool move);

  int32_t SCREEN_WIDTH = 0;
  int32_t SCREEN_HEIGHT = 0;
  double SCALE_VALUE = 0;
  double SPEECH_SCALE = 0;
  double SCALE_X = 0;
  double SCALE_Y = 0;
  double CHAR_SCALE_VALUE = 0;
  double FORE_SCALE_VALUE = 0;
  bool USING_WIDE_SCREEN = false;
  std::string DIR_BACKGROUNDS = "assets/gfx/_hd/cutscenes/bkg/";
  std::string DIR_BACKGROUNDS_WIDE = "assets/gfx/_hd/cutscenes/bkg/wide/";
  std::string DIR_FOREGROUNDS = "assets/gfx/_hd/cutscenes/bkg/fore/";
  std::string DIR_MIDGROUNDS = "assets/gfx/_hd/cutscenes/bkg/fore/";
  std::string DIR_CHARS = "assets/gfx/cutscenes/char/";
  std::string DIR_CHARS_LIGHT = "assets/gfx/cutscenes/char/light/";
  double slideSpeed = 800;
  double SPEECH_ARROW_Y = 1;
  int32_t SPEECH_BUBBLE_Y = 10;
  int32_t SPEECH_BUBBLE_X = 10;
  bool isEnding = false;
  bool isGameOver = false;
  std::string specialCode;
  WaitTarget waitTarget = WaitTarget::NONE;
  std::optional<std::string> sceneId;
  vellum::xml::XmlElement scriptsXML;
  std::optional<std::vector<vellum::core::Ref<Command>>> commands;
  int32_t commandNum = 0;

  vellum::core::Ref<kite::KtSprite> backgroundSprite, backgroundOver, midSprite, midSpriteLight,
      midgroundSprite, leftSprite, leftSpriteLight, rightSprite, rightSpriteLight,
      foregroundLSprite, foregroundRSprite, speech_bubble, speech_arrow, speech_arrow2;
  vellum::core::Ref<kite::text::KtText> narrBox, narrBoxSub, narrBoxSubSub, textBox, textBox2;
  vellum::core::Ref<CompositeGroup> group_speech_bubble;
  vellum::core::Ref<CutsceneAliases> aliases;
  vellum::core::Ref<MouthIndex> mouthIndex;

  // The portraits' motion, set by the portrait commands and played by the frame update.
  double leftFadeVelocity = 0, midFadeVelocity = 0, rightFadeVelocity = 0;
  bool leftEntering = false, midEntering = false, rightEntering = false;
  vellum::geom::Point offset_left, offset_right;
  double midTargetX = 0;
  std::string midTargetSide = RIGHT;
  double midYRaw = -1;
  double leftSpriteLight_maxAlpha = 1, midSpriteLight_maxAlpha = 1, rightSpriteLight_maxAlpha = 1;
  std::string leftSpriteLightId, midSpriteLightId, rightSpriteLightId;
  double midXRaw = -1;
  // The side of the last speech line; empty before any.
  std::string speech_align;
  // The bubble colour in use ("black" or any other for white); none before the first line.
  std::optional<std::string> speech_color;
  int32_t ARROW_OFF = 0;
  double BUBBLE_OFF = 0;
  // A script text as shown: localised in the "cutscene" context, "$N" a line break.
  virtual std::string prepareText(const std::string& text, bool lineBreaks = true) const;
  // A text beginning "*" without it, the heroes' names put in for their flags.
  virtual std::string heroNames(const std::string& text) const;
  // While both sides leave: a side found out counts as out for the rest of the command.
  bool _leftOut = false, _rightOut = false;
  vellum::core::Ref<kite::KtSprite> btn_next, btn_skip, btn_back, ui_chrome;

  std::string ending_str;
  std::string ending_str2;
  bool next_click = false;
  bool back_click = false;
  vellum::xml::XmlElement sceneXML;
  int32_t firstLine = -1;
  bool isUndoing = false;
  // One entry a command started, in script order; an entry holds no command (nothing to put
  // back), one, or, for both side portraits leaving, the two entrances run in one step.
  using UndoEntry = std::vector<vellum::core::Ref<Command>>;
  std::vector<UndoEntry> undoStack;
  // Set by the first `sceneEnd`: a scene hands over once.
  bool _ended = false;

 protected:
  // Ends the running command; true when the next one is to run now.
  bool completeStep();
  // The back button's rule after each command runs.
  void placeBackButton(bool alsoActive);
  int32_t commandCount() const;
  vellum::core::Ref<kite::addons::ui::KtUIGroup> _graphics;
  // Inside `nextCommand`'s loop: a completion asked for meanwhile runs in that loop.
  bool _running = false;
  bool _completeAgain = false;
  // Lays a scenery layer of `folder` by its side (< 0 left, > 0 right, 0 centred on the
  // floor); a missing name, or one not found, hides it.
  void placeLayer(const vellum::core::Ref<kite::KtSprite>& sprite,
                  const std::optional<std::string>& name, const std::string& folder, int side);
  // Where a picture name leads before its file is looked for: the folder (the wide one for
  // backgrounds on a wide screen), the aliased name, and whether it is a talking frame, built
  // from the still portrait at `path` (never in the foregrounds' or the lights' folder).
  struct PictureSpot {
    std::string dir, path;
    bool talk = false;
  };
  PictureSpot pictureSpot(const std::string& folder, const std::string& name,
                          const std::string& extension, const CutsceneAliases* table,
                          bool wide, const std::string& lightsDir) const;
  // Runs the commands left of the entry being undone; false while one waits.
  bool runUndoRest();
  // The command now current after an entry is undone: a line, narration or click wait runs
  // again; true when the stepping back goes on.
  bool endUndoStep();
  UndoEntry _undoRest;
  // The modes the renderer lacks that this scene has traced.
  std::vector<vellum::display::BlendMode> _tracedBlends;
  // A line's speaker as the bubble names it, and its words as the body shows them (italic
  // when they begin "_", which is left out), in the face and size the body takes for them.
  std::string speakerName(const std::string& raw) const;
  struct Words {
    std::string text, face;
    int32_t size = 0;
    bool italic = false;
  };
  Words lineWords(const std::string& raw, bool symbols) const;
  // While the scene waits on a portrait or a fade, past the frame the wait began in (a
  // screen's opening frame may be it): the texts of the line that comes next, before any
  // other wait, laid out once, so that the frame the line shows in finds its glyphs rendered.
  void layOutNextLine();
  int32_t _laidOutAfter = -1;
  int32_t _waitFrames = 0;
  vellum::core::Ref<vellum::text::TextField> _aheadField;
};

}  // namespace com::corvanta::vexil

#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <future>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "vellum/core/Callable.h"
#include "vexil/app/VEXILState.h"

namespace kite {
class KtObject;
class KtSprite;
}  // namespace kite
namespace kite::group {
template <class T>
class KtTypedSpriteGroup;
}
namespace vellum::display {
class BitmapData;
}
namespace kite::addons::ui {
class FontDef;
class KtUIText;
}

namespace com::corvanta::vexil {

class StructStringPoint;

// The credits (data id "credits", a mod may replace it): every credit becomes a heading and a
// text block (three columns in column view, link buttons for lines with a website) that scroll
// up from below the screen; once the list has passed, the fading credits fade in, and out
// when they ask to, at fixed places. Only "skip" leaves: to the title after the ending (opened
// with its music), back to the save screen when opened from it (keeping the menu's music).
// The roll is baked as pieces with their places, a block a quarter of a screen at most; a
// piece's widget is made when it comes within a quarter screen of the bottom edge and dropped
// once it has passed the top, so however long the credits, the roll holds about what one and
// a half screens show. Fading credits of one timing (or of timings a sixteenth of their fade
// apart), GROUP_AT or more, fade as one picture of them all, wherever they stand in the file
// (drawn where the first of them stands), links and images among them; their pictures hold
// what their pieces cover, and are drawn ahead of their fades, a few million pixels a frame
// (BUILD_PIXELS), so no frame makes thousands at once. A fading credit that stands for good
// (faded in, no fade-out) is drawn into one picture of the screen, under the credits still
// fading, once every credit before it stands too or has gone: thousands shown at once hold
// that one picture, not one each. The pictures of fading credits made each on its own are held
// up to HELD_BYTES; past that a credit is drawn by one stand-in, above the others, that makes
// its pieces afresh when what it shows changes (over as many frames as that takes, the picture
// before standing meanwhile) and lets them go. A link of a picture or of the stand-in is made
// as a button while the pointer is over it.
class State_Credits : public VEXILState {
  VELLUM_CLASS(State_Credits)
 public:
  using SpriteGroup = kite::group::KtTypedSpriteGroup<kite::KtSprite>;
  static constexpr const char* LAYOUT_ID = "ui/state_credits";
  static constexpr const char* CREDITS_ID = "credits";
  static constexpr const char* ENDING_MUSIC = "ending_credits";
  static constexpr const char* LINK_BACKGROUND = "black_bkg";
  // Lengths are given for a 600-high game; images are drawn for a 1200-high one.
  static constexpr double REFERENCE_HEIGHT = 600;
  static constexpr double IMAGE_HEIGHT = 1200;
  // Scroll speed in 600-high pixels a second.
  static constexpr double SPEED = 30;
  // Lines of one text block at most: a longer credit rolls as several blocks, one under the
  // other, so no block's picture grows past what a bitmap may hold and one is quick to make in a
  // frame; a block spans a quarter of the screen at the most (BLOCK_SCREENS).
  static constexpr size_t PIECE_LINES = 64;
  static constexpr double BLOCK_SCREENS = 0.25;
  // How far below the bottom edge, in screens, the roll's pieces and the bands of rolling lines
  // are made.
  static constexpr double LOOK_AHEAD = 0.25;
  static constexpr double CURSOR_REFRESH = 0.25;
  // What a credits file may hold: credits, lines a credit, and the bytes of one text (a line,
  // a link's label or address, a title). A file past one is refused whole, naming the element.
  static constexpr size_t MAX_CREDITS = 65536;
  static constexpr size_t MAX_LINES = 65536;
  static constexpr size_t MAX_TEXT_BYTES = 16384;
  // Fading credits of one timing, this many or more, fade as one picture, made ahead of their
  // fade and dropped once they have faded out, so thousands fading at once hold one picture.
  // Timings a sixteenth of the fade-in apart (one frame at least) count as one.
  static constexpr size_t GROUP_AT = 8;
  static constexpr double TIMING_STEPS = 16;
  // The pixels of pieces a frame may make and draw into the fading credits' pictures; they are
  // drawn from AHEAD_SECONDS before their fade, up to AHEAD_BYTES of pictures not yet shown.
  static constexpr size_t BUILD_PIXELS = 1'500'000;
  static constexpr double AHEAD_SECONDS = 10;
  static constexpr size_t AHEAD_BYTES = size_t{8} << 20;
  // Credits baked a frame, each eight of a credit's lines counting as one more.
  static constexpr size_t BAKE_UNITS = 600;
  // The bytes the pictures of fading credits made one by one may hold; past it a credit's
  // pieces are made as they are drawn.
  static constexpr size_t HELD_BYTES = size_t{8} << 20;
  // A credits file longer than this is parsed and checked on a worker while the opening's
  // first frames run, and baked from the first frame after it is done (READ_FRAMES after the
  // opening at the latest, when the frame waits for it).
  static constexpr size_t READ_AHEAD_BYTES = size_t{1} << 20;
  static constexpr int READ_FRAMES = 3;
  // Run on the worker before it reads a long file, as that reading starts (none by default): a
  // test holds the reading there and sees the frames go on without it.
  static vellum::core::Callable<void()> beforeReading;
  // The records of a closed credits screen (credits, pieces of the roll, fade entries) let go
  // a frame, in the frames after it: tens of thousands of them take longer than a frame to free.
  static constexpr size_t LET_GO_RECORDS = 16384;
  static constexpr uint32_t WEB_COLOR = 0x0088FF;
  static constexpr uint32_t WEB_COLOR_2 = 0x00FFFF;

  void init(bool endingMusic = false, const std::string& specificMusic = std::string());

  double time = 0;
  double YY = 0;
  double max_time = 0;
  vellum::core::Ref<kite::KtObject> dorkscroll;
  vellum::core::Ref<SpriteGroup> group;
  vellum::core::Ref<SpriteGroup> group_fade;
  uint32_t web_color = WEB_COLOR;
  uint32_t web_color_2 = WEB_COLOR_2;
  bool flip_mouse = false;
  std::vector<vellum::core::Ref<StructStringPoint>> list_fade_params;
  // Null where the credit does not fade out.
  std::vector<vellum::core::Ref<StructStringPoint>> list_fadeout_params;
  bool fade_finished = false;
  bool endingMusic = false;
  std::string specificMusic;
  double _pt = 1;

  void destroy() override;
  void update(double elapsed) override;
  void create() override;
  // Back (the pad's B, the keys' BackSpace) is Skip.
  void onHotKey(const std::string& name, int32_t value, int32_t kind) override;
  void getEvent(const std::string& name, const Sender& sender, const vellum::core::Dynamic& data,
                const Params& params = nullptr) override;

  virtual void onClick();
  virtual void setup();
  virtual void onExit();
  // Opens a web address in the browser; anything else (a mod's file may name anything) is
  // refused.
  virtual void onButt(const std::string& url);
  virtual int32_t pt(double v);
  virtual void _bakeCredits();
  virtual int32_t cx(double w);

  // Refuses credits past the caps with the system error, naming the file and the element.
  static void checkCaps(const vellum::xml::XmlElement& root);
  // The music setup chooses: the given name, or the ending's own after the ending.
  std::string musicName() const;
  // The fades at t seconds after the list has passed; update runs it each frame until done.
  void updateFades(double t);
  // Makes the pieces that have come within LOOK_AHEAD of the bottom edge and drops those that
  // have passed the top, at the roll's place now; update runs it each frame.
  void roll();
  // Draws pieces into the pictures of the groups fading as one, due first (fading now, then by
  // their fade's start) up to the frame's BUILD_PIXELS; update runs it each frame, t seconds
  // into the fades (below 0 while the roll runs).
  void buildGroups(double t);
  // Lines of one block of the roll (three times in column view), at the line step.
  size_t blockLines(double lineStep) const;
  // The group of the i-th fading credit, or SIZE_MAX; whether its picture is drawn whole.
  size_t fadeGroup(size_t i) const { return i < faders.size() ? faders[i].group : SIZE_MAX; }
  bool groupDrawn(size_t g) const { return g < groups.size() && groups[g].drawn; }
  // Whether every credit of the file is baked (the fades wait for it).
  bool isBaked() const { return baked; }
  // The scrolling widgets made now; the pieces made so far, widgets and pictures alike.
  size_t piecesShown() const { return shown.size(); }
  size_t piecesMade() const { return madeCount; }
  // The member of the i-th fading credit (of those with fade entries), null while none is
  // made: a heading is made as it starts to fade in and dropped once it has faded out. A
  // credit of a group fading as one has its group's picture.
  vellum::core::Ref<kite::KtSprite> fadeMember(size_t i) const;
  // The widgets of the lines that stand or roll with the i-th fading credit, made now.
  std::vector<vellum::core::Ref<kite::KtSprite>> fadeLines(size_t i) const;
  // Whether the i-th fading credit now stands in the picture of those that stand for good.
  bool fadeSettled(size_t i) const { return i < faders.size() && faders[i].settled; }
  // That picture, the fade group's first member; null until a credit stands in it.
  const vellum::core::Ref<kite::KtSprite>& settledPicture() const { return settledLayer; }
  // The bytes of the pictures fading credits hold one by one now, and the most they may
  // (baking sets it to HELD_BYTES) where more than one credit holds them: a credit alone holds
  // all it needs.
  size_t heldBytes() const { return held; }
  size_t heldBudget = 0;
  // Whether the i-th fading credit is drawn afresh each frame, holding no sprite.
  bool fadeDeferred(size_t i) const { return i < faders.size() && faders[i].deferred; }
  // The link button made while the pointer is over a link of a credit drawn afresh, else null.
  const vellum::core::Ref<kite::KtSprite>& pointedLink() const { return liveLink; }

 protected:
  // The credits file's text (the data id's file, a mod's in its place), refused over the
  // text cap; none without a file, and the credits are then readCredits'.
  virtual std::optional<std::string> creditsText();
  // The credits file's root where creditsText gives none (none by default).
  virtual vellum::xml::XmlElement readCredits();

 private:
  struct Style {
    vellum::core::Ref<kite::addons::ui::FontDef> heading, regular, link;
  };
  // A scrolling widget as baked: a heading, a block of lines (or a column's) or a link; a
  // fading credit's image too.
  struct Piece {
    enum class Kind { HEADING, LINES, LINK, IMAGE } kind = Kind::LINES;
    double x = 0, y = 0, width = 0;
    int32_t size = 0;
    // The text, or a link's label; an image's key in the bitmap cache and its path.
    std::string text, url;
    // Where it stands in the file, for a line on stderr: the credit (1-based) and its element.
    size_t credit = 0;
    std::string element;
    // As made once, where a group's roll needs it; below 0 until then.
    double height = -1;
  };
  // A fading credit: its image or its heading, made when it fades in. Lines
  // that fit on the screen stand under it and fade with it, made as it starts to fade in and
  // dropped once it has faded out; longer ones roll up from under it as it starts to fade in,
  // at the roll's speed, each made as it comes onto the screen and dropped once it has passed
  // the top, and fade with it too.
  struct Fader {
    Piece heading;
    vellum::core::Ref<kite::KtSprite> member;
    std::vector<Piece> lines;
    std::vector<vellum::core::Ref<kite::KtSprite>> lineMembers;
    // The rolling lines at their places as the fade starts, the next to be made, those made.
    std::vector<Piece> rolls;
    size_t nextRoll = 0;
    std::vector<std::pair<size_t, vellum::core::Ref<kite::KtSprite>>> rollMembers;
    // As the last fade left it, for a rolling line made after.
    bool visible = false;
    double alpha = 1;
    // Faded out for good, or drawn into the settled picture: nothing of it is made again.
    bool done = false;
    bool settled = false;
    // Its group fading as one, or none (past the groups).
    size_t group = SIZE_MAX;
    // Drawn afresh each frame by the stand-in, past the held pictures' budget; where the
    // fade's last frame carried its rolling lines.
    bool deferred = false;
    double rollOffset = 0;
    // The bytes of its pictures held.
    size_t heldBytes = 0;
  };
  // A picture that holds what is drawn into it: it grows to take each piece in, on the
  // screen's rows (a band's rows alone).
  struct Canvas {
    vellum::core::Ref<kite::KtSprite> sprite;
    // Where its bitmap stands, in game pixels; a band's in the roll's own place.
    int32_t x = 0, y = 0, w = 0, h = 0;
  };
  // Fading credits of one timing fading as one picture (the members, in file order, drawn
  // where the first stands), made ahead of their fade a piece at a time. Their rolling lines
  // move as one too: they roll as bands a quarter screen high, the lines of all of them within
  // a band drawn into its picture, each band made as it comes near the screen and dropped once
  // it has passed the top.
  struct FadeGroup {
    std::vector<size_t> members;
    size_t first = 0;
    Canvas picture;
    // The member and its piece (0 its heading, then its lines) drawn next; whether all are.
    size_t nextMember = 0, nextPiece = 0;
    bool drawn = false;
    // Where the first band starts (the highest rolling line at the fade's start), the next
    // band to make, the bands made (each with where its lines end, in the roll, and the next
    // of its lines to draw), whether the last has been made and whether all have passed.
    double rollTop = std::numeric_limits<double>::infinity();
    size_t nextBand = 0;
    struct Band {
      size_t index = 0;
      double top = 0, bottom = 0;
      Canvas picture;
      // The rolling lines it draws (member, line), and the next to draw.
      std::vector<std::pair<size_t, size_t>> lines;
      size_t next = 0;
    };
    std::vector<Band> bands;
    // Where its fade's last frame carried the rolling lines.
    double rollOffset = 0;
    bool rollsEnded = false, rollsDone = false;
    // Whether any of it has a heading or lines that stand, or a link.
    bool still = false, links = false;
  };
  // Bakes one credit; its lines.
  size_t bakeCredit(const vellum::xml::XmlElement& credit, double& lineStep);
  // Bakes the next credits of the file, BAKE_UNITS a frame (a credit, and one more each eight
  // of its lines); the last groups the fading credits.
  void bakeSome();
  // The next credit of the file to bake, walked in place (none once all are).
  vellum::xml::XmlElement bakeNext;
  // A long file parsed and checked on a worker, and the frames it has been at it.
  std::future<vellum::xml::XmlElement> reading;
  int readingFrames = 0;
  // Takes the worker's root (telling a file that did not read) and starts the bake.
  void takeRead();
  // The lines of a rolling credit whose blocks are still to be made: the credit (which keeps
  // its file's document), its lines' count, the next line and its number, where the next
  // block stands and where its first line's step began, the line step and size, the credit's
  // number and its first piece. The lines are walked in place: a list of tens of thousands
  // is not copied.
  struct RollingLines {
    vellum::xml::XmlElement source;
    size_t count = 0;
    pugi::xml_node line;
    size_t next = 0;
    double y = 0, top = 0, lineStep = 0;
    int32_t size = 0;
    size_t credit = 0, firstPiece = 0;
  };
  std::optional<RollingLines> rolling;
  // Makes the rolling credit's next blocks while the units last (a block, and one more each
  // eight of its lines); the units used.
  size_t bakeRolling(size_t units);
  // Sorts the pieces from the first given (those the roll has not made) by their place.
  void sortFrom(size_t first);
  double bakeLineStep = 0;
  void makeFadeMember(size_t i);
  // Moves the i-th fading credit's rolling lines to where `since` seconds of its fade carry
  // them, making those come onto the screen and dropping those passed.
  void rollFader(size_t i, double since);
  // Adds sprites of the i-th fading credit to the fade group after its others, before the
  // next credit's, as the later credit is drawn over the earlier.
  void addFaded(size_t i, const std::vector<vellum::core::Ref<kite::KtSprite>>& made);
  // Shows or hides the i-th fading credit's member and lines at the alpha.
  void fade(size_t i, bool visible, double alpha);
  // Drops what the i-th fading credit made when it faded in.
  void dropFaded(size_t i);
  // Whether the i-th fading credit shows as it is for good at t: faded in, no fade-out, no
  // line still to roll and no link to click.
  bool standsForGood(size_t i, double t) const;
  // Draws the i-th fading credit, or its group, into the settled picture, one piece made at a
  // time and let go, and drops what it had made.
  void settle(size_t i);
  // Finds the groups of fading credits that fade as one.
  void groupFaders();
  // Makes each piece of a fading credit, draws it into the picture and lets it go.
  void drawPieces(const Fader& f, vellum::display::BitmapData& target);
  // Draws a made piece into the canvas (a button's label too), growing it to take the piece in:
  // at the piece's place on the screen, less `top` (a band's place in the roll); the rows of a
  // band's height alone when `rows` is given.
  void drawIntoCanvas(Canvas& canvas, const vellum::core::Ref<kite::KtSprite>& piece, double top,
                      std::optional<int32_t> rows, const std::string& name);
  // Draws the next pieces of the group into its picture while the frame's pixels last.
  void drawGroup(FadeGroup& g);
  // Draws the band's next lines while the frame's pixels last; whether all are drawn.
  bool drawBand(FadeGroup::Band& band, size_t group);
  // Takes made pixels off the frame's budget.
  void spend(double pixels);
  // The sprites of the fade group the i-th fading credit has there now.
  size_t membersOf(size_t i) const;
  // Moves a group's bands to where `since` seconds of its fade carry them, making those that
  // come onto the screen and dropping those passed.
  void rollGroup(FadeGroup& g, double since);
  // Where the r-th rolling block of a fading credit ends, as far as is known: its height once
  // made, else where its text's next block starts, else nowhere.
  double rollEnd(const Fader& f, size_t r) const;
  // The link under the pointer among the credits drawn afresh or in a group's picture, made as
  // a button over them, and let go once the pointer leaves.
  void pointLinks(double elapsed);
  // Adds a piece of the credit being baked to the roll.
  void piece(Piece::Kind kind, double x, double y, double width, int32_t size, std::string text,
             std::string element, std::string url = std::string());
  // The height of a block's lines in its text, to where the line after its last stands: the
  // next block of the same text starts there, so the blocks show as one text would.
  double linesHeight(double width, int32_t size, const std::string& text);
  // Whether every credit of the file is baked, and whether the frame that built the screen,
  // which baked the first of them, is under way.
  bool baked = false, openingFrame = false;
  size_t madeCount = 0;
  // The pixels still to be drawn this frame, and whether the frame's update runs.
  size_t workLeft = 0;
  bool updating = false;
  // A piece's widget; `narrow`: a text as wide as its letters (one drawn into a picture and let
  // go, or a roll's text as wide as the screen).
  vellum::core::Ref<kite::KtSprite> makePiece(const Piece& p, bool narrow = false);
  // Where a text piece's letters stand, as the x and width of a text that shows them as the
  // piece's own width does; none where that is the piece's own (or its alignment spreads it).
  std::optional<std::pair<double, double>> inkColumns(const Piece& p, bool heading);
  std::map<std::tuple<bool, int32_t, double>, vellum::core::Ref<kite::addons::ui::KtUIText>>
      inkProbes;
  // The i-th fading credit's piece, made and held while the held pictures stay within the
  // budget; past it null, and the credit is drawn afresh from then on (defer).
  vellum::core::Ref<kite::KtSprite> fadePiece(size_t i, Piece& p);
  // Takes a fading credit's sprite out of the fade group and destroys it.
  void release(const vellum::core::Ref<kite::KtSprite>& sprite);
  // Lets go of the sprites a fading credit holds: its member and its standing and rolling lines.
  void releaseMembers(Fader& f);
  // Lets go of every sprite of the i-th fading credit: the stand-in draws it from now on.
  void defer(size_t i);
  // Whether a fading credit has lines still to come onto the screen or still on it.
  bool rollsLeft(const Fader& f) const;
  // The stand-in's draw: the credits drawn afresh, in the file's order, on a second picture
  // while the frame's pixels last, shown once whole.
  void drawDeferred();
  // A rolling piece's height, made once to be measured where not known.
  double measured(Piece& p);
  vellum::core::Ref<kite::KtSprite> makeLink(const Piece& p);
  // Gives the text to the block and makes its picture now (as it comes into view): one too
  // large for a bitmap leaves the block empty, with a line on stderr naming the credit and its
  // element.
  void fillBlock(const vellum::core::Ref<kite::addons::ui::KtUIText>& block, const Piece& p);
  // "file: credit n, element" for a message about a piece of the credits file.
  std::string place(size_t credit, const std::string& element) const;
  Style style;
  // The credits file as its messages name it: a mod's own where the mod serves it.
  std::string creditsFile;
  // The pieces by their place in the roll, the next to be made, and the ones made now.
  std::vector<Piece> pieces;
  size_t nextPiece = 0;
  std::vector<std::pair<size_t, vellum::core::Ref<kite::KtSprite>>> shown;
  // One a pair of fade entries, in the file's order: grown without moving those before (tens of
  // thousands of them moved at once took a frame and more).
  std::deque<Fader> faders;
  std::vector<FadeGroup> groups;
  // The groups by the start of their fade; whether any has a link.
  std::vector<size_t> groupOrder;
  bool groupLinks = false;
  // The rows of a band of rolling lines.
  int32_t bandRows() const;
  // A text widget that lays blocks out to measure them, and the pictures of fading credits
  // by their paths (their keys, none where one would not read, and sizes), kept while the
  // credits are baked.
  vellum::core::Ref<kite::addons::ui::KtUIText> measure;
  double lineHeight = 0;
  struct BakedImage {
    std::string key;
    double width = 0, height = 0;
  };
  std::unordered_map<std::string, BakedImage> bakedImages;
  // The credits that stand for good, drawn under those still fading, and how many of the
  // first fading credits are in it or gone.
  vellum::core::Ref<kite::KtSprite> settledLayer;
  size_t settledCount = 0;
  // The pictures fadePiece holds, by sprite, with their bytes and credit, and their bytes in all.
  std::unordered_map<const kite::KtSprite*, std::pair<size_t, size_t>> heldSizes;
  size_t held = 0;
  // The stand-in of the credits drawn afresh, the fade group's last member once one is; the
  // link made under the pointer and which it is (credit, rolling or not, piece).
  vellum::core::Ref<kite::KtSprite> deferredLayer;
  vellum::core::Ref<kite::KtSprite> liveLink;
  struct LinkAt {
    size_t fader = SIZE_MAX;
    bool rolling = false;
    size_t piece = 0;
    bool operator==(const LinkAt&) const = default;
  } liveAt;
  // What the stand-in's picture shows: each credit drawn, its alpha and roll; what the one
  // being drawn will, the next credit to draw there and its next piece, and that picture.
  std::vector<double> deferredShown, deferredDrawing;
  size_t deferredNext = 0, deferredPiece = 0;
  bool deferredBusy = false;
  vellum::core::Ref<vellum::display::BitmapData> deferredBack;
  // 1-based number of the credit being baked.
  size_t creditNumber = 0;
  // Where the pieces of the credit being baked go: the roll, or a fading credit's own lines.
  std::vector<Piece>* baking = nullptr;
};

}  // namespace com::corvanta::vexil

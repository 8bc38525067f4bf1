/*
 * Builds the title screen and hosts the goodies dialogue on it. create loads the layout, initTitle
 * fills its texts, and refreshGoodies reads the project and the flag options, picks the layout's
 * mode and prepares the controller mc. A button event starts a tree on mc; showTextNode turns a
 * text node into a popup, whose "confirm_colloquy" event brings the answer back to getEvent, which
 * runs the tree on. Flags set on the way pass through onSetVariable into the saved options, and
 * the refresh after the tree's end reads them again. A tree can start only once refreshGoodies has
 * made mc.
 */
#include "vexil/screens/State_Title.h"

#include <cstdio>

#include "colloquy/Controller.h"
#include "colloquy/TreeNodeText.h"
#include "kite/KtG.h"
#include "kite/KtSubState.h"
#include "kite/addons/ui/KtUICursor.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/system/frontEnds/CameraFrontEnd.h"
#include "loom/Assets.h"
#include "loom/app/Application.h"
#include "loom/graphics/Renderer.h"
#include "loom/ui/Window.h"
#include "vellum/Assets.h"
#include "vellum/Lib.h"
#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"
#include "vellum/core/Trace.h"
#include "vellum/net/URLRequest.h"
#include "vellum/system/System.h"
#include "kite/input/actions/KtActionDigital.h"
#include "kite/input/gamepad/KtGamepad.h"
#include "kite/input/gamepad/KtGamepadInputID.h"
#include "vexil/app/GameInput.h"
#include "vexil/app/Main.h"
#include "vexil/app/Popup_Confirmation.h"
#include "vexil/app/VEXILStateModule.h"
#include "vexil/data/ModAssetLibrary.h"
#include "vexil/data/ModFileCheck.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/OptionsData.h"
#include "vexil/screens/State_SaveMenu.h"
#include "vexil/ui/Popup_Goodies.h"
#include "vexil/util/GameInfo.h"
#include "vexil/util/LexiconEx.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using kite::KtG;
using kite::addons::ui::KtUIText;
using vellum::core::Dynamic;
using vellum::core::make;

// Registered below as a start reset, so that these statics, which outlive any one title screen,
// get their first values back.
void State_Title::resetStatics() {
  firstRun = true;
  firstRunTransDone = false;
}

namespace {
const bool staticsReset = KtG::addStartReset(&State_Title::resetStatics);
// The comma expression stores the rule under the project's path and yields true; the constant
// exists only so that the assignment runs during static initialization.
const bool goodiesRule =
    (ModFileCheck::textNodeRules()[State_Title::GOODIES_PROJECT] = &State_Title::textNodeDamage, true);

// Null when there is no layout, so callers test the result before they set a text.
vellum::core::Ref<KtUIText> text(const vellum::core::Ref<kite::addons::ui::KtUI>& ui,
                                 const char* name) {
  return ui ? vellum::core::cast<KtUIText>(ui->getAsset(name, true)) : nullptr;
}

}  // namespace

void State_Title::create() {
  actionSet = "MenuControls";
  if (KtG::cameras) KtG::cameras->set_bgColor(0xFF000000);
  if (KtG::mouse) KtG::mouse->showCursor();
  _xml_id = std::string("ui/state_title");
  VEXILState::create();
  // The menu's column and the corner buttons: each arrow goes where it points.
  if (cursor) cursor->byDirection = true;
  // Stays in this mode until initTitle switches to "ready" or to one of the goodies modes.
  if (_ui) _ui->setMode("loading");
  Main::refreshMouse();
  initTitle();
  // A settings file start-up had to keep aside, or a mod's file it found damaged, is told here,
  // the first screen the player sees, and so is a full screen the desktop refused (after the
  // file, when both came). A mod's file read from now on is told over the screen reading it.
  Main::pastTheStart = true;
  if (!Main::showFileNotices(*this)) Main::showWindowNotice(*this);
}

std::string State_Title::renderLine(loom::graphics::RendererType type,
                                    const std::string& glVersion) {
  using loom::graphics::RendererType;
  switch (type) {
    case RendererType::OPENGL:
      // With the default empty glVersion the search finds nothing, so an OPENGL renderer then
      // reads "Hardware + OpenGL".
      return glVersion.find("ANGLE") != std::string::npos ? "Hardware + ANGLE"
                                                          : "Hardware + OpenGL";
    case RendererType::CAIRO:
    case RendererType::CANVAS:
      return "Software";
    default:
      return std::string();
  }
}

std::string State_Title::versionLine(const std::optional<std::string>& version,
                                     const std::string& meta) {
  // A configured but empty version counts as none.
  std::string v = version && !version->empty() ? *version : std::string(FALLBACK_VERSION);
  // "2.0.5c-3-gacf9209" has its first dash at index 6 and becomes "2.0.5c". Without a dash find
  // gives npos, and substr keeps the whole string.
  v = v.substr(0, v.find('-'));
  std::string line =
      std::string(GameInfo::GAME_ACRONYM) + std::to_string(GameInfo::GAME_NUMBER) + " " + v + " ";
  // The file is outside input shown on the title: its control characters are dropped and a
  // line too long for the corner is cut.
  size_t kept = 0;
  for (char c : meta) {
    // Compared as unsigned: where char is signed, the bytes of a UTF-8 character from 0x80 up
    // would be negative, pass the "<= ' '" test and be dropped.
    const auto b = static_cast<unsigned char>(c);
    if (b <= ' ' || b == 0x7F) continue;
    // Only bytes that passed the filter count. The old value is compared, so 64 bytes are appended
    // and the 65th ends the loop.
    if (kept++ == MAX_META_SHOWN) break;
    line += c;
  }
  // The line never ends inside a UTF-8 character: not where it was cut, nor where the file
  // itself broke off.
  {
    // After the loop, tail is the number of continuation bytes (10xxxxxx) at the end of the line,
    // and line[i - 1] is the byte before them, which should be their lead.
    size_t i = line.size(), tail = 0;
    while (i > 0 && (static_cast<unsigned char>(line[i - 1]) & 0xC0) == 0x80) --i, ++tail;
    if (i > 0) {
      const auto lead = static_cast<unsigned char>(line[i - 1]);
      // How many continuation bytes the lead asks for; plain ASCII asks for none. If the line ends
      // in E2 82, the lead E2 needs 2 and tail is 1, so resize drops both bytes. With E2 82 AC
      // tail is 2 and the character stays.
      const size_t need = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
      if (tail < need) line.resize(i - 1);
    }
  }
  return line;
}

std::string State_Title::readMeta() {
  // The meta text is only decoration: a failed read is logged and gives "", so the title still
  // comes up with its version. A read that returns no text gives "" without a log line.
  try {
    return loom::Assets::getText(META_ID, MAX_META_BYTES).value_or("");
  } catch (const vellum::core::Error& e) {
    std::fputs((std::string(e.what()) + "; the title shows no meta text\n").c_str(), stderr);
    return std::string();
  }
}

void State_Title::initTitle() {
  if (OmniData::OMNI) OmniData::OMNI->initAchievements();
  // Set before the goodies are read: if refreshGoodies throws before it reaches showGoodies, the
  // title is left usable in "ready" and not stuck in "loading".
  if (_ui) _ui->setMode("ready");
  // Only refreshGoodies switches to the goodies modes, so without it here no tree could start.
  try {
    refreshGoodies();
  } catch (const vellum::core::Error& e) {
    // Reported here and not passed on, so that a broken project doesn't keep the version texts,
    // the music and the menu actions below from being set up.
    goodiesFailed(e);
  }
  auto mod = text(_ui, "text_version_1");
  auto version = text(_ui, "text_version_2");
  auto render = text(_ui, "text_render");

  auto* app = loom::app::Application::current();
  std::string renderText;
  // The project's window has no OpenGL context, so there is no GL version to read.
  if (app && !app->get_windows().empty() && app->get_windows()[0]->get_renderer())
    renderText = renderLine(app->get_windows()[0]->get_renderer()->get_type());
  if (render) render->set_text(renderText);

  // Stays empty when there is no application, and versionLine then takes FALLBACK_VERSION.
  std::optional<std::string> configured;
  if (app) configured = app->get_config().version;
  if (version) version->set_text(versionLine(configured, readMeta()));

  if (mod) {
    if (GameInfo::MOD_IS_ACTIVE) {
      mod->set_text("MOD: " + GameInfo::MOD_ID);
      mod->set_visible(true);
    } else {
      mod->set_text("");
      mod->set_visible(false);
    }
  }
  UU::playTitleMusic();
  // The creation runs only the module's own action set-up, so the menu actions get their
  // default pad buttons here, before the gamepad refresh binds the finger to them.
  VEXILState::setupMenuActions(actionSet);
  if (module) module->refreshGamepad();
}

void State_Title::setupActions() {
  VEXILState::setupActions();
  VEXILState::setupMenuActions(actionSet);
}

void State_Title::closeSubState() {
  const bool warn = firstRun && firstRunTransDone;
  VEXILState::closeSubState();
  if (warn) {
    testHardware();
    firstRun = false;
  }
}

void State_Title::resetSubState() {
  // Held as a reference and not just compared by address: the old sub-state stays alive until the
  // comparison, so a new one can't take its address and pass for it. A popup that was already up
  // is not set up a second time.
  const vellum::core::Ref<kite::KtSubState> before = subState;
  VEXILState::resetSubState();
  if (subState && subState != before)
    if (auto popup = std::dynamic_pointer_cast<Popup_Goodies>(subState)) popup->setupActions();
}

void State_Title::onActionDigital(DigitalAction& action) {
  VEXILState::onActionDigital(action);
  // Tested after the base class has handled the action, so a screen it destroyed or a sub-state it
  // opened is seen here and the options are not opened on top.
  if (destroyed || subState || usingGamepad || action.name != "menu_menu") return;
  // The pad's own Start, not the keyboard's "menu" that stands for it.
  const vellum::core::Ref<kite::input::gamepad::KtGamepad> pad = GameInput::getGamepad();
  if (pad && pad->checkStatus(kite::input::gamepad::KtGamepadInputID::START,
                              kite::input::KtInputState::JUST_PRESSED))
    Main::openStateOptions(enums::GameState::Title);
}

void State_Title::testHardware() {
  if (!KtG::renderBlit || KtG::renderTile) return;
  openSubState(make<Popup_Confirmation>(UU::sysTxt("$MISC_WARNING", "fu"),
                                        UU::sysTxt("$MISC_NO_HARDWARE")));
}

void State_Title::getEvent(const std::string& name, const Sender& sender, const Dynamic& data,
                           const Params& params) {
  VEXILState::getEvent(name, sender, data, params);
  if (name == "confirm_colloquy") {
    // Any answer but "yes" or "no", null included, leaves yesOrNo as it was; the dialogue runs on
    // all the same, as it must after a text that asks nothing.
    const std::string answer = data.isNull() ? std::string() : data.toString();
    if (!mc) throw vellum::core::Error("State_Title: the goodies have no controller");
    if (answer == "yes") mc->setVariable("yesOrNo", true);
    if (answer == "no") mc->setVariable("yesOrNo", false);
    // The tree is over and may have set flags, so the mode has to be worked out again from the
    // options: what was just viewed should no longer be pointed out as new.
    if (mc->run() == colloquy::TreeState::TERMINATED) {
      // The project is read again: one broken since the dialogue began is reported as at the
      // title's opening, not thrown into the event's sender.
      try {
        refreshGoodies();
      } catch (const vellum::core::Error& e) {
        goodiesFailed(e);
      }
    }
    // The dialogue's event ends here and never reaches the button handling below.
    return;
  }
  if (name != "click_button" || !params || params->size() == 0) return;
  const Dynamic first = params->at(0);
  const std::string action = first.isNull() ? std::string() : first.toString();
  if (action == "options") {
    Main::openStateOptions(enums::GameState::Title);
  } else if (action == "saves") {
    KtG::switchState(make<State_SaveMenu>());
  } else if (action == "quit") {
    vellum::system::System::exit(0);
  } else if (action == "social") {
    runGoodies();
  } else if (action == "secret") {
    runSecrets();
  }
}

namespace {

// The dialogue variables and their options.
struct Flag {
  const char* variable;
  const char* option;
};
// The order matters: refreshGoodies reads these rows by index into flags[0] to flags[4]. A new row
// goes at the end, or the indexes there must change with it. onSetVariable uses the same table the
// other way, from variable to option.
constexpr Flag FLAGS[] = {{"secretsViewed", "goodies.secrets_viewed"},
                          {"getBookSecret", "goodies.get_book_secret"},
                          {"socialViewed", "goodies.social_viewed"},
                          {"getBookSocial", "goodies.get_book_social"},
                          {"getBookSocialRebel", "goodies.get_book_social_rebel"}};

}  // namespace

// "title:Hi<BR>body:Note: new<BR>junk" gives the title "Hi" and the body "Note: new"; "junk" has
// no colon and is skipped, as are unknown keys. Values are not trimmed, so a blank after the colon
// stays.
State_Title::GoodiesText State_Title::readGoodiesText(const std::string& text) {
  GoodiesText out;
  const std::string br = "<BR>";
  size_t start = 0;
  // The last piece sets end to text.size(), which puts start past the size and ends the loop.
  // After a trailing "<BR>" start equals the size, and one empty line is read and skipped.
  while (start <= text.size()) {
    size_t end = text.find(br, start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + br.size();
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    const std::string key = line.substr(0, colon);
    std::string value = line.substr(colon + 1);
    if (key == "title")
      out.title = std::move(value);
    else if (key == "body")
      out.body = std::move(value);
    else if (key == "true")
      out.yes = std::move(value);
    else if (key == "false")
      out.no = std::move(value);
    else if (key == "effect")
      out.effect = std::move(value);
  }
  return out;
}

void State_Title::refreshGoodies() {
  std::optional<std::string> text =
      vellum::Assets::getText(GOODIES_PROJECT, colloquy::Colloquy::MAX_BYTES);
  if (!text) throw vellum::core::Error(std::string(GOODIES_PROJECT) + ": no such dialogue project");
  // Errors about what the project holds name the file it was read from.
  goodiesFile = ModAssetLibrary::sourceOf(GOODIES_PROJECT);
  // Read before the flags are looked at, so a project that fails to parse is reported even when
  // nothing in it is new. goodiesFile is set first because goodiesFailed puts it in the message.
  auto json = colloquy::Colloquy::readDocument(*text, goodiesFile);
  bool flags[std::size(FLAGS)] = {};
  // Without options every flag stays false, so everything counts as new.
  auto options = OmniData::OMNI ? OmniData::OMNI->options : nullptr;
  for (size_t i = 0; i < std::size(FLAGS); ++i)
    flags[i] = options && options->getBool(FLAGS[i].option);
  const bool secretsViewed = flags[0], bookSecret = flags[1], socialViewed = flags[2],
             bookSocial = flags[3], bookSocialRebel = flags[4];
  // The social book counts as new until both of its flags are set: bookSocial true with
  // bookSocialRebel false still gives true. When nothing is new, no controller is made or updated.
  if (!showGoodies(!secretsViewed, !socialViewed, !bookSecret,
                   bookSocial ? !bookSocialRebel : true))
    return;
  auto variables = Dynamic::map();
  for (size_t i = 0; i < std::size(FLAGS); ++i) variables->set(FLAGS[i].variable, flags[i]);
  variables->set("url", std::string());
  // An existing controller is kept and only gets the current flags; the document just read goes
  // only to a controller made here.
  if (mc)
    mc->setVariables(variables);
  else
    mc = make<colloquy::Controller>(this, json, variables, goodiesFile);
}

bool State_Title::showGoodies(bool newSecrets, bool newSocial, bool newSecretBook,
                              bool newSocialBook) {
  // The first match wins: unseen secrets, then anything new on the social side, then the secret
  // book. With both trees viewed and both books still to get, the mode is "social"; once the
  // social book is had, it is "secrets".
  const char* mode = newSecrets                  ? "secrets"
                     : newSocial || newSocialBook ? "social"
                     : newSecretBook              ? "secrets"
                                                  : "ready";
  if (_ui) _ui->setMode(mode);
  // Compared as a string, since comparing the pointers would compare addresses and not the text.
  return std::string(mode) != "ready";
}

void State_Title::runGoodies() {
  startGoodiesTree("socialMedia");
}

void State_Title::runSecrets() {
  startGoodiesTree("secrets");
}

void State_Title::startGoodiesTree(const std::string& tree) {
  // Thrown outside the try, so a call made before refreshGoodies has made a controller reaches the
  // caller, while errors from loading or running the tree go to the error screen.
  if (!mc) throw vellum::core::Error("State_Title: the goodies have no controller");
  try {
    mc->loadTree(tree);
    mc->run();
  } catch (const vellum::core::Error& e) {
    goodiesFailed(e);
  }
}

void State_Title::goodiesFailed(const vellum::core::Error& error) {
  // As a missing cutscene is: said on standard error and on the error screen, naming the file.
  const std::string& file = goodiesFile;
  // Errors that already begin with the file's name are kept as they are; others get it put in
  // front, so it is never named twice.
  const std::string message = error.message().rfind(file, 0) == 0
                                  ? error.message()
                                  : file + ": " + error.message();
  Main::handleError(vellum::core::Error(message, error.errorID()), "State_Title goodies");
}

// The rule registered for GOODIES_PROJECT at start-up. Each check is skipped while the data it
// needs, the item index or the locale index, is not there, so an empty result can also mean that
// the node could not be checked yet. The voice comes first, and only one reason is returned.
std::string State_Title::textNodeDamage(const colloquy::TreeNodeText& node) {
  const OmniData* hub = OmniData::OMNI.get();
  if (!node.voice.empty() && hub && hub->itemIndex && !Popup_Goodies::giftOf(node.voice))
    return "its voice \"" + node.voice + "\" names no item the game has to give";
  const auto& texts = hub ? hub->LOCALE_DATA : nullptr;
  if (texts && texts->indexData && !texts->holds(node.locFlag, TEXTS))
    return "no locale table holds its text key \"" + node.locFlag + "\"";
  return std::string();
}

void State_Title::showTextNode(const vellum::core::Ref<colloquy::TreeNodeText>& node) {
  // The key itself is the fallback text, both without locale data and when the table has no entry
  // for it.
  std::string text = node->locFlag;
  if (OmniData::OMNI && OmniData::OMNI->LOCALE_DATA)
    text = OmniData::OMNI->LOCALE_DATA->get(node->locFlag, std::string(TEXTS), true)
               .value_or(node->locFlag);
  GoodiesText read = readGoodiesText(text);
  // A text without a "true" or "false" line leaves that button unset. "yes" and "no" are the
  // answers getEvent looks for under the event name "confirm_colloquy".
  std::optional<Popup_Confirmation::Button> yes, no;
  if (!read.yes.empty()) yes = Popup_Confirmation::Button{read.yes, "yes"};
  if (!read.no.empty()) no = Popup_Confirmation::Button{read.no, "no"};
  openSubState(make<Popup_Goodies>(read.title, read.body, std::string("confirm_colloquy"), yes, no,
                                   node->voice, read.effect == "shiny"));
}

void State_Title::showCustomNode(const vellum::core::Ref<colloquy::ColloquyTreeNode>&) {}

void State_Title::onSetVariable(colloquy::VariableState state, const std::string& name,
                                const Dynamic& value) {
  if (state != colloquy::VariableState::SUCCESS) return;
  // A variable from the table is written to its option and saved at once, so the progress is kept
  // even if the dialogue is never finished. Names outside the table, such as yesOrNo, fall through
  // and, except for "url", are ignored.
  for (const Flag& flag : FLAGS) {
    if (name != flag.variable) continue;
    if (OmniData::OMNI && OmniData::OMNI->options) OmniData::OMNI->options->set(flag.option, value);
    Main::saveOptions(true);
    return;
  }
  if (name != "url") return;
  const std::string page = value.toString();
  // The dialogue sets a page's short name and not an address: "ev2" looks up the option
  // "goodies.url_next". Any other name gives null and opens nothing.
  const char* option = page == "ev1social" ? "goodies.url_social"
                       : page == "ev2"     ? "goodies.url_next"
                                           : nullptr;
  if (!option || !OmniData::OMNI || !OmniData::OMNI->options) return;
  // The addresses are settings: empty, as they are by default, opens nothing.
  const std::string address = OmniData::OMNI->options->getString(option);
  if (!address.empty()) tryUrl(address);
}

void State_Title::tryUrl(const std::string& url) {
  vellum::Lib::getURL(make<vellum::net::URLRequest>(url));
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::State_Title, "com.corvanta.vexil.State_Title",
                    com::corvanta::vexil::VEXILState) {
  c.constructor();
}

#include "vexil/screens/State_Title.h"

#include <cstdio>

#include "colloquy/Controller.h"
#include "kite/KtG.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/system/frontEnds/CameraFrontEnd.h"
#include "loom/Assets.h"
#include "vellum/core/Error.h"
#include "loom/app/Application.h"
#include "loom/graphics/Renderer.h"
#include "loom/ui/Window.h"
#include "vellum/core/Reflect.h"
#include "vellum/system/System.h"
#include "vexil/app/Main.h"
#include "vexil/data/OmniData.h"
#include "vexil/ui/Popup_Confirmation.h"
#include "vexil/screens/State_SaveMenu.h"
#include "vexil/util/UU.h"
#include "vexil/app/VEXILStateModule.h"

namespace com::corvanta::vexil {

using kite::KtG;
using kite::addons::ui::KtUIText;
using vellum::core::Dynamic;
using vellum::core::make;

void State_Title::resetStatics() {
  firstRun = true;
  firstRunTransDone = false;
}

namespace {
const bool staticsReset = KtG::addStartReset(&State_Title::resetStatics);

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
  if (_ui) _ui->setMode("loading");
  Main::refreshMouse();
  initTitle();
  // A settings file start-up had to keep aside is told here, the first screen the player sees.
  Main::showFileNotices(*this);
}

std::string State_Title::renderLine(loom::graphics::RendererType type,
                                    const std::string& glVersion) {
  using loom::graphics::RendererType;
  switch (type) {
    case RendererType::OPENGL:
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
  std::string v = version && !version->empty() ? *version : std::string(FALLBACK_VERSION);
  v = v.substr(0, v.find('-'));
  std::string line = std::string(Main::GAME_ACRONYM) + std::to_string(Main::GAME_NUMBER) + " " +
                     v + " ";
  // The file is outside input shown on the title: its control characters are dropped and a
  // line too long for the corner is cut.
  size_t kept = 0;
  for (char c : meta) {
    const auto b = static_cast<unsigned char>(c);
    if (b <= ' ' || b == 0x7F) continue;
    if (kept++ == MAX_META_SHOWN) break;
    line += c;
  }
  // The line never ends inside a UTF-8 character: not where it was cut, nor where the file
  // itself broke off.
  {
    size_t i = line.size(), tail = 0;
    while (i > 0 && (static_cast<unsigned char>(line[i - 1]) & 0xC0) == 0x80) --i, ++tail;
    if (i > 0) {
      const auto lead = static_cast<unsigned char>(line[i - 1]);
      const size_t need = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
      if (tail < need) line.resize(i - 1);
    }
  }
  return line;
}

std::string State_Title::readMeta() {
  try {
    return loom::Assets::getText(META_ID, MAX_META_BYTES).value_or("");
  } catch (const vellum::core::Error& e) {
    std::fputs((std::string(e.what()) + "; the title shows no meta text\n").c_str(), stderr);
    return std::string();
  }
}

void State_Title::initTitle() {
  if (Main::OMNI) Main::OMNI->initAchievements();
  if (_ui) _ui->setMode("ready");
  auto mod = text(_ui, "text_version_1");
  auto version = text(_ui, "text_version_2");
  auto render = text(_ui, "text_render");

  auto* app = loom::app::Application::current();
  std::string renderText;
  // The project's window has no OpenGL context, so there is no GL version to read.
  if (app && !app->get_windows().empty() && app->get_windows()[0]->get_renderer())
    renderText = renderLine(app->get_windows()[0]->get_renderer()->get_type());
  if (render) render->set_text(renderText);

  std::optional<std::string> configured;
  if (app) configured = app->get_config().version;
  if (version) version->set_text(versionLine(configured, readMeta()));

  if (mod) {
    if (Main::MOD_IS_ACTIVE) {
      mod->set_text("MOD: " + Main::MOD_ID);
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

void State_Title::testHardware() {
  if (!KtG::renderBlit || KtG::renderTile) return;
  openSubState(make<Popup_Confirmation>(UU::sysTxt("$MISC_WARNING", "fu"),
                                        UU::sysTxt("$MISC_NO_HARDWARE")));
}

void State_Title::getEvent(const std::string& name, const Sender& sender, const Dynamic& data,
                           const Params& params) {
  VEXILState::getEvent(name, sender, data, params);
  if (name != "click_button" || !params || params->size() == 0) return;
  const Dynamic first = params->at(0);
  const std::string action = first.isNull() ? std::string() : first.toString();
  if (action == "options") {
    Main::openStateOptions(enums::GameState::Title);
  } else if (action == "saves") {
    KtG::switchState(make<State_SaveMenu>());
  } else if (action == "quit") {
    vellum::system::System::exit(0);
  }
  // "social" and "secret" run the goodies trees, which come with the title goodies.
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::State_Title, "com.corvanta.vexil.State_Title",
                    com::corvanta::vexil::VEXILState) {
  c.constructor();
}

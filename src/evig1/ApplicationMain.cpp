/*
 * Brings the process up in a chain of static steps: main fills config, create runs the event loop
 * of the application that open returns, and open ties init to the preloader's completion. init
 * drops the preloader and calls start, which checks the assets, makes the document class and sends
 * the stage its first events. config has to be filled before open, because the application and the
 * preloader are both created from it.
 */
#include "evig1/ApplicationMain.h"

#include "evig1/DefaultAssetLibrary.h"
#include "evig1/DocumentClass.h"
#include "loom/Assets.h"
#include "loom/ui/Window.h"
#include "vellum/Lib.h"
#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/Application.h"
#include "vellum/display/Preloader.h"
#include "vellum/display/Stage.h"
#include "vellum/events/Event.h"
#include "vellum/events/FullScreenEvent.h"

using vellum::core::make;

loom::app::Config ApplicationMain::config;
constinit vellum::core::Ref<vellum::display::Preloader> ApplicationMain::preloader;

loom::app::Config ApplicationMain::gameConfig() {
  loom::app::WindowConfig window;
  window.antialiasing = 0;
  window.background = 0xFFFFFF;
  window.borderless = false;
  window.depthBuffer = false;
  window.display = 0;
  window.fullscreen = false;
  window.hardware = true;
  window.height = 600;
  window.parameters = "{}";
  window.resizable = false;
  window.stencilBuffer = true;
  window.title = "Ember Vigil I";
  window.vsync = true;
  window.width = 800;
  window.x = std::nullopt;
  window.y = std::nullopt;

  loom::app::Config c;
  c.build = "1";
  c.company = "Corvanta";
  c.file = "EmberVigil";
  c.fps = 60;
  c.name = "Ember Vigil I";
  c.orientation = "landscape";
  c.packageName = "com.corvanta.evig1";
  c.version = "2.0.5c-3-gacf9209-kite";
  c.windows = {window};
  return c;
}

int32_t ApplicationMain::main() {
  config = gameConfig();
  return create();
}

int32_t ApplicationMain::create() {
  return open()->exec();
}

vellum::core::Ref<vellum::display::Application> ApplicationMain::open() {
  auto app = make<vellum::display::Application>();
  app->create(config);
  preloader = make<vellum::display::Preloader>();
  app->setPreloader(preloader);
  // The handler is attached before create, so a completion cannot come before init is listening.
  preloader->onComplete.add(&ApplicationMain::init);
  preloader->create(config);
  return app;
}

void ApplicationMain::init() {
  // Nothing is preloaded: the game starts at once.
  preloader = nullptr;
  start();
}

void ApplicationMain::start() {
  // Looked up before the assets are touched, so a missing entry class stops the start with its own
  // message.
  const auto* entry = vellum::core::Reflect::findClass(ENTRY_CLASS);
  if (!entry)
    throw vellum::core::Error(std::string("The entry class ") + ENTRY_CLASS + " is missing");
  // The default library is registered as the registry starts, so the lookup below depends on this
  // call.
  loom::Assets::initialize();
  // Without the manifest no data file is known, and the first missing one would be blamed.
  if (auto library = vellum::core::cast<DefaultAssetLibrary>(loom::Assets::getLibrary("default")))
    if (!library->manifestProblem().empty()) throw vellum::core::Error(library->manifestProblem());
  // The entry class has no static "main" (the reflection registry keeps no statics), so the
  // document class is made.
  make<DocumentClass>();
  // The events go out after the document class is made, so listeners it has put on the stage by
  // then receive them. The full-screen event is sent only if the window is already full screen;
  // the resize event does not depend on that.
  auto stage = vellum::Lib::get_stage();
  auto window = stage->get_window();
  if (window && window->get_fullscreen()) {
    auto event = make<vellum::events::FullScreenEvent>(vellum::events::FullScreenEvent::FULL_SCREEN,
                                                       false, false, true, true);
    stage->dispatchEvent(*event);
  }
  auto resize = make<vellum::events::Event>(vellum::events::Event::RESIZE, false, false);
  stage->dispatchEvent(*resize);
}

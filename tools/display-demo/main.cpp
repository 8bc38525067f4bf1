// Opens the game's window and runs the loop, showing the stage colour and a line of text
// that drifts a little each frame. Closing the window ends it with exit code 0.
//
//   display-demo [--frames N] [--screenshot FILE]
//
// --frames ends the loop after N frames; --screenshot writes the last frame as PNG.

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "evig1/ApplicationMain.h"
#include "loom/app/Config.h"
#include "vellum/Lib.h"
#include "vellum/core/Error.h"
#include "vellum/display/Application.h"
#include "vellum/display/BitmapData.h"
#include "vellum/display/Preloader.h"
#include "vellum/display/Stage.h"
#include "vellum/events/Event.h"
#include "vellum/events/KeyboardEvent.h"
#include "vellum/events/MouseEvent.h"
#include "vellum/text/TextField.h"
#include "vellum/text/TextFieldAutoSize.h"
#include "vellum/text/TextFormat.h"

using namespace vellum;

namespace {

int run(int argc, char** argv) {
  int64_t maxFrames = -1;
  std::string screenshot;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
      maxFrames = std::strtoll(argv[++i], nullptr, 10);
    } else if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) {
      screenshot = argv[++i];
    }
  }

  const auto config = ApplicationMain::gameConfig();
  auto app = core::make<display::Application>();
  app->create(config);
  auto preloader = core::make<display::Preloader>();
  app->setPreloader(preloader);

  auto label = core::make<text::TextField>();
  label->set_defaultTextFormat(core::make<text::TextFormat>("Kite Sans", 28.0, 0x203040u));
  label->set_autoSize(text::TextFieldAutoSize::LEFT);
  auto status = core::make<text::TextField>();
  status->set_defaultTextFormat(core::make<text::TextFormat>("Kite Pixel", 14.0, 0x808080u));
  status->set_autoSize(text::TextFieldAutoSize::LEFT);

  int64_t frames = 0;
  std::string lastInput;
  auto stage = Lib::get_stage();
  // The last key and click show in the status line.
  stage->addEventListener(events::KeyboardEvent::KEY_DOWN, [&](events::Event& e) {
    auto& k = e.as<events::KeyboardEvent>();
    lastInput = "key " + std::to_string(k.keyCode) + "/" + std::to_string(k.charCode) +
                (k.ctrlKey ? " ctrl" : "") + (k.shiftKey ? " shift" : "") +
                (k.altKey ? " alt" : "");
  });
  stage->addEventListener(events::MouseEvent::CLICK, [&](events::Event& e) {
    auto& m = e.as<events::MouseEvent>();
    lastInput = "click " + std::to_string(int(m.stageX)) + "," + std::to_string(int(m.stageY));
  });
  preloader->onComplete.add([&] {
    label->set_text(config.name);
    stage->addEventListener(events::Event::ENTER_FRAME, [&](events::Event&) {
      ++frames;
      if (maxFrames >= 0 && frames >= maxFrames) app->quit(0);
    });
  });
  app->compositor = [&](display::Stage& s, display::BitmapData& buffer) {
    // The label sways around the middle of the stage.
    double t = static_cast<double>(frames) / 60.0;
    double x = (s.get_stageWidth() - label->get_width()) / 2 + std::sin(t * 1.5) * 120;
    double y = (s.get_stageHeight() - label->get_height()) / 2 + std::cos(t * 1.1) * 40;
    label->drawTo(buffer, x, y);
    status->set_text("frame " + std::to_string(frames) + "   " + std::to_string(Lib::getTimer()) +
                     " ms" + (app->headless() ? "   headless" : "") + "   " + lastInput);
    status->drawTo(buffer, 8, s.get_stageHeight() - status->get_height() - 8);
  };
  preloader->create(config);

  int code = app->exec();
  if (!screenshot.empty()) app->saveScreenshot(screenshot);
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  return core::Error::runGuarded([&] { return run(argc, argv); });
}

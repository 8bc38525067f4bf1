#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "kite/GameFixture.h"
#include "kite/addons/transition/KtTransitionableState.h"
#include "kite/addons/ui/ILexicon.h"
#include "kite/addons/ui/KtUIState.h"
#include "loom/AssetLibrary.h"
#include "loom/Assets.h"
#include "vellum/core/Trace.h"

namespace kite::addons::ui::testing {

// A locale service that answers "<context>:<flag>" (none for flags beginning "?" or listed
// in `missing`) and records what it was asked.
class FakeLexicon : public ILexicon {
 public:
  struct Call {
    std::optional<std::string> flag;
    std::optional<std::string> context;
    bool safe;
  };
  std::vector<Call> calls;
  std::set<std::string> missing;

  std::optional<std::string> get(const std::optional<std::string>& flag,
                                 const std::optional<std::string>& context, bool safe) override {
    calls.push_back({flag, context, safe});
    if (!flag || (!flag->empty() && (*flag)[0] == '?') || missing.count(*flag)) return std::nullopt;
    return context.value_or("") + ":" + *flag;
  }
  std::string getFont(const std::string& name) override { return name; }
  int32_t getFontSize(const std::string&, int32_t size) override { return size; }
  std::string get_locale() const override { return "xx-XX"; }
};

// A running game over an in-memory default asset library, with the UI layer's statics and
// the trace output put back afterwards.
class UIFixture : public kite::testing::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    _previous = loom::Assets::getLibrary("default");
    _library = vellum::core::make<loom::AssetLibrary>();
    loom::Assets::registerLibrary("default", _library);
    _trace = vellum::core::Trace::get();
    vellum::core::Trace::set(
        [this](const vellum::core::Dynamic& v, const vellum::core::Trace::PosInfos*) {
          traces.push_back(v.as<std::string>());
        });
    stage->setStageSize(stageWidth, stageHeight);
    start();
    frame(0);
  }
  void TearDown() override {
    GameFixture::TearDown();
    vellum::core::Trace::set(_trace);
    if (_previous)
      loom::Assets::registerLibrary("default", _previous);
    else
      loom::Assets::unregisterLibrary("default");
  }
  void addText(const std::string& id, const std::string& text) {
    _library->entries[id] = {"TEXT", std::vector<uint8_t>(text.begin(), text.end()), ""};
  }
  // The game's size, set by a test of several window sizes before SetUp.
  int32_t stageWidth = 800;
  int32_t stageHeight = 600;
  // Makes the state current through the engine's switch.
  void open(const vellum::core::Ref<KtState>& state) {
    KtG::switchState(state);
    frame(17);
  }
  void step() { frame(17); }

  std::vector<std::string> traces;
  vellum::core::Ref<loom::AssetLibrary> _previous;
  vellum::core::Ref<loom::AssetLibrary> _library;
  vellum::core::Trace::Function _trace;
};

}  // namespace kite::addons::ui::testing

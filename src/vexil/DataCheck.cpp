/*
 * Runs the game's start-up tasks against a chosen asset library and reports how many entries each
 * filled hub list holds. The folder overload wraps the folder in a library and hands it to the
 * other overload, which makes it the default, creates a State_Init, works through its tasks in
 * order and prints the counts from its hub. All of this goes through process-wide state, so a
 * guard object records that state first and puts it back on return or exception.
 */
#include "vexil/DataCheck.h"

#include <filesystem>
#include <set>

#include "kite/KtG.h"
#include "kite/addons/ui/U.h"
#include "loom/AssetLibrary.h"
#include "loom/Assets.h"
#include "vellum/core/Error.h"
#include "vexil/Main.h"
#include "vexil/OmniData.h"
#include "vexil/State_Init.h"

namespace com::corvanta::vexil {

namespace {

template <typename L>
void add(std::vector<std::pair<std::string, size_t>>& out, const char* name, const L& list) {
  // A list that was never set is left out, while one that is set but empty is reported with 0.
  if (list) out.emplace_back(name, list->size());
}

// Puts back what a run replaces, whatever way it ends.
struct Restore {
  // The initialisers take the old values at construction, so the guard has to exist before the new
  // library is registered.
  vellum::core::Ref<loom::AssetLibrary> library = loom::Assets::getLibrary("default");
  vellum::core::Ref<OmniData> omni = Main::OMNI;
  bool autoPause = kite::KtG::autoPause;
  ~Restore() {
    // The hook refers to locals of run by reference and must not outlive them.
    kite::addons::ui::U::onLenientNumber = {};
    if (library)
      loom::Assets::registerLibrary("default", library);
    else
      loom::Assets::unregisterLibrary("default");
    Main::OMNI = omni;
    kite::KtG::autoPause = autoPause;
  }
};

}  // namespace

std::vector<std::pair<std::string, size_t>> DataCheck::listCounts(const OmniData& h) {
  std::vector<std::pair<std::string, size_t>> out;
  add(out, "list_base_spells", h.list_base_spells);
  add(out, "list_classes", h.list_classes);
  add(out, "list_heroes", h.list_heroes);
  add(out, "list_cutscene_titles", h.list_cutscene_titles);
  add(out, "list_cultures", h.list_cultures);
  add(out, "list_stats", h.list_stats);
  add(out, "list_puppets", h.list_puppets);
  add(out, "list_tips", h.list_tips);
  add(out, "list_weapon_types", h.list_weapon_types);
  add(out, "list_armor_types", h.list_armor_types);
  add(out, "list_weapons", h.list_weapons);
  add(out, "list_armors", h.list_armors);
  add(out, "list_enemy_attacks", h.list_enemy_attacks);
  add(out, "list_enemies", h.list_enemies);
  add(out, "list_number_effects", h.list_number_effects);
  add(out, "list_effects", h.list_effects);
  add(out, "list_effect_graphics", h.list_effect_graphics);
  add(out, "list_hotkeys", h.list_hotkeys);
  add(out, "list_ui_hidden_flavors", h.list_ui_hidden_flavors);
  add(out, "list_enemy_hidden_flavors", h.list_enemy_hidden_flavors);
  add(out, "list_attacks", h.list_attacks);
  add(out, "list_towns", h.list_towns);
  add(out, "list_map_pearls", h.list_map_pearls);
  add(out, "list_rewards", h.list_rewards);
  add(out, "list_battle_screen_tutorials", h.list_battle_screen_tutorials);
  add(out, "list_party_screen_tutorials", h.list_party_screen_tutorials);
  add(out, "list_overworld_tutorials", h.list_overworld_tutorials);
  return out;
}

int DataCheck::run(const std::string& assetsFolder, std::ostream& out, std::ostream& err) {
  std::error_code ec;
  if (!std::filesystem::is_directory(assetsFolder, ec)) {
    err << assetsFolder << ": no such folder\n";
    return 1;
  }
  auto library = vellum::core::make<loom::AssetLibrary>();
  library->roots = {assetsFolder};
  return run(library, out, err);
}

int DataCheck::run(const vellum::core::Ref<loom::AssetLibrary>& library, std::ostream& out,
                   std::ostream& err) {
  Restore restore;
  std::vector<std::string> warnings;
  std::set<std::string> seen;
  kite::addons::ui::U::onLenientNumber =
      vellum::core::Callable<void(const std::string&)>([&](const std::string& line) {
        // The set filters repeats and the vector keeps the order of first appearance, so a line
        // met five times is printed once.
        if (seen.insert(line).second) warnings.push_back(line);
      });
  try {
    loom::Assets::registerLibrary("default", library);
    auto state = vellum::core::make<State_Init>();
    state->create();
    for (const auto& [name, task] : State_Init::startUpTasks()) {
      // A task that is not done yet runs again, as on the next frame.
      int tries = 0;
      // The count goes up only after an unfinished run, so a task that finishes on its first call
      // never touches it.
      while (!(state.get()->*task)())
        if (++tries == MAX_TASK_RUNS)
          throw vellum::core::Error(name + " did not finish in " + std::to_string(MAX_TASK_RUNS) +
                                    " runs");
    }
    // Counts are printed once all tasks are through; a failing run writes none of them.
    for (const auto& [name, count] : listCounts(*state->_omni)) out << name << " " << count << "\n";
    for (const auto& line : warnings) err << "warning: " << line << "\n";
    return 0;
  } catch (const std::exception& e) {
    err << e.what() << "\n";
    return 1;
  }
}

}  // namespace com::corvanta::vexil

#include "vexil/tutorials/TutorialEntry.h"

#include "kite/KtG.h"
#include "vellum/core/Reflect.h"
#include "vexil/party/Character.h"
#include "vexil/util/Conventions.h"
#include "vexil/data/HotKey.h"
#include "vexil/data/HotKeys.h"
#include "vexil/app/Main.h"
#include "vexil/data/OmniData.h"
#include "vexil/party/PartyData.h"

namespace com::corvanta::vexil {

namespace {

// "[" + the key bound to the verb with that value + "]"; empty brackets without a binding.
std::string keyLabel(const std::string& verb, int32_t value) {
  auto keys = Main::OMNI ? Main::OMNI->the_hotkeys : nullptr;
  if (keys)
    for (const auto& k : keys->getHotKeys(verb))
      if (k && k->value == value) return "[" + k->key + "]";
  return "[]";
}

}  // namespace

std::vector<std::string> TutorialEntry::flags;
std::vector<std::string> TutorialEntry::things;
bool TutorialEntry::_arrays_exist = false;

void TutorialEntry::makeArrays(bool force) {
  if (_arrays_exist && !force) return;
  flags = {"<N>", "$MCG", "<PAUSE>", "<RECALL>"};
  things.clear();
  auto party = Main::OMNI ? Main::OMNI->party_data : nullptr;
  if (!party) return;
  things.push_back("\n");
  // A party without a protected hero yet still needs an entry at the index of "$MCG".
  things.push_back(party->_mcguffin ? party->_mcguffin->get_name() : std::string());
  things.push_back(keyLabel("time", 0));
  things.push_back(keyLabel("recall", 1));
  for (const auto& id : *party->_list_classes) {
    auto hero = party->getHero(id);
    // A class without a hero has no name to put in; its placeholder is left out.
    if (!hero) continue;
    things.push_back(hero->get_name());
    flags.push_back("$" + Conventions::upper(hero->get_charClass().substr(0, 3)));
  }
  bool complete = true;
  for (const auto& t : things)
    if (t == "***") complete = false;
  if (complete) _arrays_exist = true;
}

void TutorialEntry::resetStatics() {
  flags.clear();
  things.clear();
  _arrays_exist = false;
}

namespace {
const bool staticsReset = kite::KtG::addStartReset(&TutorialEntry::resetStatics);
}  // namespace

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::TutorialEntry, "com.corvanta.vexil.TutorialEntry",
                    vellum::core::Object) {
  c.constructor();
}

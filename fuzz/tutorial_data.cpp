// The lenient tutorial reader over any text: the root element read as one tutorial and its
// `tutorial` children as a list, in both passes of the campaign, with placeholder tables whose
// replacements hold their own placeholders. It must end with buckets or a vellum::core::Error,
// and what it keeps stays within the caps.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/app/Main.h"
#include "vexil/data/OmniData.h"
#include "vexil/tutorials/TutorialAction.h"
#include "vexil/tutorials/TutorialBucket.h"
#include "vexil/tutorials/TutorialEntry.h"

namespace {

using com::corvanta::vexil::TutorialBucket;

void check(const vellum::core::Ref<TutorialBucket>& b) {
  if (b->list_tuts.size() > TutorialBucket::MAX_PAGES) fuzz::broken("more pages than the cap");
  if (b->list_actions.size() > TutorialBucket::MAX_ACTIONS) fuzz::broken("more actions than the cap");
  if (b->t_values.size() > TutorialBucket::MAX_VALUES) fuzz::broken("more values than the cap");
  for (const auto& a : b->list_actions)
    if (a->params.size() != 5) fuzz::broken("an action without five parameters");
  if (b->copy()->shownYet) fuzz::broken("a copy that starts shown");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace com::corvanta::vexil;
  auto hub = vellum::core::make<OmniData>();
  const auto oldHub = OmniData::OMNI;
  OmniData::OMNI = hub;
  TutorialEntry::flags = {"<N>", "$MCG", "<PAUSE>", "<RECALL>", "$KNI"};
  TutorialEntry::things = {"\n", "$MCG$MCG", "[<PAUSE>]", "", "$KNI"};
  TutorialEntry::_arrays_exist = true;
  const std::string text = fuzz::text(data, size);
  for (bool plus : {false, true}) {
    hub->PLAY_PLUS = plus;
    fuzz::guarded([&] {
      auto root = vellum::xml::XmlElement::parse(text, "assets/maps/fuzz.xml").firstElement();
      if (!root) return;
      check(TutorialBucket::fromXML(root));
      const auto list = TutorialBucket::listFromXML({root}, false);
      if (list.size() > TutorialBucket::MAX_TUTORIALS) fuzz::broken("more tutorials than the cap");
      for (const auto& b : list) check(b);
    });
  }
  TutorialEntry::resetStatics();
  OmniData::OMNI = oldHub;
  return 0;
}

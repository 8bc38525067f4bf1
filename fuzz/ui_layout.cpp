// One layout document loaded into a root layout under a UI state whose every request is answered
// with a region: injects, includes, definitions, defaults, variables, modes, groups, conditions and
// both passes; then the same document with its groups left out of the load and built after it.
// A load or a later build must end built or with a vellum::core::Error; any other exception or a
// crash is a finding.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "kite/KtG.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUIRegion.h"
#include "kite/addons/ui/KtUIState.h"
#include "vellum/core/Error.h"
#include "vellum/xml/XmlElement.h"

namespace {

using kite::addons::ui::KtUI;
using kite::addons::ui::KtUIRegion;
using vellum::core::Dynamic;

class AnsweringState : public kite::addons::ui::KtUIState {
 public:
  void getEvent(const std::string&, const Sender&, const Dynamic&, const Params&) override {}
  Dynamic getRequest(const std::string&, const Sender&, const Dynamic&,
                     const Params&) override {
    return Dynamic(vellum::core::Ref<kite::KtSprite>(vellum::core::make<KtUIRegion>(0, 0, 20, 10)));
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kite::KtG::width = 800;
  kite::KtG::height = 600;
  static auto state = vellum::core::make<AnsweringState>();
  auto ui = vellum::core::make<KtUI>(vellum::xml::XmlElement(), state.get());
  fuzz::guarded([&] {
    const vellum::xml::XmlElement root =
        vellum::xml::XmlElement::parse(fuzz::text(data, size), "fuzz.xml").firstElement();
    if (root) ui->load(root);
  });
  ui->destroy();
  auto later = vellum::core::make<KtUI>(vellum::xml::XmlElement(), state.get());
  fuzz::guarded([&] {
    const vellum::xml::XmlElement root =
        vellum::xml::XmlElement::parse(fuzz::text(data, size), "fuzz.xml").firstElement();
    if (!root) return;
    for (const vellum::xml::XmlElement& group : root.elements("group"))
      if (auto name = group.optionalAttribute("name")) later->laterGroups.push_back(*name);
    later->load(root);
    later->buildLater();
  });
  later->destroy();
  return 0;
}

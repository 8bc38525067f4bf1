#include "vexil/screens/State_YouGot.h"

#include "vellum/core/Reflect.h"
#include "vexil/party/Character.h"

namespace com::corvanta::vexil {

void State_YouGot::init(const vellum::core::Ref<Character>& hero,
                        std::optional<int32_t> recruitCost, const std::string& thing) {
  VEXILState::init();
  _char = hero;
  _recruitCost = recruitCost.value_or(-1);
  _thing = thing;
  _isRecruit = hero && _recruitCost > -1;
  _xml_id = std::string(LAYOUT_ID);
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::State_YouGot, "com.corvanta.vexil.State_YouGot",
                    com::corvanta::vexil::VEXILState) {}

#pragma once

#include <optional>
#include <string>

#include "vexil/app/VEXILState.h"
#include "vexil/enums/PearlType.h"
#include "vexil/screens/I_TutArrowHaver.h"
#include "vexil/ui/MuteButton.h"

namespace com::corvanta::vexil {

class PearlData;

// The world map. Its least form: the layout "ui/state_overworld" with a button for each
// battle site (first parameter "pearl", second the site's id); a click does the map preview's
// begin for that site: easy, no bonus mission, through the transition hub. The pending town
// and battle are the map's statics that the hub reads.
class State_Overworld : public VEXILState, public I_TutArrowHaver {
  VELLUM_CLASS(State_Overworld)
 public:
  // The world map shows no pointer of its own.
  vellum::core::Ref<vellum::core::Object> showTutArrow(double, double, const std::string&,
                                                       const std::string&,
                                                       const std::string&) override {
    return nullptr;
  }
  static constexpr const char* LAYOUT_ID = "ui/state_overworld";
  // The mute switches of "music_btn" and "sfx_btn".
  vellum::core::Ref<MuteButton> btn_music;
  vellum::core::Ref<MuteButton> btn_sfx;

  struct Pending {
    std::string id;
    enums::PearlType type = enums::PearlType::Place;
  };

  // Empty when none is pending.
  static inline std::string _pendingTown;
  static inline std::string _pendingBattle;

  static bool hasPending();
  // The pending town with the type Place when there is one, else the pending battle.
  static std::optional<Pending> getPending();
  // Battle sets the pending battle, Place the pending town; the empty id clears it.
  static void setPending(const std::string& id, enums::PearlType type);
  static void resetStatics();

  void init();

  void create() override;
  void getEvent(const std::string& name, const Sender& sender, const vellum::core::Dynamic& data,
                const Params& params = nullptr) override;

  // The preview's begin for the index's site of that id; nothing for an unknown id.
  virtual void onPearl(int32_t id);
  // The achievements' one evaluation pass, the last step of the map's set-up: the stats, then
  // the achievements (which saves the user file). Never while a mod is active.
  virtual void calculateStats();
};

}  // namespace com::corvanta::vexil

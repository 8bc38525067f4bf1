#pragma once

#include <string>
#include <vector>

#include "vellum/core/Object.h"
#include "vexil/VEXILEntitySprite.h"

namespace com::corvanta::vexil {

class CreatureAttackFlavor;
class CreatureStats;
class Zone;

// A creature of the battle, base of defenders and enemies. So far it holds what the battle
// rules, the item specials and the battlefield's lookups ask of it; the walking, fighting and
// drawing come with the creatures themselves.
class CreatureSprite : public VEXILEntitySprite {
 public:
  void init();
  // The zone goes with the creature (it holds its owner).
  void destroy() override;

  // The square the creature stands on.
  int32_t squareX = 0;
  int32_t squareY = 0;
  bool alive = true;
  bool dying = false;
  // The creature's attack reach, following it; may be absent.
  vellum::core::Ref<Zone> zone;
  // The selection frame's size in art units (40 a square; 0 or less is one square) and its
  // pixel offset.
  double selectBoxWidth = 0;
  double selectBoxHeight = 0;
  double selectBoxOffX = 0;
  double selectBoxOffY = 0;

  // The creature's side: "defender" or "enemy".
  std::string battleObjectType;
  bool isStationary = false;
  bool isBoss = false;
  // The creature's stat block; its immunities decide checkImmune. May be absent.
  vellum::core::Ref<CreatureStats> stats;

  // Applies the flavour with that damage and returns the damage that results. Until the
  // creature's flavour handling exists nothing takes hold and the damage comes back.
  virtual double applyFlavor(const vellum::core::Ref<CreatureAttackFlavor>& flavor, double damage);
  // Whether the stat block lists the flavour among its immunities ("stun" also covers
  // "single_stun"). Changes nothing.
  virtual bool checkImmune(const std::string& flavor);
  // The flavour names of the status effects the creature carries, in order; a new list.
  virtual std::vector<std::string> getStatuses();

  // --- effects and the water crop, as far as the effects need them ---
  // Pixel rows hidden at the bottom by cropHeight.
  int32_t cropPixels = 0;
  // The fraction (clamped to 0..1) of the height hidden at the bottom.
  virtual void cropHeight(double fraction);
  // The named effect shown on the creature, in its front or back effects; none until the
  // creature's effect groups exist.
  virtual vellum::core::Ref<kite::KtSprite> showEffect(const std::string& name, bool dark = false,
                                                       bool front = true);
  // Kills the effect.
  virtual void killEffect(const vellum::core::Ref<kite::KtSprite>& effect);

  // --- what the battle model reads and calls; the hooks act once the creatures' own work
  // fills them ---
  bool wounded = false;
  bool phasedOut = false;
  bool spawning = false;
  bool isSelected = false;
  // Type names such as "boss" or "nuke_on_kill".
  std::vector<std::string> _types;
  int32_t nodesToTarget = 0;
  // An enemy's id from its spawner; a defender's is its hero's handle.
  std::string unique_id;

  virtual bool checkHasType(const std::string& type);
  // Where the creature is drawn, in squares: its location until it has motion of its own.
  virtual double get_apparentLocX() { return get_locX(); }
  virtual double get_apparentLocY() { return get_locY(); }
  // Told once the model has put the creature at pixel (x, y).
  virtual void onPlace(double x, double y) { (void)x, (void)y; }
  virtual void unreadyAttacks() {}
  virtual void setWalkOffset(double x, double y) { (void)x, (void)y; }
  virtual void updateFromModel(double dt) { (void)dt; }
  virtual void updateFromModelEvenIfDying(double dt) { (void)dt; }
};

}  // namespace com::corvanta::vexil

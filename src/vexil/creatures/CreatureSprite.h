#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kite/group/KtTypedSpriteGroup.h"
#include "kite/math/KtPoint.h"
#include "vellum/core/Object.h"
#include "vexil/creatures/VEXILEntitySprite.h"
#include "vexil/spells/FlavorInteraction.h"
#include "vexil/spells/IFlavorTarget.h"

namespace com::corvanta::vexil {

class ICreatureWorld;
class CreatureAttack;
class CreatureAttackFlavor;
class CreatureParams;
class CreatureShadow;
class CreatureStats;
class DamageData;
class DOTControl;
class ProjectileSprite;
class StatusEffect;
class Thorns;
class Zone;

// A creature of the battle, base of defenders and enemies: stats and health, types with their
// strengths, weaknesses and immunities, attacks, statuses, two layers of effect sprites, a
// health bar, a shadow, cropping of the lower body and the death with its fade.
//
// Creatures are pooled: a factory makes the object once, and setupCreature, kill and reset
// carry it through many lives, reusing what it made (the effect layers, effectPoint,
// list_status, dmgData). The virtual operations below stand in their slot order; those whose
// rules come with statuses, damage, visuals and the shadow keep their arguments and do
// nothing yet.
class CreatureSprite : public VEXILEntitySprite, public IFlavorTarget {
  VELLUM_CLASS(CreatureSprite)
 public:
  using Flavors = std::vector<vellum::core::Ref<CreatureAttackFlavor>>;
  using Attacks = std::vector<vellum::core::Ref<CreatureAttack>>;
  using Statuses = std::vector<vellum::core::Ref<StatusEffect>>;
  using EffectGroup = kite::group::KtTypedSpriteGroup<kite::KtSprite>;
  using SweetSpots = kite::editors::EntitySprite::SweetSpotList;

  static constexpr uint32_t SMACK_COLOR = 0xFF444444;
  static constexpr uint32_t CHILL_COLOR = 0xFF0000CC;
  static constexpr uint32_t CHILL_SMACK_COLOR = 0xFF4444FF;
  static constexpr uint32_t FREEZE_COLOR = 0xFF2255FF;
  static constexpr uint32_t FREEZE_SMACK_COLOR = 0xFF6699FF;
  // The next number assignID hands out; process-wide, put back by the hub's reset.
  static int32_t ID_COUNT;
  static constexpr double PENDING_HIT_TIME = 0.25;
  // Read by the defenders' attack timing.
  static double mult_fix_speed;
  static constexpr double SMACK_TIME = 0.25;
  static constexpr int32_t JUST_DIE_SQUARE = 3;
  // Puts the process-wide values back, the enemies' id count too (the hub's reset calls it).
  static void resetStatics();

  // x, y: the screen position; the model owns the creature and is held weakly.
  void init(double x = 0, double y = 0,
            const vellum::core::Ref<kite::editors::EntityGraphics>& graphics = nullptr,
            const vellum::core::Ref<ICreatureWorld>& model = nullptr);

  std::string battleObjectType = "unknown";
  int32_t scratchI = 0;
  double scratchF = 0;
  std::optional<std::string> unique_id;
  vellum::core::Ref<Zone> zone;
  int32_t defaultFacing = 0;
  int32_t squareX = 0;
  int32_t squareY = 0;
  bool spawning = false;
  bool isChilled = false;
  bool isFrozen = false;
  bool isLit = false;
  bool isFrenzied = false;
  bool isConfused = false;
  bool isInspired = false;
  bool isAnonymous = false;
  bool isDevoured = false;
  bool isInvincible = false;
  std::string fbStatus;
  bool hasAnyStatus = false;
  double chanceHit = 1.0;
  bool isSelected = false;
  double selectBoxOffX = 0;
  double selectBoxOffY = 0;
  double selectBoxWidth = 0;
  double selectBoxHeight = 0;
  bool health_changed = false;
  bool wounded = false;
  bool dying = false;
  bool justDied = false;
  int32_t justDieSquares = 0;
  // The lives begun (setupCreature), so a pooled sprite's earlier lives can be told apart.
  int32_t life = 0;
  // Its battle takes it off the field at the step's end; its pool does not hand it out till then.
  bool removalPending = false;
  bool renderOnDeath = false;
  int32_t level = 0;
  // Shared with the parameter record.
  vellum::core::Ref<CreatureStats> cStats;
  bool isExalted = false;
  bool isStationary = false;
  bool isNoEndDamage = false;
  bool isBoss = false;
  bool isTeleporter = false;
  bool hasMultiHealth = false;
  bool isMultiHealthInvincible = false;
  double cargoHealth = 0;
  int32_t nodesToTarget = 99999;
  double distanceToTarget = std::numeric_limits<double>::infinity();
  bool doesPhase = false;
  bool phasedOut = false;
  int32_t phaseOffMax = 1;
  int32_t phaseOnMax = 1;
  bool dont_attack = false;
  bool has_any_targets = false;
  bool isAttackReady = false;
  bool isAttacking = false;
  bool attackAnimating = false;
  bool isTaunting = false;
  bool isCountering = false;
  double walkOffsetX = 0;
  double walkOffsetY = 0;
  // The low 24 bits of an additive colour offset; 0 for none.
  uint32_t colorOffset = 0;
  int32_t cropPixels = 0;
  std::shared_ptr<std::vector<vellum::core::Ref<Thorns>>> thorns;
  // Back-references: the creatures that have this one as target.
  std::shared_ptr<std::vector<vellum::core::WeakRef<CreatureSprite>>> targeters;
  vellum::core::Ref<DamageData> dmgData;
  bool cropFlag = false;
  double baseOffsetX = 0;
  double baseOffsetY = 0;
  int32_t baseHeight = 0;
  double hpOffsetX = 0;
  double hpOffsetY = 0;
  vellum::core::WeakRef<CreatureSprite> creatureWhoHitMe;
  vellum::core::WeakRef<CreatureSprite> creatureWhoHitMeMelee;
  std::string graphicName;
  // Members of list_attacks.
  vellum::core::Ref<CreatureAttack> cooling_attack;
  vellum::core::Ref<CreatureAttack> curr_attack;
  int32_t curr_attack_type = -1;
  bool pending_hit = false;
  double pending_hit_time = 0;
  std::shared_ptr<std::vector<vellum::core::Ref<vellum::core::Object>>> pending_hits;
  vellum::core::Ref<kite::math::KtPoint> effectPoint;
  std::shared_ptr<std::map<std::string, vellum::core::Ref<kite::math::KtPoint>>> effectOffsets;
  vellum::core::Ref<EffectGroup> effectGroup;
  vellum::core::Ref<EffectGroup> effectGroup_back;
  std::shared_ptr<Attacks> list_attacks;
  std::shared_ptr<Statuses> list_status;
  std::shared_ptr<std::vector<std::string>> _types;
  double mult_attack = 1.0;
  double mult_damage = 1.0;
  double mult_attack_speed = 1.0;
  double mult_cool_speed = 1.0;
  double mult_walk_speed = 1.0;
  double mult_regen = 1.0;
  double amt_poison = 0;
  double anim_mult = 1.0;
  double dark_dodge = 0;
  double other_dodge = 0;
  bool force_phased = false;
  bool isFading = false;
  bool endFadeNextFrame = false;
  double fadeRate = 0;
  double regen_time_max = 1.0;
  double regen_time = 0;
  double regen_amt = 0;
  std::string sfx_death;
  vellum::core::Ref<kite::KtSprite> shadow;
  // The enemy's shadow object; defenders have none.
  vellum::core::Ref<CreatureShadow> creatureShadow;
  double shadowSize = 1.0;
  vellum::core::Ref<kite::math::KtPoint> shadowOffset;
  bool show_body = true;
  bool showingSmack = false;
  double smackTime = 0;
  bool singleStunnedAlready = false;
  vellum::core::Ref<DOTControl> dotControl;
  std::string idleString = "idle_naked";
  std::string walkString = "walk_naked";
  std::string chargeString = "charge_naked";
  std::string attackString = "attack_naked";
  vellum::core::WeakRef<ICreatureWorld> _model;
  std::shared_ptr<std::vector<int32_t>> _facings;
  vellum::core::Ref<kite::KtSprite> hp_black;
  vellum::core::Ref<kite::KtSprite> hp_sprite;
  vellum::core::Ref<kite::KtSprite> hp_sprite_bkg;
  bool inspiredHit = false;
  bool criticalHit = false;
  double armorPierceAmount = 0;
  double defensePierceAmount = 0;
  bool _applyFlavorSubApplyStatus = false;

  // ---- overrides
  // Releases what the creature owns and drops what it only refers to; safe twice.
  void destroy() override;
  // Empties the effect layers, clears statuses, pending hits and the shadow, then not alive and
  // not existing; dying stays.
  void kill() override;
  void update(double elapsed) override;
  // Back layer, body and health bar (not while dying, unless renderOnDeath), front layer.
  void draw() override;
  // Revives for the next life and clears the per-life flags.
  void reset(double x, double y) override;
  // By elapsed times anim_mult; a cropped body stays cropped on a new frame.
  void updateAnimation(double elapsed) override;
  // Tint, alpha and colorOffset; the low 24 bits of the tint decide whether it is white.
  void updateColorTransform() override;
  // The sprite's own, then colorOffset from the three colour offsets (each 0..255).
  void setColorTransform(double redMultiplier = 1, double greenMultiplier = 1,
                         double blueMultiplier = 1, double alphaMultiplier = 1,
                         int32_t redOffset = 0, int32_t greenOffset = 0, int32_t blueOffset = 0,
                         int32_t alphaOffset = 0) override;

  // ---- in slot order
  virtual double get_apparentLocX();
  virtual double get_apparentLocY();
  virtual bool checkHasType(const std::string& type);
  // "stun" also covers "single_stun"; a spent single stun counts as an immunity when the
  // creature has any.
  virtual bool checkImmune(const std::string& flavor);
  // The damage against the strengths of the last flavour, less armour when asked; the name is
  // the one flavour's, "multiple" or empty.
  virtual FlavorInteraction checkVsStrongs(double damage, const std::shared_ptr<Flavors>& flavors,
                                           bool applyArmor = true);
  virtual int32_t countSweetSpots(const std::shared_ptr<SweetSpots>& list);
  virtual void clearStatuses();
  virtual vellum::core::Ref<StatusEffect> applyStatus(const std::string& name, double amount,
                                                      double time, double amount2 = 0);
  // "creature_<ID_COUNT>", counting on.
  virtual void assignID();
  // The damage after the flavour; nothing takes hold yet.
  virtual double applyFlavor(const vellum::core::Ref<CreatureAttackFlavor>& flavor, double damage);
  virtual double applyFlavorSub(const vellum::core::Ref<CreatureAttackFlavor>& flavor,
                                double damage);
  virtual void applyStatusEffect(const std::string& name, double amount, double amount2 = 0);
  virtual void updateStatus(double elapsed);
  virtual bool removeStatusEffect(const std::string& name, const std::string& sound = "",
                                  const std::string& visual = "");
  // Sinks the lower `fraction` (clamped to 0..1) of the hitbox height; the new visible height.
  virtual double cropHeight(double fraction);
  virtual double get_maxHealth();
  virtual double get_croppedHeight();
  virtual double getExtraMultiHealth();
  virtual void targetedBy(const vellum::core::Ref<CreatureSprite>& creature);
  virtual bool get_hasStrongs();
  virtual bool get_hasImmunities();
  virtual bool get_hasWeaks();
  virtual void getHealed(double amount, const std::shared_ptr<Flavors>& flavors, bool minor = true,
                         bool showEffect = false);
  virtual vellum::core::Ref<StatusEffect> getStatus(const std::string& name,
                                                    bool includeArmor = false,
                                                    double context = 1);
  virtual const std::shared_ptr<Statuses>& getStatusEffectsUnsafe();
  // The status names in order; a new list.
  virtual std::vector<std::string> getStatuses();
  virtual void giveHP(double amount);
  virtual bool hasStatus(const std::string& name, bool includeArmor = false);
  virtual void instaKill(bool first = true, bool playSound = true, bool showNumbers = true,
                         bool keepSpawns = false);
  // Copies of the strengths of that flavour ("check_dark" adds the dark dodge); none without a
  // strengths list.
  virtual std::shared_ptr<std::vector<FlavorInteraction>> getStrong(const std::string& flavor);
  virtual int32_t countStrongs(const std::string& viewer = "");
  // "confused" is not counted, nor "auto_kill" after a "devour".
  virtual int32_t countImmunities();
  virtual int32_t countWeaks();
  virtual void killShadow();
  virtual void onPlace(double x, double y);
  // Only "dont_attack" is known.
  virtual void setValue(const std::string& name, const std::string& value);
  // Both effect layers to the top-left of the frame on screen.
  virtual void setEffectPoint();
  virtual void setSelectBoxOffset(double x, double y);
  virtual void setSelectBoxSize(double w, double h);
  virtual void setWalkOffset(double x, double y);
  virtual uint32_t set_colorOffset(uint32_t value);
  virtual bool set_dont_attack(bool value);
  virtual void setHP(double value);
  // Prepares the creature for a life. Raises "can't load graphics!" without graphics.
  virtual void setupCreature(const vellum::core::Ref<CreatureParams>& params,
                             vellum::core::Ref<kite::editors::EntityGraphics> graphics = nullptr,
                             const vellum::core::Ref<CreatureStats>& stats = nullptr);
  virtual void makeShadow();
  virtual vellum::core::Ref<kite::KtSprite> showEffect(const std::string& name, bool flag = false,
                                                       bool front = true);
  virtual vellum::core::Ref<kite::math::KtPoint> getEffectOffset(const std::string& name,
                                                                 int32_t facing = 0);
  virtual bool takeDamage(double damage, const std::shared_ptr<Flavors>& flavors, bool first,
                          bool second, bool playSound, bool showNumbers, int32_t signal,
                          bool ignoreDefense, bool undodgeable, bool third,
                          const vellum::core::Ref<CreatureSprite>& attacker);
  virtual vellum::core::Ref<DamageData> resolveBasicDamage(
      double damage, bool ignoreDefense, bool showNumbers, bool checkCounter,
      const vellum::core::Ref<CreatureSprite>& attacker, int32_t signal,
      const vellum::core::Ref<DamageData>& result);
  virtual void checkCounterAttack(const vellum::core::Ref<CreatureSprite>& attacker);
  virtual double takeDamageFlavors(double damage, const std::shared_ptr<Flavors>& flavors);
  virtual void takeDOT(double perSecond, int32_t signal, bool ignoreDefense = false,
                       bool heal = false, double elapsed = 0);
  virtual void takeHP(double amount, bool keepAlive = false);
  virtual void updateShadow(double elapsed);
  // Takes alpha down by fadeRate; at zero the fade ends with justBeforeEndFade.
  virtual void updateFade(double elapsed);
  virtual void updateEffects(double elapsed);
  virtual void updateEffectGroup(const vellum::core::Ref<EffectGroup>& group, double elapsed);
  // Regeneration and statuses unless dying; health_changed cleared either way.
  virtual void updateFromModel(double elapsed);
  // Effects, shadow and fade, dying or not.
  virtual void updateFromModelEvenIfDying(double elapsed);
  virtual void updateHPSprite();
  // What a step only noted for the picture, put in place: the HP bars where the step asked for
  // them and the effect layers at effectPoint. Once a frame before the field draws, and by
  // draw itself.
  virtual void present();
  // The hit against the strengths for that flavour: the last "damage_mult" wins; "dodge" and
  // "save" set the effect (a "dodge" draws from KtG::random).
  virtual FlavorInteraction checkStrongs(const vellum::core::Ref<CreatureAttackFlavor>& flavor,
                                         double damage);
  // Only "damage_mult" weaknesses act, the last one winning.
  virtual FlavorInteraction checkWeaks(const vellum::core::Ref<CreatureAttackFlavor>& flavor,
                                       double damage);
  virtual void clearFBStatus();
  virtual void updateRegen(double elapsed);
  virtual void setupRegenStats();
  virtual void updateFBStatus(const std::string& name);
  virtual void clearPendingHits();
  virtual void drawHPBar();
  virtual bool evade();
  virtual void fixTint();
  virtual void fixDodge();
  virtual void fixDamageMult();
  virtual void fixRegeneration();
  virtual void fixSpeed();
  // (1, 0), (-1, 0), (0, 1), (0, -1) or (0, 0) towards the target's square; a new point.
  virtual vellum::core::Ref<kite::math::KtPoint> getTargetFacing(
      const vellum::core::Ref<CreatureSprite>& target);
  // The same as a value.
  struct Facing {
    int32_t x = 0;
    int32_t y = 0;
  };
  Facing facingTowards(const CreatureSprite& target) const;
  virtual void hitByMelee(const vellum::core::Ref<CreatureAttack>& attack,
                          const vellum::core::Ref<CreatureSprite>& attacker,
                          bool dodgeable = true);
  virtual void hitByHealSpell(double amount, const std::string& spell,
                              const std::shared_ptr<Flavors>& flavors);
  virtual void hitByHeal(const vellum::core::Ref<CreatureAttack>& attack);
  virtual void hitByProjectile(const vellum::core::Ref<ProjectileSprite>& projectile);
  virtual bool resolveAttack(double chance, double damage, const std::shared_ptr<Flavors>& flavors,
                             const vellum::core::Ref<CreatureSprite>& attacker,
                             bool dodgeable = true);
  virtual bool isBadFlavor(const vellum::core::Ref<CreatureAttackFlavor>& flavor);
  virtual void killEffect(const vellum::core::Ref<kite::KtSprite>& effect);
  virtual void makeBlackWhitePix();
  virtual void makeHpBmp();
  virtual void onkillEffect(const std::string& name);
  virtual void onSweetFrame(const std::string& animName, const std::string& spotName, double x,
                            double y);
  virtual bool removeFireEffects(const std::string& sound = "");
  virtual bool removeIceEffects(const std::string& sound = "");
  // Own copies of the templates, each through setupAttacksSub, by descending priority (stable).
  virtual void setupAttacks(const std::shared_ptr<Attacks>& attacks);
  // Adds a "type_<type>" flavour for each of the creature's types.
  virtual vellum::core::Ref<CreatureAttack> setupAttacksSub(
      const vellum::core::Ref<CreatureAttack>& attack);
  // Once a life: hides the body, kills the effects and shows the death animation.
  virtual void showDeath(const std::optional<std::string>& anim = std::nullopt);
  virtual void startFade(double time);
  virtual void justBeforeEndFade();
  virtual void endFade();
  virtual void startDeath();
  virtual double getMult(const std::string& name);
  virtual void unreadyAttacks();
  virtual void updateHPBar();
  virtual double get_currSpeed();

  // ---- as a flavour special's target
  const std::string& flavorTargetKind() const override;
  void takeFlavor(const vellum::core::Ref<CreatureAttackFlavor>& flavor) override;
  bool flavorTargetIsStationary() const override;
  bool flavorTargetIsBoss() const override;
  bool flavorTargetIsMcguffin() const override;

 protected:
  // The battle model when it has a battlefield (squares, layers); none otherwise.
  vellum::core::Ref<ICreatureWorld> onField();
  // The HP bars for the frame standing at (atX, atY).
  virtual void placeHPSprite(double atX, double atY);
  // A step notes that the bars go where the frame stands now; present() puts them there.
  void askHPSprite();
  // The effect layers to effectPoint; a layer already there is not touched.
  void placeEffectGroups();
  // One damage number or word through the model's damage signal; none outside a model.
  void signal(int32_t kind, double amount);

 private:
  // Where the step asked for the HP bars, until present() or updateHPSprite places them.
  bool _hpSpriteAsked = false;
  double _hpAskedX = 0, _hpAskedY = 0;
  // The frame's visible height and the offset for the current crop.
  void applyCrop();
  // The marks of the hit being resolved go.
  void clearHitMarks();
  // "status_change" with the creature to the battle screen; none outside a model.
  void statusChanged();
};

}  // namespace com::corvanta::vexil

/*
 * Shows the party's heroes as gems with a character panel, a skills tree and an equipment menu,
 * and after a battle pays out the rewards and shows the results. The layout's load asks
 * getRequest() for the menus; its finish_load event then runs setup(), which draws the gems and
 * settles any rewards. Behind the rewards the other panels wait: tryUpdate() passes over the
 * opening frame, builds the panels in the next and the tree in the one after, unless buildTree()
 * is called for them sooner. Clicks reach getEvent(), go on to onButton() or selectGem(), and meet
 * in _selectedGem, _selected_char and _selected_item_slot, which the redrawing methods read.
 * Popups answer through named confirm events, and leavePartyScreen() hands control and the kept
 * items to Main.
 */
#include "vexil/screens/State_Party.h"

#include <cmath>
#include <optional>

#include <algorithm>
#include "kite/KtCamera.h"
#include "kite/KtG.h"
#include "kite/addons/ui/KtClickArea.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUIAssets.h"
#include "kite/addons/ui/KtUICursor.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUIGroup.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/addons/ui/U.h"
#include "kite/system/KtGraphicAsset.h"
#include "kite/util/KtTimer.h"
#include "lexicon/Replace.h"
#include "vellum/core/Ascii.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"
#include "vexil/app/InventoryFullNotice.h"
#include "vexil/app/Main.h"
#include "vexil/app/Popup_Confirmation.h"
#include "vexil/app/VEXILStateModule.h"
#include "vexil/creatures/EnemyTexts.h"
#include "vexil/creatures/GameTexts.h"
#include "vexil/data/OmniData.h"
#include "vexil/data/SquareScale.h"
#include "vexil/data/RewardParameters.h"
#include "vexil/data/ScenarioReward.h"
#include "vexil/enums/ItemClasses.h"
#include "vexil/items/Inventory.h"
#include "vexil/items/Item.h"
#include "vexil/party/Character.h"
#include "vexil/party/HeroName.h"
#include "vexil/party/PartyData.h"
#include "vexil/progress/GameProgress.h"
#include "vexil/spells/Formula.h"
#include "vexil/tutorials/TutorialBucket.h"
#include "vexil/ui/ISkillsMenuOwner.h"
#include "vexil/ui/LevelUpGem.h"
#include "vexil/ui/Popup_InputText.h"
#include "vexil/ui/Popup_Redesign.h"
#include "vexil/ui/UI_EquipMenu.h"
#include "vexil/ui/UI_RewardsMenu.h"
#include "vexil/ui/UI_SkillsMenu.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/SoundManager.h"
#include "vexil/util/StructStringStringPair.h"
#include "vexil/util/UU.h"

#include "kite/addons/ui/Anchor.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/KtUITooltipManager.h"
#include "kite/addons/ui/TooltipData.h"
#include "kite/addons/ui/U.h"
#include "kite/editors/EntityGraphics.h"
#include "kite/editors/EntitySprite.h"
#include "kite/text/KtTextFormat.h"
#include "kite/text/KtTextFormatMarkerPair.h"
#include "vellum/Assets.h"
#include "vellum/core/Num.h"
#include "vellum/text/TextField.h"
#include "vexil/creatures/Factory_Defender.h"
#include "vexil/data/GraphicStyleData.h"
#include "vexil/data/StatBucket.h"
#include "vexil/items/Item.h"
#include "vexil/items/ItemIndex.h"
#include "vexil/items/ItemSlot.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/party/LevelUpTable.h"
#include "vexil/spells/CreatureStats.h"
#include "vexil/spells/DefenderStats.h"
#include "vexil/spells/Formula.h"
#include "vexil/util/LexiconEx.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using kite::addons::ui::KtUIButton;
using kite::addons::ui::KtUIText;
using vellum::core::Dynamic;
using vellum::core::Num;
using vellum::core::make;
using vellum::core::Ref;

namespace {

// Dereferences the hub without a test, so it may be called only once OmniData::OMNI is set;
// picturesFor() checks the hub before it comes here.
Ref<PartyData> party() {
  return Ref<PartyData>(Ref<OmniData>(OmniData::OMNI)->party_data);
}

// The skills menu's view of the screen.
class SkillsOwner : public ISkillsMenuOwner {
 public:
  explicit SkillsOwner(State_Party* screen) : _screen(screen) {}
  void refreshCharacter() override { _screen->refreshCharacter(); }
  void tutTrigger(const std::string& trigger, const std::vector<std::string>& values) override {
    _screen->tutTrigger(trigger, values, true);
  }
  Ref<kite::KtObject> getScreen() override { return _screen->getScreen(); }

 private:
  // Not owned. The screen keeps this adapter alive in _skillsOwner while the skills menu holds a
  // bare pointer to it, and destroy() lets it go after the base class has torn down.
  State_Party* _screen;
};

template <typename T>
Ref<T> copyOf(const Ref<kite::KtSprite>& s) {
  return s ? vellum::core::cast<T>(s->clone()) : nullptr;
}

}  // namespace

// Stores what the later steps decide by: _rewards picks the rewards or the skills mode in setup(),
// and the equipment class and type make setup() look for a hero with a matching slot. The unnamed
// text parameter is ignored.
void State_Party::init(enums::GameState returnState, const Ref<RewardParameters>& rewards,
                       const std::string& mode, const std::string&,
                       const Ref<vellum::core::DynamicArray>& params) {
  State_TutorialHaver::init();
  _returnState = returnState;
  _rewards = rewards;
  if (_rewards) setUIVariable("rewards", "true");
  gems.clear();
  // Class and type come as a pair, so a shorter list is passed over whole and the equipment
  // request stays as it was.
  if (params && params->size() >= 2) {
    auto read = [&] {
      _equip_class = enums::ItemClasses::fromString((*params)[0].asString());
      _equip_type = (*params)[1].asString();
    };
    // Either condition is enough: a return to the town, or the mode "equip" from anywhere. When
    // both hold, the same two values are simply read twice.
    if (_returnState == enums::GameState::Town) read();
    if (mode == "equip") read();
  }
  if (auto hub = OmniData::OMNI; hub && hub->list_party_screen_tutorials)
    setTutList(*hub->list_party_screen_tutorials);
  // The menus' actions, not the map's the party was opened from: the pad's select presses the
  // finger's widget and its cancel leaves.
  actionSet = "MenuControls";
}

// The layout's name and the opening flag are set before the base creation, since buildPanels()
// refuses to work while the flag is up. Raised later, it would let a selection made during the
// creation build the waiting panels in that same frame.
void State_Party::create() {
  _xml_id = "ui/state_party";
  _openingFrame = true;
  State_TutorialHaver::create();
  // The tree built within the layout's load joined the hand before the load listed the
  // layout's widgets, its orbs among them.
  if (_skillsMenu) _skillsMenu->listOrbsOnce();
  // Cards, equipment and skills stand in blocks, not rows: each arrow goes where it points.
  if (cursor) cursor->byDirection = true;
  // The battle's rewards are read, not pointed at: a finger by a card or slot beside them
  // stands on its other side rather than over their lines, even over a card's picture there.
  if (cursor) {
    // Scores how much of a rectangle is taken by drawn things. Overlap with the rewards panel
    // answers twice the rectangle's own area, more than full cover could come to: a finger of 20
    // by 10 gives 400. Edges that merely touch don't count as overlap, and without a shown panel
    // the question goes to the module.
    cursor->coversDrawn = [this](double x, double y, double w, double h) {
      const Ref<kite::KtSprite> panel = shownRewardsPanel();
      if (panel && panel->x < x + w && x < panel->x + panel->get_width() && panel->y < y + h &&
          y < panel->y + panel->get_height())
        return 2 * w * h;
      return module ? module->coversDrawn(x, y, w, h) : 0.0;
    };
    // The tabs over the rewards, the panel and its Continue stand in a column beside the cards:
    // Down from Skills goes to Continue, not aslant into a second class's card.
    cursor->columnOf = [this](const kite::addons::ui::KtUICursor::Widget& w) -> int32_t {
      // A widget belongs to column 1 when its middle is at or right of the panel's left edge. With
      // the panel at 600, a button at 560 that is 100 wide has its middle at 610 and counts; one
      // at 540 has it at 590 and stays in column 0. With no panel shown everything shares column
      // 0.
      const Ref<kite::KtSprite> panel = shownRewardsPanel();
      auto* o = dynamic_cast<kite::KtObject*>(w.get());
      return panel && o && o->x + w->get_width() * 0.5 >= panel->x ? 1 : 0;
    };
  }
  if (auto screen = getScreen()) {
    if (auto camera = kite::KtG::camera) {
      // Centres the screen in the game's width on a whole pixel: a 1440 wide screen in a 1920 wide
      // game puts the camera at 240. The width is narrowed to match, so both lines belong
      // together.
      camera->set_x(std::trunc((kite::KtG::width - screen->get_width()) * 0.5));
      camera->set_width(std::trunc(screen->get_width()));
    }
  }
}

// Answers null unless the rewards menu and the panel widget are both visible. The cursor's rules
// and update() rely on that: choosing a hero hides the menu, and from then on the arrows behave as
// on the ordinary screen.
Ref<kite::KtSprite> State_Party::shownRewardsPanel() {
  const Ref<kite::KtSprite> panel =
      _rewardsMenu && _rewardsMenu->visible && _ui ? _ui->getAsset("rewards_panel", true) : nullptr;
  return panel && panel->visible ? panel : nullptr;
}

Ref<kite::addons::ui::KtUI> State_Party::createUI(
    const vellum::xml::XmlElement& data, kite::addons::ui::IEventGetter* receiver,
    const Ref<kite::addons::ui::KtUI>& superIndex,
    const std::shared_ptr<kite::addons::ui::ILexicon>& tongue, const std::string& liquidMode) {
  auto ui = State_TutorialHaver::createUI(data, receiver, superIndex, tongue, liquidMode);
  // Groups are put off only when rewards will stand in front of them. A request for an equipment
  // slot needs the equip panel during setup(), so with one everything is built in the opening
  // frame. setup() learns the outcome from hasLater().
  if (ui && _rewards && _equip_class == enums::ItemClass::Empty)
    ui->laterGroups = {"equip", "skills", "character"};
  return ui;
}

// The list depends on _rewards because the title bar's picture follows the battle's result.
std::vector<std::string> State_Party::picturesAhead() const { return picturesFor(_rewards); }

void State_Party::tryUpdate(double elapsed) {
  // The opening's own frame runs this too, right after the creation; the panels come in the
  // next frame, the tree in the one after.
  if (_openingFrame)
    _openingFrame = false;
  else if (_panelsLeft)
    buildPanels();
  else
    buildTree();
  if (!_leftBehind.empty()) {
    // The text is moved out and the member emptied before the popup opens, so the notice appears
    // once. A moved-from string may hold anything, hence the explicit clear.
    const std::string left = std::move(_leftBehind);
    _leftBehind.clear();
    openSubState(InventoryFullNotice::make("$UI_INVENTORY_FULL_REWARD", {{"<ITEMS>", left}}));
  } else if (!_alreadyOwned.empty() && !subState) {
    // Waits for a frame without a sub-state, and stands in the other branch, so it can't open in
    // the same call as the full-inventory notice. With both texts filled, the player sees the
    // leftovers first and this one after closing that.
    const std::string owned = std::move(_alreadyOwned);
    _alreadyOwned.clear();
    openSubState(make<Popup_Confirmation>(
        UU::sysTxt(OWNED_TITLE),
        UU::uReplace(UU::sysTxt(OWNED_BODY), "<ITEMS>", owned, false), std::string(OWNED_EVENT),
        Popup_Confirmation::Button{UU::sysTxt("$MISC_OKAY", "fu"), std::string("ok")}));
  }
  State_TutorialHaver::tryUpdate(elapsed);
}

// Builds the groups that createUI() put off and starts their menus. It may be called at any time:
// once startPanels() has cleared _panelsLeft, further calls return at once, and so do calls made
// during the opening frame.
void State_Party::buildPanels() {
  // The opening's set-up selects a hero behind the rewards: its card waits with the panels.
  if (!_panelsLeft || !_ui || _openingFrame) return;
  relistCursor(vellum::core::Callable<void()>([this] {
    // The load's widgets were rounded to whole pixels as it finished: these are too, before
    // their menus start on them.
    const vellum::core::Callable<void()> settle([this] {
      // Positions are rounded before startPanels(), because the portrait, the stat icons and the
      // selection frame are placed from these widgets' coordinates.
      if (VEXILState::roundPositions)
        for (const auto& name : _ui->laterGroups) UU::roundThing(_ui->getGroup(name));
      startPanels();
    });
    // Built already when a lookup wanted a widget of theirs: they settle alone then.
    if (!_ui->buildLater(settle)) settle();
  }));
  // The tree the panels started joined the hand before the relisting listed it with them.
  if (_skillsMenu) _skillsMenu->listOrbsOnce();
}

// Reached directly from setup() when nothing was put off, otherwise through buildPanels(). It must
// run after the character, equip and skills groups exist, as it looks their widgets up by name.
void State_Party::startPanels() {
  // Cleared first, so anything started below that comes back to buildPanels() finds no work left,
  // and selectGem() may fill the character panel from here on.
  _panelsLeft = false;
  btn_equip1 = vellum::core::cast<KtUIButton>(_ui->getAsset("equip_1"));
  btn_equip2 = vellum::core::cast<KtUIButton>(_ui->getAsset("equip_2"));
  _item_selecter = vellum::core::cast<kite::addons::ui::KtUI9SliceSprite>(_ui->getAsset("item_selecter"));
  // Stays hidden until the equip mode puts it on a slot; updateEquipIcons() shows it there.
  if (_item_selecter) _item_selecter->set_visible(false);
  // The slots' icons and names stand in the character panel's group, built with it.
  findSlotWidgets();
  if (_equipMenu) _equipMenu->start(this);
  if (_skillsMenu) {
    // Stored in a member before the menu gets the raw pointer; a local owner would be gone when
    // this method returns.
    _skillsOwner = std::make_shared<SkillsOwner>(this);
    _skillsMenu->start(_skillsOwner.get());
  }
  // Makes up for a gem chosen while the panels were waiting: selectGem() leaves the character
  // panel alone as long as _panelsLeft is set.
  if (_selectedGem && _selectedGem->char_) showCharacter(_selectedGem->char_);
}

// Finishes whatever was put off, panels first, since the menu must have been started before its
// tree is filled. Anything about to read or change the skills calls this beforehand: selection,
// events, tutorials and the skills mode.
void State_Party::buildTree() {
  buildPanels();
  if (!_treeFor) return;
  // Taken out of the member before the refresh, so a nested call finds nothing to do and the tree
  // isn't built twice.
  const Ref<Character> hero = std::move(_treeFor);
  _treeFor = nullptr;
  if (!_skillsMenu) return;
  // Listed as the layout's load lists it: the orbs join first, then the layout's widgets.
  relistCursor(vellum::core::Callable<void()>([this, &hero] { _skillsMenu->refresh(hero); }));
  _skillsMenu->listOrbsOnce();
}

void State_Party::update(double elapsed) {
  // Lowered at the start of each frame. A gem click or a named button raises it again, and
  // onEmptyClick() reads it when its timer fires.
  clickedSomethingNotEmpty = false;
  // After a win the rewards' column keeps its arrows within the cone: a card beside the tabs
  // lies nearer than the Continue under them. Skills and equipment reach whatever lies that way.
  if (cursor) cursor->reachBeyondTheCone = !shownRewardsPanel();
  State_TutorialHaver::update(elapsed);
}

void State_Party::destroy() {
  // Dropped ahead of the base teardown: getEvent() calls buildTree() for nearly every event, and
  // one raised during the teardown would otherwise build a tree for this hero.
  _treeFor = nullptr;
  State_TutorialHaver::destroy();
  // Released after the base teardown, because the skills menu was given a bare pointer to this
  // object.
  _skillsOwner = nullptr;
  _selecter = nullptr;
  _item_selecter = nullptr;
  _selected_char = nullptr;
}

// The layout's load calls this for each group it meets. A known name gets its own menu, which is
// also kept in a member so that startPanels() can start it; other groups get a plain container,
// and requests of another kind get an empty value.
Dynamic State_Party::getRequest(const std::string& name, const Sender& sender, const Dynamic& data,
                                const Params& params) {
  // A search limited to position 0 succeeds only when the name begins with this prefix. The
  // group's own name is taken from the data, not from what follows the colon.
  if (name.rfind("ui_get_group:", 0) != 0) return Dynamic();
  const std::string group = data.asString();
  if (group == "rewards") return Dynamic(_rewardsMenu = make<UI_RewardsMenu>());
  if (group == "equip") return Dynamic(_equipMenu = make<UI_EquipMenu>());
  if (group == "skills") return Dynamic(_skillsMenu = make<UI_SkillsMenu>());
  (void)sender;
  (void)params;
  return Dynamic(make<kite::addons::ui::KtUIGroup>());
}

// Without a layout the widget is passed over and no id is registered.
void State_Party::addUIComponent(const Ref<kite::KtSprite>& widget, const std::string& id,
                                 const std::string& group) {
  // Recursive, so the clones join the group wherever the layout nests it.
  if (_ui) _ui->addAsset(widget, id, group, true);
}

// The base class handles the event first, then the screen acts on the names it knows. Confirm
// events come from the popups this screen opens, and their meaning depends on _selected_char, so
// those that change a hero return early when none is chosen.
void State_Party::getEvent(const std::string& name, const Sender& sender, const Dynamic& data,
                           const Params& params) {
  // Whatever an event changes, the hidden tree left to build shows the model as it opened.
  if (name != "finish_load") buildTree();
  State_TutorialHaver::getEvent(name, sender, data, params);
  if (name == "finish_load") {
    // The widgets can be looked up only from this moment, which is why the gems and menus are set
    // up here and not in create().
    setup();
  } else if (name == LevelUpGem::CLICK_EVENT) {
    // Raised even if the data turns out to hold no hero or the sender is no gem, so a click on
    // such a gem isn't taken for one on empty ground.
    clickedSomethingNotEmpty = true;
    auto c = vellum::core::cast<Character>(data.asObject());
    auto gem = std::dynamic_pointer_cast<LevelUpGem>(
        static_cast<std::shared_ptr<kite::addons::ui::IKtUIWidget>>(sender));
    if (c && gem) selectGem(gem, c);
  } else if (name == LevelUpGem::LEVEL_UP_EVENT) {
    // Passed on by position: checkLevelUpGem() reads them as class, level, skill points and hero
    // flag, and takes a missing one as the empty text.
    std::vector<std::string> values;
    if (params)
      for (const auto& p : *params) values.push_back(p.asString());
    tutTrigger("level_up", values, true);
  } else if (name == "click_button") {
    if (!params || params->size() == 0) return;
    onButton((*params)[0].asString());
  } else if (name == "confirm_respec") {
    if (data.asString() != "btn_yes" || !_selected_char) return;
    // Cost and gold are read again at the moment of payment rather than carried over from the
    // question. With 500 gold and a cost of 120 the purse goes to 380; with 100 gold nothing is
    // taken and the skills stay.
    const int32_t cost = getRespecCost(_selected_char);
    auto pd = party();
    if (cost > pd->gold) return;
    pd->gold = Num::heldInt(static_cast<double>(pd->gold) - cost);
    respecCharacter();
  } else if (name == "confirm_skill_points") {
    if (data.asString() == "btn_yes") leavePartyScreen();
  } else if (name == "confirm_rename") {
    // Null data means no name was given, and the old one stays. The typed text is first reduced by
    // HeroName::kept() and then tested, so what is stored is exactly what passed the test.
    if (data.isNull() || !_selected_char) return;
    const std::string typed = HeroName::kept(data.asString());
    if (!HeroName::showable(typed)) return;
    _selected_char->set_name(typed);
    if (_selectedGem) _selectedGem->updateCharName(typed);
    if (auto t = vellum::core::cast<KtUIText>(_ui->getAsset("selected_character_name")))
      t->set_text(typed);
    // Written at once: the name lives in the party's data, and the gem and the panel above have
    // only copied it.
    Main::saveGame();
  } else if (name == "confirm_redesign") {
    if (!_selected_char) return;
    // No new value is taken from the event. The hero is read as it is now, and the places that
    // show its name and picture are brought up to date.
    const std::string shown = _selected_char->get_name();
    if (_selectedGem) {
      _selectedGem->updateCharName(shown);
      _selectedGem->updateCharIcon();
    }
    if (auto t = vellum::core::cast<KtUIText>(_ui->getAsset("selected_character_name")))
      t->set_text(shown);
    onRedesigned();
    Main::saveGame();
  }
}

// Turns a button's code into an action. Unknown codes do nothing here beyond counting as a click
// on something.
void State_Party::onButton(const std::string& code) {
  if (code != "empty") clickedSomethingNotEmpty = true;
  if (code == "empty") {
    // A click on a button may also fall on the area beneath it; a flag already raised this frame
    // shows that, and the selection is kept.
    if (!clickedSomethingNotEmpty) onEmptyClick();
  } else if (code == "respec") {
    onRespec();
  } else if (code == "continue") {
    onContinue();
  } else if (code == "skills") {
    enterSkillMode();
  } else if (code == "equip") {
    enterEquipMode();
  } else if (code == "equip_scroll_up") {
    // Without a hero the menu lists nothing to scroll.
    if (_equipMenu && _selected_char) _equipMenu->scrollUp();
  } else if (code == "equip_scroll_down") {
    if (_equipMenu && _selected_char) _equipMenu->scrollDown();
  } else if (code == "equip_item") {
    if (!_equipMenu || !_selected_char) return;
    // Asked before the item moves, because afterwards its owner is the selected hero. An item
    // taken from another hero changes two gems, and without the former owner that second gem would
    // go on showing it.
    auto former = _equipMenu->getCurrentItemOwner();
    _equipMenu->equipSelectedItem();
    refreshEquipMenu();
    onEquipmentChanged();
    redrawGem(_selected_char);
    if (former && former != _selected_char) redrawGem(former);
  } else if (code == "unequip_item") {
    if (!_selected_char) return;
    // The slot number is all that is passed, so the item taken off is the one in the slot last
    // chosen, even if the list shows another as selected.
    party()->unequipItem(_selected_char, _selected_item_slot);
    refreshEquipMenu();
    onEquipmentChanged();
    redrawGem(_selected_char);
  } else if (code == "skill_undo") {
    if (_skillsMenu) _skillsMenu->undo();
  } else if (code == "btn_equip_1") {
    setSelectedSlot(0);
  } else if (code == "btn_equip_2") {
    setSelectedSlot(1);
  } else if (code == "redesign") {
    if (!_selected_char) return;
    // A hero is given a text field with the present name; anyone else gets the redesign popup.
    // They answer through different events, confirm_rename and confirm_redesign.
    if (_selected_char->get_isHero()) {
      openSubState(make<Popup_InputText>(Dynamic(_selected_char->get_name()),
                                         UU::sysTxt("$PARTY_RENAME"),
                                         std::string("confirm_rename"), std::nullopt,
                                         true));
    } else {
      openSubState(make<Popup_Redesign>(_selected_char));
    }
  }
}

// Empty places hold no character, so the first half of the test keeps a null argument from
// matching one of them. Null comes back as well when the grid is shown, since it has no gems.
State_Party::GemRef State_Party::gemOf(const Ref<Character>& c) {
  for (const auto& g : gems)
    if (g->char_ && g->char_ == c) return g;
  return nullptr;
}

void State_Party::redrawGem(const Ref<Character>& c) {
  if (!c) return;
  for (const auto& g : gems) {
    if (g->char_ != c) continue;
    g->showEquipment();
    g->refreshItemIcons();
  }
}

// Runs once the layout has loaded, and its order matters: menus start, gems are drawn, the mode is
// set and the rewards are settled, then the tree is filled or put off, and last a requested
// equipment slot is opened.
void State_Party::setup() {
  auto pd = party();
  // Equipment and skills start before the gems: with the layout already in mode "skills" the
  // gem panel's first selection refreshes the skills menu. Panels left for later start then.
  _panelsLeft = _ui->hasLater();
  if (!_panelsLeft) startPanels();
  drawGems();
  // Empty-area clicks: an invisible area under everything else.
  if (auto area = _ui->getAsset("emptypanel")) {
    // Place and size are copied before the layout's widget is removed, as the click area takes
    // over exactly the same ground.
    const double x = area->x, y = area->y, w = area->get_width(), h = area->get_height();
    _ui->removeAsset("emptypanel");
    // The area belongs to the screen, so a strong reference in its callback would keep the screen
    // alive through its own child.
    std::weak_ptr<State_Party> weak = self<State_Party>();
    // Index 0 puts it beneath everything added so far. Its click comes back as the ordinary button
    // event with the code "empty".
    insert(0, make<kite::addons::ui::KtClickArea>(
                  x, y, w, h, vellum::core::Callable<void()>([weak] {
                    if (auto s = weak.lock())
                      s->getEvent("click_button", nullptr, Dynamic(),
                                  Dynamic::array({std::string("empty")}));
                  })));
  }
  if (_rewards) {
    // The mode is set before setupRewards(), which then shows the rewards group and hides the
    // character group on top of whatever the mode made visible.
    _ui->setMode("rewards");
    setupRewards();
  } else {
    _ui->setMode("skills");
  }
  if (_skillsMenu) {
    // With rewards in front there may be no chosen hero, and the tree is then filled for the
    // protected one, whose gem enterSkillMode() later selects to match.
    auto shown = _selected_char ? _selected_char : pd->_mcguffin;
    // Hidden behind the rewards, the tree waits for the frame after the opening, or for the
    // first thing that wants it.
    if (shown && _rewards && !_skillsMenu->visible)
      _treeFor = shown;
    else if (shown)
      _skillsMenu->refresh(shown);
  }
  // Opens the equipment panel on the first hero, in class order, who has a slot of the requested
  // kind. If nobody has one, the screen keeps the mode set above.
  if (_equip_class != enums::ItemClass::Empty && !_equip_type.empty() && pd->_list_classes) {
    for (const auto& cls : *pd->_list_classes) {
      auto list = pd->getCharactersFromClass(cls);
      if (!list) continue;
      for (const auto& c : *list) {
        // -1 stands for no such slot. The hero is selected before the mode changes because
        // enterEquipMode() fills the list from _selected_char.
        if (c->getItemSlot(_equip_class, _equip_type) != -1) {
          selectChar(c);
          enterEquipMode();
          return;
        }
      }
    }
  }
}

// Chooses between two arrangements: up to 7 classes use the gem panels, 8 or more the plain grid.
// The other arrangement's widgets go first, and the used one's container is removed after
// setupEV() has taken its measures from it.
void State_Party::drawGems() {
  auto pd = party();
  const bool grid = pd && pd->countClasses(false) > 7;
  _ui->removeAsset(grid ? "ev1panel" : "ev2panel", true);
  const std::string id = grid ? "ev2panel" : "ev1panel";
  setupEV(grid ? 2 : 1, _ui->getAsset(id));
  _ui->removeAsset(id, true);
}

void State_Party::selectChar(const Ref<Character>& c) {
  if (auto gem = gemOf(c)) selectGem(gem, c);
}

// The single way to change the selection. With a gem and its hero, the panels for the current mode
// are shown and refreshed; with nulls, a rewards screen goes back to its results. Without rewards
// a null selection merely takes the frame off the gem, and _selected_char keeps the last hero, so
// the panels stay filled.
void State_Party::selectGem(const GemRef& gem, const Ref<Character>& c) {
  // Comes before the refreshes below, so the put-off tree is made for the hero it was meant for
  // and isn't built later over the new choice.
  buildTree();
  // Needs the former gem, so it has to stand before _selectedGem is overwritten.
  removeSelecterFrom(_selectedGem);
  _selectedGem = gem;
  if (gem && c) {
    if (_rewards) {
      if (_rewardsMenu) _rewardsMenu->set_visible(false);
      if (_ui) _ui->showGroup("character", true);
    }
    moveSelecterTo(gem);
    // While the panels wait there is nothing to fill; startPanels() shows the hero of _selectedGem
    // when they are ready.
    if (!_panelsLeft) showCharacter(c);
    const std::string mode = _ui ? _ui->get_currMode() : std::string();
    if (mode == "equip" && _equipMenu) {
      // Going back to the rewards hides this menu without changing the mode, so it has to be made
      // visible again here.
      _equipMenu->set_visible(true);
      refreshEquipMenu();
    }
    // The first hero chosen from the results leads to the skills. enterSkillMode() may itself
    // select a gem, but only when none is set, and _selectedGem was set above, so the two can't
    // call each other in a circle.
    if (mode == "rewards" && !(_rewardsMenu && _rewardsMenu->visible)) enterSkillMode();
    // Read afresh, because enterSkillMode() may just have changed it.
    if (_ui && _ui->get_currMode() == "skills") {
      if (_skillsMenu) {
        _skillsMenu->set_visible(true);
        _skillsMenu->refresh(c);
        _skillsMenu->setDescriptionVisible(false);
      }
      if (_item_selecter) _item_selecter->set_visible(false);
    }
    // The order of these values is a contract with checkLevelUpGem(): class, level, unspent
    // points, hero flag. A level 4 hero with 2 points sends its class, "4", "2" and "true".
    if (auto h = gem->char_; h && h->skill_points > 0)
      tutTrigger("click_level_up_gem",
                 {h->get_charClass(), std::to_string(h->get_level()),
                  std::to_string(h->skill_points), h->get_isHero() ? "true" : "false"});
  } else if (_rewards) {
    // Goes back by visibility alone. The mode remains "skills" or "equip", so the next gem clicked
    // opens the panel the player last used.
    if (_rewardsMenu) _rewardsMenu->set_visible(true);
    if (_skillsMenu) _skillsMenu->set_visible(false);
    if (_equipMenu) _equipMenu->set_visible(false);
    if (_ui) _ui->showGroup("character", false);
    if (_selecter) _selecter->set_visible(false);
  }
}

void State_Party::removeSelecterFrom(const GemRef& gem) {
  if (gem && _selecter) gem->removeSelecter(_selecter);
}

// Fits the shared selection frame to the gem's button and hands it over to that gem. Without a gem
// the frame is only hidden.
void State_Party::moveSelecterTo(const GemRef& gem) {
  if (!_selecter) return;
  if (!gem) {
    _selecter->set_visible(false);
    return;
  }
  _selecter->set_visible(true);
  const auto& b = gem->btn;
  // The margin is the layout's frame against this button, not what the resize for the last
  // gem left: from the keeper's wide gem to a class gem and back it would grow each time, over
  // the class heading above the gem.
  if (!_selecterSize) _selecterSize = {_selecter->get_width(), _selecter->get_height()};
  const auto [w0, h0] = *_selecterSize;
  // The height difference serves as the margin. With a frame of 110 by 60, a button of 100 by 50
  // differs by 10 both ways and the frame keeps its size. A button of 200 by 50 differs by 90 in
  // width, so the frame becomes 210 by 60, the same 10 around the wider shape.
  const double dw = std::abs(w0 - b->get_width());
  const double dh = std::abs(h0 - b->get_height());
  if (dw > dh)
    _selecter->resize(b->get_width() + dh, b->get_height() + dh);
  else
    _selecter->resize(w0, h0);
  gem->addSelecter(_selecter);
  // Worked out after the resize, from the new size. For a button at 0 that is 200 wide and a frame
  // of 210 this gives -5, half the margin sticking out on each side.
  _selecter->set_x(std::trunc(b->x + (b->get_width() - _selecter->get_width()) * 0.5));
  _selecter->set_y(std::trunc(b->y + (b->get_height() - _selecter->get_height()) * 0.5));
}

// Enters the equip mode first, which fills the list for the slot chosen before; the list is then
// filled again only if the slot differs. The frame is placed once more at the end, since entering
// the mode put it on the old slot.
void State_Party::setSelectedSlot(int32_t slot) {
  if (_ui->get_currMode() != "equip") enterEquipMode();
  if (slot != _selected_item_slot) {
    _selected_item_slot = slot;
    refreshEquipMenu();
  }
  placeItemSelecter();
  onSlotsChanged();
}

void State_Party::refreshEquipMenu() {
  if (_equipMenu && _selected_char)
    _equipMenu->refreshItemsFromChar(_selected_char, _selected_item_slot);
}

// Only moves the frame. Whether it shows is settled by updateEquipIcons(), so callers run both.
// Slot numbers other than 0 and 1 leave it where it is.
void State_Party::placeItemSelecter() {
  if (!_item_selecter) return;
  Ref<KtUIButton> btn;
  if (_selected_item_slot == 0) btn = btn_equip1;
  if (_selected_item_slot == 1) btn = btn_equip2;
  if (!btn) return;
  _item_selecter->set_x(btn->x);
  _item_selecter->set_y(btn->y);
}

// Called by the skills menu through its owner after points change, and by respecCharacter(). The
// hero is the one already shown, so showCharacter() takes its short way and redraws stats and slot
// icons alone; the gem's point count is brought up to date separately.
void State_Party::refreshCharacter() {
  onCharacterChanged();
  if (_selectedGem && _selected_char)
    _selectedGem->showPoints(_selected_char->get_spendablePoints(), _selectedGem->isGold());
}

void State_Party::enterSkillMode() {
  buildTree();
  // Set before a gem is selected below: selectGem() then finds "skills" and refreshes the tree,
  // where "rewards" could have sent it back into this method.
  _ui->setMode("skills");
  // Turns every gem from its equipment face to its points, the counterpart of the loop in
  // enterEquipMode().
  for (const auto& g : gems) g->showPoints();
  // Left from the rewards with no hero chosen, the panel shows the hero whose tree is shown,
  // the protected one, rather than an empty card above that tree.
  if (!_selectedGem) {
    auto pd = party();
    for (const auto& g : gems)
      if (pd && g && g->char_ && g->char_ == pd->_mcguffin) {
        selectGem(g, g->char_);
        break;
      }
  }
  if (_skillsMenu && _selected_char) _skillsMenu->refresh(_selected_char);
  if (_item_selecter) _item_selecter->set_visible(false);
  if (_skillsMenu) _skillsMenu->setDescriptionVisible(false);
}

// The list is filled for _selected_char and the slot last chosen, so both should be right before
// the call. onSlotsChanged() comes last because it shows the frame according to the mode set in
// the first line.
void State_Party::enterEquipMode() {
  _ui->setMode("equip");
  for (const auto& g : gems) g->showEquipment();
  refreshEquipMenu();
  placeItemSelecter();
  onSlotsChanged();
}

void State_Party::onEmptyClick() {
  // The decision is put off for a moment. A click may reach the empty area before the gem or
  // button above it, and by the time the timer fires their handlers have raised the flag, so the
  // selection survives.
  auto timer = make<kite::util::KtTimer>();
  // The screen may close before the timer fires; the callback then finds nothing to lock and does
  // nothing.
  std::weak_ptr<State_Party> weak = self<State_Party>();
  timer->start(0.01, kite::util::KtTimer::Callback([weak](const Ref<kite::util::KtTimer>&) {
                 auto s = weak.lock();
                 if (s && !s->clickedSomethingNotEmpty) s->selectGem(nullptr, nullptr);
               }));
}

// ---- the gem panels and what the character panel shows

void State_Party::onEquipmentChanged() { setStatTexts(_selected_char); }
void State_Party::onSlotsChanged() { updateEquipIcons(); }
void State_Party::onCharacterChanged() { showCharacter(_selected_char); }
void State_Party::onRedesigned() { updateIcon(_selected_char); }

// ---- battle rewards

namespace {

// The suffix goes on the bare path, before it is turned into a picture's name. picturesFor() uses
// the same rule, so the picture fetched ahead is the one shown.
std::string wide(const std::string& path) {
  auto hub = OmniData::OMNI;
  return hub && hub->isWideScreen() ? path + "_wide" : path;
}

// A layout may leave out any of the result texts, so these helpers pass over a missing one and the
// sums go on regardless.
void putText(const Ref<KtUIText>& t, const std::string& text) {
  if (t) t->set_text(text);
}
void appendText(const Ref<KtUIText>& t, const std::string& text) {
  if (t) t->set_text(t->text + text);
}
std::string numberText(double v) { return vellum::core::Num::toText(v); }

// A reward's amount rounded half up and held within 32 bits, as the purse and a hero's
// experience hold it.
double heldReward(double v) { return vellum::core::Num::heldInt(std::floor(v + 0.5)); }
// Holds the range but keeps the fraction, unlike heldReward(): 10.5 stays 10.5 here and becomes 11
// there.
double heldSum(double v) { return std::clamp<double>(v, INT32_MIN, INT32_MAX); }

// Types are compared in lower case, and a missing reward counts as an ordinary one. Music, leaving
// and the ending all hang on this answer.
bool isFinish(const Ref<ScenarioReward>& r) {
  if (!r) return false;
  const std::string type = vellum::core::Ascii::lower(r->type);
  return type == ScenarioReward::FINISH || type == ScenarioReward::FINISH_PUPPET;
}

}  // namespace

// Adds up the battle's experience and gold, writes each step as a line, puts items in the
// inventory and pays the party. It changes the party's data as it goes, so a second run would pay
// again. The order is fixed: battle sums, listed rewards, penalty, total, multipliers, payment.
void State_Party::setupRewards() {
  auto& r = *_rewards;
  auto pd = party();
  auto text = [&](const char* id) { return vellum::core::cast<KtUIText>(_ui->getAsset(id)); };
  auto titlebar = _ui->getAsset("titlebar");
  auto status = EnemyTexts::getBattleStatusText(r.statusStr);
  auto title = text("reward_status_title");
  auto desc = text("reward_status_desc");
  putText(title, status.title);
  putText(desc, status.description);
  // Centred after the text is set, because its height depends on the number of lines.
  if (auto space = _ui->getAsset("desc_space"); space && desc)
    desc->set_y(std::trunc(space->y + (space->get_height() - desc->get_height()) * 0.5));
  auto expLines = text("reward_exp_lines"), expValues = text("reward_exp_lines_value");
  auto expTotal = text("reward_exp_total"), expTotalValue = text("reward_exp_total_value");
  auto goldLines = text("reward_money_lines"), goldValues = text("reward_money_lines_value");
  auto goldTotal = text("reward_money_total"), goldTotalValue = text("reward_money_total_value");
  // The battle's sums are held at the largest a purse or a hero's experience shows.
  _total_exp = heldReward(_total_exp + heldReward(r.xp));
  // Both parts are rounded: 12.5 gold from the battle counts as 13, and the running sum is held
  // within 32 bits after the addition.
  _total_gold = heldReward(_total_gold + heldReward(r.gold));

  // A perfect battle takes this grade before victory is looked at. The word is part of the
  // picture's name, and picturesFor() must choose it in the same way.
  const std::string grade = r.perfect ? "perfect" : r.victory ? "pass" : "fail";
  Ref<kite::addons::ui::KtUISprite> bar;
  // Used further down for bonus battles, which replace the picture after the bar is in place. If
  // the picture can't be loaded the bar keeps the one it has.
  auto loadBar = [&](const std::string& id) {
    if (!bar) return;
    if (auto key = kite::addons::ui::U::loadScaledImage(kite::addons::ui::U::gfx(wide(id)),
                                                        bar->get_width(), bar->get_height()))
      bar->loadGraphic(kite::system::KtGraphicAsset(*key));
  };
  // The layout's placeholder gives the size and is then replaced under the same name. Without a
  // picture the bar becomes a blank of that size, so the name still leads to a widget of the right
  // measure.
  if (titlebar) {
    bar = make<kite::addons::ui::KtUISprite>(0.0, 0.0);
    bar->set_name(std::string("titlebar"));
    if (auto key = kite::addons::ui::U::loadScaledImage(
            kite::addons::ui::U::gfx(wide("_hd/ui/party/titlebar_" + grade)),
            titlebar->get_width(), titlebar->get_height()))
      bar->loadGraphic(kite::system::KtGraphicAsset(*key));
    else
      bar->makeGraphic(Conventions::toInt(titlebar->get_width()),
                       Conventions::toInt(titlebar->get_height()), 0);
    _ui->replaceAsset("titlebar", bar);
  }
  _ui->sendToFront("rewards");
  _ui->showGroup("character", false);
  _ui->showGroup("rewards", true);

  const std::string fromBattle = UU::sysTxt("$PARTY_FROM_BATTLE");
  putText(expLines, fromBattle);
  putText(goldLines, fromBattle);
  // Written before the list below adds to the totals, so the first line shows what the battle
  // alone brought.
  putText(expValues, numberText(_total_exp));
  putText(goldValues, numberText(_total_gold));

  _leftBehind.clear();
  _alreadyOwned.clear();
  if (r.list_rewards) {
    for (const auto& entry : *r.list_rewards) {
      if (!entry) continue;
      std::string label;
      if (r.bonus_battle) {
        // The label says where a reward comes from: the feat in a bonus battle, otherwise
        // "perfect" or "passed" with the difficulty in brackets. In a lost ordinary battle a
        // reward not marked perfect keeps an empty label.
        label = entry->achievement.empty() ? "ERROR " + entry->type + ":" : entry->achievement;
      } else if (entry->perfect) {
        label = UU::sysTxt("$PARTY_PERFECT_WORD") + " (" + getDiffStr(entry->difficulty) + ")";
      } else if (r.victory) {
        label = UU::sysTxt("$PARTY_PASSED_WORD") + " (" + getDiffStr(entry->difficulty) + ")";
      }
      const std::string type = vellum::core::Ascii::lower(entry->type);
      if (type == ScenarioReward::XP || type == ScenarioReward::GOLD) {
        const double v = vellum::core::Num::parseFloat(entry->value);
        // Written as a negation so that a text which is no number is skipped too: every comparison
        // with NaN is false. Zero and negative amounts add neither a line nor a sum.
        if (!(v > 0)) continue;
        const bool xp = type == ScenarioReward::XP;
        appendText(xp ? expLines : goldLines, "\n" + label);
        appendText(xp ? expValues : goldValues, "\n" + entry->value);
        (xp ? _total_exp : _total_gold) = heldSum((xp ? _total_exp : _total_gold) + v);
      } else if (type == ScenarioReward::ITEM && entry->item) {
        const auto& item = *entry->item;
        // A full inventory refuses the rest (one line), and the loop ends there; the reward
        // screen shows what was kept, and a notice what was not.
        // A unique item the party holds already is refused with room to spare: it is not
        // kept, and a notice says so.
        int32_t kept = 0, owned = 0;
        for (int32_t n = 0; n < entry->item_count; ++n) {
          // Items go in one by one, so part of a reward can be kept. A refusal with no room left
          // ends the loop, while a refusal despite room is counted as owned and the loop goes on.
          if (pd->_inventory->addItem(entry->item->getEntry()))
            ++kept;
          else if (!pd->_inventory->hasRoom())
            break;
          else
            ++owned;
        }
        if (owned > 0 && _alreadyOwned.find(UU::FU_(entry->item->get_name())) == std::string::npos)
          _alreadyOwned += (_alreadyOwned.empty() ? "" : ", ") + UU::FU_(entry->item->get_name());
        // Only a full inventory leaves a remainder. For 5 items with 3 kept and none owned, 2 are
        // left and the notice reads the name followed by " x2"; a single leftover is named without
        // a count.
        if (kept + owned < entry->item_count) {
          const int32_t left = entry->item_count - kept - owned;
          // Named as the reward screen titles its items.
          _leftBehind += (_leftBehind.empty() ? "" : ", ") + UU::FU_(entry->item->get_name()) +
                         (left > 1 ? " x" + std::to_string(left) : "");
        }
        // Created for the first item that is kept, so the list handed to Main stays null when
        // nothing was.
        if (kept > 0 && !_list_items) _list_items = std::make_shared<std::vector<std::string>>();
        if (kept > 0)
          _list_items->push_back(enums::ItemClasses::toString(item.itemClass) + "-" +
                                 item.itemType + "-" + std::to_string(item.level) + "-" +
                                 std::to_string(kept));
      }
    }
  }

  // Bonus battles are spared. The penalty is measured against the battle's own amounts, not the
  // listed rewards, and is added, so a negative factor takes away: with 100 experience and a
  // factor of -0.5 the line shows -50 and the total falls to 50. With -2 it would be -200, but it
  // is held at -100 and the total at 0.
  if (!r.victory && !r.bonus_battle) {
    const double p = pd->failPenalty;
    // A penalty takes at most what the battle gave: the line shows what the heroes lose, and
    // no total (so no hero's experience or the purse) goes below nothing.
    const double expPenalty = std::max<double>(heldReward(r.xp * p), -_total_exp);
    const double goldPenalty = std::max<double>(heldReward(p * r.gold), -_total_gold);
    const std::string label = "\n" + UU::sysTxt("$PARTY_FAIL_PENALTY");
    appendText(expLines, label);
    appendText(expValues, "\n" + numberText(expPenalty));
    appendText(goldLines, label);
    appendText(goldValues, "\n" + numberText(goldPenalty));
    _total_exp += expPenalty;
    _total_gold += goldPenalty;
  }

  if (goldLines && goldTotal) {
    // Placed after the last line has been added, as the list grows by one row for each reward and
    // the total must stand beneath it.
    goldTotal->set_y(goldLines->y + goldLines->get_height());
    if (goldTotalValue) goldTotalValue->set_y(goldTotal->y);
  }
  if (expLines && expTotal) {
    expTotal->set_y(expLines->y + expLines->get_height());
    if (expTotalValue) expTotalValue->set_y(expTotal->y);
  }
  const std::string total = UU::sysTxt("$PARTY_TOTAL");
  putText(expTotal, total);
  putText(goldTotal, total);
  putText(expTotalValue, numberText(_total_exp));
  putText(goldTotalValue, numberText(_total_gold));
  // The total already written stays, and the factor and its result follow beneath. A total of 101
  // with a factor of 1.5 adds "x 150%" and 152, since 151.5 is rounded up. At exactly 1 no extra
  // lines appear.
  if (pd->xpMult != 1) {
    _total_exp = heldReward(_total_exp * pd->xpMult);
    appendText(expTotal, "\nx " + std::to_string(Conventions::toInt(pd->xpMult * 100)) + "%");
    appendText(expTotalValue, "\n" + numberText(_total_exp));
  }
  if (pd->goldMult != 1) {
    _total_gold = heldReward(_total_gold * pd->goldMult);
    appendText(goldTotal, "\nx " + std::to_string(Conventions::toInt(pd->goldMult * 100)) + "%");
    appendText(goldTotalValue, "\n" + numberText(_total_gold));
  }

  if (r.bonus_battle) {
    // Counts entries that name a feat. The result picks the wording, with a text of its own for
    // exactly one, and replaces the title and description set from the battle's status above.
    int32_t achieved = 0;
    if (r.list_rewards)
      for (const auto& entry : *r.list_rewards)
        if (entry && !entry->achievement.empty()) ++achieved;
    if (achieved > 0) {
      // A feat earned in a lost battle is still a loss: the bar and the title say so, the
      // description counts the feats.
      loadBar(r.victory ? "_hd/ui/party/titlebar_bonus" : "_hd/ui/party/titlebar_fail");
      putText(title, UU::sysTxt(r.victory ? "$PARTY_WELL_DONE" : "$PARTY_FAILED"));
      putText(desc, achieved == 1 ? UU::sysTxt("$PARTY_1_NEW_ACHIEVE")
                                  : lexicon::Replace::flags(UU::sysTxt("$PARTY_X_NEW_ACHIEVE"),
                                                            std::vector<std::string>{"<NUM>"},
                                                            std::vector<std::string>{
                                                                std::to_string(achieved)}));
    } else {
      loadBar(r.victory ? "_hd/ui/party/titlebar_bonus" : "_hd/ui/party/titlebar_fail");
      putText(title, UU::sysTxt(r.victory ? "$PARTY_WELL_DONE" : "$PARTY_FAILED"));
      putText(desc, UU::sysTxt("$PARTY_NO_NEW_ACHIEVE"));
    }
  } else if (auto sounds = SoundManager::GAME) {
    if (r.victory) {
      sounds->prepareMusic("victory");
      // The victory piece is made ready in any case, but it starts here only with a basic reward
      // that doesn't finish the game.
      if (r.basic_reward && !isFinish(r.basic_reward)) sounds->playMusic();
    } else {
      sounds->prepareMusic("failure");
      // Unlike after a win, a missing basic reward still lets the music play; only a finishing one
      // holds it back.
      if (!r.basic_reward || !isFinish(r.basic_reward)) sounds->playMusic();
    }
  }
  // The gold passed on includes the penalty and the multiplier. Experience is paid afterwards, by
  // way of countRewards() and animateGems().
  pd->getGold(Num::heldInt(_total_gold));
  countRewards();
}

void State_Party::countRewards() {
  auto pd = party();
  if (pd->_list_characters)
    for (const auto& list : *pd->_list_characters) {
      if (!list) continue;
      for (const auto& c : *list) {
        if (c && c->get_onField() && !c->get_absent())
          ++_participants;
        else
          ++_benchWarmers;
      }
    }
  // Experience isn't divided: every hero is offered the whole total, so 100 means 100 each before
  // animateGems() adjusts it. The two counts above don't enter into the amount.
  _share_exp = _total_exp;
  onRewardsCounted();
}

std::string State_Party::getDiffStr(const std::string& difficulty) {
  if (difficulty == "casual") return UU::sysTxt("$MISC_CASUAL_SHORT");
  if (difficulty == "easy") return UU::sysTxt("$MISC_NORMAL_SHORT");
  // Medium is the advanced star of the preview; "Normal" is easy's name already.
  if (difficulty == "med" || difficulty == "medium" || difficulty == "normal")
    return UU::sysTxt("$MISC_ADVANCED_SHORT");
  if (difficulty == "hard") return UU::sysTxt("$MISC_EXTREME_SHORT");
  // Any other text, the empty one included, comes out as this fixed word, not looked up in the
  // language's texts.
  return "Normal";
}

void State_Party::onRewardsCounted() { animateGems(); }

// ---- tutorials

void State_Party::doTutAct(const std::string& id, const std::vector<std::string>& params) {
  // A skill can be shown only in a tree that exists, and the tutorial may ask before its frame has
  // come.
  buildTree();
  if (id == "view_skill" && _skillsMenu) _skillsMenu->viewSkill(params.empty() ? "" : params[0]);
}

// Known conditions ask whether the party has something, or the opposite; any other never holds.
bool State_Party::checkDontShowCondition(const std::string& condition, const std::string& value) {
  if (condition == "have") return checkHave(value);
  if (condition == "!have") return !checkHave(value);
  return false;
}

// Decides whether a tutorial's conditions fit the event's values. No conditions, or the trigger
// "start", always fit. A trigger unknown here that does have conditions is refused.
bool State_Party::checkTrigger(const Ref<TutorialBucket>& bucket,
                               const std::vector<std::string>& values) {
  if (!bucket || bucket->t_values.empty()) return true;
  const std::string& t = bucket->trigger;
  if (t == "start") return true;
  if (t == "level_up" || t == "click_level_up_gem") return checkLevelUpGem(bucket, values);
  if (t == "upgrade_skill") return checkSkill(bucket, values);
  return false;
}

namespace {

// A missing parameter reads as the empty text.
std::string param(const std::vector<std::string>& params, size_t i) {
  return i < params.size() ? params[i] : std::string();
}

// a < b over the two texts read as numbers; a text that is no number never compares less.
bool lessThan(const std::string& a, const std::string& b) {
  return vellum::core::Num::parseFloat(a) < vellum::core::Num::parseFloat(b);
}

}  // namespace

// All conditions must hold: the first value is the skill's name, the second its level. The level
// is a minimum, so a wish for "2" accepts "3" and refuses "1". A missing level reads as no number
// and passes. Conditions with other names are ignored.
bool State_Party::checkSkill(const Ref<TutorialBucket>& bucket,
                             const std::vector<std::string>& params) {
  bool ok = true;
  for (const auto& cond : bucket->t_values) {
    const std::string name = cond->a.value_or(""), want = cond->b.value_or("");
    if (name == "name" && param(params, 0) != want) ok = false;
    if (name == "level" && lessThan(param(params, 1), want)) ok = false;
  }
  return ok;
}

// Reads the values in the order selectGem() sends them: class, level, points, hero flag. Level and
// points are minimums, class and flag must match exactly, and names not listed here change
// nothing.
bool State_Party::checkLevelUpGem(const Ref<TutorialBucket>& bucket,
                                  const std::vector<std::string>& params) {
  bool ok = true;
  for (const auto& cond : bucket->t_values) {
    const std::string name = cond->a.value_or(""), want = cond->b.value_or("");
    if (name == "class") {
      // "notmcguffin" turns the test round: every class fits except the protected hero's own.
      if (want == "notmcguffin" ? param(params, 0) == "mcguffin" : param(params, 0) != want)
        ok = false;
    } else if (name == "level") {
      if (lessThan(param(params, 1), want)) ok = false;
    } else if (name == "skill_points") {
      if (lessThan(param(params, 2), want)) ok = false;
    } else if (name == "isHero") {
      if (param(params, 3) != want) ok = false;
    }
  }
  return ok;
}

// Finds the rectangle a tutorial should point at, or nothing. Targets within the skills tree count
// only while that menu is visible, so a hidden tree's positions aren't used.
std::optional<vellum::geom::Rectangle> State_Party::getTutTargetObject(const std::string& type,
                                                                       const std::string& value) {
  buildTree();
  const bool skillsShown = _skillsMenu && _skillsMenu->visible;
  if (type == "skill_description") return skillsShown ? _skillsMenu->getDescriptionBounds() : std::nullopt;
  if (type == "skill_tree") return skillsShown ? _skillsMenu->getTreeBounds() : std::nullopt;
  if (type == "skill") return skillsShown ? _skillsMenu->getOrbBounds(value) : std::nullopt;
  if (type == "trait" || type == "passive")
    return skillsShown ? _skillsMenu->getTypeOrbBounds("passive", value) : std::nullopt;
  if (type == "technique" || type == "attack")
    return skillsShown ? _skillsMenu->getTypeOrbBounds("attack", value) : std::nullopt;
  if (type != "level_up_gem") return std::nullopt;
  GemRef found;
  // "lvlup" means the first gem showing a level-up, in the order the gems were drawn.
  if (value == "lvlup") {
    for (const auto& g : gems)
      if (g->hasLevelUp()) {
        found = g;
        break;
      }
  } else {
    // Split at the first underscore into class and hero: "knight_hero" gives "knight" and "hero",
    // which fits the hero of that class, and any other second part is compared with the handle.
    // Since only the first underscore counts, a handle may contain more of them.
    const size_t cut = value.find('_');
    const std::string cls = value.substr(0, cut);
    const std::string id = cut == std::string::npos ? std::string() : value.substr(cut + 1);
    for (const auto& g : gems) {
      const auto& c = g->char_;
      if (!c || c->get_charClass() != cls) continue;
      if ((id == "hero" && c->get_isHero()) || c->get_handle() == id) {
        found = g;
        break;
      }
    }
  }
  if (!found || !found->btn) return std::nullopt;
  // The gem gives the place and its button the size, so captions and marks around the button don't
  // widen the target.
  return vellum::geom::Rectangle{found->x, found->y, found->btn->get_width(),
                                 found->btn->get_height()};
}

// ---- leaving and respec

bool State_Party::haveSkillsChanged() {
  // One hero with skills that can still be undone is enough. The protected hero is looked at apart
  // from the class lists, here as well as in showConfirmation().
  auto pd = party();
  if (pd->_mcguffin && pd->_mcguffin->get_canUndoSkills()) return true;
  if (pd->_list_characters)
    for (const auto& list : *pd->_list_characters)
      if (list)
        for (const auto& c : *list)
          if (c && c->get_canUndoSkills()) return true;
  return false;
}

void State_Party::showConfirmation() {
  auto pd = party();
  int32_t chars = 0, points = 0;
  if (pd->_mcguffin && pd->_mcguffin->get_canUndoSkills()) {
    chars = 1;
    points = pd->_mcguffin->get_skillPointsSpent();
  }
  if (pd->_list_characters)
    for (const auto& list : *pd->_list_characters)
      if (list)
        for (const auto& c : *list)
          if (c && c->get_canUndoSkills()) {
            ++chars;
            points += c->get_skillPointsSpent();
          }
  // The number of points comes first in the key, then the number of heroes: 3 points on one hero
  // give "$PARTY_CONFIRM_POINTS_X_1". Each language can so word singular and plural on its own.
  const std::string key = std::string("$PARTY_CONFIRM_POINTS_") + (points == 1 ? "1" : "X") +
                          "_" + (chars == 1 ? "1" : "X");
  const std::string body = lexicon::Replace::flags(
      UU::sysTxt(key), std::vector<std::string>{"<CHARS>", "<POINTS>"},
      std::vector<std::string>{std::to_string(chars), std::to_string(points)});
  // Its yes gives up undoing the points for free.
  auto question = make<Popup_Confirmation>(
      UU::sysTxt("$PARTY_CONFIRM_POINTS_TITLE"), body, std::string("confirm_skill_points"),
      Popup_Confirmation::Button{UU::sysTxt("$MISC_YES", "fu"), "btn_yes"},
      Popup_Confirmation::Button{UU::sysTxt("$MISC_CANCEL", "fu"), "btn_cancel"});
  question->keepsOnCancel();
  openSubState(question);
}

// Back works as Continue, but not over a popup and not while rewards are being shown.
void State_Party::onHotKey(const std::string& name, int32_t value, int32_t kind) {
  State_TutorialHaver::onHotKey(name, value, kind);
  // Tested after the base class has had the key, since its handling may have opened a sub-state or
  // destroyed the screen.
  if (kind != 2 || name != "back" || subState || _rewards || get_destroyed()) return;
  // The key does no more than a visible button would: with Continue hidden or absent, nothing
  // happens.
  auto go = _ui ? _ui->getAsset("continue", true) : nullptr;
  if (go && go->visible) onContinue();
}

void State_Party::onContinue() {
  if (haveSkillsChanged())
    showConfirmation();
  else
    leavePartyScreen();
}

void State_Party::leavePartyScreen() {
  if (_rewards && isFinish(_rewards->basic_reward)) {
    // Emptied before endScreen(), which would otherwise pass the kept items on along with the
    // ending.
    _list_items = nullptr;
    if (SoundManager::GAME) SoundManager::GAME->fadeOutAll(0.4);
    endScreen();
    return;
  }
  // The equipment class and type the screen was opened with go back unchanged, apart from the
  // class being put in lower case, along with the kept items or null.
  Main::endPartyScreen(vellum::core::Ascii::lower(enums::ItemClasses::toString(_equip_class)),
                       _equip_type, _list_items, _rewards && _rewards->unlockedNewGamePlus);
}

// Gives an index from 0 to 5. Without exaltation it is 0; a perfect run uses 0 to 2 and any other
// 3 to 5, with the lowest of each three for the best result. Exalted, not perfect, with all at 1
// but not all at 2 gives 3 + 1 = 4.
int32_t State_Party::endingIndex(bool exalted, bool perfect, bool allAtLeast2, bool allAtLeast1) {
  if (!exalted) return 0;
  const int32_t base = perfect ? 0 : 3;
  return base + (allAtLeast2 ? 0 : allAtLeast1 ? 1 : 2);
}

void State_Party::endScreen() {
  if (!_rewards || !_rewards->basic_reward) return;
  auto& r = *_rewards;
  const auto& basic = *r.basic_reward;
  std::string value = basic.value;
  if (isFinish(r.basic_reward)) {
    // Without a status array all three counts are 0, so both comparisons below hold and the best
    // row is used.
    const int32_t total = r.statusArray ? r.countMcguffins(0) : 0;
    const int32_t atLeast1 = r.statusArray ? r.countMcguffins(1) : 0;
    const int32_t atLeast2 = r.statusArray ? r.countMcguffins(2) : 0;
    const int32_t index = endingIndex(r.exalted, r.perfect, atLeast2 == total, atLeast1 == total);
    std::vector<std::string> pieces;
    size_t start = 0;
    // Cuts the value at each bar and keeps empty pieces, so positions stay true: "a||c" gives
    // three, the middle one empty. A value without a bar is a single piece and goes on whole,
    // whatever the index.
    for (;;) {
      const size_t bar = value.find('|', start);
      pieces.push_back(value.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
      if (bar == std::string::npos) break;
      start = bar + 1;
    }
    // An index without a piece hands over the empty text.
    if (pieces.size() >= 2) value = static_cast<size_t>(index) < pieces.size() ? pieces[index] : "";
  }
  Main::endPartyScreen(basic.type, value, _list_items, r.unlockedNewGamePlus);
}

// A missing hero is priced as level 0. Question and payment both ask here, so they agree on the
// price.
int32_t State_Party::getRespecCost(const Ref<Character>& c) {
  return Formula::costRespecCharacter(c ? c->get_level() : 0);
}

void State_Party::onRespec() {
  if (!_selected_char) return;
  auto pd = party();
  const int32_t cost = getRespecCost(_selected_char);
  const int32_t gold = pd->gold;
  // Answers "btn_cancel", so closing a refusal is ignored by the confirm_respec event, which acts
  // on "btn_yes" alone.
  const Popup_Confirmation::Button okay{UU::sysTxt("$MISC_OKAY", "fu"), "btn_cancel"};
  std::string body;
  std::optional<Popup_Confirmation::Button> yes;
  // A level 5 hero with 4 unspent points has nothing to take back, so there is no offer. This is
  // tested before the purse, so such a hero isn't told about money.
  if (_selected_char->skill_points == _selected_char->get_level() - 1) {
    body = UU::sysTxt("$PARTY_NO_POINTS");
  } else if (gold < cost) {
    body = lexicon::Replace::flags(UU::sysTxt("$PARTY_NO_AFFORD"),
                                   std::vector<std::string>{"<COST>", "<SCRAP>"},
                                   std::vector<std::string>{std::to_string(cost), std::to_string(gold)});
  } else {
    body = lexicon::Replace::flags(
        UU::sysTxt("$PARTY_RE_ASSIGN"), std::vector<std::string>{"<NAME>", "<COST>", "<SCRAP>"},
        std::vector<std::string>{_selected_char->get_name(), std::to_string(cost),
                                 std::to_string(gold)});
    // Only this case fills in the yes button, and its presence decides below between a question
    // and a plain notice. The gold is taken later, in getEvent().
    yes = Popup_Confirmation::Button{UU::sysTxt("$MISC_YES", "fu"), "btn_yes"};
  }
  // The single button goes second.
  auto question = make<Popup_Confirmation>(
      std::string(), body, std::string("confirm_respec"), yes,
      yes ? Popup_Confirmation::Button{UU::sysTxt("$MISC_CANCEL", "fu"), "btn_cancel"} : okay);
  // Its yes spends scrap; the single button of a refusal is its one choice.
  if (yes) question->keepsOnCancel();
  openSubState(question);
}

void State_Party::respecCharacter() {
  if (!_selected_char) return;
  // The backup follows the reset, so what it records is the cleared state and not the points just
  // given back.
  _selected_char->respecSkills();
  _selected_char->backupSkills();
  refreshCharacter();
  if (_skillsMenu && _skillsMenu->visible) _skillsMenu->refresh(_selected_char);
}

}  // namespace com::corvanta::vexil

// Registers the screen and its base class with the reflection system; the list of methods is kept
// in describePanel().
VELLUM_DEFINE_CLASS(com::corvanta::vexil::State_Party, "com.corvanta.vexil.State_Party",
                    com::corvanta::vexil::State_TutorialHaver) {
  c.constructor();
  describePanel(c);
}

// ---- character panel: selection and portrait, equipment slots, stat rows, gem rows

namespace com::corvanta::vexil {

namespace {

using kite::addons::ui::KtUI9SliceSprite;
using kite::addons::ui::KtUISprite;

// Lets callers write one test for two cases: a layout that isn't there and a widget that can't be
// had as the wanted type.
template <typename T>
Ref<T> assetAs(const Ref<kite::addons::ui::KtUI>& ui, const std::string& id) {
  return ui ? vellum::core::cast<T>(ui->getAsset(id)) : nullptr;
}

bool spriteModeHD() {
  return OmniData::OMNI && OmniData::OMNI->isSpriteModeHD();
}

// 0 means no style height is known. Callers handle that themselves: updateIcon() and setIcon()
// fall back to a factor of 1, and setStatText() takes the text's height.
int32_t styleHeight(const std::string& id) {
  auto hub = OmniData::OMNI;
  return hub && hub->GRAPHICS ? hub->GRAPHICS->getHeight(id) : 0;
}

std::string uiText(const std::string& key) { return UU::sysTxt(key, "", true); }

std::string itemsText(const std::string& key) {
  auto hub = OmniData::OMNI;
  if (!hub || !hub->LOCALE_DATA) return key;
  // A missing entry shows its key, so a gap in the language data is visible on the slot.
  return hub->LOCALE_DATA->get(key, std::string("items"), true).value_or(key);
}

// The icon name of a stat's row: the kinds of one stat share a picture.
std::string statIconName(const std::string& stat) {
  if (stat == "attack_speed") return "speed";
  if (stat == "defense_abs" || stat == "defense_mult") return "defense";
  if (stat == "regen_abs" || stat == "regen_mult") return "regen";
  return stat;
}

// The item slot of the class at the index; a missing slot reads as one that takes nothing.
Ref<ItemSlot> classSlot(const Ref<Character>& c, size_t index) {
  auto cls =
      c ? (c->class_ptr ? c->class_ptr : PartyData::requireCharacterClass(c->get_charClass()))
        : nullptr;
  if (cls && cls->itemSlots && index < cls->itemSlots->size() && (*cls->itemSlots)[index])
    return (*cls->itemSlots)[index];
  // The pair NonEquip and "none" is what updateEquipIcons() tests for to disable the slot, so a
  // class with a single slot needs no special case there.
  return make<ItemSlot>(enums::ItemClass::NonEquip, std::string("none"));
}

}  // namespace

// Must run before a character is shown, since updateEquipIcons() fills these members' widgets. All
// four texts start hidden, and that method shows the one that fits each slot, if any.
void State_Party::findSlotWidgets() {
  spr_equip1 = assetAs<KtUISprite>(_ui, "equip_1_icon");
  txt_equip1_noWeapon = assetAs<KtUIText>(_ui, "equip_1_no_weapon_txt");
  txt_equip1_weapon = assetAs<KtUIText>(_ui, "equip_1_weapon_txt");
  spr_equip2 = assetAs<KtUISprite>(_ui, "equip_2_icon");
  txt_equip2_noArmor = assetAs<KtUIText>(_ui, "equip_2_no_armor_txt");
  txt_equip2_armor = assetAs<KtUIText>(_ui, "equip_2_armor_txt");
  for (const auto& t : {txt_equip1_noWeapon, txt_equip1_weapon, txt_equip2_noArmor, txt_equip2_armor})
    if (t) t->set_visible(false);
}

void State_Party::showCharacter(const Ref<Character>& c) {
  if (!c) return;
  // The same hero again changes only slots and stats. Name, portrait and level aren't written on
  // this way, so whoever changes a name or a look updates those widgets directly, as the confirm
  // events do.
  if (c == _selected_char) {
    updateEquipIcons();
    setStatTexts(c);
    return;
  }
  // Stored before anything is drawn, because updateEquipIcons() takes the hero from this member
  // and not from the argument.
  _selected_char = c;
  updateIcon(c);
  if (auto t = assetAs<KtUIText>(_ui, "selected_character_name"))
    t->set_text(kite::addons::ui::U::FU(c->get_name()));
  if (auto t = assetAs<KtUIText>(_ui, "selected_character_level"))
    t->set_text(UU::FU(uiText("$MISC_LEVEL")) + " " + std::to_string(c->get_level()));
  setText("selected_character_class", UU::FU(uiText("$CLASS_" + c->get_charClass())));
  setStatTexts(c);
  if (auto b = assetAs<KtUIButton>(_ui, "redesign"))
    if (auto label = b->getLabel())
      label->set_text(UU::FU(uiText(c->get_isHero() ? "$PARTY_RENAME" : "$PARTY_REDESIGN")));
  updateEquipIcons();
}

// Draws the hero's portrait into the layout's spot, standing on its lower edge. Small art is
// enlarged, and if it then grows taller than the spot it is let down a little.
void State_Party::updateIcon(const Ref<Character>& c) {
  if (!_ui || !c) return;
  // The former portrait is removed first; the new one takes over its name.
  if (_ui->hasAsset("selected_character_icon_graphic"))
    _ui->removeAsset("selected_character_icon_graphic", true);
  auto spot = _ui->getAsset("selected_character_icon");
  auto factory = OmniData::OMNI ? OmniData::OMNI->factory_defender : nullptr;
  if (!spot || !factory) return;
  // The original style's factor for its own art: the icon draws HD art at the same size.
  const double spotH = spot->get_height();
  // The factor compares the spot with the style's portrait height: a spot of 180 and a style of 90
  // give 2.
  const int32_t styleH = styleHeight("party_character_portrait");
  // A style without a height gives the art at its own size.
  const double f = styleH > 0 ? spotH / styleH : 1;
  auto portrait = factory->getIcon(c, nullptr, false, true, false, -1, f);
  if (!portrait) return;
  double extra = 0;
  // The small original art shows doubled, decided at the 600-row design and shown at the
  // screen's unit: twice the design's whole factor, over the factor the art was drawn with.
  const double unit = std::max(1.0, UU::pt600(1));
  if (f < 2 * unit) {
    // With a unit of 1, a factor of 1.5 and art drawn at 1, this gives 2 * 1 * 1 / 1 = 2. The tiny
    // addition keeps a ratio that should be whole from dropping a step: 1.9999999999 still counts
    // as 2.
    const double k =
        2 * unit * std::max(1.0, std::floor(f / unit + 1e-9)) / SquareScale::wholeFactor(f);
    auto pixels = portrait->updateFramePixels();
    // The visible part is measured, not the whole picture, so empty rows above a small figure
    // don't prevent the enlargement.
    const auto bounds = UU::transparentBounds(pixels);
    // Enlarged only if the figure stays under 1.4 times the spot: for a spot of 100 and a scale of
    // 2, a figure 60 high makes 120 and passes, one of 75 makes 150 and keeps its size.
    if (spotH * 1.4 > k * bounds.height) {
      // The hitbox follows the scale, or the width and height used for placing below would still
      // be the old ones.
      portrait->scale->set(k, k);
      portrait->updateHitbox();
      if (k * bounds.height > spotH) {
        // Moves a figure that is too tall downwards. With a spot of 100, a drawn height of 120 and
        // 4 empty rows at scale 2, this is 4 + 20 = 24, more than 22, and so it is held at 22.
        extra = bounds.y * k / 2 + (k * bounds.height - spotH);
        if (extra > spotH * 0.22) extra = std::trunc(spotH * 0.22);
      }
    }
  }
  portrait->set_x(spot->x + (spot->get_width() - portrait->get_width()) * 0.5);
  portrait->set_y(spot->y + (spotH - portrait->get_height()) + extra);
  _ui->addAsset(portrait, "selected_character_icon_graphic", "character", true);
  // A lowered portrait reaches over the equipment slots and was added last, so the slots are
  // brought in front of it again.
  if (extra > 0) buttonsOnTop();
}

// Takes each widget out without destroying it and adds it again, which puts it last in drawing
// order. The list's order is therefore the stacking: buttons, frame, icons, texts.
void State_Party::buttonsOnTop() {
  if (!_ui) return;
  // In the character panel's group, as they are laid out: outside it a slot's icon stayed
  // drawn over the rewards once the panel was hidden.
  for (const char* id : {"equip_1", "equip_2", "item_selecter", "equip_1_icon",
                         "equip_1_no_weapon_txt", "equip_1_weapon_txt", "equip_2_icon",
                         "equip_2_no_armor_txt", "equip_2_armor_txt"})
    if (auto w = _ui->removeAsset(id, false)) _ui->addAsset(w, id, "character", true);
}

// Goes over the two slots twice: first for what the hero wears, with icon and tooltip, then for
// what the class allows, with enabled state and slot text.
void State_Party::updateEquipIcons() {
  auto c = _selected_char;
  auto pd = party();
  if (!c || !pd) return;
  const bool hd = spriteModeHD();
  auto tips = tooltips;
  struct Slot {
    ButtonRef btn;
    UISpriteRef icon;
    TextRef unusable, typeName;
  };
  const Slot slots[] = {{btn_equip1, spr_equip1, txt_equip1_noWeapon, txt_equip1_weapon},
                        {btn_equip2, spr_equip2, txt_equip2_noArmor, txt_equip2_armor}};
  for (int32_t i = 0; i < 2; ++i) {
    const Slot& s = slots[i];
    auto equipped = pd->getEquippedItem(c, i, std::nullopt);
    // Wiped in every case, since icons are stamped onto the same sprite and an emptied slot would
    // keep the old picture.
    if (s.icon) UU::clearSprite(s.icon);
    if (equipped) {
      auto item = pd->fetchItem(equipped);
      if (item && s.icon && OmniData::OMNI->itemIndex) {
        auto icon = OmniData::OMNI->itemIndex->getIcon(item->itemClass, item->itemType, item->level,
                                                       true, s.icon->get_height(), nullptr, hd);
        if (icon) UU::stampCentered(s.icon, icon);
      }
      if (item && s.btn && tips) {
        auto data = make<kite::addons::ui::TooltipData>();
        data->title = item->get_name();
        data->body = GameTexts::getItemDescription(item);
        data->anchor = make<kite::addons::ui::Anchor>(0.0, 0.0, "right", "center", "left", "center");
        tips->add(s.btn, data);
      }
    } else if (s.btn && tips) {
      // An empty slot has nothing to describe; without this the tooltip of the item taken off
      // would remain.
      tips->remove(s.btn);
    }
  }
  for (int32_t i = 0; i < 2; ++i) {
    const Slot& s = slots[i];
    auto slot = classSlot(c, i);
    const std::string type = slot->type.value_or(std::string());
    if (slot->itemClass == enums::ItemClass::NonEquip || type == "none") {
      // A class that takes nothing here gets a dead button and the "unusable" text instead of a
      // slot name.
      if (s.btn) UU::setButtonEnabled(s.btn, false);
      if (s.unusable) s.unusable->set_visible(true);
      if (s.typeName) s.typeName->set_visible(false);
      if (_selected_item_slot == i && _item_selecter) _item_selecter->set_visible(false);
      continue;
    }
    if (s.btn) UU::setButtonEnabled(s.btn, true);
    if (_ui && _ui->get_currMode() == "equip" && _item_selecter) _item_selecter->set_visible(true);
    if (s.unusable) s.unusable->set_visible(false);
    if (s.typeName) {
      // Accessories are named by their type, other items by their class: a type of "ring" looks up
      // "$ITM_ACC_RING_NAME".
      const std::string key =
          slot->itemClass == enums::ItemClass::Accessory
              ? "$ITM_ACC_" + UU::upperText(type) + "_NAME"
              : "$ITEM_" + UU::upperText(enums::ItemClasses::toString(slot->itemClass)) + "_NAME";
      s.typeName->set_text(UU::FU(itemsText(key)));
      // The slot's name is a hint for an empty place only; over a worn item it would cover the
      // icon.
      s.typeName->set_visible(!pd->getEquippedItem(c, i, std::nullopt));
    }
  }
}

// Walks the stats in the order of the list and writes each to a fixed field or to the next free
// row. Rows are numbered from 1 in each group, so the list's order is also the order on screen.
void State_Party::setStatTexts(const Ref<Character>& c) {
  if (!c) return;
  auto hub = OmniData::OMNI;
  int32_t offense = 1;
  int32_t defense = 1;
  auto bonus = c->getEquipBonus();
  Ref<DefenderStats> totals;
  for (const std::string& stat : CreatureStats::getList()) {
    auto bucket = hub ? hub->getStatBucket(stat) : nullptr;
    Ref<Item> affecting;
    // If several worn items affect a stat, the last one found gives the icon.
    if (c->items && hub && hub->itemIndex)
      for (const auto& item : *c->items)
        if (item && hub->itemIndex->doesItemAffectStat(item, stat)) affecting = item;
    // A stat without data takes no row, and the following one moves up.
    if (!bucket) continue;
    const std::string label =
        UU::upperText(uiText(UU::upperText(bucket->name.value_or(stat)))) + ": ";
    // Computed once, at the first stat that has data, and used for all that follow.
    if (!totals) totals = c->getStats(true, false, -1, true);
    const double total = totals ? totals->get(stat) : 0;
    const double extra = bonus ? bonus->get(stat) : 0;
    const std::string value = bucket->print(total, extra);
    auto row = [&](const std::string& group, int32_t& counter) {
      // The number is part of the widgets' names: the second offence row uses
      // "stat_offense_2_text", "stat_offense_2_value" and "stat_offense_2" for the icon's place.
      const std::string p = group + std::to_string(counter);
      setText(p + "_text", UU::FU_(uiText(UU::upperText(bucket->name.value_or(stat)))));
      setStatText(p + "_value", value, affecting);
      setIcon(p, stat);
      ++counter;
    };
    if (stat == "hp") {
      setStatText("selected_character_hp",
                  UU::upperText(uiText(UU::upperText(bucket->shortName))) + ": " + value, nullptr);
    } else if (stat == "psi") {
      // At zero the field is emptied instead of showing a 0, so the line disappears for heroes
      // without it.
      setStatText("selected_character_psi", total > 0 ? label + value : std::string(), nullptr);
    } else if (stat == "xp") {
      setStatText("selected_character_xp", label + value, nullptr);
    } else if (stat == "attack" || stat == "range" || stat == "attack_speed") {
      row("stat_offense_", offense);
    } else if (stat == "defense_abs" || stat == "defense_mult" || stat == "regen_abs" ||
               stat == "regen_mult" || stat == "dodge") {
      row("stat_defense_", defense);
    }
  }
  updateEquipIcons();
}

void State_Party::setText(const std::string& id, const std::string& text) {
  auto field = assetAs<KtUIText>(_ui, id);
  if (!field) return;
  // Parts between two @ signs are shown in yellow and the signs themselves dropped: "12 @+3@"
  // reads "12 +3" with the second number coloured. Text without the sign takes the plain way.
  if (text.find('@') == std::string::npos) {
    field->set_text(text);
    return;
  }
  auto yellow = make<kite::text::KtTextFormat>(kite::util::KtColor(0xFFFF00u));
  field->applyMarkup(text, {make<kite::text::KtTextFormatMarkerPair>(yellow, "@")});
}

// Writes a value and, for an item that affects it, a small icon of that item behind the text.
// Without an item the icon is hidden rather than removed, to be used again.
void State_Party::setStatText(const std::string& id, const std::string& text,
                              const Ref<Item>& item) {
  setText(id, text);
  if (!_ui) return;
  const double h = styleHeight("item");
  auto icon = assetAs<KtUISprite>(_ui, id + "_item");
  auto field = assetAs<KtUIText>(_ui, id);
  if (!item) {
    // Comes after the text is set, so colours from the markup, or left from an earlier item, are
    // gone when no item is involved.
    if (field) field->clearFormats();
    if (icon) icon->set_visible(false);
    return;
  }
  const double textH = field ? field->get_height() : 0;
  // The small art is used when the line is less than 1.25 times its height. With a style height of
  // 16 the limit is 20: a line of 18 takes small art at 16, one of 24 takes big art at 24. A style
  // height of 0 leads to big art.
  const bool big = !(1.25 * h > textH);
  const double size = big ? textH : h;
  if (icon) {
    icon->set_visible(true);
    // Taken out without being destroyed, since the line after this branch adds the same sprite
    // again and thereby puts it on top.
    _ui->removeAsset(id + "_item", false);
  } else {
    icon = make<KtUISprite>(0.0, 0.0);
  }
  _ui->addAsset(icon, id + "_item", "character", true);
  if (OmniData::OMNI && OmniData::OMNI->itemIndex)
    OmniData::OMNI->itemIndex->getIcon(item->itemClass, item->itemType, item->level, big, size,
                                       icon, spriteModeHD());
  if (field) {
    const double textWidth = field->textField ? field->textField->get_textWidth() : 0;
    // Placed by the width of the written text, not of the field, so the icon follows a short value
    // closely and moves when the value changes.
    icon->set_x(std::trunc(field->x + textWidth + UU::pt600(4)));
    icon->set_y(std::trunc((field->get_height() - icon->get_height()) * 0.5 + field->y +
                           UU::pt600(2)));
  }
}

// The layout's widget only marks the place: it is hidden, and a sprite named after it with "_icon"
// is drawn over its middle. That sprite is made on the first call and used again afterwards.
void State_Party::setIcon(const std::string& id, const std::string& stat) {
  if (!_ui || !_ui->hasAsset(id)) return;
  auto place = _ui->getAsset(id);
  place->set_visible(false);
  auto icon = assetAs<KtUISprite>(_ui, id + "_icon");
  if (!icon) {
    icon = make<KtUISprite>(0.0, 0.0);
    _ui->addAsset(icon, id + "_icon", "character", true);
  }
  std::optional<std::string> key;
  try {
    if (spriteModeHD()) {
      key = kite::addons::ui::U::loadImageScaleToHeight(
"_hd/ui/doodads/stat_" + statIconName(stat), place->get_height());
    } else {
      // The original art is enlarged by the factor wholeFactor() gives and without smoothing,
      // which keeps its pixels square. The HD art above is fitted to the exact height instead. An
      // unknown style height counts as a ratio of 1.
      const int32_t styleH = styleHeight("stat");
      const double factor = SquareScale::wholeFactor(styleH > 0 ? place->get_height() / styleH : 1);
      key = kite::addons::ui::U::loadMonoScaledImage(
          "_orig/ui/doodads/stat_" + statIconName(stat), factor,
          kite::addons::ui::ScaleOptions{.smooth = false});
    }
  } catch (const vellum::core::Error&) {
    // A stat without a picture keeps its placeholder's place empty.
    key.reset();
  }
  if (key) icon->loadGraphic(*key);
  icon->set_x(std::floor(place->x + (place->get_width() - icon->get_width()) * 0.5));
  icon->set_y(std::floor(place->y + (place->get_height() - icon->get_height()) * 0.5));
}


// -- gem rows

namespace {

// The clone of a layout template, made visible (the templates are hidden once the gems exist).
template <typename T>
Ref<T> cloneOf(const Ref<T>& w) {
  // A missing template gives a null clone, which makeGem() accepts for the gold mark; for the
  // button there must be one.
  if (!w) return nullptr;
  auto copy = vellum::core::cast<T>(w->clone());
  if (copy) copy->set_visible(true);
  return copy;
}

// A panel's caption from the template: given its words first, as its height is measured with
// them (the empty template is shorter than a line of the scaled font), then set on the panel's
// top, one pixel into it.
void addCaption(kite::addons::ui::KtUI& ui, const Ref<KtUIText>& templ,
                const std::string& words, double x, double top, const std::string& id) {
  auto caption = cloneOf(templ);
  if (!caption) return;
  caption->set_text(words);
  caption->set_x(x);
  // With a panel at 100 and a caption 20 high this gives 81, so the caption's lower edge reaches
  // 101.
  caption->set_y(top - caption->get_height() + 1);
  ui.addAsset(caption, id, "gems", true);
}

// The gem around the button, which it is built at (0, 0) with the gold mark in its place
// beside it, and then placed.
Ref<LevelUpGem> makeGem(const Ref<Character>& c, const Ref<KtUIButton>& btn,
                        const Ref<KtUIText>& name, const Ref<KtUIText>& lvl,
                        const Ref<KtUIText>& bonus, const Ref<kite::KtSprite>& item,
                        const Ref<KtUIButton>& gold, double x, double y) {
  if (gold) {
    // Turned into an offset from the button before the button itself moves to 0: gold at 230
    // beside a button at 200 becomes 30. Done in the other order, the offset would be lost.
    gold->set_x(gold->x - btn->x);
    gold->set_y(gold->y - btn->y);
  }
  btn->set_x(0);
  btn->set_y(0);
  auto gem = make<LevelUpGem>(c, btn, name, lvl, bonus, item, gold);
  gem->set_x(x);
  gem->set_y(y);
  return gem;
}

}  // namespace

// Collects the template widgets and lays out the party. Type 1 makes gems in numbered panels; the
// other type draws an empty grid and leaves gems empty, which animateGems() allows for.
void State_Party::setupEV(int32_t type, const Ref<kite::KtSprite>&) {
  _btn_char_mcguffin = assetAs<KtUIButton>(_ui, "character_mcguffin");
  _btn_char_mcguffin_gold = assetAs<KtUIButton>(_ui, "character_mcguffin_gold");
  _btn_char = assetAs<KtUIButton>(_ui, "character");
  _btn_char_gold = assetAs<KtUIButton>(_ui, "character_gold");
  _txt_char = assetAs<KtUIText>(_ui, "character_text");
  _txt_lvl_char = assetAs<KtUIText>(_ui, "character_lvl_text");
  _txt_bonus_char = assetAs<KtUIText>(_ui, "character_bonus_text");
  _spr_char_item = _ui->getAsset("character_item");
  _selecter = assetAs<KtUI9SliceSprite>(_ui, "selecter");
  if (type == 1) {
    _panel_text = assetAs<KtUIText>(_ui, "panel_text");
    // Six panels, numbered 0 to 5, with six places each. panel_6 isn't among them, as
    // drawMcguffinGem() uses it.
    _counter = 0;
    _counterMax = 6;
    _curr_charMax = 6;
    _main_char_btn = drawMcguffinGem(true);
    if (_DRAM_GEMS_IMMEDIATELY) drawNextGemSet(nullptr);
    return;
  }
  auto inset = _ui->getAsset("inset");
  auto panel0 = _ui->getAsset("panel_0");
  auto panel3 = _ui->getAsset("panel_3");
  // Every measure of the grid comes from these three, so a layout lacking one is refused by name
  // before anything is computed.
  if (!inset || !panel0 || !panel3)
    throw vellum::core::Error("ui/state_party: the grid needs \"inset\", \"panel_0\" and \"panel_3\"");
  const double gap = panel0->y - inset->y;
  // Seven cells and eight gaps fill the height. An inset 400 high with gaps of 8 leaves 336, so
  // each cell is 48 high and the next starts 56 further down.
  const double cell = (inset->get_height() - 8 * gap) / 7;
  const double top = inset->y + gap;
  _locX = 0;
  _locY = top;
  // Thirteen cells: 0 to 5 go down the left column, 6 to 11 down the right, and 12 is the seventh
  // of the left. The seventh place on the right is kept for Continue.
  for (int32_t r = 0; r <= 12; ++r) {
    _locX = r <= 5 ? panel0->x : panel3->x;
    if (r == 6) _locY = top;
    if (r == 12) {
      _locY = top + 6 * (gap + cell);
      _locX = panel0->x;
    }
    _ui->add(make<KtUI9SliceSprite>(_locX, _locY, kite::system::KtGraphicAsset(),
                                    vellum::geom::Rectangle(0, 0, panel0->get_width(), cell)));
    _locY += gap + cell;
  }
  if (auto go = assetAs<KtUIButton>(_ui, "continue")) {
    go->set_x(panel3->x);
    go->set_y(top + 6 * (gap + cell));
    go->resize(go->get_width(), cell);
  }
  // Removed last, since the positions of the cells and of Continue were read from them.
  for (int32_t i = 0; i <= 6; ++i) _ui->removeAsset("panel_" + std::to_string(i), true);
}

State_Party::GemRef State_Party::drawMcguffinGem(bool cleanup) {
  auto spot = _ui->getAsset("panel_6");
  auto pd = party();
  // Missing templates end the set-up here with a clear message; further down they would fail as
  // null pointers.
  if (!spot || !_btn_char_mcguffin || !_txt_char || !_txt_lvl_char || !_txt_bonus_char ||
      !_spr_char_item)
    throw vellum::core::Error("ui/state_party: the protected hero's gem templates are missing");
  auto btn = cloneOf(_btn_char_mcguffin);
  // The button gets its final size before the gem is built around it.
  btn->resize(spot->get_width(), spot->get_height());
  auto gem = makeGem(pd ? pd->_mcguffin : nullptr, btn, cloneOf(_txt_char), cloneOf(_txt_lvl_char),
                     cloneOf(_txt_bonus_char), _spr_char_item, cloneOf(_btn_char_mcguffin_gold),
                     spot->x, spot->y);
  gems.push_back(gem);
  addCaption(*_ui, _panel_text, UU::FU_(uiText("$CLASS_MCGUFFIN")), spot->x, spot->y,
             "gemtext_mcguffin");
  _ui->addAsset(gem, "gem_mcguffin", "gems", true);
  if (cleanup) {
    // Hidden and not removed: the class gems drawn next are still cloned from these.
    // finishSetupEV() removes those no longer needed.
    for (const char* id : {"panel_text", "character", "character_mcguffin", "character_mcguffin_gold",
                           "character_gold", "character_text", "character_lvl_text",
                           "character_bonus_text"})
      if (auto w = _ui->getAsset(id)) w->set_visible(false);
    auto regroupSelecter = [&] {
      // Taking the frame out and adding it again puts it after the gems added so far, so it is
      // drawn over them.
      if (auto w = _ui->removeAsset("selecter", false)) {
        _selecter = vellum::core::cast<KtUI9SliceSprite>(w);
        _ui->addAsset(w, "selecter", "gems", true);
      }
    };
    regroupSelecter();
    selectGem(_main_char_btn, pd ? pd->_mcguffin : nullptr);
    regroupSelecter();
  }
  return gem;
}

// Moves on to the next class that may be shown and prepares its panel and caption. False means the
// classes have run out or this one has no members; the class is used up all the same, and the
// caller leaves that panel empty.
bool State_Party::getNextCharClass() {
  _char_class = nullptr;
  auto hub = OmniData::OMNI;
  auto pd = party();
  const auto& classes = hub ? hub->list_classes : nullptr;
  auto hiddenInPlus = [&](const std::string& id) {
    // These classes are hidden only in the plus game; otherwise the list isn't looked at.
    if (!hub->PLAY_PLUS || !pd || !pd->plus_classes_hidden) return false;
    const auto& list = *pd->plus_classes_hidden;
    return std::find(list.begin(), list.end(), id) != list.end();
  };
  while (classes && _curr_class < static_cast<int32_t>(classes->size())) {
    auto cls = (*classes)[_curr_class];
    // Advanced before the tests, so a skipped class isn't met again and the loop comes to an end.
    ++_curr_class;
    if (!cls || cls->isHidden || cls->id == "mcguffin" || hiddenInPlus(cls->id)) continue;
    _char_class = cls;
    break;
  }
  if (!_char_class) return false;
  if (!pd || pd->countCharacters(_char_class->id) <= 0) {
    _char_class = nullptr;
    _list_chars = nullptr;
    return false;
  }
  // The panel goes by rounds, not by the class's place in the list: if the first class is hidden,
  // the second one still starts in panel_0.
  _panel = _ui->getAsset("panel_" + std::to_string(_counter));
  if (!_panel) throw vellum::core::Error("ui/state_party: no \"panel_" + std::to_string(_counter) + "\"");
  _locX = _panel->x;
  _locY = _panel->y;
  addCaption(*_ui, _panel_text, UU::FU_(uiText(_char_class->name + "_PL")), _locX, _locY,
             "gemtext_class:" + std::to_string(_curr_class));
  _list_chars = pd->getCharactersFromClass(_char_class->id);
  return true;
}

// Draws all panels in one call. With a maximum of 6, rounds 0 to 5 each take a panel and the round
// at 6 finishes the set-up.
void State_Party::drawNextGemSet(const Ref<kite::util::KtTimer>&) {
  // One panel a round; the loop stands for the call again with no timer.
  while (true) {
    if (_counter < _counterMax) {
      const bool drawn = getNextCharClass();
      _curr_char = 0;
      if (drawn)
        for (int32_t i = 0; i < _curr_charMax; ++i) drawNextClassGem(nullptr);
      ++_counter;
    } else if (_counter == _counterMax) {
      // Sets both counters to 0. The step after it makes the counter 1, which is above the maximum
      // of 0, and the loop ends.
      finishSetupEV(_main_char_btn);
      ++_counter;
    }
    if (!(_counterMax >= _counter)) break;
  }
}

void State_Party::drawNextClassGem(const Ref<kite::util::KtTimer>&) {
  if (_curr_char < _curr_charMax) {
    // An empty place shows no name, level or items: its gem only reads the templates' font and
    // copies the level text for its hidden level-up line.
    const bool hero = _list_chars && _curr_char < static_cast<int32_t>(_list_chars->size()) &&
                      (*_list_chars)[_curr_char];
    if (hero)
      drawLevelUpGemEV1(cloneOf(_btn_char), cloneOf(_txt_char), cloneOf(_txt_lvl_char),
                        cloneOf(_txt_bonus_char), cloneOf(_btn_char_gold));
    else
      drawLevelUpGemEV1(cloneOf(_btn_char), _txt_char, _txt_lvl_char, nullptr,
                        cloneOf(_btn_char_gold));
    ++_curr_char;
    // Runs on across panels and counts empty places too, as it becomes part of the gem's name and
    // tells animateGems() how many names to look up.
    ++_gem_count;
  } else {
    _curr_char = 0;
    ++_counter;
  }
}

// Builds one gem at the current place and moves the place down a row. A place beyond the class's
// members gets a gem without a character.
void State_Party::drawLevelUpGemEV1(const ButtonRef& btn, const TextRef& name, const TextRef& lvl,
                                    const TextRef& bonus, const ButtonRef& gold) {
  if (!btn || !_panel) return;
  Ref<Character> c;
  if (_list_chars && _curr_char < static_cast<int32_t>(_list_chars->size()))
    c = (*_list_chars)[_curr_char];
  // The fourth place starts the second column. In a panel at 100 that is 150 high, places 0 to 2
  // stand at 100, 150 and 200, and place 3 goes back to 100, half the panel's width to the right.
  if (_curr_char == 3) {
    _locY = _panel->y;
    _locX = _panel->x + _panel->get_width() * 0.5;
  }
  if (_curr_char == 0) btn->resize(_panel->get_width() * 0.5, _panel->get_height() / 3);
  // The gold button goes along only when there are rewards; on the ordinary screen the gem gets
  // null for it.
  auto gem = makeGem(c, btn, name, lvl, bonus, _spr_char_item, _rewards ? gold : nullptr, _locX,
                     _locY);
  gems.push_back(gem);
  _locY += _panel->get_height() / 3;
  _ui->addAsset(gem, "gem_" + std::to_string(_gem_count), "gems", true);
  if (!c) {
    // Greyed and inactive, yet still part of gems, so code going through that list must expect a
    // null char_.
    gem->set_color(0xA0A0A0);
    gem->set_active(false);
    // An empty place presses nothing: no stop of the keys' and the pad's hand, which Down
    // from the keeper's wide card took onto the empty place under its middle.
    if (gem->btn) gem->btn->pointerOnly = true;
  }
}

// Clears away what the drawing needed: templates, counters and references. The selection frame is
// taken out first without being destroyed, so it outlives the layout's container, which drawGems()
// removes afterwards.
void State_Party::finishSetupEV(const GemRef& gem) {
  if (auto w = _ui->removeAsset("selecter", false))
    _selecter = vellum::core::cast<KtUI9SliceSprite>(w);
  for (const char* id : {"panel_text", "character", "character_gold", "character_text",
                         "character_item", "character_lvl_text", "character_bonus_text"})
    _ui->removeAsset(id, true);
  auto pd = party();
  // With rewards nobody is selected, so the results stay in front. Otherwise the protected hero's
  // card is the first shown.
  if (!_rewards) selectGem(gem, pd ? pd->_mcguffin : nullptr);
  // _gem_count isn't reset with these, because animateGems() still needs it.
  _counter = _counterMax = 0;
  _locX = _locY = 0;
  _curr_char = _curr_charMax = _curr_class = 0;
  _panel = nullptr;
  _panel_text = nullptr;
  _list_chars = nullptr;
  _main_char_btn = nullptr;
  _char_class = nullptr;
  _btn_char = _btn_char_gold = nullptr;
  _txt_char = _txt_lvl_char = _txt_bonus_char = nullptr;
}

// Pays each hero's experience at once and lets the gems count it up for show, so the data is
// complete and saved however long the animation takes.
void State_Party::animateGems() {
  auto hub = OmniData::OMNI;
  auto pd = party();
  auto table = hub ? hub->level_up_table : nullptr;
  // Without a table every requirement is 0, which the counting below takes as no level to gain.
  auto req = [&](int32_t level) { return table ? table->getExpForLevel(level) : 0; };
  auto member = [](const Ref<Character>& h) -> std::optional<Formula::Member> {
    if (!h) return std::nullopt;
    return Formula::Member{h->get_level(), h->get_isHero()};
  };
  auto total = Formula::TotalExp([table](int32_t level) {
    return table ? table->getTotalExpForLevel(level) : 0;
  });
  // The hero's share, its levels and points; the gem, when there is one, counts it up.
  auto award = [&](const Ref<Character>& hero, const GemRef& gem) {
    const int32_t level = hero->get_level();
    const int32_t next = req(level + 1);
    // The boost compares the hero with the hero of the same class, if the party has one, and works
    // from the total experience each level stands for.
    int32_t gain = Formula::xpCatchUpBoost(member(hero),
                                           member(pd ? pd->getHero(hero->get_charClass()) : nullptr),
                                           Num::heldInt(_share_exp), total);
    // Absent heroes and those at the cap gain nothing and are darkened. The next test comes
    // afterwards on purpose: a capped hero who took part is lit again, still without a gain.
    if (hero->get_absent() || hero->get_at_level_cap()) {
      if (gem) gem->set_dark(true);
      gain = 0;
    }
    if (gem && hero->get_onField()) gem->set_dark(false);
    // A level is gained when the experience reaches the requirement; a requirement of 0 or
    // less (past the table) ends the count and the rest stays as experience.
    auto thresholds = std::make_shared<std::vector<double>>(1, next);
    const double xp = hero->_xp;
    double remaining = xp + gain;
    int32_t levels = 0;
    if (next > 0) {
      // A level 3 hero with 80 and a gain of 150 has 230. Reaching level 4 takes 100 and leaves
      // 130, level 5 takes 120 and leaves 10; if the next requirement is higher, the hero ends at
      // level 5 with 10. Each requirement is stored so the gem can fill its bar level by level.
      while (thresholds->back() > 0 && remaining >= thresholds->back()) {
        remaining -= thresholds->back();
        // At this point levels hasn't been raised yet, hence the 2: from level 3 the first pass
        // asks for level 5, the one after the level just reached.
        thresholds->push_back(req(level + levels + 2));
        ++levels;
      }
      if (gem) gem->animate(level, thresholds, xp, gain);
    }
    hero->set_level(level + levels);
    // One point for each level. The backup below is made after this, so it includes the new
    // points.
    hero->skill_points += levels;
    hero->_xp = heldSum(remaining);
    hero->backupSkills();
  };
  if (gems.empty()) {
    // The grid of a party of many classes has no gems: the heroes still get their share.
    if (auto all = pd ? pd->getAllCharacters(true) : nullptr)
      for (const auto& hero : *all)
        if (hero) award(hero, nullptr);
  } else {
    // -1 stands for the protected hero's gem, whose name has no number; the rest are numbered in
    // the order they were drawn. Names without a gem are passed over.
    for (int32_t i = -1; i < _gem_count; ++i) {
      auto gem = vellum::core::cast<LevelUpGem>(
          _ui->getAsset(i < 0 ? std::string("gem_mcguffin") : "gem_" + std::to_string(i)));
      if (!gem) continue;
      if (!gem->char_) {
        gem->set_dark(true);
        continue;
      }
      award(gem->char_, gem);
    }
  }
  _rewardsPaid = true;
  // Paid: the win shown no longer waits in the slot.
  if (auto progress = _rewards && !_rewards->pending.empty() && OmniData::OMNI
                          ? OmniData::OMNI->get_currGameProgress()
                          : nullptr)
    progress->gotYouGot("battle", _rewards->pending);
  // By now gold and items from setupRewards() and the experience above are all in the party's
  // data, so one save holds the whole result. An earlier one could store a battle half paid.
  Main::saveGame();
  // The results and level-ups shown are the ones on disk.
  Main::slotOnDisk();
}

// Lists the pictures this screen will show, so they can be fetched before it opens. It has to
// follow the naming used by the drawing code; a name that differs there would simply be loaded
// later. Without a hub or a party the list is empty.
std::vector<std::string> State_Party::picturesFor(const Ref<RewardParameters>& rewards) {
  std::vector<std::string> ids;
  auto hub = OmniData::OMNI;
  auto pd = hub ? party() : nullptr;
  if (!pd) return ids;
  // Keeps the first mention and its place, so what is needed soonest stays in front and nothing is
  // listed twice.
  const auto add = [&](const std::vector<std::string>& more) {
    for (const auto& id : more)
      if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
  };
  auto factory = hub->factory_defender;
  // The last argument chooses between the cropped picture for a gem and the full one for the
  // character panel; the protected hero needs both.
  const auto icon = [&](const Ref<Character>& c, bool crop) {
    if (factory && c)
      add(kite::editors::EntitySprite::picturesOf(
          factory->getIconGraphic(c, nullptr, "icon", false, true, crop)));
  };
  // The protected hero's gem, the bubble of its points and the panel showing it.
  icon(pd->_mcguffin, true);
  add({kite::addons::ui::U::gfx("pt_bubble", "_hd", "ui", "doodads")});
  icon(pd->_mcguffin, false);
  const bool hd = spriteModeHD();
  // Uses the same folders and icon names as setIcon(). Stats without data get no row, and names
  // without a picture are dropped, as setIcon() leaves their place empty too.
  for (const std::string& stat : CreatureStats::getList()) {
    if (!hub->getStatBucket(stat)) continue;
    const std::string folder = hd ? "_hd" : "_orig";
    const std::string id = kite::addons::ui::U::gfx(folder + "/ui/doodads/stat_" + statIconName(stat));
    if (vellum::Assets::exists(id, "IMAGE")) add({id});
  }
  if (pd->_mcguffin) add(UI_SkillsMenu::picturesFor(pd->_mcguffin));
  // Then every hero's gem, and the strips of the items each wears, in both sizes: the gems
  // and the equipment panel take one or the other by the layout's measures.
  if (auto all = pd->getAllCharacters(false)) {
    for (const auto& c : *all) icon(c, true);
    // Looks at slots 0 and 1, the same two updateEquipIcons() draws. The test for the hero stands
    // in the loop's condition, so a null entry gets no rounds.
    for (const auto& c : *all)
      for (int32_t slot = 0; slot < 2 && c; ++slot) {
        const auto entry = pd->getEquippedItem(c, slot, std::nullopt);
        const Ref<Item> item = entry && hub->itemIndex ? pd->fetchItem(entry) : nullptr;
        if (!item) continue;
        for (const bool big : {false, true}) {
          const std::string id = ItemIndex::iconPicture(item->itemClass, item->itemType, big, hd);
          try {
            if (vellum::Assets::exists(id, "IMAGE")) add({id});
          } catch (const vellum::core::Error&) {
            // A type holding ".." names no picture; the icon is left out as getIcon leaves it.
          }
        }
      }
  }
  // The layout's own frames, boxes and bars and the UI's button and tooltip: from the map, with
  // no rewards to hide behind, the whole screen is built in its opening frame.
  add({kite::addons::ui::U::gfx("_hd/ui/gem_frame"),
       kite::addons::ui::U::gfx("_hd/ui/chrome/vertical_gradient_soft"),
       kite::addons::ui::KtUIAssets::IMG_CHECK_BOX, kite::addons::ui::KtUIAssets::IMG_CHECK_MARK,
       kite::addons::ui::KtUIAssets::IMG_BUTTON, kite::addons::ui::KtUIAssets::IMG_TOOLTIP_ARROW});
  if (rewards) {
    // The same choice as in setupRewards(), the wide suffix included; if the two differed, the
    // fetched bar wouldn't be the one shown.
    const std::string grade = rewards->perfect ? "perfect" : rewards->victory ? "pass" : "fail";
    const std::string id = kite::addons::ui::U::gfx(wide("_hd/ui/party/titlebar_" + grade));
    if (vellum::Assets::exists(id, "IMAGE")) add({id});
  }
  return ids;
}

// Makes these methods callable by name. The texts are what a caller by name uses, so a renamed
// method should keep its text here unless those callers change with it.
void State_Party::describePanel(vellum::core::ClassBuilder<State_Party>& c) {
  using S = State_Party;
  c.method("selectGem", &S::selectGem)
      .method("showCharacter", &S::showCharacter)
      .method("updateIcon", &S::updateIcon)
      .method("buttonsOnTop", &S::buttonsOnTop)
      .method("setStatTexts", &S::setStatTexts)
      .method("updateEquipIcons", &S::updateEquipIcons)
      .method("setIcon", &S::setIcon)
      .method("setStatText", &S::setStatText)
      .method("setText", &S::setText)
      .method("setupEV", &S::setupEV)
      .method("finishSetupEV", &S::finishSetupEV)
      .method("animateGems", &S::animateGems)
      .method("drawNextGemSet", &S::drawNextGemSet)
      .method("drawMcguffinGem", &S::drawMcguffinGem)
      .method("getNextCharClass", &S::getNextCharClass)
      .method("drawNextClassGem", &S::drawNextClassGem)
      .method("drawLevelUpGemEV1", &S::drawLevelUpGemEV1)
      .method("addUIComponent", &S::addUIComponent);
}

}  // namespace com::corvanta::vexil

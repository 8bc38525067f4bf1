/*
 * Shows a hero's skill tree as orbs joined by lines, describes the orb being pointed at and spends
 * skill points on presses. start() binds the layout's widgets and measures the screen; refresh()
 * then takes a hero, rebuilds the tree from nothing and rewrites the description. update() finds
 * the orb under the pointer or the pad's hand and hands it to setOrbUnderMouse() and onClickOrb().
 * Spending and undoing change the hero first and then go through refresh() again, so nodes do not
 * outlive a change. The nodes' bounds are the shared source for button places, hit testing and the
 * drawn lines.
 */
#include "vexil/ui/UI_SkillsMenu.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "kite/KtG.h"
#include "kite/addons/ui/FontDef.h"
#include "kite/addons/ui/U.h"
#include "kite/input/mouse/KtMouse.h"
#include "kite/math/KtPoint.h"
#include "kite/text/KtText.h"
#include "kite/text/KtTextFormatMarkerPair.h"
#include "lexicon/Replace.h"
#include "vellum/Assets.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"
#include "vellum/core/PathCheck.h"
#include "vellum/core/Trace.h"
#include "vellum/display/BitmapData.h"
#include "vellum/display/Sprite.h"
#include "vellum/text/Font.h"
#include "vellum/text/TextField.h"
#include "vexil/creatures/GameTexts.h"
#include "vexil/data/OmniData.h"
#include "vexil/party/Character.h"
#include "vexil/party/CharacterClass.h"
#include "vexil/party/PartyData.h"
#include "vexil/party/Skill.h"
#include "vexil/party/SkillTree.h"
#include "vexil/spells/DefenderStats.h"
#include "vexil/spells/Spell.h"
#include "vexil/ui/ISkillsMenuOwner.h"
#include "vexil/ui/UI_SkillOrb.h"
#include "vexil/util/StructStringNumPair.h"
#include "vexil/util/StructStringStringPair.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using kite::addons::ui::KtUIButton;
using kite::addons::ui::KtUIRegion;
using kite::addons::ui::KtUISprite;
using kite::addons::ui::KtUIText;
using kite::addons::ui::U;
using vellum::core::Error;
using vellum::core::make;
using vellum::core::Num;
using vellum::core::Ref;

namespace {

std::string text(const std::optional<std::string>& t) { return t.value_or(""); }

// None until OmniData::OMNI exists, so callers test the result before using it.
Ref<PartyData> party() {
  return OmniData::OMNI ? OmniData::OMNI->party_data : nullptr;
}

double number(const std::optional<std::string>& t) { return Num::parseFloat(text(t)); }

// Rounds halves upward, so 2.25 gives 2.3 and -2.25 gives -2.2. It also removes the noise a
// subtraction leaves: 1.3 - 1.2 shows as 0.1 and not as a long fraction.
double tenths(double v) { return std::floor(v * 10 + 0.5) / 10; }
double hundredths(double v) { return std::floor(v * 100 + 0.5) / 100; }

// Numbers in texts: the shortest form; a value that is no number shows as 0.
std::string num(double v) { return std::isfinite(v) ? Num::toText(v) : std::string("0"); }

// A key without text shows as itself rather than as nothing.
std::string say(const std::string& key, const std::string& caseOption = std::string()) {
  return UU::sysTxt(key, caseOption, true);
}

// Cuts toward zero, so -2.7 gives -2, where floor would give -3. The value must be finite and fit
// in 32 bits, since the cast is undefined otherwise.
int32_t trunc32(double v) { return static_cast<int32_t>(std::trunc(v)); }

}  // namespace

void UI_SkillsMenu::init() { CustomUIGroup::init(0, 0); }

// Throws when the widget is missing or of another type, which lets start() use the results without
// checks. A widget the layout may lack is cast from getAsset() directly instead, as btn_equip is.
template <typename T>
Ref<T> UI_SkillsMenu::widget(const std::string& name) {
  auto w = vellum::core::cast<T>(getAsset(name));
  if (!w) throw Error("skills menu: the layout has no widget \"" + name + "\" of the right kind");
  return w;
}

void UI_SkillsMenu::start(ISkillsMenuOwner* stateParty) {
  // May be null: the cursor, tutorial and refresh calls below test it first.
  _stateParty = stateParty;
  // This text is a template for the level numbers: its look is copied into a font definition that
  // createOrb() gives to the orbs, and the text itself then leaves the layout.
  auto lvl = widget<KtUIText>("txt_skill_lvl");
  skill_lvl = kite::addons::ui::FontDef::copyFromKtText(lvl);
  removeAsset(lvl, true);

  auto panel = widget<KtUISprite>("skills_panel");
  auto shade = make<KtUISprite>(panel->x, panel->y);
  // One black pixel stretched by scale stands for the whole panel. updateHitbox() has to follow
  // the scaling so that width and height report the stretched size.
  shade->makeGraphic(1, 1, 0xFF000000);
  shade->set_alpha(0.25);
  shade->scale->set(panel->get_width(), panel->get_height());
  shade->updateHitbox();
  shade->name = panel->name;
  replace(panel, shade);
  // The index must stop naming the replaced panel; the shade then goes in under the same name.
  _asset_index->erase(text(panel->name));
  (*_asset_index)[text(shade->name)] = shade;

  txt_skill_points = widget<KtUIText>("txt_skill_points");
  txt_skill_status = widget<KtUIText>("txt_skill_status");
  bkg_skill_status = widget<KtUISprite>("bkg_skill_status");
  bkg_skill_status->makeGraphic(1, 1, 0xFF000000);
  bkg_skill_status->set_alpha(0.75);
  bkg_skill_status->set_visible(false);
  // Remembers where the layout put the status line. updateTextSkillStatus() moves the text itself,
  // so centring has to start from this copy or the shifts would add up.
  txt_skill_status_region =
      make<KtUIRegion>(txt_skill_status->x, txt_skill_status->y, txt_skill_status->get_width(),
                       txt_skill_status->get_height());
  skill_desc_overlay_blue = widget<KtUISprite>("skill_desc_overlay_blue");
  skill_desc_overlay_red = widget<KtUISprite>("skill_desc_overlay_red");

  auto oldPanel = widget<KtUISprite>("skill_desc_panel");
  auto gradient = make<KtUISprite>(0.0, 0.0);
  const std::string gradientPath = U::gfx("_hd/ui/chrome/vertical_gradient_soft");
  if (U::getBmp(gradientPath))
    gradient->loadGraphic(kite::system::KtGraphicAsset(gradientPath));
  else
    gradient->makeGraphic(1, 1, 0xFF000000);
  gradient->set_x(oldPanel->x);
  gradient->set_y(oldPanel->y);
  gradient->scale->set(oldPanel->get_width() / gradient->get_width(),
                       oldPanel->get_height() / gradient->get_height());
  gradient->updateHitbox();
  gradient->name = oldPanel->name;
  replace(oldPanel, gradient);
  (*_asset_index)[text(gradient->name)] = gradient;
  skill_desc_panel = gradient;

  txt_skill_name = widget<KtUIText>("txt_skill_name");
  txt_skill_boost = widget<KtUIText>("txt_skill_boost");
  txt_skill_desc_col1 = widget<KtUIText>("txt_skill_desc_col1");
  txt_skill_desc_col2 = widget<KtUIText>("txt_skill_desc_col2");
  // Plain and marked text share the second column's bold, italic and border, so the two formats
  // differ in colour alone. A format without a colour counts as opaque white.
  auto fmt = txt_skill_desc_col2->_defaultFormat;
  const uint32_t white = fmt && fmt->color ? static_cast<uint32_t>(*fmt->color) : 0xFFFFFFFFu;
  const bool bold = fmt && fmt->bold.value_or(false);
  const bool italic = fmt && fmt->italic.value_or(false);
  whiteFormat = make<kite::text::KtTextFormat>(kite::util::KtColor(white), bold, italic,
                                               txt_skill_desc_col2->borderColor);
  greenFormat = make<kite::text::KtTextFormat>(kite::util::KtColor(0xFF00FF00u), bold, italic,
                                               txt_skill_desc_col2->borderColor);
  txt_skill_desc_single_col = widget<KtUIText>("txt_skill_desc_single_col");
  txt_skill_desc_footer = widget<KtUIText>("txt_skill_desc_footer");
  // The party screen's own mode button may stand outside the menu's group: the status line is
  // then left where the layout put it.
  btn_equip = vellum::core::cast<KtUIButton>(getAsset("btn_equip"));
  btn_undo = widget<KtUIButton>("btn_skill_undo");
  btn_undo->set_visible(false);
  // Needs the parts bound above, and the gradient already in the old panel's place, because it
  // looks the parts up among the group's members.
  boxDescription();

  orbs.clear();
  setDescriptionVisible(false);

  // Used for measuring and not added to the group, which is why destroy() has to free it
  // separately.
  dummy_txt = make<KtUIText>(0.0, 0.0, 225.0, std::string("Skill description here"));
  dummy_txt->setFormat(measuringFont(MEASURING_FONT), 12, kite::util::KtColor(0xFFFFFFu), true,
                       kite::text::KtTextAlign::LEFT, kite::text::KtTextBorderStyle::NONE);
  dummy_txt->set_bold(true);

  // Taken before a point can be spent here; undoAll() asks the party to restore its skills.
  if (auto p = party()) p->backupSkills();
  if (_stateParty) {
    if (auto screen = _stateParty->getScreen()) {
      // Tree distances are written for an 800 by 600 screen. At 1920 by 1080 the factors become
      // 2.4 across and 1.8 down; without a screen they keep the values they had.
      treeScaleX = screen->get_width() / 800.0;
      treeScaleY = screen->get_height() / 600.0;
    }
  }
}

// Moves the description's parts from the menu into a group of their own and records their layout
// places for fitDescription(). A part that is not a direct member of the menu is left where it is,
// and with none found no box is made.
void UI_SkillsMenu::boxDescription() {
  const std::vector<Ref<kite::KtSprite>> parts{
      skill_desc_overlay_blue, skill_desc_overlay_red, skill_desc_panel,
      txt_skill_name,          txt_skill_boost,        txt_skill_desc_col1,
      txt_skill_desc_col2,     txt_skill_desc_single_col, txt_skill_desc_footer};
  const auto& all = *get_members();
  std::vector<std::pair<size_t, Ref<kite::KtSprite>>> drawn;
  for (const auto& w : parts)
    if (auto at = std::find(all.begin(), all.end(), w); at != all.end())
      drawn.emplace_back(static_cast<size_t>(at - all.begin()), w);
  if (drawn.empty()) return;
  // The list above is not in drawing order. Sorting by member index keeps the same parts in front
  // once they are added to the box.
  std::sort(drawn.begin(), drawn.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  _descBox = make<kite::addons::ui::KtUIGroup>(x, y);
  _descBox->scrollFactor->copyFrom(scrollFactor);
  _descBox->set_cameras(get_cameras());
  // The box takes the place of the first part drawn; the parts keep their places on screen.
  const Ref<kite::KtSprite> first = drawn.front().second;
  replace(first, _descBox);
  // The first part left through replace() and not remove(), so its place is made relative to the
  // menu by hand: with the menu at x 100, a part at 130 becomes 30 before add() puts it into the
  // box.
  first->set_x(first->x - x);
  first->set_y(first->y - y);
  for (size_t i = 1; i < drawn.size(); ++i) remove(drawn[i].second, true);
  _descLayout.clear();
  for (const auto& [at, w] : drawn) {
    _descBox->add(w);
    // Recorded after add(), so y is in the same measure that fitDescription() later writes back.
    _descLayout.push_back({w, w->y, w->get_height()});
  }
}

// Grows the description box upward until the longest text fits. Run it after the texts are set,
// since it works from their measured heights.
void UI_SkillsMenu::fitDescription() {
  if (_descLayout.empty()) return;
  // Starts again from the layout's places; otherwise the shift made for the previous description
  // would be added to this one.
  for (const auto& l : _descLayout) l.widget->set_y(l.y);
  if (!skill_desc_panel || !txt_skill_desc_footer) return;
  auto bottomOf = [](const Ref<KtUIText>& t) {
    // An empty field counts as 0 and so cannot raise the maximum, wherever the layout put it.
    if (!t || t->text.empty() || !t->textField) return 0.0;
    return t->y + t->textField->get_textHeight();
  };
  double body = 0;
  for (const auto& t : {txt_skill_name, txt_skill_boost, txt_skill_desc_col1, txt_skill_desc_col2,
                        txt_skill_desc_single_col})
    body = std::max(body, bottomOf(t));
  if (!txt_skill_desc_footer->text.empty()) {
    // The footer moves down when the body reaches past its place, and does not move up for a short
    // body. Its own foot then becomes the lowest point to fit.
    txt_skill_desc_footer->set_y(std::max(txt_skill_desc_footer->y, std::ceil(body)));
    body = bottomOf(txt_skill_desc_footer);
  }
  // The box's bottom where the layout put it, whatever an earlier description grew.
  double boxBottom = skill_desc_panel->y + skill_desc_panel->get_height();
  double boxTop = skill_desc_panel->y;
  for (const auto& l : _descLayout)
    if (l.widget == skill_desc_panel) {
      // Taken from the record because the panel may still be stretched from an earlier
      // description. With the body ending at 530, the box at 500 and a margin of 2, grow is 32; a
      // box whose top is at 20 grows by 20 and no more.
      boxBottom = l.y + l.height;
      boxTop = l.y;
    }
  // Up to the screen's top and no further: a longer description is cut at the box's foot
  // rather than the box leaving the window.
  const double grow =
      std::min(std::max(0.0, std::ceil(body + UU::pt600(2) - boxBottom)), std::max(0.0, boxTop));
  for (const auto& l : _descLayout) {
    l.widget->set_y(l.widget->y - grow);
    // Texts are done after the shift, as are pictures without height, which have nothing to
    // stretch.
    if (vellum::core::cast<kite::text::KtText>(l.widget) || l.height <= 0) continue;
    // The pictures keep their bottom and reach up by as much.
    const double frame = l.widget->get_height() / l.widget->scale->y;
    // Height over current scale gives the unscaled picture, even if it is still stretched. A
    // picture 50 high laid out at 100 has scale 2; growing by 20 makes it 2.4, and the next call
    // again finds 120 / 2.4 = 50. With no growth this returns it to 2.
    l.widget->scale->y = (l.height + grow) / frame;
    l.widget->updateHitbox();
    l.widget->set_y(l.y - grow);
  }
}

// Throws on a null hero. The stats, hero and class must be set before makeTree() and
// updateSkillDescription() read them. The rebuild clears orbUnderMouse, so the description falls
// back to its hint until update() finds an orb again.
void UI_SkillsMenu::refresh(const Ref<Character>& hero) {
  if (!hero) throw Error(NULL_CHAR);
  charStats = hero->getStats(true, true, -1, true);
  char_ = hero;
  charClass = PartyData::getCharacterClass(hero->get_charClass());
  makeTree();
  if (btn_undo) btn_undo->set_visible(hero->get_canUndoSkills());
  updateSkillDescription();
}

// The tree goes first, while the group and the cursor's lists can still give up its buttons; the
// base class comes last.
void UI_SkillsMenu::destroy() {
  destroyTree();
  charStats = nullptr;
  charClass = nullptr;
  if (dummy_txt) {
    dummy_txt->destroy();
    dummy_txt = nullptr;
  }
  CustomUIGroup::destroy();
}

void UI_SkillsMenu::update(double elapsed) {
  CustomUIGroup::update(elapsed);
  auto mouse = kite::KtG::mouse;
  if (!mouse) return;
  // Read into a pooled point and given back: this runs every frame.
  const Ref<kite::math::KtPoint> at = mouse->getWorldPosition(nullptr, kite::math::KtPoint::get());
  const double atX = at->x, atY = at->y;
  at->put();
  // While the hand shows, the skill it stands on is the one read; the pointer's is not.
  const Ref<kite::addons::ui::KtUICursor> hand =
      _stateParty && visible ? _stateParty->getCursor() : nullptr;
  if (hand && hand->visible) {
    // The hand holds the widget interface and a node holds the orb class, so the button is cast to
    // that interface before the addresses are compared. A hand on a widget that is no orb leaves
    // pointed empty, which clears the selection.
    const auto on = hand->getCurrentWidget();
    Ref<OrbNode> pointed;
    for (const auto& o : orbs)
      if (on && o->btn && dynamic_cast<kite::addons::ui::IKtUIWidget*>(o->btn.get()) == on.get()) {
        pointed = o;
        break;
      }
    if (pointed != orbUnderMouse) setOrbUnderMouse(pointed);
  } else if (orbBounds) {
    // The tree's outer rectangle is tested before the single orbs. Inside it, a gap between orbs
    // clears the selection; where bounds overlap, the first in list order wins.
    if (orbBounds->contains(atX, atY)) {
      Ref<OrbNode> hit;
      for (const auto& o : orbs)
        if (o->bounds.contains(atX, atY)) {
          hit = o;
          break;
        }
      if (hit && hit != orbUnderMouse)
        setOrbUnderMouse(hit);
      else if (!hit && orbUnderMouse)
        setOrbUnderMouse(nullptr);
    } else if (orbUnderMouse) {
      setOrbUnderMouse(nullptr);
    }
  }
  // A press made in the middle of a step (a pad's cursor) stays just pressed into the next
  // step as well: one press spends once.
  const bool pressed = mouse->get_justPressed();
  if (!pressed) _pressSpent = false;
  if (visible && pressed && orbUnderMouse && !_pressSpent) {
    _pressSpent = true;
    // Kept as the last step: a spent point rebuilds the tree, which clears orbUnderMouse and the
    // nodes.
    onClickOrb(orbUnderMouse);
  }
}

// ---- the tree

void UI_SkillsMenu::makeTree() {
  std::string header = say("$MISC_SKILLS", "fu");
  const int32_t points = char_ ? char_->get_spendablePoints() : 0;
  // With 3 points to spend the header ends in " (3)"; with none it stays bare.
  if (points > 0) header += " (" + std::to_string(points) + ")";
  if (txt_skill_points) txt_skill_points->set_text(header);
  // Cleared before the class's tree is looked up, so a hero without one shows no orbs rather than
  // the previous hero's.
  destroyTree();
  auto tree = charClass ? charClass->skillTree : nullptr;
  if (!tree) return;
  for (const auto* list : {tree->attacks.get(), tree->passives.get()}) {
    if (!list) continue;
    for (const auto& skill : *list) {
      if (!skill) continue;
      auto node = createOrb(skill);
      // A skill that requires nothing goes to the front because the layout below starts from
      // orbs.front(). If there are several, the last one read ends up first.
      if (text(skill->reqSkill) == "none")
        orbs.insert(orbs.begin(), node);
      else
        orbs.push_back(node);
    }
  }
  if (orbs.empty()) return;
  try {
    // The orbs are not in the group yet. If the data cannot be laid out they are freed here, so no
    // half-placed tree remains, and the error goes on to the caller.
    positionOrbsInTree(orbs.front(), 1);
  } catch (...) {
    dropOrbs();
    throw;
  }
  // Added before the buttons so that the lines are drawn beneath them.
  lines = make<kite::KtSprite>(0.0, 0.0);
  add(lines);
  for (const auto& o : orbs) add(o->btn);
  // Gives the tree's width and height, which the centring below needs; the place it holds is
  // replaced in positionOrbsGroup().
  makeOrbBounds();
  auto region = getAsset("skill_tree_region");
  if (!region) throw Error("skills menu: the layout has no widget \"skill_tree_region\"");
  // Half the spare room goes on the left: a region at 100 that is 600 wide with a tree 400 wide
  // gives 100 + 200 * 0.5 = 200.
  const int32_t X = trunc32(region->x + (region->get_width() - orbBounds->width) * 0.5);
  const int32_t Y = trunc32(region->y + (region->get_height() - orbBounds->height) * 0.5);
  positionOrbsGroup(X, Y);
  // A tree's own bounds need not begin at zero, since a first branch lies above its parent. If the
  // highest orb is at -40, the group's top lands at Y - 40, and this shift of 40 brings it to Y.
  offsetOrbs(trunc32(X - orbBounds->x), trunc32(Y - orbBounds->y));
  lines->set_x(orbBounds->x);
  lines->set_y(orbBounds->y);
  drawLines();
  // Comes after the last move, because joining sorts the cursor's list by position.
  joinCursor();
}

// An id without an underscore is taken whole, as substr() up to npos keeps the full string. The
// set is static, so a missing font is reported once per id and not with each menu opened.
std::optional<std::string> UI_SkillsMenu::measuringFont(const std::string& id) {
  // An embedded font's id names its family before the size ("Verdana" of "Verdana_12pt_st").
  const std::string family = id.substr(0, id.find('_'));
  if (!family.empty() && vellum::text::Font::findFont(family)) return family;
  static std::set<std::string> told;
  if (told.insert(id).second)
    vellum::core::Trace::trace("skills menu: no font \"" + id +
                               "\"; the measuring text keeps the default font");
  return std::nullopt;
}

void UI_SkillsMenu::joinCursor() {
  auto cursor = _stateParty ? _stateParty->getCursor() : nullptr;
  if (!cursor || cursor->_lists.empty()) return;
  // Remembered so that leaveCursor() takes the orbs out of the cursor they joined, even if the
  // owner hands out another one by then.
  _cursor = cursor;
  // Into the list the hand walks (the first while it has none), each orb once: a relisting of
  // the layout lists them again on its own.
  const size_t l = cursor->listIndex >= 0 && static_cast<size_t>(cursor->listIndex) < cursor->_lists.size()
                       ? static_cast<size_t>(cursor->listIndex)
                       : 0;
  const auto& list = cursor->_lists[l].widgets;
  for (const auto& o : orbs) {
    const kite::addons::ui::KtUICursor::Widget widget = o->btn;
    if (std::find(list->begin(), list->end(), widget) == list->end()) list->push_back(widget);
  }
  cursor->sortWidgets(kite::addons::ui::SortMethod::XY, list);
  // The name leaveCursor() noted is used up here, so a later join does not pull the hand back to
  // an old skill.
  const std::string was = std::move(_handOn);
  _handOn.clear();
  if (was.empty()) return;
  for (const auto& o : orbs)
    if (text(o->skill->name) == was) {
      // Visibility is read before the jump and written back after it, so rebuilding the tree
      // neither shows nor hides the hand.
      const bool shown = cursor->visible;
      cursor->jumpTo(o->btn);
      cursor->set_visible(shown);
      return;
    }
}

// Leaves and rejoins so that an orb listed twice ends up listed once. The hand may stand on any
// widget, not just an orb, and is put back on it because sorting can change its place in the list.
void UI_SkillsMenu::listOrbsOnce() {
  const auto cursor = _stateParty ? _stateParty->getCursor() : nullptr;
  if (!cursor) return;
  const auto on = cursor->getCurrentWidget();
  const bool shown = cursor->visible;
  leaveCursor();
  joinCursor();
  if (on && cursor->jumpTo(on)) cursor->set_visible(shown);
}

void UI_SkillsMenu::leaveCursor() {
  auto cursor = _cursor.lock();
  // The remembered cursor may be gone by now, in which case the owner's current one is used.
  _cursor.reset();
  if (!cursor && _stateParty) cursor = _stateParty->getCursor();
  if (!cursor) return;
  // Notes the skill by name, because the node and its button do not survive the rebuild while the
  // name does; joinCursor() looks for it among the new orbs.
  const auto on = cursor->getCurrentWidget();
  for (const auto& o : orbs)
    if (on && o->btn && on.get() == static_cast<kite::addons::ui::IKtUIWidget*>(o->btn.get()))
      _handOn = text(o->skill->name);
  // From every list: the lists may have been made again since the orbs joined.
  auto isOrb = [&](const kite::addons::ui::KtUICursor::Widget& w) {
    return std::any_of(orbs.begin(), orbs.end(), [&](const Ref<OrbNode>& o) {
      return o->btn && w.get() == static_cast<kite::addons::ui::IKtUIWidget*>(o->btn.get());
    });
  };
  for (const auto& list : cursor->_lists)
    if (list.widgets) std::erase_if(*list.widgets, isOrb);
}

// For orbs that were not added to the group: it destroys the buttons without the remove() that
// destroyTree() needs.
void UI_SkillsMenu::dropOrbs() {
  for (const auto& o : orbs) {
    if (o->btn) o->btn->destroy();
    o->children.clear();  // a cycle's nodes hold each other
  }
  orbs.clear();
}

namespace {

// What an orb of the skill shows for the hero (none for the menu's own tests).
struct OrbLook {
  int32_t lvl = 0;
  bool spell = false, unlocked = false, technique = false;
  std::string icon;
};

// Shared by createOrb() and picturesFor(), so the pictures listed ahead are worked out by the same
// rules as those shown. The class must have a skill tree. Without a hero the level is 0 and there
// are no learned skills.
OrbLook orbLook(CharacterClass& cls, Skill& skill, const Character* hero) {
  const auto& tree = cls.skillTree;
  OrbLook look;
  const std::string name = text(skill.name);
  const SkillLevels* levels = hero ? hero->skillLevels.get() : nullptr;
  look.lvl = tree->GetSkillLevel(name, levels);
  look.spell = skill.GetInfo("type") == "spell";
  look.unlocked = tree->CheckForReqs(name, hero ? hero->get_level() : 0, levels);
  // A spell not yet known counts as locked even when its requirements are met, so onClickOrb()
  // will not spend a point on it.
  if (look.spell && look.lvl == 0) look.unlocked = false;
  look.technique = text(skill.skillClass) == Skill::ATTACK;
  // For a class with id "c" and a skill "s" this gives "c/a_s" for a technique and "c/p_s" for a
  // passive; a spell uses plain "s", with no class folder.
  look.icon = look.spell ? name : cls.id + "/" + (look.technique ? "a_" : "p_") + name;
  return look;
}

}  // namespace

// Lists the pictures the hero's tree will want: the shared sheets, then one icon per skill in its
// present locked or unlocked form. The list is empty without a hero, class or tree.
std::vector<std::string> UI_SkillsMenu::picturesFor(const Ref<Character>& hero) {
  std::vector<std::string> ids;
  auto cls = hero ? PartyData::getCharacterClass(hero->get_charClass()) : nullptr;
  if (!cls || !cls->skillTree) return ids;
  // Takes a path just once and just if the picture exists, so the result can be loaded without
  // further checks for either.
  const auto add = [&](const std::string& id) {
    const std::string path = U::gfx(id);
    if (vellum::Assets::exists(path, "IMAGE") && std::find(ids.begin(), ids.end(), path) == ids.end())
      ids.push_back(path);
  };
  for (const char* sheet : {UI_SkillOrb::ORB_SHEET, UI_SkillOrb::BOX_SHEET, UI_SkillOrb::OUTLINE_SHEET})
    add(sheet);
  for (const auto* list : {cls->skillTree->attacks.get(), cls->skillTree->passives.get()}) {
    if (!list) continue;
    for (const auto& skill : *list) {
      if (!skill) continue;
      const OrbLook look = orbLook(*cls, *skill, hero.get());
      const std::string icon = UI_SkillOrb::iconPicture(UI_SkillOrb::iconName(look.icon), look.spell,
                                                        !look.unlocked);
      // As the orb does: a name from data that could leave the asset folders shows nothing.
      if (!vellum::core::PathCheck::staysBelow(icon)) continue;
      // An icon whose lookup throws is left out and the remaining skills are still listed.
      try {
        add(icon);
      } catch (const std::exception&) {
      }
    }
  }
  return ids;
}

Ref<OrbNode> UI_SkillsMenu::createOrb(const Ref<Skill>& skill) {
  const OrbLook look = orbLook(*charClass, *skill, char_.get());
  const int32_t lvl = look.lvl;
  const bool unlocked = look.unlocked;
  auto orb = make<UI_SkillOrb>(skill_lvl);
  orb->set_isLocked(!unlocked);
  orb->set_isOffense(text(skill->posture) == Skill::OFFENSE);
  orb->set_isTechnique(look.technique);
  orb->set_level(lvl);
  orb->isSpell = look.spell;
  orb->set_skillIcon(look.icon);
  auto node = make<OrbNode>();
  node->skill = skill;
  node->lvl = lvl;
  node->btn = orb;
  // Starts at the origin with the button's size. The layout steps move these bounds, and
  // positionOrbsGroup() copies them to the button, so the button must not be moved by itself.
  node->bounds = Rect(0, 0, orb->get_width(), orb->get_height());
  node->unlocked = unlocked;
  return node;
}

// Turns a required hero level into a column from 1 to 5: level 4 gives 1, level 5 gives 2, and 20
// or more gives 5. Column 0 is not returned, which leaves it free for the first orb, standing at x
// 0.
int32_t UI_SkillsMenu::getXLevelPos(int32_t reqLvl) {
  if (reqLvl <= 4) return 1;
  if (reqLvl <= 9) return 2;
  if (reqLvl <= 14) return 3;
  if (reqLvl <= 19) return 4;
  return 5;
}

void UI_SkillsMenu::positionOrbsInTree(const Ref<OrbNode>& node, int32_t depth) {
  std::vector<OrbNode*> path;
  placeChildren(node, depth, path);
}

// Places the skills that name this node's skill as their requirement, then theirs in turn. The
// node's own place must be settled first, because its children take their row from it.
void UI_SkillsMenu::placeChildren(const Ref<OrbNode>& node, int32_t depth,
                                  std::vector<OrbNode*>& path) {
  // Requirements follow depth first; a skill met again on its own path is a cycle in the data.
  if (std::find(path.begin(), path.end(), node.get()) != path.end())
    throw Error("skill tree requirements form a cycle through the skill \"" +
                text(node->skill->name) + "\"");
  // The path holds just the ancestors of the node being placed. It is popped at the end, so a
  // sibling's branch is not mistaken for a cycle.
  path.push_back(node.get());
  node->children.clear();
  const std::string name = text(node->skill->name);
  for (const auto& o : orbs)
    if (text(o->skill->reqSkill) == name) node->children.push_back(o);
  // Branches narrow as the tree deepens: at depth 2 a pair stands half as far from its parent's
  // row as at depth 1. Depth starts at 1, so it brings no division by zero.
  const double spread = depth * DEPTH_FACTOR;
  const size_t n = node->children.size();
  // A parent's row has room for one branch above and one below, so a third child has no place.
  if (n > 2) throw Error(THREE_CHILDREN);
  // A copy: a spell chain further down re-links the orbs' children, this node's too.
  const std::vector<Ref<OrbNode>> kids = node->children;
  for (size_t i = 0; i < n; ++i) {
    const auto& child = kids[i];
    child->bounds.x = getXLevelPos(child->skill->reqLvl) * COLUMN_STEP * treeScaleX;
    child->bounds.y = node->bounds.y;
    // Of two children the first goes up and the second down by the same distance; a single child
    // stays on its parent's row.
    if (n == 2) child->bounds.y += BRANCH_SPREAD * treeScaleY / spread * (i == 0 ? -1 : 1);
    placeChildren(child, depth + 1, path);
  }
  // Spells without followers are laid out as one row in index order instead of by required level.
  // Three of them with nothing else take columns 0, 1 and 2, and the first two are linked to the
  // next so that drawLines() joins them. Orbs that already have children are passed over, which
  // keeps a second visit from moving the linked ones.
  if (n == 0 && node->skill->GetInfo("type") == "spell") {
    std::stable_sort(orbs.begin(), orbs.end(), [](const Ref<OrbNode>& a, const Ref<OrbNode>& b) {
      return a->skill->index < b->skill->index;
    });
    for (size_t k = 0; k < orbs.size(); ++k) {
      const auto& o = orbs[k];
      if (!o->children.empty() || o->skill->GetInfo("type") != "spell") continue;
      o->bounds.x = k * COLUMN_STEP * treeScaleX;
      o->bounds.y = node->bounds.y;
      if (k + 1 < orbs.size()) o->children = {orbs[k + 1]};
    }
  }
  path.pop_back();
}

void UI_SkillsMenu::makeOrbBounds() {
  if (!orbBounds) orbBounds = Rect();
  orbBounds->setEmpty();
  for (const auto& o : orbs) orbBounds = orbBounds->unionWith(o->bounds);
}

void UI_SkillsMenu::positionOrbsGroup(int32_t x, int32_t y) {
  if (orbs.empty()) return;
  // Starts as a point on the first orb's moved corner, so the union covers orbs alone; starting at
  // 0, 0 could stretch it to the screen's corner.
  orbBounds = Rect(x + orbs.front()->bounds.x, y + orbs.front()->bounds.y, 0, 0);
  for (const auto& o : orbs) {
    o->bounds.x += x;
    o->bounds.y += y;
    o->btn->set_x(o->bounds.x);
    o->btn->set_y(o->bounds.y);
    orbBounds = orbBounds->unionWith(o->bounds);
  }
}

// Moves bounds, buttons and the outer rectangle by the same amount. Leaving one out would part the
// hit areas from what is drawn.
void UI_SkillsMenu::offsetOrbs(int32_t dx, int32_t dy) {
  for (const auto& o : orbs) {
    o->bounds.x += dx;
    o->bounds.y += dy;
    o->btn->set_x(o->bounds.x);
    o->btn->set_y(o->bounds.y);
  }
  if (orbBounds) orbBounds->offset(dx, dy);
}

void UI_SkillsMenu::drawLines() {
  if (!lines || !orbBounds) return;
  auto shape = make<vellum::display::Sprite>();
  auto& g = *shape->get_graphics();
  // The lines' picture has its own origin at the tree's corner. With the tree at 200, an orb at
  // 200 that is 40 wide has its centre at 20 in the picture.
  const double ox = orbBounds->x, oy = orbBounds->y;
  for (const auto& o : orbs)
    for (const auto& c : o->children) {
      // The line takes its look from the child, so it shows whether the skill it leads to is open.
      if (c->unlocked)
        g.lineStyle(LINE_UNLOCKED * treeScaleY, 0xFFFFFF, 1);
      else
        g.lineStyle(LINE_LOCKED * treeScaleY, 0x000000, 1);
      g.beginFill(0x000000, 0);
      g.moveTo(o->bounds.x + o->bounds.width * 0.5 - ox, o->bounds.y + o->bounds.height * 0.5 - oy);
      g.lineTo(c->bounds.x + c->bounds.width * 0.5 - ox, c->bounds.y + c->bounds.height * 0.5 - oy);
      g.endFill();
    }
  // At least one pixel each way, so a tree measuring less than one still gives a valid bitmap. It
  // starts fully transparent.
  lines->makeGraphic(std::max(trunc32(orbBounds->width), 1), std::max(trunc32(orbBounds->height), 1),
                     0x00000000);
  lines->get_pixels()->draw(*shape);
  // The drawing went straight into the pixels, so the sprite has to be told that its picture
  // changed.
  lines->dirty = true;
}

void UI_SkillsMenu::destroyTree() {
  autoBounds = false;
  // Must come while the orbs are still listed: it matches their buttons against the cursor's lists
  // and reads the skill's name from the node.
  leaveCursor();
  while (!orbs.empty()) {
    auto node = orbs.back();
    orbs.pop_back();
    remove(node->btn, true);
    node->btn->destroy();
    // Someone may still hold the node, so it is emptied as well as dropped. Clearing the children
    // also breaks reference cycles that would keep nodes alive.
    node->skill = nullptr;
    node->bounds = Rect();
    node->children.clear();
  }
  if (lines) {
    lines->destroy();
    remove(lines, false);
    lines = nullptr;
  }
  orbUnderMouse = nullptr;
}

// ---- queries

Ref<OrbNode> UI_SkillsMenu::findOrb(const std::string& name) {
  // The word "selected" stands for the skill chosen last. It is kept as a name, so it still finds
  // the orb after the tree is rebuilt.
  const std::string wanted = name == "selected" ? lastSelected : name;
  for (const auto& o : orbs)
    if (text(o->skill->name) == wanted) return o;
  return nullptr;
}

std::optional<UI_SkillsMenu::Rect> UI_SkillsMenu::getTreeBounds() { return orbBounds; }

std::optional<UI_SkillsMenu::Rect> UI_SkillsMenu::getDescriptionBounds() {
  if (!skill_desc_panel) return std::nullopt;
  return Rect(skill_desc_panel->x, skill_desc_panel->y, skill_desc_panel->get_width(),
              skill_desc_panel->get_height());
}

std::optional<UI_SkillsMenu::Rect> UI_SkillsMenu::getTypeOrbBounds(const std::string& skillClass,
                                                                   const std::string& id) {
  // An id that is a number picks by position among orbs of that class, counted from 0 in list
  // order, so "1" means the second; any other id is compared with the skill's name.
  const bool byCount = U::isStrNum(id);
  const int32_t wanted = byCount ? Num::parseInt(id) : -1;
  int32_t count = 0;
  for (const auto& o : orbs) {
    if (text(o->skill->skillClass) != skillClass) continue;
    if (byCount ? count == wanted : text(o->skill->name) == id) return o->bounds;
    ++count;
  }
  return std::nullopt;
}

std::optional<UI_SkillsMenu::Rect> UI_SkillsMenu::getOrbBounds(const std::string& name) {
  auto o = findOrb(name);
  if (!o) return std::nullopt;
  return o->bounds;
}

void UI_SkillsMenu::viewSkill(const std::string& name) {
  if (auto o = findOrb(name)) setOrbUnderMouse(o);
}

// ---- choosing and spending

void UI_SkillsMenu::setOrbUnderMouse(const Ref<OrbNode>& orb) {
  // A null orb means nothing is pointed at. Deselecting the whole list first leaves at most one
  // orb marked.
  orbUnderMouse = orb;
  for (const auto& o : orbs) o->btn->set_selected(false);
  if (orb) {
    // Not cleared when the pointer leaves, so findOrb("selected") goes on finding the last skill
    // read.
    lastSelected = text(orb->skill->name);
    orb->btn->set_selected(true);
  }
  updateSkillDescription();
  // The tutorial hears of it when the skill is unlocked and there is at least one point, with the
  // skill's name and the point count.
  if (orb && char_ && char_->skill_points >= 1 && orb->unlocked && _stateParty)
    _stateParty->tutTrigger("view_skill_have_points",
                            {text(orb->skill->name), std::to_string(char_->skill_points)});
}

// Spends one point on the orb's skill. Locked orbs, a hero without points and a skill at its top
// level are ignored. The orb may be a reference to orbUnderMouse itself, which the rebuild clears,
// so it must not be read after refresh().
void UI_SkillsMenu::onClickOrb(const Ref<OrbNode>& orb) {
  if (!orb || !orb->unlocked || !char_ || char_->skill_points < 1) return;
  // Read before refresh: the rebuild clears the node.
  const Ref<Skill> skill = orb->skill;
  if (!skill) return;
  const std::string name = text(skill->name);
  if (charClass->skillTree->GetSkillLevel(name, char_->skillLevels.get()) >= skill->maxLevel)
    return;
  const bool statBoost = skill->GetInfo("type") == Skill::STAT_BOOST;
  // The hero changes first, since refresh() builds the new orbs from the hero's levels.
  char_->incrementSkillLevel(text(skill->skillClass), name);
  auto hero = char_;
  refresh(hero);
  if (statBoost) hero->updateBonusStats();
  if (_stateParty) _stateParty->refreshCharacter();
}

// Takes back this hero's skills alone, while undoAll() restores those of the party; both rebuild
// the tree so that levels and locks show again.
void UI_SkillsMenu::undo() {
  if (!char_) return;
  auto hero = char_;
  hero->restoreSkills();
  refresh(hero);
  if (_stateParty) _stateParty->refreshCharacter();
}

void UI_SkillsMenu::undoAll() {
  if (auto p = party()) p->restoreSkills();
  if (char_) refresh(char_);
}

// ---- texts

void UI_SkillsMenu::setMarked(const Ref<KtUIText>& field, const std::string& value) {
  if (!field) return;
  // The stretch between two @ signs turns green: in "10@ +2@" the gain is green and the 10 keeps
  // the field's format.
  field->applyMarkup(value, {make<kite::text::KtTextFormatMarkerPair>(greenFormat, "@")});
}

// Run before setMarked() so that colours from the previous skill do not stay on the new text.
// Font, size and alignment are the field's own; colour and border come from whiteFormat.
void UI_SkillsMenu::resetFormat(const Ref<KtUIText>& field) {
  if (!field || !whiteFormat) return;
  const auto& f = whiteFormat->format;
  const uint32_t color = f && f->color ? *f->color : 0xFFFFFFFFu;
  field->setFormat(field->get_font(), field->get_size(), kite::util::KtColor(color), true,
                   field->get_alignment(), field->borderStyle, whiteFormat->borderColor);
}

// Hiding also empties the texts. A skill fills just the fields of its kind, and fitDescription()
// would otherwise measure what an earlier skill left in the others.
void UI_SkillsMenu::setDescriptionVisible(bool visible) {
  for (const auto& s : std::vector<Ref<kite::KtSprite>>{
           skill_desc_overlay_blue, skill_desc_overlay_red, skill_desc_panel, txt_skill_name,
           txt_skill_boost, txt_skill_desc_col1, txt_skill_desc_col2, txt_skill_desc_single_col,
           txt_skill_desc_footer})
    if (s) s->set_visible(visible);
  if (visible) return;
  for (const auto& t : {txt_skill_name, txt_skill_boost, txt_skill_desc_col1, txt_skill_desc_col2,
                        txt_skill_desc_single_col, txt_skill_desc_footer})
    if (t) t->set_text("");
}

std::string UI_SkillsMenu::getRequiresText(const Ref<OrbNode>& node) {
  if (charClass && charClass->isMcguffin) return say("$UI_SKILLS_NO_LEARN_SPELL");
  const auto& skill = node->skill;
  // Data naming no orb of the tree: the requirement shows as written.
  std::string reqName = text(skill->reqSkill);
  for (const auto& o : orbs)
    if (text(o->skill->name) == text(skill->reqSkill)) {
      reqName = say(text(o->skill->locFlag));
      break;
    }
  const std::vector<std::string> tokens{"<LVL>", "<PT>", "<SKILL>"};
  // One point has a sentence of its own, for the singular. Otherwise a skill needing hero level 5
  // and 3 points in another fills <LVL> with 5 and <PT> with 3.
  if (skill->reqSkillLvl == 1)
    return lexicon::Replace::flags(say("$UI_SKILLS_REQ_1PT"), tokens,
                                   std::vector<std::string>{std::to_string(skill->reqLvl), "1", reqName});
  return lexicon::Replace::flags(
      say("$UI_SKILLS_REQ_XPT"), tokens,
      std::vector<std::string>{std::to_string(skill->reqLvl), std::to_string(skill->reqSkillLvl),
                               reqName});
}

// Rewrites the status line and description for orbUnderMouse. It hides and empties the fields
// first, so returning early with no orb leaves just the hint.
void UI_SkillsMenu::updateSkillDescription() {
  setDescriptionVisible(false);
  const int32_t points = char_ ? char_->get_spendablePoints() : 0;
  if (!orbUnderMouse) {
    if (txt_skill_status)
      txt_skill_status->set_text(say(points < 1 ? "$UI_SKILLS_NO_POINTS"
                                                       : "$UI_SKILLS_MOUSE_OVER"));
    updateTextSkillStatus();
    return;
  }
  const auto node = orbUnderMouse;
  const auto skill = node->skill;
  const std::string name = say(text(skill->locFlag));
  // Read from the hero's current levels, not from the number the node kept when it was built.
  const int32_t level =
      charClass->skillTree->GetSkillLevel(text(skill->name), char_ ? char_->skillLevels.get() : nullptr);
  std::string status;
  // The press that spends is named as the device in force makes it, as the tutorials name it.
  if (node->unlocked && points >= 1 && level != skill->maxLevel)
    status = GameTexts::stdStringFlagReplace(
        say(GameTexts::textKeyForDevice("$UI_SKILLS_CLICK_TO_UPGRADE")));
  else if (node->unlocked)
    status = say(points < 1 ? "$UI_SKILLS_NO_POINTS" : "$UI_SKILLS_MAX");
  else
    status = getRequiresText(node);
  if (txt_skill_status) txt_skill_status->set_text(status);
  if (!node->unlocked && !charClass->isMcguffin) greyText();
  // Follows set_text() because it places the line by its measured height and line count.
  updateTextSkillStatus();
  setDescriptionVisible(true);
  // Has to follow setDescriptionVisible(true), which shows both overlays; the skill's posture then
  // picks the one that stays.
  if (skill_desc_overlay_red) skill_desc_overlay_red->set_visible(text(skill->posture) == "offense");
  if (skill_desc_overlay_blue)
    skill_desc_overlay_blue->set_visible(text(skill->posture) == "defense");
  std::string shown = name;
  std::replace(shown.begin(), shown.end(), '_', ' ');
  if (txt_skill_name) txt_skill_name->set_text(UU::upperText(shown));

  // Attacks and spells fill two columns, names beside values; other skills use the single wide
  // column. Both kinds may have a footer.
  if (text(skill->skillClass) == Skill::ATTACK) {
    bool describe = true;
    if (charClass->isMcguffin) {
      if (txt_skill_boost) txt_skill_boost->set_text(say("$MISC_SPELL", "fu"));
      // A spell not yet learned shows as unknown: its name is replaced and its details are left
      // empty.
      if (level < 1) {
        if (txt_skill_name) txt_skill_name->set_text(say("$MISC_UNKNOWN", "u"));
        for (const auto& t : {txt_skill_desc_col1, txt_skill_desc_col2, txt_skill_desc_footer})
          if (t) t->set_text("");
        describe = false;
      }
    } else if (txt_skill_boost) {
      txt_skill_boost->set_text(lexicon::Replace::flags(say("$MISC_BOOST_X", "fu"),
                                                        std::vector<std::string>{"<X>"},
                                                        std::vector<std::string>{std::to_string(skill->reqBoost)}));
    }
    if (describe) {
      const AttackText info = getAttackDescriptionText(skill, level);
      if (txt_skill_desc_col1) txt_skill_desc_col1->set_text(info.col1);
      resetFormat(txt_skill_desc_col2);
      setMarked(txt_skill_desc_col2, info.col2);
      if (skill->defaultFlavors) {
        if (txt_skill_desc_footer) txt_skill_desc_footer->set_text("");
        std::string footer;
        for (const auto& f : *skill->defaultFlavors) {
          // Hidden flavors get no line in the footer. The others use the damage worked out for the
          // columns.
          if (!f || GameTexts::isHiddenFlavor(f->flavor)) continue;
          footer =
              UU::addLine(footer, GameTexts::getFlavorDescription(skill, level, f->flavor,
                                                                  info.damage, f, node->unlocked));
        }
        if (!info.spell_effect.empty()) footer = UU::addLine(footer, info.spell_effect);
        setMarked(txt_skill_desc_footer, footer);
      }
    }
  } else {
    if (txt_skill_boost) txt_skill_boost->set_text(say("$UI_DEFENDER_TRAIT", "fu"));
    auto description = GameTexts::getSkillDescription(char_, charStats, skill, level, dummy_txt,
                                                      true, node->unlocked);
    resetFormat(txt_skill_desc_single_col);
    setMarked(txt_skill_desc_single_col, description ? text(description->str) : "");
    const std::string type = skill->GetInfo("type");
    // The passive's one line marks nothing, so its stat's note carries no asterisk; a type
    // with no note has no footer rather than a stand-in word.
    std::string footer;
    if (type == Skill::STAT_BOOST)
      footer = GameTexts::statDescriptionShown(skill->GetInfo("stat"));
    else if (type == Skill::FLAVOR)
      footer = GameTexts::getFlavorDescription(skill, level, skill->GetInfo("flav"), 0, nullptr,
                                               node->unlocked);
    setMarked(txt_skill_desc_footer, footer);
  }
  // Comes once both branches have set their texts, as the box is sized from their final heights.
  fitDescription();
}

void UI_SkillsMenu::updateTextSkillStatus() {
  if (!txt_skill_status) return;
  // Brings the size up to date with the text just set; the height read next depends on it.
  txt_skill_status->calcFrame();
  const double h = txt_skill_status->get_height();
  if (txt_skill_status_region)
    txt_skill_status->set_y(txt_skill_status_region->y +
                            (txt_skill_status_region->get_height() - h) * 0.5);
  auto tree = getAsset("skill_tree_region");
  if (tree) {
    // The tree is centred in its region, so half the spare height lies above it. If the status
    // line's foot, with margins, reaches below the tree's top, the line moves up by the overlap: a
    // foot at 210 against a top at 200 moves it 10.
    const double treeH = orbBounds ? orbBounds->height : 0;
    const double top = tree->y + (tree->get_height() - treeH) * 0.5 - UU::pt600(5);
    const double bottom = txt_skill_status->y + h + UU::pt600(2);
    if (bottom > top) txt_skill_status->set_y(txt_skill_status->y - (bottom - top));
  }
  const int32_t lineCount =
      txt_skill_status->textField ? txt_skill_status->textField->get_numLines() : 1;
  // A status of two or more lines gets a dark backing across the tree's region and is placed by
  // the mode button, if there is one.
  if (lineCount >= 2) {
    if (btn_equip) txt_skill_status->set_y(btn_equip->y - UU::pt600(1));
    if (bkg_skill_status) {
      bkg_skill_status->set_visible(true);
      // The backing is a single pixel, so its scale equals its size in pixels.
      bkg_skill_status->scale->set(tree ? tree->get_width() : txt_skill_status->get_width(), h);
      bkg_skill_status->updateHitbox();
      bkg_skill_status->set_x(txt_skill_status->x);
      bkg_skill_status->set_y(txt_skill_status->y);
    }
  } else {
    if (bkg_skill_status) bkg_skill_status->set_visible(false);
    // Moving up for the tree must not carry a single line over the header, so it stops at the
    // header's foot.
    if (txt_skill_points && txt_skill_status->y < txt_skill_points->y + txt_skill_points->get_height())
      txt_skill_status->set_y(txt_skill_points->y + txt_skill_points->get_height());
  }
}

// ---- attack columns

UI_SkillsMenu::DescList UI_SkillsMenu::describeLevel(const Ref<Skill>& skill, int32_t level) {
  return GameTexts::getSkillDescShort(char_, charStats, skill, level);
}

// Builds two texts that are read side by side, names in col1 and values in col2, with the gain of
// the next level marked in green. Lines are added to both together, so row n of one belongs to row
// n of the other.
UI_SkillsMenu::AttackText UI_SkillsMenu::getAttackDescriptionText(const Ref<Skill>& skill,
                                                                  int32_t level) {
  AttackText out;
  std::string special;
  Ref<Spell> spell, nextSpell;
  if (skill->GetInfo("type") == "spell" && party()) {
    spell = party()->getSpell(skill->GetInfo("spell"), char_);
    if (spell && level < skill->maxLevel)
      nextSpell = party()->getSpell(skill->GetInfo("spell"), char_, level + 1);
  }
  const DescList list = describeLevel(skill, level);
  std::optional<DescList> next;
  // At the top level there is no next description, so no gains show.
  if (level < skill->maxLevel) next = describeLevel(skill, level + 1);

  auto key = [](const Ref<StructStringStringPair>& p) { return UU::lowerText(text(p->a)); };
  double hits = 0, splashNum = 0, splashRadius = 0;
  double nextHits = 0, nextSplashNum = 0, nextSplashRadius = 0;
  // Gathered in a pass of their own because the lines that use them may stand earlier in the list
  // than the raw entries. These entries get no line themselves.
  auto raw = [&](const DescList& l, double& h, double& n, double& r) {
    for (const auto& p : l) {
      const std::string k = key(p);
      if (k == "raw_hits") h = number(p->b);
      if (k == "raw_splash_num") n = number(p->b);
      if (k == "raw_splash_radius") r = number(p->b);
    }
  };
  raw(list, hits, splashNum, splashRadius);
  if (next) raw(*next, nextHits, nextSplashNum, nextSplashRadius);

  double x = 0, y = 0, z = 0, nextX = 0, nextY = 0, nextZ = 0;
  // A missing current value counts as 0 while a missing next one is NOT_GIVEN, which keeps "no
  // next level" apart from a next value of 0.
  auto var = [](const Ref<Spell>& s, size_t i, double none) {
    if (!s) return none;
    auto vars = s->get_vars();
    return vars && i < vars->size() ? (*vars)[i] : none;
  };
  // A gain shows only when positive; a value that is no number compares false.
  auto gain = [](double d) { return d > 0 ? "@ +" + num(d) + "@" : std::string(); };
  for (size_t i = 0; i < list.size(); ++i) {
    std::string k = key(list[i]);
    std::string value = text(list[i]->b);
    // The two levels are matched by position, so both descriptions have to list the same entries
    // in the same order.
    Ref<StructStringStringPair> nextRec = next && i < next->size() ? (*next)[i] : nullptr;
    std::optional<std::string> flav;
    if (k.rfind("flavor", 0) == 0) {
      const size_t cut = k.find('_');
      // Takes the part between the first two underscores: "flavor_burn_2" gives "burn". Without a
      // second underscore the rest of the key is taken.
      if (cut != std::string::npos) flav = k.substr(cut + 1, k.find('_', cut + 1) - cut - 1);
      k = "flavor";
    }
    if (k == "x" || k == "y" || k == "z") {
      const size_t v = k == "x" ? 0 : k == "y" ? 1 : 2;
      (v == 0 ? x : v == 1 ? y : z) = var(spell, v, 0);
      (v == 0 ? nextX : v == 1 ? nextY : nextZ) = var(nextSpell, v, Spell::NOT_GIVEN);
      continue;
    }
    if (k == "effect") {
      if (spell) out.spell_effect = spell->getText(x, y, z, nextX, nextY, nextZ);
      continue;
    }
    if (k == "special") {
      const std::string s = text(list[i]->b);
      if (!s.empty()) special = special.empty() ? UU::FU_(s) : special + ", " + UU::FU_(s);
      continue;
    }
    if (k == "raw_hits" || k == "raw_splash_num" || k == "raw_splash_radius") continue;
    if (k == "hp") {
      // Going from 12.5 to 14 adds "@ +1.5@"; a loss or no change adds nothing.
      if (nextRec) value += gain(tenths(number(nextRec->b) - number(list[i]->b)));
    } else if (k == "dmg") {
      // Also handed back as a number for the flavor texts in the footer, with 0 standing for
      // damage that is not a number.
      out.damage = number(list[i]->b);
      if (!std::isfinite(out.damage)) out.damage = 0;
      if (nextRec) value += gain(tenths(number(nextRec->b) - number(list[i]->b)));
    } else if (k == "splash") {
      // Rebuilt from the raw numbers: 2 going to 3 with a radius staying at 1 reads "2@+1@ dmg, 1
      // tiles".
      const double dn = tenths(nextSplashNum - splashNum);
      const double dr = tenths(nextSplashRadius - splashRadius);
      value = num(splashNum) + (dn > 0 ? "@+" + num(dn) + "@ dmg" : " dmg") + ", " +
              num(splashRadius) + (dr > 0 ? "@+" + num(dr) + "@ tiles" : " tiles");
    } else if (k == "# hits") {
      value += gain(nextHits - hits);
    } else if (k == "cooldown") {
      // Rounded to two places, so 1.234 shows as "1.23 sec"; a value that is not a number keeps
      // its own text.
      const double c = hundredths(number(list[i]->b));
      value = (std::isfinite(c) ? num(c) : value) + " sec";
    } else if (k == "flavor") {
      k = "*" + UU::FU_(flav.value_or(""));
      value += "%";
    }
    out.col1 += UU::FU_(k + ":\n");
    out.col2 += value + "\n";
  }
  // Specials are collected through the whole list and then put on top as one row, added to both
  // columns so the rows stay level.
  if (!special.empty()) {
    out.col1 = "Special:\n" + out.col1;
    out.col2 = UU::FU_(special) + "\n" + out.col2;
  }
  return out;
}

}  // namespace com::corvanta::vexil

/*
 * Keeps a creature's status effects matched to a row of icons, writes their tooltip texts and
 * looks up item icons. The update makes or finds an icon for each effect, refreshes its tooltip,
 * drops icons whose kind has gone, then spaces out the rest. The caller holds the icon cache and
 * passes it back on the next update, and an icon's name is the key that ties it to a status kind.
 * Kinds that gave no icon are remembered in a set shared by all callers until the next start
 * reset. The token list and the token values are separate functions matched only by position.
 */
#include "vexil/effects/StatusIcons.h"

#include <exception>
#include <set>
#include <string>

#include "kite/KtG.h"
#include "kite/KtObject.h"
#include "kite/addons/ui/Anchor.h"
#include "kite/addons/ui/IKtUIState.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/addons/ui/KtUITooltip.h"
#include "kite/addons/ui/KtUITooltipManager.h"
#include "kite/addons/ui/TooltipData.h"
#include "kite/math/KtPoint.h"
#include "lexicon/Replace.h"
#include "vellum/core/Num.h"
#include "vexil/creatures/CreatureSprite.h"
#include "vexil/data/GraphicStyleData.h"
#include "vexil/data/OmniData.h"
#include "vexil/effects/Effect.h"
#include "vexil/items/Item.h"
#include "vexil/items/ItemIndex.h"
#include "vexil/spells/StatusEffect.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using kite::addons::ui::KtUI;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Num;
using vellum::core::Ref;

namespace {

// The kinds the screen had no icon for: asked once a run, not every frame the status lasts.
std::set<std::string, std::less<>>& kindsWithoutIcon() {
  // Being local to the function, the set is built on first use, so the reset registered during
  // static initialisation does not depend on initialisation order.
  static std::set<std::string, std::less<>> kinds;
  return kinds;
}
const bool kindsReset = kite::KtG::addStartReset([] { kindsWithoutIcon().clear(); });

Ref<kite::addons::ui::KtUITooltipManager> leafTooltips() {
  auto* leaf = KtUI::getLeafUIState();
  return leaf ? leaf->get_tooltips() : nullptr;
}

// Out of the layout (its slot closed), the cache and the tooltips, then gone.
void dropIcon(const Ref<KtUI>& layout, const StatusIcons::StatusIconCache& cache, size_t index,
              const Ref<kite::addons::ui::KtUITooltipManager>& tips) {
  // This copy keeps the icon alive after the cache entry is erased, so it can still be taken out
  // of the layout and the tooltips before it is destroyed. A null entry only leaves the cache.
  Ref<Effect> icon = (*cache)[index];
  cache->erase(cache->begin() + static_cast<std::ptrdiff_t>(index));
  if (!icon) return;
  if (layout) layout->remove(icon, true);
  if (tips) tips->remove(icon);
  icon->destroy();
}

// Keeps an open tooltip of the icon counting down; registers it otherwise.
void refreshTooltip(const Ref<Effect>& icon, const Ref<StatusEffect>& effect,
                    const std::string& body,
                    const Ref<kite::addons::ui::KtUITooltipManager>& tips) {
  if (!tips) return;
  // An icon whose tooltip is not the current one is registered again with new data on each update,
  // so the body is up to date when it opens.
  if (!tips->doesCurrentTooltipBelongTo(icon)) {
    auto data = make<kite::addons::ui::TooltipData>();
    data->title = UU::sysTxt(effect->get_name(), "fu", true);
    data->body = body;
    data->anchor = make<kite::addons::ui::Anchor>(0.0, 0.0, "left", "center", "right", "center");
    tips->add(icon, data);
    return;
  }
  if (tips->current == -1) return;
  // An open tooltip gets the new body in place, both in its field and in the text already on
  // screen. Adding it again is avoided here.
  if (tips->tooltip) {
    tips->tooltip->set_body(body);
    if (tips->tooltip->_bodyText) tips->tooltip->_bodyText->set_text(body);
  }
  // The stored entry gets the same body as the open tooltip, so the two agree. The index is
  // checked against the list before it is used.
  const auto at = static_cast<size_t>(tips->current);
  if (at < tips->list.size() && tips->list[at].data) tips->list[at].data->body = body;
}

}  // namespace

Ref<Effect> StatusIcons::getStatusEffectIcon(const Ref<KtUI>& layout, const std::string& kind,
                                             const StatusIconCache& cache) {
  if (cache)
    for (const auto& icon : *cache)
      if (icon && icon->name == kind) return icon;
  // A kind that failed once returns here without another request, and stays without an icon until
  // the set is cleared.
  if (kindsWithoutIcon().contains(kind)) return nullptr;
  try {
    // At the field's step in both styles: the factory draws HD art at its twin's size.
    const Dynamic answer =
        KtUI::request("ui_get:effect", layout, Dynamic(kind), Dynamic::array({Dynamic(1.0)}));
    auto icon = answer.kind() == Dynamic::Kind::Object
                    ? std::dynamic_pointer_cast<Effect>(answer.asObject())
                    : nullptr;
    if (!icon) {
      kindsWithoutIcon().insert(kind);
      return nullptr;
    }
    // The name must be set for the cache to work: the search above and the clean-up in
    // updateStatus both compare it with the status kind.
    icon->name = kind;
    if (cache) cache->push_back(icon);
    if (layout) layout->add(icon);
    return icon;
  } catch (const std::exception&) {
    // An icon that cannot be made leaves its status out of the row.
    kindsWithoutIcon().insert(kind);
    return nullptr;
  }
}

StatusIcons::StatusIconCache StatusIcons::updateStatus(const Ref<KtUI>& layout,
                                                       const Ref<kite::KtObject>& area,
                                                       StatusIconCache cache,
                                                       const Ref<CreatureSprite>& creature) {
  if (!cache) cache = std::make_shared<std::vector<Ref<Effect>>>();
  auto tips = leafTooltips();
  // Without a creature or a status the row is emptied from the back, so no remaining entry has to
  // shift.
  if (!creature || !creature->hasAnyStatus) {
    while (!cache->empty()) dropIcon(layout, cache, cache->size() - 1, tips);
    return cache;
  }
  const auto& effects = creature->getStatusEffectsUnsafe();
  double totalWidth = 0;
  if (effects)
    for (size_t i = 0; i < effects->size(); ++i) {
      Ref<StatusEffect> effect = (*effects)[i];
      if (!effect) continue;
      auto icon = getStatusEffectIcon(layout, effect->type, cache);
      if (!icon) continue;
      totalWidth += icon->get_width();
      refreshTooltip(icon, effect, getStatusDescription(*effect), tips);
    }
  // Runs backwards because dropIcon erases entry i, which moves only the entries already visited.
  // Null entries count as not shown and go too, so the placing loop below can dereference what is
  // left.
  for (size_t i = cache->size(); i-- > 0;) {
    const Ref<Effect>& icon = (*cache)[i];
    bool shown = false;
    if (icon && effects)
      for (const auto& effect : *effects)
        if (effect && icon->name == effect->type) {
          shown = true;
          break;
        }
    if (!shown) dropIcon(layout, cache, i, tips);
  }
  // Without an area the icons and tooltips are still kept up to date, only not placed.
  if (!area) return cache;
  const double n = static_cast<double>(cache->size());
  // The free width is shared between n + 1 gaps, one before each icon and one after the last.
  // Three statuses of different kinds with icons 40 wide in an area 200 wide give (200 - 120) / 4
  // = 20, so the icons start 20, 80 and 140 from the area's left edge.
  const double gap = (area->get_width() - totalWidth) / (n + 1);
  double x = area->x + gap;
  for (const auto& icon : *cache) {
    if (icon->offset) icon->offset->set(0, 0);
    icon->set_visible(true);
    // Only the placed value is made whole; x itself keeps its fraction, so rounding does not add
    // up along the row.
    icon->set_x(Conventions::toInt(x));
    icon->set_y(Conventions::toInt(area->y + (area->get_height() - icon->get_height()) * 0.5));
    x += icon->get_width() + gap;
  }
  return cache;
}

Ref<kite::addons::ui::KtUISprite> StatusIcons::getItemIcon(const Ref<Item>& item, double size) {
  auto hub = OmniData::OMNI;
  const int32_t base = 2 * (hub && hub->GRAPHICS ? hub->GRAPHICS->getHeight("item") : 0);
  if (size == -1) size = UU::pt600(base);
  // The size is compared with the unscaled base: with an item height of 16 the base is 32, so size
  // 32 asks for the big icon and 31 does not.
  const bool big = base <= size;
  if (!item || !hub || !hub->itemIndex) return nullptr;
  return Ref<ItemIndex>(hub->itemIndex)
      ->getIcon(item->itemClass, item->itemType, item->level, big, size, nullptr,
                hub->isSpriteModeHD());
}

// ---- status tooltip texts

namespace {

// Kinds whose tooltip has no body, only the time line.
bool hasNoBody(const std::string& kind) {
  // Matching is exact, so a kind that occurs with a space and with an underscore needs both
  // spellings here.
  static const char* const none[] = {"knock_back",     "knock back", "confused",  "armor_pierce",
                                     "armor_break",    "auto kill",  "auto_kill", "devour",
                                     "strike_through", "critical"};
  for (const char* k : none)
    if (kind == k) return true;
  return false;
}

// Rounds to one decimal: 2.34 becomes 23 / 10 = 2.3.
double tenths(double v) {
  return Conventions::roundInt(v * 10) / 10.0;
}

}  // namespace

const std::vector<std::string>& StatusIcons::statusTokens() {
  // The order is a contract with statusTokenValues: a token added or moved here needs its value at
  // the same position there.
  static const std::vector<std::string> tokens = {
      "<AMOUNT>", "<TIME_LEFT>", "<TIME>",    "<PERCENT>",  "<INV_PERCENT>", "<M_MULT_PERCENT>",
      "<INTI>",   "<AMT_1DIG>",  "<AMOUNT2>", "<PERCENT2>", "<AMOUNT2_1DIG>"};
  return tokens;
}

std::vector<std::string> StatusIcons::statusTokenValues(const StatusEffect& effect) {
  // With an amount of 1.5, <PERCENT> gives 150, <INV_PERCENT> gives -50, <M_MULT_PERCENT> gives 50
  // and <INTI> gives 2.
  const double a = effect.amount, b = effect.amount2;
  return {Num::toText(a),
          Num::toText(tenths(effect.time - effect.curr_time)),
          Num::toText(tenths(effect.time)),
          Num::toText(Conventions::roundInt(1000 * a) / 10.0),
          Num::toText(Conventions::toInt((1 - a) * 100)),
          Num::toText(Conventions::roundInt((a - 1) * 100)),
          Num::toText(Conventions::toInt(a + 0.5)),
          Num::toText(tenths(a)),
          Num::toText(b),
          Num::toText(Conventions::roundInt(1000 * b) / 10.0),
          Num::toText(tenths(b))};
}

std::string StatusIcons::getStatusDescription(const StatusEffect& effect) {
  std::string text = hasNoBody(effect.type)
                         ? std::string()
                         : UU::sysTxt("$STATUS_DESC_" + UU::upperText(effect.type), "", true);
  // The rounded time picks the line: 0.04 rounds to 0 and gets no time line, -1 gets the "forever"
  // line, and other negative times get none. For a kind without a body the text then begins with
  // the line break.
  const double t = tenths(effect.time);
  if (t > 0)
    text += "\n" + UU::sysTxt("$STATUS_TIME_LEFT", "", true);
  else if (t == -1)
    text += "\n" + UU::sysTxt("$STATUS_TIME_FOREVER", "", true);
  return lexicon::Replace::flags(text, statusTokens(), statusTokenValues(effect));
}

}  // namespace com::corvanta::vexil

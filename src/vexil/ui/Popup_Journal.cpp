/*
 * Shows the journal as an open book whose content depends on what the progress data has unlocked.
 * A page is named by category, page and sub page, held in curr_index, curr_page and sub_page. Tabs
 * and links go through openPage, which records the visit and the history; Back goes straight to
 * showPage, and More just raises sub_page. Each way ends in updateText, which clears the old page
 * and has updatePages and addContentNodes build the new one. Texts, pictures and link buttons are
 * pooled in three layout groups: clearing marks them not alive, and the fetch methods bring them
 * back.
 */
#include "vexil/ui/Popup_Journal.h"

#include <algorithm>
#include <cmath>

#include "kite/addons/ui/FontDef.h"
#include "kite/addons/ui/IKtUIState.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUICursor.h"
#include "kite/addons/ui/KtUIGroup.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/addons/ui/U.h"
#include "kite/text/KtTextFormat.h"
#include "kite/text/KtTextFormatMarkerPair.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/BitmapData.h"
#include "vellum/text/TextField.h"
#include "vellum/text/TextFormat.h"
#include "vexil/app/GameInput.h"
#include "vexil/creatures/Factory_Defender.h"
#include "vexil/creatures/Factory_Enemy.h"
#include "vexil/data/JournalData.h"
#include "vexil/data/JournalLinkStyle.h"
#include "vexil/data/OmniData.h"
#include "vexil/party/Character.h"
#include "vexil/party/PartyData.h"
#include "vexil/progress/JournalProgress.h"
#include "vexil/util/Conventions.h"
#include "vexil/util/LexiconEx.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

using kite::KtSprite;
using kite::addons::ui::FontDef;
using kite::addons::ui::KtUIButton;
using kite::addons::ui::KtUIText;
using kite::addons::ui::U;
using vellum::core::cast;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;

// The page frames in screen units, read from the layout by initJournal and shared by all journals.
// Both pages use the left page's width and height. A width of 0 means that no frame has been read,
// and addTextElement then works out no width from it.
double Popup_Journal::PAGE_LEFT_X = 0, Popup_Journal::PAGE_LEFT_Y = 0,
       Popup_Journal::PAGE_RIGHT_X = 0, Popup_Journal::PAGE_RIGHT_Y = 0,
       Popup_Journal::PAGE_WIDTH = 0, Popup_Journal::PAGE_HEIGHT = 0;

namespace {

// Null while there is no data hub. The two helpers below pass that on, so their results need a
// null test too.
OmniData* hub() {
  return OmniData::OMNI.get();
}

Ref<JournalProgress> current() {
  return hub() ? hub()->get_currJournalProgress() : nullptr;
}

Ref<JournalData> journal() { return hub() ? hub()->journalData : nullptr; }

// Characters (code points) of the UTF-8 text before the byte position: the text field counts
// characters, the search counts bytes.
int32_t charsBefore(const std::string& text, size_t bytes) {
  int32_t n = 0;
  // A UTF-8 byte of the form 10xxxxxx continues a character and is not counted. In "é@", where é
  // takes two bytes, the position after é is byte 2 but character 1.
  for (size_t i = 0; i < bytes && i < text.size(); ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++n;
  return n;
}

int32_t charCount(const std::string& text) { return charsBefore(text, text.size()); }

// The search resumes behind the inserted text, so a replacement that contains `from` is not
// replaced again. An empty `from` would match at every position, hence the early return.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  if (from.empty()) return;
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

bool isNumber(const std::string& s, int32_t& v) { return Conventions::readInt(s, v); }

// The name or, when it is empty, the id of a layout or lookup item, lower-cased.
std::string itemName(const vellum::xml::XmlElement& node) {
  std::string name = U::xml_str(node, "name", true);
  return name.empty() ? U::xml_str(node, "id", true) : name;
}

}  // namespace

void Popup_Journal::init() { VEXILPopUp::init(); }

void Popup_Journal::create() {
  _xml_id = std::string(LAYOUT);
  VEXILPopUp::create();
  if (cursor) cursor->byDirection = true;
  forceScrollFactor(0, 0);
  if (!_ui) return;
  group_text = _ui->getGroup("group_text");
  group_link_btns = _ui->getGroup("group_link_btns");
  group_imgs = _ui->getGroup("group_imgs");
  initJournal();
}

void Popup_Journal::initJournal() {
  indexBtns.clear();
  std::vector<Xml> indexes = journal() ? journal()->getIndexes() : std::vector<Xml>();
  button_back = cast<KtUIButton>(_ui->getAsset("btn_back"));
  button_more = cast<KtUIButton>(_ui->getAsset("btn_more"));
  dummy_txt = cast<KtUIText>(_ui->getAsset("dummy_txt"));
  // The mode is set before the loop below makes tabs visible, so that it cannot undo their state.
  _ui->setMode("hide_index");
  if (Ref<KtSprite> left = _ui->getAsset("page_left")) {
    PAGE_LEFT_X = left->x;
    PAGE_LEFT_Y = left->y;
    PAGE_WIDTH = left->get_width();
    PAGE_HEIGHT = left->get_height();
  }
  if (Ref<KtSprite> right = _ui->getAsset("page_right")) {
    PAGE_RIGHT_X = right->x;
    PAGE_RIGHT_Y = right->y;
  }
  Ref<JournalProgress> progress = current();
  for (size_t i = 0; i < indexes.size(); ++i) {
    const Xml& e = indexes[i];
    const std::string raw = U::xml_str(e, "title", true);
    std::string title = raw;
    if (hub() && hub()->LOCALE_DATA)
      title = hub()->LOCALE_DATA->get(raw, std::string("journal"), true).value_or(raw);
    const std::string id = U::xml_str(e, "id", true);
    Button btn = cast<KtUIButton>(_ui->getAsset("btn_index_" + std::to_string(i)));
    // The tab's number is the entry's place in the index list. A locked entry leaves its own tab
    // out and does not shift the later ones.
    if (!btn || !progress || !progress->checkID(id)) continue;
    if (btn->label) btn->label->set_text(title);
    btn->set_visible(true);
    btn->setAllLabelOffsets(0, 0);
    if (i == 0) btn->set_toggled(true);
    indexBtns[U::xml_str(e, "category", true)] = btn;
  }
  // Comes after indexBtns is filled, as showPage looks up there the tab to toggle.
  openPage("journal:index");
}

void Popup_Journal::onActionDigital(kite::input::actions::KtActionDigital& action) {
  // The pad's Y opens the book on the map; a second Y closes it, as the menu key does a menu.
  if (!destroyed && aInfo && &action == aInfo.get()) {
    getEvent("click_button", nullptr, Dynamic(), Dynamic::array({"close"}));
    return;
  }
  VEXILPopUp::onActionDigital(action);
}

void Popup_Journal::getEvent(const std::string& name, const Sender& sender, const Dynamic& data,
                             const Params& params) {
  GameInput::checkClickSound(name, params.get());
  // Clicks are the book's own: the generic dialog would close on "cancel" without telling
  // the screen "close_journal". Other events go the dialog's way.
  if (name != "click_button") return VEXILPopUp::getEvent(name, sender, data, params);
  if (destroyed || !params || params->empty()) return;
  const std::string p = (*params)[0].asString();
  // The pad's cancel and exit arrive as "cancel": they close the book like its close button.
  if (p == "close" || p == "cancel") {
    if (auto* parent = castParent()) parent->getEvent("close_journal", nullptr, Dynamic(), nullptr);
    close();
    return;
  }
  if (p == "back") return onClickBack();
  if (p == "more") return onClickMore();
  // A link button sends {"link", target}. With "link" taken out, what is left at the front is the
  // page id to open.
  std::vector<std::string> list;
  for (size_t i = 0; i < params->size(); ++i) list.push_back((*params)[i].asString());
  auto link = std::find(list.begin(), list.end(), "link");
  if (link != list.end()) {
    list.erase(link);
    onClickLink(list.empty() ? std::string() : list[0]);
  } else if (std::find(list.begin(), list.end(), "index") != list.end()) {
    clickIndex(sender);
  }
}

// "a:b:2" opens category a, page b, sub page 2. "a:b" uses the `sub` passed in, while "a" alone or
// an unreadable third part gives sub page 0. leavePage has to run before showPage, which
// overwrites the place that goes into the history.
void Popup_Journal::openPage(const std::string& id, int32_t sub) {
  if (Ref<JournalProgress> progress = current()) progress->pageVisited(id);
  std::vector<std::string> parts = Conventions::split(id, ':');
  std::string category = parts.empty() ? std::string() : parts[0];
  std::string page = parts.size() > 1 ? parts[1] : std::string();
  if (parts.size() == 1) sub = 0;
  if (parts.size() > 2 && !isNumber(parts[2], sub)) sub = 0;
  leavePage(category, page, sub);
  showPage(category, page, sub);
}

// Turns the page without touching the history or the visits, which lets onClickBack use it. For a
// page other than an index, or a category without a tab, the tabs all end up untoggled.
void Popup_Journal::showPage(const std::string& category, const std::string& page, int32_t sub) {
  if (page == "index") {
    auto it = indexBtns.find(category);
    clickTab(it == indexBtns.end() ? nullptr : it->second);
  } else {
    clickTab(nullptr);
  }
  curr_index = category;
  curr_page = page;
  sub_page = sub;
  updateText();
}

void Popup_Journal::onClickLink(const std::string& target) { openPage(target); }

void Popup_Journal::clickTab(const Button& btn) {
  for (int32_t i = 0;; ++i) {
    Button tab = cast<KtUIButton>(_ui->getAsset("btn_index_" + std::to_string(i)));
    if (!tab) break;
    tab->set_toggled(false);
  }
  if (btn) btn->set_toggled(true);
}

void Popup_Journal::clickIndex(const Sender& sender) {
  // The tab opens the category its own entry names, whatever the tabs' numbering.
  for (const auto& [category, btn] : indexBtns)
    if (btn && dynamic_cast<kite::addons::ui::IKtUIWidget*>(btn.get()) == sender.get())
      return openPage(category + ":index");
}

void Popup_Journal::updateText() {
  Xml entry = journal() ? journal()->getEntry(curr_index + ":" + curr_page) : Xml();
  clearEverything();
  if (entry) updatePages(entry);
  OmniData* h = hub();
  for (const auto& [category, btn] : indexBtns) {
    int32_t n = 0;
    // The progress of the mode being played is asked for its new entries, with the other mode's
    // progress passed along.
    if (h && h->PLAY_PLUS && h->journalProgress_plus)
      n = h->journalProgress_plus->getNewEntries(h->journalProgress_normal, category + ":");
    else if (h && h->journalProgress_normal)
      n = h->journalProgress_normal->getNewEntries(h->journalProgress_plus, category + ":", true);
    if (!btn || !btn->label) continue;
    std::string label = btn->label->text;
    // The count sits on a second line of the label. Cutting at the first line break removes the
    // last count before a new one is added, so "A\n(3)" becomes "A\n(2)" and not a label of three
    // lines.
    label = label.substr(0, label.find('\n'));
    if (n != 0) label += "\n(" + std::to_string(n) + ")";
    btn->label->set_text(label);
  }
}

// Members stay in their groups. Not being alive is what marks them as free for fetchText,
// fetchButton and getImgFromSrc.
void Popup_Journal::clearEverything() {
  for (const Group& g : {group_text, group_link_btns, group_imgs}) {
    if (!g) continue;
    for (const auto& m : *g->get_members()) {
      if (!m) continue;
      m->set_visible(false);
      m->set_alive(false);
    }
  }
}

void Popup_Journal::leavePage(const std::string& category, const std::string& page,
                              int32_t sub) {
  // The book's first opening turns from no page, and a page opened again from itself is no turn.
  if (curr_index.empty() || (category == curr_index && page == curr_page && sub == sub_page))
    return;
  // At the limit the oldest visit makes room for the new one.
  if (history.size() >= HISTORY_PAGES) history.erase(history.begin());
  history.push_back({curr_index, curr_page, sub_page});
}

void Popup_Journal::onClickMore() {
  // The coming sub page is passed while sub_page still holds the current one. The two differ, so
  // the current page goes into the history.
  leavePage(curr_index, curr_page, sub_page + 1);
  ++sub_page;
  updateText();
}

void Popup_Journal::onClickBack() {
  // With no history Back steps through the sub pages, down to 0. Otherwise the visit is copied
  // before it is popped and shown by showPage, since openPage would put the page being left back
  // into the history.
  if (history.empty()) {
    sub_page = std::max(0, sub_page - 1);
    return updateText();
  }
  const Visit back = history.back();
  history.pop_back();
  showPage(back.category, back.page, back.sub);
}

// Draws each page element that belongs to sub_page; several may share a number, such as a left and
// a right side. An element without a number belongs to sub page 0. With elements unnumbered, 1 and
// 2, sub page 0 draws the first, `last` becomes 2, and the More button depends on what 1 and 2
// hold.
void Popup_Journal::updatePages(const Xml& entry) {
  if (button_back) button_back->set_visible(sub_page > 0 || !history.empty());
  int32_t last = 0;
  bool matched = false;
  for (const Xml& page : entry.elements("page")) {
    const std::string s = U::xml_str(page, "sub_page", true);
    int32_t v = 0;
    const bool number = isNumber(s, v);
    if (number) last = std::max(last, v);
    if ((number && v == sub_page) || (sub_page == 0 && s.empty())) {
      matched = true;
      addContentNodes(entry, page);
    }
  }
  if (!button_more) return;
  if (sub_page < last) {
    button_more->set_visible(true);
    // More is hidden when the later sub pages have nothing unlocked. If no element matched the
    // current sub page the button stays, so the reader can still move on to one that has content.
    if (matched && !isMoreContent(entry, sub_page + 1, last)) button_more->set_visible(false);
  } else {
    button_more->set_visible(false);
  }
}

bool Popup_Journal::isMoreContent(const Xml& entry, int32_t from, int32_t to) {
  if (to < from) return false;
  Ref<JournalProgress> progress = current();
  for (int32_t k = from; k <= to; ++k)
    for (const Xml& page : entry.elements("page")) {
      int32_t v = 0;
      if (!isNumber(U::xml_str(page, "sub_page", true), v) || v != k) continue;
      for (const Xml& item : page.elements()) {
        if (item.name() != "text" && item.name() != "image") continue;
        const std::string id = U::xml_str(item, "id", true);
        if (!progress || progress->checkID(curr_index + ":" + curr_page + ":" + id)) return true;
      }
    }
  return false;
}

// Gives the opacity to draw an item with: 1.0 when the current progress has it or there is no
// progress, 0.5 when in PLAY_PLUS just the normal journal has it, and no value when it is locked
// and must not be drawn.
std::optional<double> Popup_Journal::itemAlpha(const std::string& name) {
  const std::string key = curr_index + ":" + curr_page + ":" + name;
  Ref<JournalProgress> progress = current();
  if (!progress || progress->checkID(key)) return 1.0;
  OmniData* h = hub();
  if (h && h->PLAY_PLUS && h->journalProgress_normal && h->journalProgress_normal->checkID(key))
    return 0.5;
  return std::nullopt;
}

// A page lists its items directly or through layouts. A layout's item gives a name and a position,
// and the content comes from the entry's lookup element under the same name. Locked items are
// passed over in both forms.
void Popup_Journal::addContentNodes(const Xml& entry, const Xml& page) {
  Ref<JournalLinkStyle> link = journal() ? cast<JournalLinkStyle>(journal()->getStyle("link", "default")) : nullptr;
  Ref<FontDef> style = journal() ? journal()->getStyleDef(dummy_txt, "text", "default") : nullptr;
  const std::string side = U::xml_str(page, "side", true);
  double x0 = 0, y0 = 0;
  if (side == "left") x0 = PAGE_LEFT_X, y0 = PAGE_LEFT_Y;
  else if (side == "right") x0 = PAGE_RIGHT_X, y0 = PAGE_RIGHT_Y;
  // These outlive the single item: one that gives y but no x keeps the last x given, also from
  // texts to images and from one layout to the next.
  std::optional<double> xOffset, yOffset;
  bool usedLayout = false;
  const bool plus = hub() && hub()->PLAY_PLUS;
  const Xml lookup = entry.hasElement("lookup") ? entry.element("lookup") : Xml();
  auto findLookup = [&](const std::string& kind, const std::string& name) {
    if (lookup)
      for (const Xml& item : lookup.elements(kind))
        if (itemName(item) == name) return item;
    return Xml();
  };
  auto takeOffsets = [&](const Xml& item) {
    if (item.hasAttribute("x")) xOffset = Conventions::toInt(UU::pt600(U::xml_i(item, "x")));
    if (item.hasAttribute("y")) yOffset = Conventions::toInt(UU::pt600(U::xml_i(item, "y")));
  };
  for (const Xml& layout : page.elements("layout")) {
    const std::string p = U::xml_str(layout, "plus", true);
    // A layout without this attribute serves both modes; "true" or "1" keeps it for PLAY_PLUS, and
    // any other value for play without it.
    if (!p.empty() && (p == "true" || p == "1") != plus) continue;
    for (const Xml& t : layout.elements("text")) {
      const std::string name = itemName(t);
      std::optional<double> alpha = itemAlpha(name);
      if (!alpha) continue;
      takeOffsets(t);
      const Xml item = findLookup("text", name);
      if (!item) continue;
      if (Text e = addTextElement(item, style, link, std::string(), x0, y0, 0, xOffset, yOffset))
        e->set_alpha(*alpha);
    }
    usedLayout = true;
    for (const Xml& m : layout.elements("image")) {
      const std::string name = itemName(m);
      std::optional<double> alpha = itemAlpha(name);
      if (!alpha) continue;
      takeOffsets(m);
      const Xml item = findLookup("image", name);
      if (!item) continue;
      Image shown = addImageElement(item, nullptr, xOffset, yOffset, x0, y0);
      if (shown.img) shown.img->set_alpha(*alpha);
      if (shown.caption) shown.caption->set_alpha(*alpha);
    }
  }
  // The page's own items are drawn just when no layout applied, so content is not shown twice.
  if (usedLayout) return;
  for (const Xml& t : page.elements("text")) {
    std::optional<double> alpha = itemAlpha(U::xml_str(t, "id", true));
    if (!alpha) continue;
    if (Text e = addTextElement(t, style, link, std::string(), x0, y0, 0)) e->set_alpha(*alpha);
  }
  for (const Xml& m : page.elements("image")) {
    std::optional<double> alpha = itemAlpha(U::xml_str(m, "id", true));
    if (!alpha) continue;
    Image shown = addImageElement(m, nullptr, std::nullopt, std::nullopt, x0, y0);
    if (shown.img) shown.img->set_alpha(*alpha);
    if (shown.caption) shown.caption->set_alpha(*alpha);
  }
}

// Replaces placeholders such as [a_hero_pos] or [a_b_up], split at "_": the first two parts pick
// the hero or character, the third the form, and a fourth "up" puts a possessive in capitals. In
// the possessive "Anna" becomes "Anna's" and "Iris" becomes "Iris'". A placeholder of fewer than
// two parts stays as written.
std::string Popup_Journal::fillNames(const std::string& input) {
  std::string text = input;
  std::vector<std::string> spans = UU::getTextBetweenMarkers(text, "@", "@");
  std::vector<std::string> names = UU::getTextBetweenMarkers(text, "[", "]");
  Ref<PartyData> party = hub() ? hub()->party_data : nullptr;
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string& placeholder = names[i];
    std::vector<std::string> parts =
        Conventions::split(placeholder.substr(1, placeholder.size() - 2), '_');
    if (parts.size() < 2) continue;
    const std::string c = parts.size() > 2 ? parts[2] : std::string();
    std::string name;
    if (parts[1] == "hero") {
      name = party ? party->getHeroName(parts[0]) : std::string();
    } else {
      Ref<Character> who = party ? party->getCharacter(parts[0], parts[1]) : nullptr;
      name = who ? who->get_name() : UU::sysTxt("$MISC_STRANGER", "fu");
    }
    name = UU::FU_(name);
    if (c == "up") {
      name = UU::upperText(name);
    } else if (c == "fu") {
      name = UU::FU(name);
    } else if (c == "pos") {
      const bool s = !name.empty() && (name.back() == 's' || name.back() == 'S');
      name += s ? "'" : "'s";
      if (parts.size() > 3 && parts[3] == "up") name = UU::upperText(name);
    }
    replaceAll(text, placeholder, name);
  }
  return text;
}

// Works in two passes, since link buttons need the places of the letters as they are seen. The
// text is first set without its @ markers and measured, and a button is laid over each link. Then
// the marked text is set again, and the markers are turned into the colours of new and old links.
// The n-th @...@ span belongs to the n-th target of the node's link attribute.
Popup_Journal::Text Popup_Journal::addTextElement(const Xml& node, Ref<FontDef> style,
                                                  Ref<JournalLinkStyle> linkStyle,
                                                  const std::string& textArg, double x0,
                                                  double y0, double width,
                                                  std::optional<double> xOffset,
                                                  std::optional<double> yOffset) {
  Ref<JournalData> data = journal();
  if (!style && data) style = data->getStyleDef(dummy_txt, "text", "default");
  if (!linkStyle && data) linkStyle = cast<JournalLinkStyle>(data->getStyle("link", "default"));
  const std::string styleName = U::xml_str(node, "style");
  Ref<FontDef> resolved = style;
  // An unknown style name leaves the style the caller passed in.
  if (!styleName.empty() && data)
    if (Ref<FontDef> named = data->getStyleDef(dummy_txt, "text", styleName)) resolved = named;
  double X = Conventions::toInt(UU::pt600(U::xml_f(node, "x")) + x0);
  double Y = Conventions::toInt(UU::pt600(U::xml_f(node, "y")) + y0);
  // A layout's offset takes the place of the node's own coordinate. It is already in screen units,
  // so just the page's origin is added.
  if (xOffset) X = *xOffset + x0;
  if (yOffset) Y = *yOffset + y0;
  std::string text = textArg.empty() ? node.innerText() : textArg;
  // With locale data present, a text its lookup does not answer is shown as empty, not as its key.
  if (hub() && hub()->LOCALE_DATA)
    text = hub()->LOCALE_DATA->get(text, std::string("journal"), true).value_or(std::string());
  text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == 8 || c == 127; }),
             text.end());
  std::vector<std::string> targets;
  const std::string links = U::xml_str(node, "link", true);
  if (!links.empty()) targets = Conventions::split(links, ',');
  // Names go in before the spans are located, as they change the text's length.
  text = fillNames(text);
  std::vector<std::string> spans = UU::getTextBetweenMarkers(text, "@", "@");
  // Where each span starts and ends in the shown text, in characters.
  std::vector<std::pair<int32_t, int32_t>> positions;
  if (!targets.empty()) {
    size_t from = 0;
    for (size_t k = 0; k < spans.size(); ++k) {
      const size_t at = text.find(spans[k], from);
      if (at == std::string::npos) break;
      // Each earlier span loses two markers in the shown text. In "See @A@ and @BC@" the second
      // span is found at character 12, so it starts at 12 - 2 = 10 and ends at 10 + 4 - 2 = 12,
      // one past its last letter in "See A and BC".
      const int32_t p = charsBefore(text, at) - 2 * static_cast<int32_t>(k);
      positions.emplace_back(p, p + charCount(spans[k]) - 2);
      from = at + spans[k].size();
    }
  }
  // A text given no width runs to the page's far edge less the margin it keeps from the near
  // one: a whole page's width from its own start would run past the page into the gutter.
  if (width == 0 && PAGE_WIDTH > 0)
    width = std::max(1.0, PAGE_WIDTH - 2 * std::max(0.0, X - x0));
  Text element = fetchText(X, Y, width);
  element->set_text(text);
  // The font has to be applied before the letters are measured below, or the buttons would not fit
  // the words.
  if (resolved) {
    const bool bold = resolved->format && resolved->format->bold.value_or(false);
    const bool italic = resolved->format && resolved->format->italic.value_or(false);
    const std::string suffix = bold && italic ? "z" : bold ? "b" : italic ? "i" : "";
    resolved->fromStr(kite::addons::ui::KtUI::font(resolved->name, suffix));
    resolved->set_size(kite::addons::ui::KtUI::fontSize(resolved->file, resolved->get_size()));
    resolved->applyKt(element);
  }
  element->set_visible(true);
  Ref<JournalProgress> progress = current();
  OmniData* h = hub();
  // A link is drawn as new when neither the current progress nor the other mode's has it as seen.
  // A seen one has its markers changed from @ to #, which picks the old colour later and keeps the
  // length, so the positions still hold.
  for (size_t k = 0; k < spans.size(); ++k) {
    std::optional<std::string> target =
        k < targets.size() ? std::optional<std::string>(targets[k]) : std::nullopt;
    bool fresh = !progress || progress->isLinkNew(target);
    if (fresh && h && h->PLAY_PLUS && h->journalProgress_normal)
      fresh = h->journalProgress_normal->isLinkNew(target);
    else if (fresh && h && !h->PLAY_PLUS && h->journalProgress_plus)
      fresh = h->journalProgress_plus->isLinkNew(target);
    if (fresh) continue;
    std::string old = spans[k];
    std::replace(old.begin(), old.end(), '@', '#');
    replaceAll(text, spans[k], old);
  }
  std::string shown = text;
  replaceAll(shown, UU::sysTxt("$LQ"), "_");
  replaceAll(shown, UU::sysTxt("$RQ"), "_");
  shown.erase(std::remove_if(shown.begin(), shown.end(), [](char c) { return c == '@' || c == '#'; }),
              shown.end());
  element->set_text(shown);
  auto field = element->textField;
  for (size_t w = 0; field && w < targets.size() && w < positions.size(); ++w) {
    auto b1 = field->getCharBoundaries(positions[w].first);
    auto b2 = field->getCharBoundaries(positions[w].second);
    const int32_t length = charCount(shown);
    // A link that ends the text has no character at its end position. The search then starts at
    // the link's last letter and steps back until a character has boundaries or index 0 is
    // reached.
    if (!b2) {
      int32_t e = length < positions[w].second ? length - 2 : positions[w].second - 1;
      for (b2 = field->getCharBoundaries(e); !b2 && e > 0; b2 = field->getCharBoundaries(--e)) {}
    }
    if (!b1 || !b2) continue;
    auto linkButton = [&](double bx, double by, double bw, double bh) {
      Button b = fetchButton(bx, by, bw, bh);
      b->set_params(Dynamic::array({Dynamic(std::string("link")), Dynamic(targets[w])}));
      b->name = targets[w];
    };
    // The end lies on a later line when its top is at or below the bottom of the first character.
    if (b2->y >= b1->y + b1->height) {
      // A link the text wraps: a button from its start to the line's end and one from the
      // last line's start to its end, or the words on the later line would take no click.
      linkButton(b1->x + X, b1->y + Y, std::trunc(field->get_width() - b1->x),
                 std::trunc(b2->y - b1->y));
      linkButton(X, b2->y + Y, std::trunc(b2->x + b2->width), std::trunc(b2->height));
      continue;
    }
    const double bw = std::trunc(std::fabs(b2->x + b2->width - b1->x));
    // Its line's height: the lines above and below it are not the link's.
    const double bh = std::trunc(std::max(b1->height, b2->height));
    linkButton(b1->x + X, b1->y + Y, bw, bh);
  }
  // Without a link style the links keep the text's colour; the markers still go.
  if (!linkStyle) return element;
  element->set_text(text);
  std::vector<Ref<kite::text::KtTextFormatMarkerPair>> rules;
  {
    // The link colours come as whole formats, so bold and italic are carried over, or links would
    // lose the text's own style.
    const bool bold = resolved && resolved->format && resolved->format->bold.value_or(false);
    const bool italic = resolved && resolved->format && resolved->format->italic.value_or(false);
    auto fresh = make<kite::text::KtTextFormat>(kite::util::KtColor(linkStyle->color_new), bold, italic);
    auto old = make<kite::text::KtTextFormat>(kite::util::KtColor(linkStyle->color_old), bold, italic);
    rules.push_back(make<kite::text::KtTextFormatMarkerPair>(fresh, "@"));
    rules.push_back(make<kite::text::KtTextFormatMarkerPair>(old, "#"));
  }
  UU::applyMarkupHack(element, text, rules);
  return element;
}

Popup_Journal::Image Popup_Journal::addImageElement(const Xml& node, Ref<FontDef> captionStyle,
                                                    std::optional<double> xOffset,
                                                    std::optional<double> yOffset, double x0,
                                                    double y0) {
  if (!captionStyle && journal()) captionStyle = journal()->getStyleDef(dummy_txt, "text", "caption");
  double X = UU::pt600(U::xml_f(node, "x")) + x0;
  double Y = UU::pt600(U::xml_f(node, "y")) + y0;
  if (xOffset) X = *xOffset + x0;
  if (yOffset) Y = *yOffset + y0;
  const std::string src = U::xml_str(node, "src", true);
  const double w = U::xml_f(node, "w"), h = U::xml_f(node, "h");
  Image out;
  // Just a placeholder takes its size from the node; other pictures come at the size their source
  // gives.
  out.img = src == "placeholder" ? getImgFromSrc(src, w, h) : getImgFromSrc(src);
  if (!out.img) return out;
  out.img->reset(X, Y);
  const Xml caption = node.hasElement("caption") ? node.element("caption") : Xml();
  if (!caption) return out;
  auto doc = Xml::parse("<text>\n\tLorum ipsum dolor sit amet\n</text>", "caption");
  Xml synthetic = doc.firstElement();
  synthetic.setAttribute("x", Conventions::print(U::xml_f(node, "x")));
  synthetic.setAttribute(
      "y", Conventions::print(U::xml_f(node, "y") + out.img->get_height()));
  const std::string link = U::xml_str(caption, "link", true);
  if (!link.empty()) synthetic.setAttribute("link", link);
  // The caption goes through addTextElement like a page's text, on a node made for it. The
  // picture's width is passed as the text's, so the caption wraps beneath it.
  out.caption = addTextElement(synthetic, captionStyle, nullptr, U::xml_str(caption, "text"), x0,
                               y0, out.img->get_width());
  return out;
}

Ref<KtSprite> Popup_Journal::getImgFromSrc(const std::string& srcIn, double w, double h,
                                           bool forceNew) {
  if (srcIn.empty()) return nullptr;
  std::string src = srcIn;
  // The size becomes part of the name, so a pooled placeholder is reused just for the same size.
  if (src == "placeholder")
    src += "_" + Conventions::print(w) + "x" + Conventions::print(h);
  Ref<KtSprite> sprite;
  if (!forceNew && group_imgs)
    for (const auto& m : *group_imgs->get_members()) {
      if (!m || m->alive) continue;
      auto* widget = dynamic_cast<kite::addons::ui::IKtUIWidget*>(m.get());
      // Widgets carry the name themselves, and other sprites have it in imageNames. `src` is not
      // empty here, so the empty name given for an unknown sprite does not match.
      if (widget ? widget->get_name() == src : imageNames[m.get()] == src) sprite = m;
    }
  if (!sprite) {
    auto solid = [](double sw, double sh, uint32_t color) {
      auto s = make<kite::addons::ui::KtUISprite>();
      s->makeGraphic(Conventions::toInt(UU::pt600(sw)), Conventions::toInt(UU::pt600(sh)), color);
      return Ref<KtSprite>(s);
    };
    // A picture with a size is a white box. A source that gives no picture shows as a red square
    // of 25 by 25 units, so the page still builds.
    if (w != 0 && h != 0) sprite = solid(w, h, 0xFFFFFFFF);
    else sprite = getSpecialImage(src);
    if (!sprite) sprite = solid(25, 25, 0xFFFF0000);
    if (!forceNew && group_imgs) group_imgs->add(sprite);
  }
  sprite->set_visible(true);
  sprite->set_alive(true);
  if (auto* widget = dynamic_cast<kite::addons::ui::IKtUIWidget*>(sprite.get()))
    widget->set_name(src);
  else
    imageNames[sprite.get()] = src;
  return sprite;
}

// Reads "enemy:a", or "char:a_b" and its big and head forms, where the part after "_" may be left
// out. Null for an unknown type, a missing character or a missing factory, which getImgFromSrc
// answers with its red square.
Ref<KtSprite> Popup_Journal::getSpecialImage(const std::string& src) {
  std::vector<std::string> parts = Conventions::split(src, ':');
  if (parts.size() < 2 || parts[1].empty() || !hub()) return nullptr;
  const std::string& type = parts[0];
  // The pictures of a page are drawn at the screen's unit, as its texts are.
  if (type == "enemy")
    return hub()->factory_enemy
               ? Ref<KtSprite>(hub()->factory_enemy->getIcon(parts[1], UU::pt600(1)))
               : nullptr;
  if (type != "char" && type != "char_big" && type != "char_head") return nullptr;
  std::vector<std::string> who = Conventions::split(parts[1], '_');
  Ref<PartyData> party = hub()->party_data;
  Ref<Character> hero =
      party ? party->getCharacter(who[0], who.size() > 1 ? std::optional<std::string>(who[1])
                                                         : std::nullopt)
            : nullptr;
  Ref<Factory_Defender> factory = hub()->factory_defender;
  if (!hero || !factory) return nullptr;
  if (type == "char_head") {
    if (auto head = factory->getIconGraphic(hero, nullptr, "head"); head && head->get_skin())
      return factory->getHead(hero, nullptr, -1, UU::pt600(1));
    // A class without head art shows its cropped icon, as the menus do, not the engine's
    // stock picture of a sprite without one.
    return factory->getIcon(hero, nullptr, false, true, true, -1, UU::pt600(1));
  }
  return factory->getIcon(hero, nullptr, type == "char_big", true, false, -1, UU::pt600(1));
}

Popup_Journal::Text Popup_Journal::fetchText(double x, double y, double w) {
  if (w == 0) w = PAGE_WIDTH;
  Text found;
  if (group_text)
    for (const auto& m : *group_text->get_members()) {
      auto t = cast<KtUIText>(m);
      // Width is part of the match, as a reused text is given a new place but keeps its field
      // width.
      if (t && !t->alive && t->get_fieldWidth() == w) found = t;
    }
  if (found) {
    found->reset(x, y);
  } else {
    found = make<KtUIText>(x, y, w, std::string());
    // The layout's dummy text gives the page's ink, as it gives the styles their base.
    if (dummy_txt) found->set_color(dummy_txt->color);
    if (group_text) group_text->add(found);
  }
  found->set_alive(true);
  found->set_visible(true);
  // Link colours from the page the text last served would otherwise show on the new one.
  found->clearFormats();
  return found;
}

Popup_Journal::Button Popup_Journal::fetchButton(double x, double y, double w, double h) {
  // Pooled like the texts: turning pages makes no new buttons once enough exist.
  Button found;
  if (group_link_btns)
    for (const auto& m : *group_link_btns->get_members())
      if (auto b = cast<KtUIButton>(m); b && !b->alive) {
        found = b;
        break;
      }
  if (!found) {
    found = make<KtUIButton>(0, 0, std::string(), nullptr, false);
    auto clear = make<vellum::display::BitmapData>(1, 1, true, 0x00000000u);
    auto white = make<vellum::display::BitmapData>(1, 1, true, 0xFFFFFFFFu);
    // The first picture is clear and the other two are white. Each is a single pixel that scaling
    // stretches to the link, and the half opacity lets the words beneath show through.
    found->loadGraphicsMultiple({clear, white, white}, std::string("1x1:0:-1:btn"));
    found->set_alpha(0.5);
    if (group_link_btns) group_link_btns->add(found);
    // Made after the layout's widgets were given to the keys' hand: each is told to it once,
    // and passed by while pooled, hidden.
    if (cursor) cursor->addWidget(found);
  }
  // The hitbox follows the scale, so it is updated after it, and the position is set last. A side
  // below 1 counts as 1.
  found->scale->set(std::max(1.0, w), std::max(1.0, h));
  found->updateHitbox();
  found->reset(x, y);
  found->set_alive(true);
  found->set_visible(true);
  return found;
}

void Popup_Journal::destroy() {
  indexBtns.clear();
  // The names are keyed by the sprites' addresses, so they go before the sprites do.
  imageNames.clear();
  history.clear();
  group_text = group_link_btns = group_imgs = nullptr;
  button_back = button_more = nullptr;
  dummy_txt = nullptr;
  VEXILPopUp::destroy();
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::Popup_Journal, "com.corvanta.vexil.Popup_Journal",
                    com::corvanta::vexil::VEXILPopUp) {
  c.constructor();
}

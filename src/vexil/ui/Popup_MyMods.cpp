/*
 * Builds the mod chooser from the folders on disk and acts on the chosen one. postCreate has
 * getModGems load one gem per folder; initModGem reads that folder's settings, appends to modInfo
 * and names the gem after the folder. That name is the key that ties the gem, its modInfo entry
 * and currMod together. A click runs onSelectGem, which moves the mark, stores currMod and fills
 * the detail area through showMod. getEvent leads to onPlay and onEdit, and playMod restarts the
 * program once the question opened by onPlay comes back as "affirm".
 */
#include "vexil/ui/Popup_MyMods.h"

#include <filesystem>
#include <fstream>

#include "kite/KtG.h"
#include "kite/addons/ui/KtUI.h"
#include "kite/addons/ui/KtUIButton.h"
#include "kite/addons/ui/KtUICursor.h"
#include "kite/addons/ui/KtUIList.h"
#include "kite/addons/ui/KtUISprite.h"
#include "kite/addons/ui/KtUIText.h"
#include "kite/addons/ui/U.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "lexicon/Replace.h"
#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"
#include "vellum/core/Trace.h"
#include "vellum/display/BitmapData.h"
#include "vellum/xml/XmlElement.h"
#include "vexil/ui/CursorButton.h"
#include "vexil/util/UU.h"

namespace com::corvanta::vexil {

namespace fs = std::filesystem;
using kite::KtSprite;
using kite::addons::ui::KtUI;
using kite::addons::ui::KtUIList;
using kite::addons::ui::KtUISprite;
using kite::addons::ui::KtUIText;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;
using vellum::xml::XmlElement;

namespace {

void note(const std::string& text) {
  vellum::core::Trace::trace(Dynamic(text));
}

void setText(const Ref<KtUI>& layout, const char* id, const std::string& text) {
  if (auto widget = std::dynamic_pointer_cast<KtUIText>(layout->getAsset(id, true)))
    widget->set_text(text);
}

void show(const Ref<KtUI>& layout, const char* id, bool visible) {
  if (auto widget = layout->getAsset(id, true)) widget->set_visible(visible);
}

}  // namespace

void Popup_MyMods::init(const std::string& title, const std::string& eventCode,
                        const std::optional<Button>& cancel) {
  Popup_Confirmation::init(title, "", eventCode, std::nullopt, cancel, std::nullopt, 0.5);
  _xml_id = std::string(LAYOUT);
}

double Popup_MyMods::gemSpacing(double areaHeight, double gemHeight) {
  // Written as a negated test so that NaN is refused along with zero and negative heights, ahead
  // of the division.
  if (!(gemHeight > 0)) return 0;
  // Whole gems that fit; what is left over is shared by the gaps between them. An area of 500 with
  // gems of 120 fits 4, leaving 20 for 3 gaps of about 6.67.
  const auto fit = static_cast<int64_t>(areaHeight / gemHeight);
  // With one gem or none there is no gap to share out.
  if (fit <= 1) return 0;
  return (areaHeight - static_cast<double>(fit) * gemHeight) / static_cast<double>(fit - 1);
}

Ref<vellum::display::BitmapData> Popup_MyMods::readIcon(const std::string& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return nullptr;
  // The size from the PNG header, before anything is decoded.
  std::ifstream in(path, std::ios::binary);
  unsigned char head[24] = {};
  // A file shorter than 24 bytes fails here. In a PNG the width starts at byte 16 and the height
  // at byte 20, after the signature and the header chunk's length and type.
  if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return nullptr;
  auto word = [&](int at) {
    // PNG numbers are big-endian: 00 00 04 00 reads as 1024, still allowed, and 00 00 04 01 as
    // 1025, refused. The bytes are widened first because a promoted int would overflow when a byte
    // of 0x80 or more is shifted by 24.
    return (uint32_t{head[at]} << 24) | (uint32_t{head[at + 1]} << 16) |
           (uint32_t{head[at + 2]} << 8) | uint32_t{head[at + 3]};
  };
  const uint32_t width = word(16), height = word(20);
  if (width > MAX_ICON_SIDE || height > MAX_ICON_SIDE) {
    note(path + ": " + std::to_string(width) + " x " + std::to_string(height) +
         " is above the icon's limit; the default icon shows");
    return nullptr;
  }
  // A picture that fails to decode counts as no icon, so one bad file does not end the building of
  // the list.
  try {
    return vellum::display::BitmapData::fromFile(path);
  } catch (const std::exception&) {
    return nullptr;
  }
}

std::pair<Ref<kite::addons::ui::KtUIButton>, Ref<kite::addons::ui::KtUIButton>>
Popup_MyMods::getPrevNextButtons(const Ref<KtUI>& layout) {
  using kite::addons::ui::KtUIButton;
  using kite::addons::ui::U;
  auto templ = std::dynamic_pointer_cast<KtUIText>(layout ? layout->getAsset("btn_txt", true)
                                                          : nullptr);
  if (!templ) throw vellum::core::Error(std::string(LAYOUT) + ": no text \"btn_txt\"");
  templ->set_visible(false);
  auto [prev, next] = UU::scrollButtons(templ);
  auto prevOffset = prev->getCenterLabelOffset();
  prev->setCenterLabelOffset(static_cast<int32_t>(UU::pt600(26)), prevOffset->y);
  auto nextOffset = next->getCenterLabelOffset();
  next->setCenterLabelOffset(static_cast<int32_t>(UU::pt600(21)), nextOffset->y);
  return {prev, next};
}

void Popup_MyMods::postCreate() {
  Popup_Confirmation::postCreate();
  // initModGem appends to modInfo, so it must be empty before getModGems runs, or a second pass
  // would hold the mods twice.
  modInfo.clear();
  std::vector<Ref<KtUI>> gems = getModGems();
  // Ahead of the early return, so a popup without gems is also put in its "unselected" mode.
  showMod(nullptr);
  if (gems.empty()) return;
  Ref<KtSprite> area = _ui->getAsset("mods", true);
  if (!area) throw vellum::core::Error(std::string(LAYOUT) + ": no widget \"mods\"");
  const double height = area->get_height();
  // The gems come from one definition, so the first one's height stands for the rest; the test for
  // an empty list above makes front() valid.
  const double spacing = gemSpacing(height, gems.front()->get_height());
  auto [prev, next] = getPrevNextButtons(_ui);
  std::vector<std::shared_ptr<kite::addons::ui::IKtUIWidget>> widgets;
  for (const auto& gem : gems) widgets.push_back(gem);
  modList = make<KtUIList>(area->x, area->y, widgets, area->get_width(), height,
                           UU::sysTxt("$MISC_X_MORE"), KtUIList::STACK_VERTICAL, spacing, nullptr,
                           nullptr, prev, next);
  _ui->addAsset(modList, "mod_list");
  // Built after the layout's widgets were given to the keys' hand: its gems are told to it.
  if (cursor) cursor->addWidget(modList);
  show(_ui, "btn_share", false);
  showMod(nullptr);
}

std::vector<Ref<KtUI>> Popup_MyMods::getModGems() {
  std::vector<Ref<KtUI>> gems;
  XmlElement def = _ui->getDefinition("mod_gem", true);
  const std::string folder = UU::fetchPath("mod");
  std::error_code ec;
  // With an error code the constructor reports a missing folder instead of throwing; the folder is
  // then created and the list stays empty this time. The order of the entries is unspecified, so
  // gems are not sorted by name.
  fs::directory_iterator it(folder, ec);
  if (ec) {
    fs::create_directories(folder, ec);
    return gems;
  }
  for (const auto& entry : it) {
    const std::string name = entry.path().filename().string();
    std::error_code dirEc;
    if (!fs::is_directory(folder + UU::getSlash() + name, dirEc)) continue;
    auto gem = std::dynamic_pointer_cast<KtUI>(_ui->loadThing("ui", def));
    if (!gem) continue;
    // Named only once its settings read: a gem without a name cannot be chosen.
    gem->name.reset();
    // The gem joins the list even when initModGem gave up on it: it stays visible, but has no
    // name, no modInfo entry and no click area.
    initModGem(gem, folder, name);
    gems.push_back(gem);
  }
  return gems;
}

void Popup_MyMods::initModGem(const Ref<KtUI>& gem, const std::string& folder,
                              const std::string& name) {
  const std::string s = UU::getSlash();
  const std::string base = folder + s + name + s;
  const std::string settingsPath = base + "settings.xml";
  XmlElement settings;
  try {
    settings = UU::getModSettings(settingsPath);
  } catch (const std::exception& e) {
    // A broken settings file leaves a gem that cannot be chosen.
    note(std::string(e.what()) + "; the mod cannot be chosen");
    return;
  }
  if (!settings) return;
  // The elements must exist, but a missing attribute just gives an empty text and the mod can
  // still be chosen.
  for (const char* needed : {"title", "author", "description"}) {
    if (!settings.hasElement(needed)) {
      note(settingsPath + ": no \"" + needed + "\" element; the mod cannot be chosen");
      return;
    }
  }
  ModInfo info;
  info.id = name;
  info.title = settings.element("title").optionalAttribute("value").value_or("");
  info.author = settings.element("author").optionalAttribute("name").value_or("");
  info.description = settings.element("description").optionalAttribute("value").value_or("");
  info.icon = readIcon(base + "icon.png");
  modInfo.push_back(info);

  setText(gem, "title", info.title);
  setText(gem, "author", info.author);
  show(gem, "shared", info.shared);
  show(gem, "subscribed", info.subscribed);
  show(gem, "select", false);

  if (Ref<KtSprite> back = gem->getAsset("back", true)) {
    // The gem owns the button and the button its callback, so a strong pointer to the gem would
    // form a cycle that is never freed. Both pointers are locked at the click, which does nothing
    // if either object is gone.
    std::weak_ptr<KtUI> weakGem = gem;
    std::weak_ptr<Popup_MyMods> weakMe = self<Popup_MyMods>();
    auto button = make<CursorButton>(0, 0, std::string(), [weakGem, weakMe] {
      auto me = weakMe.lock();
      auto g = weakGem.lock();
      if (me && g) me->onSelectGem(g, true);
    });
    button->loadGraphic(getTransButton(), true, 1, 1);
    // A frame of the graphic is 1 by 1, so the scale equals the size in pixels: a back of 300 by
    // 80 takes scale 300, 80.
    button->scale->set(back->get_width(), back->get_height());
    button->updateHitbox();
    gem->add(button);
    button->x = back->x;
    button->y = back->y;
  }
  replaceIcon(gem, info.icon, "icon");
  gem->name = info.id;
}

Ref<kite::graphics::KtGraphic> Popup_MyMods::getTransButton() {
  const auto& cache = kite::KtG::bitmap;
  if (auto graphic = cache->get("transbutton")) return graphic;
  auto frames = make<vellum::display::BitmapData>(3, 1, true, 0x00000000u);
  frames->setPixel32(1, 0, 0x20FFFFFFu);
  frames->setPixel32(2, 0, 0x00FFFFFFu);
  cache->add(frames, true, std::string("transbutton"));
  return cache->get("transbutton");
}

void Popup_MyMods::onSelectGem(const Ref<KtUI>& gem, bool selected) {
  if (selected) {
    if (modList && modList->group && modList->group->members) {
      // A copy: the walk must not see the list change. Hidden gems are members too.
      const auto members = *modList->group->members;
      // Clears the mark of the listed gems, the clicked one included. The call with false skips
      // this branch, so the recursion is one level deep; the method's last line then marks the
      // clicked gem.
      for (const auto& member : members)
        if (auto other = std::dynamic_pointer_cast<KtUI>(member)) onSelectGem(other, false);
    }
    const ModInfo* info = getModInfo(gem->name.value_or(""));
    if (info) currMod = info->id;
    showMod(info);
  }
  show(gem, "select", selected);
}

void Popup_MyMods::replaceIcon(const Ref<KtUI>& layout,
                               const Ref<vellum::display::BitmapData>& bitmap,
                               const std::string& iconId) {
  Ref<KtSprite> old = layout->getAsset(iconId, true);
  if (!old) return;
  if (bitmap) {
    auto sprite = make<KtUISprite>(0, 0, bitmap);
    // Fitted by height, with the width following and centred. In a 64 by 64 place, a 256 by 128
    // picture gets scale 0.5, becomes 128 by 64 and reaches 32 past each side.
    const double scale = old->get_height() / sprite->get_height();
    sprite->scale->set(scale, scale);
    // Needed before the placing below, which reads the scaled width and height.
    sprite->updateHitbox();
    sprite->x = old->x + (old->get_width() - sprite->get_width()) * 0.5;
    sprite->y = old->y + (old->get_height() - sprite->get_height()) * 0.5;
    sprite->name = std::string("icon2");
    // A later choice swaps the picture under the same id, so pictures do not pile up in the detail
    // area.
    if (layout->getAsset("icon2", true))
      layout->replaceAsset("icon2", sprite, true, true, true);
    else
      layout->addAsset(sprite, "icon2");
    // Hidden, not removed: it remains the measure for the next picture and comes back for a mod
    // without an icon.
    old->set_visible(false);
  } else {
    old->set_visible(true);
    if (auto icon2 = layout->getAsset("icon2", true)) icon2->set_visible(false);
  }
}

void Popup_MyMods::showMod(const ModInfo* info) {
  if (!info) {
    _ui->setMode("unselected");
    return;
  }
  setText(_ui, "mod_title", info->title);
  setText(_ui, "mod_description", info->description);
  setText(_ui, "mod_author", info->author);
  replaceIcon(_ui, info->icon, "mod_icon");
  _ui->setMode("selected");
}

// The pointer leads into modInfo and may dangle once that vector grows or is cleared, so use it at
// once and keep the id instead, as currMod does.
const Popup_MyMods::ModInfo* Popup_MyMods::getModInfo(const std::string& id) {
  for (const auto& info : modInfo)
    if (info.id == id) return &info;
  return nullptr;
}

void Popup_MyMods::onEdit() {
  if (!currMod || currMod->empty()) return;
  const std::string path = UU::fetchPath("mod") + UU::getSlash() + *currMod;
  std::error_code ec;
  if (fs::exists(path, ec) && !UU::openOSWindow(path))
    openSubState(Popup_Confirmation::folderNotShown(path));
}

void Popup_MyMods::onPlay() {
  if (!currMod || currMod->empty()) return;
  const ModInfo* info = getModInfo(*currMod);
  const std::string body =
      lexicon::Replace::all(UU::sysTxt("$UI_MOD_LOAD_MOD_TEXT"), "<MOD>", info ? info->title : "");
  openSubState(make<Popup_Confirmation>(UU::sysTxt("$UI_MOD_LOAD_MOD"), body,
                                        std::string("confirm_mod"),
                                        Button{"$MISC_OKAY", "affirm"},
                                        Button{"$MISC_CANCEL", "cancel"}));
}

void Popup_MyMods::playMod() {
  if (!currMod || currMod->empty()) return;
  UU::reboot(-1, false, std::nullopt, std::vector<std::string>{"-mod", *currMod});
}

void Popup_MyMods::getEvent(const std::string& name, const Sender&, const Dynamic& data,
                            const Params& params) {
  if (name == "confirm_mod") {
    // The answer to onPlay's question; one other than "affirm" leaves the chooser open with its
    // choice unchanged.
    if (data.isString() && data.as<std::string>() == "affirm") playMod();
    return;
  }
  std::optional<std::string> choice = clickedButton(name, params);
  if (!choice) return;
  if (*choice == "cancel")
    answer(_cancel_code);
  else if (*choice == "play")
    onPlay();
  else if (*choice == "edit")
    onEdit();
}

void Popup_MyMods::destroy() {
  modList = nullptr;
  modInfo.clear();
  Popup_Confirmation::destroy();
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::Popup_MyMods, "com.corvanta.vexil.Popup_MyMods",
                    com::corvanta::vexil::Popup_Confirmation) {
  c.constructor();
}

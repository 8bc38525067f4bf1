#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "vellum/xml/XmlElement.h"
#include "vexil/app/VEXILPopUp.h"

namespace kite::addons::ui {
class FontDef;
class KtUIButton;
class KtUIGroup;
class KtUIText;
}  // namespace kite::addons::ui

namespace com::corvanta::vexil {

class JournalLinkStyle;

// The journal (layout "ui/popup_journal"): a tab per unlocked index entry with its count of
// new items, one page of one category at a time in numbered sub-pages, and links in the text
// to other pages; Back retraces the pages turned from. Pages are
// "<category>:<page>[:<sub page>]". Tells its screen "close_journal" when it closes. Page elements are hidden and reused, never destroyed.
class Popup_Journal : public VEXILPopUp {
  VELLUM_CLASS(Popup_Journal)
 public:
  using Button = vellum::core::Ref<kite::addons::ui::KtUIButton>;
  using Text = vellum::core::Ref<kite::addons::ui::KtUIText>;
  using Group = vellum::core::Ref<kite::addons::ui::KtUIGroup>;
  using Xml = vellum::xml::XmlElement;
  static constexpr const char* LAYOUT = "ui/popup_journal";

  void init();

  std::map<std::string, Button> indexBtns;
  std::string curr_index;
  std::string curr_page = "index";
  int32_t sub_page = 0;
  Group group_text;
  Group group_link_btns;
  Group group_imgs;
  Button button_back;
  Button button_more;
  Text dummy_txt;
  // The sources of the pictures that are no widgets (entity sprites), which have no name.
  std::map<const kite::KtSprite*, std::string> imageNames;

  // The pages turned from, the latest last: Back retraces them before it turns sub-pages.
  struct Visit {
    std::string category, page;
    int32_t sub = 0;
  };
  std::vector<Visit> history;
  // The most pages Back retraces; older ones are forgotten.
  static constexpr size_t HISTORY_PAGES = 64;

  // Origins of the two pages and the size of one; set by every initJournal.
  static double PAGE_LEFT_X, PAGE_LEFT_Y, PAGE_RIGHT_X, PAGE_RIGHT_Y, PAGE_WIDTH, PAGE_HEIGHT;

  void create() override;
  void onActionDigital(kite::input::actions::KtActionDigital& action) override;
  void getEvent(const std::string& name, const Sender& sender, const vellum::core::Dynamic& data,
                const Params& params = nullptr) override;
  // The widgets, the page statics and the tabs, then "journal:index".
  virtual void initJournal();
  virtual void openPage(const std::string& id, int32_t sub = 0);
  virtual void onClickLink(const std::string& target);
  virtual void clickTab(const Button& btn);
  // Opens the index of the category the tab's entry names.
  virtual void clickIndex(const Sender& sender);
  virtual void updateText();
  virtual void clearEverything();
  virtual void onClickMore();
  // To the page turned from last, else the sub-page before.
  virtual void onClickBack();
  virtual void updatePages(const Xml& entry);
  virtual bool isMoreContent(const Xml& entry, int32_t from, int32_t to);

  // ---- page content
  virtual void addContentNodes(const Xml& entry, const Xml& page);
  virtual Text addTextElement(const Xml& node,
                              vellum::core::Ref<kite::addons::ui::FontDef> style = nullptr,
                              vellum::core::Ref<JournalLinkStyle> linkStyle = nullptr,
                              const std::string& text = std::string(), double x0 = 0,
                              double y0 = 0, double width = 0,
                              std::optional<double> xOffset = std::nullopt,
                              std::optional<double> yOffset = std::nullopt);
  struct Image {
    vellum::core::Ref<kite::KtSprite> img;
    Text caption;
  };
  virtual Image addImageElement(const Xml& node,
                                vellum::core::Ref<kite::addons::ui::FontDef> captionStyle,
                                std::optional<double> xOffset, std::optional<double> yOffset,
                                double x0, double y0);
  virtual vellum::core::Ref<kite::KtSprite> getImgFromSrc(const std::string& src, double w = 0,
                                                          double h = 0, bool forceNew = false);
  virtual vellum::core::Ref<kite::KtSprite> getSpecialImage(const std::string& src);
  // A dead text of the width (0: the page's) or a new one.
  virtual Text fetchText(double x = 0, double y = 0, double w = 0);
  // A dead link button or a new one.
  virtual Button fetchButton(double x, double y, double w, double h);
  // The alpha the unlock rule gives an item; none when it is not shown.
  virtual std::optional<double> itemAlpha(const std::string& name);
  // The text with its name placeholders filled.
  virtual std::string fillNames(const std::string& text);
  void destroy() override;

 private:
  // Remembers the page shown before a turn to the page given, for Back.
  void leavePage(const std::string& category, const std::string& page, int32_t sub);
  // Toggles the category's tab on its index page (none elsewhere) and renders the page.
  void showPage(const std::string& category, const std::string& page, int32_t sub);
};

}  // namespace com::corvanta::vexil

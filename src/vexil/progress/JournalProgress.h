#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kite/util/IKtDestroyable.h"
#include "vellum/core/Dynamic.h"
#include "vellum/core/Object.h"
#include "vellum/xml/XmlElement.h"

namespace com::corvanta::vexil {

// Which journal content one pass has unlocked and which journal pages it has opened, in the
// order they came; the save's `journal` section is written and read here. Ids are texts of
// parts joined by ":": a page is "<category>:<page>[:<sub page>]", a content block
// "<category>:<page>:<name>". Every query scans the lists: they stay short.
class JournalProgress : public vellum::core::Object, public kite::util::IKtDestroyable {
  VELLUM_CLASS(JournalProgress)
 public:
  using Texts = std::shared_ptr<std::vector<std::string>>;

  // Two empty lists.
  void init();

  // Null after destroy.
  Texts content_unlocked;
  Texts pages_visited;

  // The unlocked entries not seen in this pass nor in `other` (null: this one alone): only
  // entries starting with `filter` (empty: all), of at least two parts, not an "index" page
  // and not "-extra". The flag changes nothing; the world map passes it.
  virtual int32_t getNewEntries(const vellum::core::Ref<JournalProgress>& other = nullptr,
                                const std::string& filter = std::string(), bool flag = false);
  // Whether a visited page shows the text named by the id's third part: the id's category
  // and page are not compared, the visited page's are (against the hub's journal data).
  virtual bool checkVisit(const std::string& id);
  // Copies the lists of a record (or of a map with those two keys); a list that is missing,
  // or not a list, leaves its own empty, and entries that are no text are passed over.
  virtual void fromObject(const vellum::core::Dynamic& obj);
  // Empties both lists and drops them.
  void destroy() override;
  // Adds `id` (joined with ":" and `sub` when `sub` is not empty) unless it is there.
  virtual void unlockContent(const std::string& id, const std::string& sub = std::string());
  // True for none, "" and "null", and for a page not yet visited.
  virtual bool isLinkNew(const std::optional<std::string>& link);
  // True for none, "", "null" and an id whose third part is missing, empty or "null" (a
  // category's page is always shown); otherwise whether the id is unlocked.
  virtual bool checkID(const std::optional<std::string>& id);
  // Replaces both lists with what the `journal` children of the save's root hold for the pass
  // (a `plus` attribute that is not empty picks its pass; none or an empty one serves both).
  // Never fails: elements lacking children or ids are passed over. Always false.
  virtual bool fromXML(const vellum::xml::XmlElement& xml, bool plus = false);
  // A new `journal` element: `plus` "true"/"false", then `content_unlocked` and
  // `pages_visited` holding one element with an `id` a list entry, in list order.
  virtual vellum::xml::XmlElement toXML(bool plus = false);
  // Adds the page unless it is there; any text counts, the empty one too.
  virtual void pageVisited(const std::string& id);

 private:
  // By-name forms: the save's root as XML text in, the element as XML text out.
  bool fromXMLText(const std::string& xml, bool plus);
  std::string toXMLText(bool plus);
};

}  // namespace com::corvanta::vexil

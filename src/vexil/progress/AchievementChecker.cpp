#include "vexil/progress/AchievementChecker.h"

#include "vellum/core/Ascii.h"
#include "vellum/core/Error.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"

namespace com::corvanta::vexil {

using vellum::xml::XmlElement;

namespace {

XmlElement& shared() {
  static XmlElement doc;
  return doc;
}

}  // namespace

void AchievementChecker::init(const XmlElement& definitions_) {
  if (!shared() && definitions_) shared() = definitions_;
  if (!shared()) throw vellum::core::Error(std::string(DATA_FILE) + ": achievement data not found");
  resetAchievements();
}

bool AchievementChecker::hasDefinitions() {
  return static_cast<bool>(shared());
}

const XmlElement& AchievementChecker::definitions() {
  return shared();
}

void AchievementChecker::resetDefinitions() {
  shared() = XmlElement();
}

void AchievementChecker::synchAchievementsFromXML(const XmlElement& document, bool) {
  if (!document) return;
  ++synchCount;
  XmlElement root = document.isDocument() ? document.firstElement() : document;
  if (!root) return;
  for (const auto& e : root.elements("achievement")) {
    std::string id = e.optionalAttribute("name").value_or("");
    if (id.empty()) id = e.optionalAttribute("id").value_or("");
    id = vellum::core::Ascii::lower(id);
    auto it = achievements.find(id);
    if (it == achievements.end()) continue;
    auto value = e.optionalAttribute("value");
    double v = value ? vellum::core::Num::parseFloat(*value) : 0;
    std::string achieved = vellum::core::Ascii::lower(e.optionalAttribute("achieved").value_or(""));
    // Unlocked stays unlocked; progress never goes back.
    if (achieved == "true" || achieved == "1") it->second.achieved = true;
    if (v > it->second.value) it->second.value = v;
  }
}

void AchievementChecker::resetAchievements() {
  synchCount = 0;
  achievements.clear();
  stats.clear();
  if (!shared()) return;
  XmlElement root = shared().isDocument() ? shared().firstElement() : shared();
  if (!root) return;
  for (const auto& e : root.elements("achievement"))
    achievements[e.optionalAttribute("id").value_or("")] = Record();
  for (const auto& e : root.elements("stat")) stats[e.optionalAttribute("id").value_or("")] = 0;
}

void AchievementChecker::unlockAchievement(const std::string& name) {
  auto it = achievements.find(name);
  if (it == achievements.end()) it = achievements.find(vellum::core::Ascii::lower(name));
  if (it != achievements.end()) it->second.achieved = true;
}

std::string AchievementChecker::saveAchievementsToXMLStr() {
  using vellum::core::Num;
  std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n";
  if (achievements.empty() && stats.empty()) return out + "<data/>\n";
  out += "<data>\n";
  for (const auto& [id, r] : achievements)
    out += "\t<achievement id=\"" + XmlElement::escape(id) + "\" achieved=\"" +
           (r.achieved ? "true" : "false") + "\" value=\"" + Num::toText(r.value) + "\"/>\n";
  for (const auto& [id, v] : stats)
    out += "\t<stat id=\"" + XmlElement::escape(id) + "\" value=\"" + Num::toText(v) + "\"/>\n";
  return out + "</data>\n";
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::AchievementChecker,
                    "com.corvanta.vexil.AchievementChecker", vellum::core::Object) {}

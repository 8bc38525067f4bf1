#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "vellum/core/Object.h"
#include "vellum/xml/XmlElement.h"

namespace com::corvanta::vexil {

class BattleLayout;
class BonusProgress;
class CharacterClass;
class CharacterSave;
class GameProgress;
class JournalProgress;
class PartySaveData;
class StructIntIntPair;

// The save document: written from the save objects, section by section, and its versions
// against the running program's.
class SaveDocument {
 public:
  SaveDocument() = delete;

  // The eight save objects in their fixed order: party, then progress, bonus and journal of
  // the first pass, the same of the second, then the battle layout.
  using SaveObjects = std::vector<vellum::core::Ref<vellum::core::Object>>;
  // The save document of those objects; an empty element when they hold no game (fewer than
  // eight, or no party).
  static vellum::xml::XmlElement generateSaveXML(const SaveObjects& objects);
  // The save document: a document level whose one child is the root "data", built from the
  // eight save objects (missing second-pass records stand in as new empty ones) and parsed
  // again from its printed text, so it shares nothing with the records. A missing party or
  // first-pass progress, an unknown class, a character without skill levels or a null entry
  // raises an error naming the record, and no document is made. Every attribute written
  // loses the characters XML 1.0 cannot hold.
  static vellum::xml::XmlElement generateSaveXML(
      const vellum::core::Ref<PartySaveData>& party,
      const vellum::core::Ref<GameProgress>& progress,
      const vellum::core::Ref<BonusProgress>& bonus,
      const vellum::core::Ref<JournalProgress>& journal,
      vellum::core::Ref<GameProgress> plusProgress, vellum::core::Ref<BonusProgress> plusBonus,
      vellum::core::Ref<JournalProgress> plusJournal,
      const vellum::core::Ref<BattleLayout>& battleLayout);
  // The slot file's text of a save document: one element a line, one tab a level, no
  // declaration.
  static std::string printSaveXML(const vellum::xml::XmlElement& document);
  // The sections, each a new element of its own document (the writers above use the same
  // builders in place). `suffix` "_plus" names the second pass's section.
  static vellum::xml::XmlElement addXML_party(const vellum::core::Ref<PartySaveData>& party);
  // The characters of `saves` whose class is `classId`, under one "class_entry".
  static vellum::xml::XmlElement getXML_class(
      const std::string& classId, const std::vector<vellum::core::Ref<CharacterSave>>& saves);
  static vellum::xml::XmlElement getXML_character(const vellum::core::Ref<CharacterSave>& save,
                                                  const vellum::core::Ref<CharacterClass>& cls);
  static vellum::xml::XmlElement addXML_progress(const vellum::core::Ref<GameProgress>& progress,
                                                 const std::string& suffix = std::string());
  static vellum::xml::XmlElement getXML_plot(const GameProgress& progress, size_t index);
  // Appends the results of one site (by site id): its pass when harder than its perfect, then
  // its perfect.
  static void addXML_pearlsBattles(int32_t siteId, const GameProgress& progress,
                                   vellum::xml::XmlElement& parent);
  static void addXML_townsStarted(const GameProgress& progress, vellum::xml::XmlElement& parent);
  static void addXML_pearlsStarted(const GameProgress& progress, vellum::xml::XmlElement& parent);
  static void addXML_cutscenes(const GameProgress& progress, vellum::xml::XmlElement& parent);
  // "info" and the groups after it.
  static void addXML_progressInfo(const GameProgress& progress, vellum::xml::XmlElement& parent);
  // The site-result list of "casual", "easy", "medium" or "hard"; null for any other name.
  static const std::vector<vellum::core::Ref<StructIntIntPair>>* getProgressLine(
      std::string_view difficulty, const GameProgress& progress);
  // The first entry of that list for the site; null for none.
  static vellum::core::Ref<StructIntIntPair> getProgressForMap(std::string_view difficulty,
                                                               const GameProgress& progress,
                                                               int32_t siteId);
  static vellum::xml::XmlElement addXML_inventory(const vellum::core::Ref<PartySaveData>& party);
  // Without a record (or its index) the element has no children.
  static vellum::xml::XmlElement addXML_bonus(const vellum::core::Ref<BonusProgress>& bonus,
                                              const std::string& suffix = std::string());
  static vellum::xml::XmlElement addXML_journal(const vellum::core::Ref<JournalProgress>& journal,
                                                const std::string& suffix = std::string());
  static vellum::xml::XmlElement addXML_settings(const vellum::core::Ref<PartySaveData>& party);

  // How a save document's versions stand to the running program's: 1 the document's is
  // older, 0 equal, -1 newer.
  struct VersionStatus {
    bool isLegacy = false;
    int32_t engineCompare = 0;
    int32_t gameCompare = 0;
  };
  // The engine version every save document is written with.
  static constexpr const char* SAVE_ENGINE_VERSION = "2.0.5";
  // 1 when b is the higher version, -1 when a is, 0 when equal. Parts split at every "." are
  // read by Num::parseInt; a missing part or one without a number is 0, so 2 = 2.0.0.
  static int32_t compareVersionStrings(std::string_view a, std::string_view b);
  // The status of a document's root "data": without "engine" it is legacy (engine version
  // "-1.-1.-1"). A root without "version", or with "engine" and no "game", raises the
  // reader's missing-element error. Missing attributes read as the empty text.
  static VersionStatus getVersionStatus(const vellum::xml::XmlElement& root);
};

}  // namespace com::corvanta::vexil

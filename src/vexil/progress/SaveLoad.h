#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "vellum/xml/XmlElement.h"
#include "vexil/progress/SaveDocument.h"

namespace com::corvanta::vexil {

// Reading a save: a slot's file or a save document to fresh save objects.
class SaveLoad {
 public:
  using SaveObjects = SaveDocument::SaveObjects;

  SaveLoad() = delete;

  // Fresh save objects read from the root after the fix rules, which run here and only here,
  // once a read. Null when the party section fails to read. Any error raised names the
  // document ("SAVE_SLOT_2.evg: progress is missing element hidden"); nothing outside the new
  // objects changes.
  static std::shared_ptr<SaveObjects> getSaveFromXML(const vellum::xml::XmlElement& root);
  // The slot's eight save objects (the file "SAVE_SLOT_<fileId>.evg" when an id is given, one
  // plain name); all null for a file that is missing, does not parse, has no version text or
  // whose party does not read. The import fixes run in getSaveFromXML, once a read whatever
  // `fix` says: a second run could apply a rule twice. A reader's error (naming the file and
  // the element) reads as no save too, with one trace line, never out of the callers.
  static SaveObjects readSaveObjects(int32_t slot, bool fix = false,
                                     const std::string& fileId = std::string());
  // The slot read once; `why` says why a file that is there gave no save ("" when it did, or
  // when there is no file).
  static SaveObjects readSlot(int32_t slot, const std::string& fileId, std::string& why);
  // The text without its backspace (U+0008) and delete (U+007F) characters.
  static std::string scrubTxtErrors(const std::string& text);
};

}  // namespace com::corvanta::vexil

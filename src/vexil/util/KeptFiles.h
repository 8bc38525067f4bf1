#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace com::corvanta::vexil {

// The user files that could not be read and were kept aside, and the notices the player has
// yet to see about them.
class KeptFiles {
 public:
  // What was wrong with the file: its contents, or (for the folders file) the save folder it
  // names, which is a file or cannot be made or written; or a settings file that was read but
  // holds values the game refused and replaced with their defaults; or a mod's file that could
  // not be used as its kind, the game's own file used in its place (`file` names the mod and the
  // file within it).
  enum class Fault { Unreadable, SaveFolderUnusable, ValuesRefused, ModFileDamaged };
  // One notice of the damaged-file dialog: names only, the paths and the reason stay on
  // stderr. `copy` is empty when the file could not be kept and is left as it is; `elements`
  // are the refused values' elements of a ValuesRefused notice, in the order they were told.
  struct Notice {
    std::string file;
    std::string copy;
    Fault fault = Fault::Unreadable;
    std::vector<std::string> elements = {};
  };

  // A user file that could not be read is kept beside its place before anything replaces it
  // (`vellum::core::DurableFile::keepAside`): the copy's path, "" when nothing was there. The
  // player is told at once on stderr, naming the file, why and the copy, and on screen by the
  // next showFileNotices. Raises the system's error naming both when the file cannot be kept:
  // it is then left as it is, and `leftAsItIs` holds it for the rest of the run.
  static std::string keepUnreadable(const std::string& file, const std::string& why,
                                    Fault fault = Fault::Unreadable);
  // A settings file's value refused, already told on stderr by its element: the player is told
  // on screen once a run for the element, in one notice for the file while it waits.
  static void valuesRefused(const std::string& file, const std::string& element);
  // A mod's damaged file the game's own stands in for, already told on stderr: the player is
  // told on screen by the next showFileNotices. `name` is the mod's folder and the file in it.
  static void modFileDamaged(const std::string& name);
  // Whether a notice of that fault waits to be shown.
  static bool hasNotice(Fault fault);
  // Whether the file could not be read nor kept aside in this run: nothing may write over it.
  static bool leftAsItIs(const std::string& file);
  // The notices not yet shown on screen, at most `most`; the caller takes them, the rest wait.
  static std::vector<Notice> takeFileNotices(size_t most = SIZE_MAX);
  // Forgets the notices and the files left as they are (a new run).
  static void reset();
};

}  // namespace com::corvanta::vexil

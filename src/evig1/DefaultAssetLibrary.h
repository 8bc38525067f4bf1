#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "loom/AssetLibrary.h"

namespace loom::app {
class Timer;
}
namespace vellum::core {
class ClassInfo;
}

// The program's asset library, registered as "default" when the asset registry starts. It
// knows two kinds of assets: the 35 built-in ones (the thirty game fonts and the engine's
// button image, fonts and sounds), each a class whose new instance is the asset, and the
// files the manifest lists (the file "manifest" in the working directory: id, path, type).
// Nothing else is known. Built-in assets are made anew at every lookup; a manifest file is
// read only when its asset is asked for, and only from inside the working directory (a link
// that leaves it is not followed).
//
// `list` gives the ids in the order they became known: the built-in table, then the manifest's
// records in file order.
//
// With "-livereload" among the process arguments the manifest is polled every 2000 ms and
// read again when its modification time has grown; `onChange` then fires once.
class DefaultAssetLibrary : public loom::AssetLibrary {
  VELLUM_CLASS(DefaultAssetLibrary)
 public:
  static constexpr const char* MANIFEST = "manifest";
  static constexpr int32_t LIVE_RELOAD_MS = 2000;

  struct BuiltIn {
    std::string_view id;
    std::string_view type;
    const vellum::core::ClassInfo* cls;
  };
  static constexpr size_t BUILT_IN_COUNT = 35;
  // The built-in table in the order the library enters it.
  static const std::array<BuiltIn, BUILT_IN_COUNT>& builtIns();

  void init();

  bool exists(const std::string& id, const std::string& type = std::string()) override;
  bool isLocal(const std::string& id, const std::string& type = std::string()) override;
  std::string getPath(const std::string& id) override;
  // A built-in id of another kind than the getter's raises "Invalid Cast".
  std::optional<std::vector<uint8_t>> getBytes(const std::string& id) override;
  std::optional<std::string> getText(const std::string& id) override;
  vellum::core::Ref<vellum::display::BitmapData> getImage(const std::string& id) override;
  std::string imageFile(const std::string& id) override;
  vellum::core::Ref<loom::text::Font> getFont(const std::string& id) override;
  vellum::core::Ref<loom::audio::AudioBuffer> getAudioBuffer(const std::string& id) override;
  std::vector<std::string> list(const std::string& type = std::string()) override;

  // Reads the manifest into the path and type tables: every record of the file, or, when the
  // file does not read, none of them, with one warning that names the file and the byte
  // offset. A record whose id is built in is skipped. Entries are only ever added or
  // overwritten. A missing or empty file changes nothing and is not reported.
  virtual void loadManifest();

  // Why the manifest was not read, naming the file ("manifest: there is none in /games/ev
  // (tools/make-content makes it)"); empty when it was read. Start-up stops with it, since
  // without the manifest no data file is known.
  const std::string& manifestProblem() const { return _manifestProblem; }

  // The asset type of an id; empty when unknown.
  std::string typeOf(const std::string& id) const;
  // The manifest's modification time (ms since 1970) the live reload last saw.
  double lastModified() const { return _lastModified; }
  // The live reload's poll; null without "-livereload".
  const vellum::core::Ref<loom::app::Timer>& timer() const { return _timer; }

  // The modification time of a file in ms since 1970; 0 when it cannot be found.
  static double modificationTime(const std::string& file);

 private:
  // An id's built-in class; null for other ids.
  const vellum::core::ClassInfo* builtInClass(const std::string& id) const;
  vellum::core::Ref<vellum::core::Object> createBuiltIn(const vellum::core::ClassInfo& cls) const;
  // The manifest path of the id as written, when the file lies inside the working directory;
  // empty otherwise.
  std::string readablePath(const std::string& id) const;
  void setType(const std::string& id, const std::string& type);
  void poll();

  std::unordered_map<std::string, const vellum::core::ClassInfo*> _className;
  std::unordered_map<std::string, std::string> _path;
  std::unordered_map<std::string, std::string> _type;
  std::vector<std::string> _ids;  // every id of _type, in the order it became known
  std::string _manifestProblem;
  double _lastModified = 0;
  vellum::core::Ref<loom::app::Timer> _timer;
  std::string _manifestAbsolute;
};

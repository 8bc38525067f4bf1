#include "loom/text/Font.h"

#include <filesystem>
#include <fstream>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_map>

#include "vellum/core/Reflect.h"

namespace loom::text {

VELLUM_DEFINE_CLASS(loom::text::Font, "loom.text.Font", vellum::core::Object) {
  c.accessor("name", &Font::reflectedName, &Font::setReflectedName)
      .accessor("__fontPath", &Font::reflectedFontPath)
      .accessor("__fontPathWithoutDirectory", &Font::reflectedFontPathWithoutDirectory)
      .constructor();
}

namespace {

// The whole file, or nothing when it is missing, not a regular file, too large or unreadable.
std::vector<uint8_t> readFontFile(const std::string& path) {
  std::error_code ec;
  std::filesystem::path p(path);
  if (path.empty() || !std::filesystem::is_regular_file(p, ec) || ec) return {};
  uintmax_t size = std::filesystem::file_size(p, ec);
  if (ec || size == 0 || size > Font::MAX_FILE_BYTES) return {};
  std::ifstream in(p, std::ios::binary);
  if (!in) return {};
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
  if (in.gcount() != static_cast<std::streamsize>(size)) return {};
  return bytes;
}

// One face a font file: the fonts that read the same file (a registered font and the asset
// library's own copy of it) share its bytes and FreeType face while any of them holds it.
// A file changed since (its size or time) is read again.
vellum::core::Ref<FontFace> faceOfFile(const std::string& path) {
  struct Entry {
    uintmax_t size = 0;
    std::filesystem::file_time_type time;
    std::weak_ptr<FontFace> face;
  };
  static std::mutex lock;
  static std::unordered_map<std::string, Entry> faces;
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  const std::string key = ec ? path : absolute.lexically_normal().string();
  const uintmax_t size = std::filesystem::file_size(key, ec);
  const auto time = ec ? std::filesystem::file_time_type() : std::filesystem::last_write_time(key, ec);
  if (ec) return FontFace::fromBytes(readFontFile(path));
  const std::lock_guard<std::mutex> hold(lock);
  if (auto it = faces.find(key); it != faces.end() && it->second.size == size && it->second.time == time)
    if (auto face = it->second.face.lock()) return face;
  auto face = FontFace::fromBytes(readFontFile(path));
  // The table keeps no entry of a face gone, so it stays as small as the faces in use.
  std::erase_if(faces, [](const auto& entry) { return entry.second.face.expired(); });
  if (face) faces[key] = {size, time, face};
  return face;
}

// The size and time that tell a file changed since it was read.
struct FileStamp {
  uintmax_t size = 0;
  std::filesystem::file_time_type time;
  bool operator==(const FileStamp&) const = default;
};

std::optional<FileStamp> stampOf(const std::string& path) {
  std::error_code ec;
  FileStamp stamp;
  stamp.size = std::filesystem::file_size(path, ec);
  if (ec) return std::nullopt;
  stamp.time = std::filesystem::last_write_time(path, ec);
  if (ec) return std::nullopt;
  return stamp;
}

// The worker behind Font::readStylesAhead: files queued in the order they were deferred, one
// entry a file, kept for the process (a file's style is a few words).
class StylesAhead {
 public:
  static StylesAhead& shared() {
    static StylesAhead ahead;
    return ahead;
  }

  ~StylesAhead() {
    {
      const std::lock_guard<std::mutex> hold(_lock);
      _stop = true;
    }
    _wake.notify_all();
    if (_worker.joinable()) _worker.join();
  }

  // Before begin, files are only remembered.
  void request(const std::string& file) {
    const std::lock_guard<std::mutex> hold(_lock);
    if (!_entries.emplace(file, Entry{}).second) return;
    _queue.push_back(file);
    if (_begun) _wake.notify_one();
  }

  void begin() {
    const std::lock_guard<std::mutex> hold(_lock);
    if (_begun) return;
    _begun = true;
    _worker = std::thread([this] { work(); });
  }

  // The worker's style of the file; none when the caller is to read it itself.
  std::optional<std::optional<Font::Style>> take(const std::string& file) {
    std::unique_lock<std::mutex> hold(_lock);
    auto it = _entries.find(file);
    if (it == _entries.end()) return std::nullopt;
    // Entries stay where they are while the map grows; iterators may not.
    Entry& entry = it->second;
    if (entry.state == State::Queued) {
      // The caller got there first: the worker passes it over.
      entry.state = State::Taken;
      return std::nullopt;
    }
    _wake.wait(hold, [&] { return entry.state != State::Reading; });
    if (entry.state != State::Read) return std::nullopt;
    const FileStamp stamp = entry.stamp;
    std::optional<Font::Style> style = entry.style;
    hold.unlock();
    if (stampOf(file) != stamp) return std::nullopt;
    return style;
  }

  bool idle() {
    const std::lock_guard<std::mutex> hold(_lock);
    return _queue.empty() && _reading == 0;
  }

 private:
  enum class State { Queued, Reading, Read, Taken };
  struct Entry {
    State state = State::Queued;
    FileStamp stamp;
    std::optional<Font::Style> style;
  };

  void work() {
    std::unique_lock<std::mutex> hold(_lock);
    while (true) {
      _wake.wait(hold, [&] { return _stop || !_queue.empty(); });
      if (_stop) return;
      const std::string file = std::move(_queue.front());
      _queue.pop_front();
      Entry& entry = _entries[file];
      if (entry.state != State::Queued) continue;
      entry.state = State::Reading;
      ++_reading;
      hold.unlock();
      // Stamped before the read: a change during it shows at the take.
      const std::optional<FileStamp> stamp = stampOf(file);
      std::optional<Font::Style> style;
      if (stamp) style = FontFace::readStyle(readFontFile(file));
      hold.lock();
      --_reading;
      entry.state = stamp ? State::Read : State::Taken;
      if (stamp) entry.stamp = *stamp;
      entry.style = std::move(style);
      _wake.notify_all();
    }
  }

  std::mutex _lock;
  std::condition_variable _wake;
  std::unordered_map<std::string, Entry> _entries;
  std::deque<std::string> _queue;
  size_t _reading = 0;
  bool _begun = false;
  bool _stop = false;
  std::thread _worker;
};

std::string withoutDirectory(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

void Font::init(std::optional<std::string> name_) {
  if (name_) name = std::move(name_);
  if (!_fontPath) return;
  if (!name) {
    // The name comes from the file.
    loadFile(*_fontPath);
    return;
  }
  _fontPathWithoutDirectory = withoutDirectory(*_fontPath);
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(*_fontPath, ec);
  _src = nullptr;
  _style.reset();
  _pendingFile = ec ? *_fontPath : absolute.string();
  StylesAhead::shared().request(*_pendingFile);
}

void Font::deferFile(const std::string& file) {
  _fontPath.reset();
  _fontPathWithoutDirectory.clear();
  set_src(nullptr);
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(file, ec);
  _pendingFile = ec ? file : absolute.string();
  StylesAhead::shared().request(*_pendingFile);
}

void Font::readPendingFile() const {
  const std::string file = std::move(*_pendingFile);
  _pendingFile.reset();
  _src = faceOfFile(file);
}

const Font::Style& Font::style() const {
  if (!_style && _pendingFile)
    if (auto ahead = StylesAhead::shared().take(*_pendingFile)) _style = ahead->value_or(Style{});
  if (!_style) {
    const vellum::core::Ref<FontFace> face = _pendingFile ? faceOfFile(*_pendingFile) : _src;
    _style = face ? Style{face->familyName(), face->bold(), face->italic()} : Style{};
  }
  return *_style;
}

void Font::readStylesAhead() {
  // Called every frame: after the first, a flag alone.
  static std::atomic<bool> begun{false};
  if (!begun.exchange(true)) StylesAhead::shared().begin();
}

bool Font::stylesAheadIdle() {
  return StylesAhead::shared().idle();
}

vellum::core::Ref<Font> Font::fromFile(const std::string& path) {
  auto font = vellum::core::make<Font>();
  font->loadFile(path);
  return font;
}

vellum::core::Ref<Font> Font::fromBytes(std::vector<uint8_t> bytes,
                                        std::optional<std::string> name_) {
  auto font = vellum::core::make<Font>(std::move(name_));
  font->loadBytes(std::move(bytes));
  return font;
}

void Font::loadFile(const std::string& path) {
  loadFile(path, path);
}

void Font::loadFile(const std::string& path, const std::string& file) {
  _fontPath = path;
  _fontPathWithoutDirectory = withoutDirectory(path);
  set_src(faceOfFile(file));
  if (_src && !name) name = _src->familyName();
}

void Font::loadBytes(std::vector<uint8_t> bytes) {
  set_src(FontFace::fromBytes(std::move(bytes)));
  if (_src && !name) name = _src->familyName();
}

std::string Font::familyName() const {
  return src() ? src()->familyName() : std::string();
}

std::string Font::readFamilyName(const std::vector<uint8_t>& bytes) {
  auto face = FontFace::fromBytes(bytes);
  return face ? face->familyName() : std::string();
}

vellum::core::Dynamic Font::reflectedName() const {
  return name ? vellum::core::Dynamic(*name) : vellum::core::Dynamic();
}

void Font::setReflectedName(const vellum::core::Dynamic& value) {
  if (value.isNull())
    name.reset();
  else
    name = value.asString();
}

vellum::core::Dynamic Font::reflectedFontPath() const {
  return _fontPath ? vellum::core::Dynamic(*_fontPath) : vellum::core::Dynamic();
}

}  // namespace loom::text

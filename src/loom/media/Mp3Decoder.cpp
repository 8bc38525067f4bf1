#include "loom/media/Mp3Decoder.h"

#include <mpg123.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace loom::media {

struct Mp3Decoder::Stream {
  Bytes bytes;
  size_t at = 0;
  mpg123_handle* handle = nullptr;
  ~Stream() {
    if (handle) {
      mpg123_close(handle);
      mpg123_delete(handle);
    }
  }
};

namespace {

mpg123_ssize_t readBytes(void* source, void* buffer, size_t count) {
  auto* s = static_cast<Mp3Decoder::Stream*>(source);
  const size_t n = std::min(count, s->bytes->size() - s->at);
  std::memcpy(buffer, s->bytes->data() + s->at, n);
  s->at += n;
  return static_cast<mpg123_ssize_t>(n);
}

off_t seekBytes(void* source, off_t offset, int whence) {
  auto* s = static_cast<Mp3Decoder::Stream*>(source);
  const auto size = static_cast<off_t>(s->bytes->size());
  off_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<off_t>(s->at) : size;
  off_t to = base + offset;
  if (to < 0 || to > size) return -1;
  s->at = static_cast<size_t>(to);
  return to;
}

std::string text(const mpg123_string* s) {
  if (!s || !s->p || s->fill == 0) return std::string();
  return std::string(s->p, strnlen(s->p, s->fill));
}

std::string text(const char* field, size_t size) {
  std::string s(field, strnlen(field, size));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace

Mp3Decoder::~Mp3Decoder() = default;

// Opens the handle and reads the format, without the scan.
std::unique_ptr<Mp3Decoder> Mp3Decoder::start(const Bytes& bytes) {
  static std::once_flag once;
  std::call_once(once, [] { mpg123_init(); });
  std::unique_ptr<Mp3Decoder> d(new Mp3Decoder());
  d->_stream = std::make_unique<Stream>();
  Stream& s = *d->_stream;
  s.bytes = bytes;
  int err = 0;
  s.handle = mpg123_new(nullptr, &err);
  if (!s.handle) return nullptr;
  mpg123_param(s.handle, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_FORCE_FLOAT, 0);
  mpg123_format_none(s.handle);
  const long* rates = nullptr;
  size_t rateCount = 0;
  mpg123_rates(&rates, &rateCount);
  for (size_t i = 0; i < rateCount; ++i)
    mpg123_format(s.handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
  if (mpg123_replace_reader_handle(s.handle, readBytes, seekBytes, nullptr) != MPG123_OK)
    return nullptr;
  if (mpg123_open_handle(s.handle, &s) != MPG123_OK) return nullptr;
  long rate = 0;
  int channels = 0, encoding = 0;
  if (mpg123_getformat(s.handle, &rate, &channels, &encoding) != MPG123_OK) return nullptr;
  if (encoding != MPG123_ENC_FLOAT_32) return nullptr;
  d->_rate = static_cast<int32_t>(rate);
  d->_channels = channels;
  // A frame of layer III takes part of its data from the frames before it (the bit
  // reservoir: up to 511 bytes in MPEG-1, 255 in MPEG-2 and 2.5) and overlaps the one before.
  // A seek decodes enough frames ahead of the target to fill both, so it lands on the very
  // samples a decode from the start gives; libmpg123's default of a few frames is short of
  // the reservoir at low rates. MPEG-1: 511 bytes over frames of at least ~60 data bytes;
  // MPEG-2: 255 over frames of at least ~11 data bytes.
  mpg123_frameinfo info{};
  if (mpg123_info(s.handle, &info) == MPG123_OK)
    mpg123_param(s.handle, MPG123_PREFRAMES, info.version == MPG123_1_0 ? 12 : 28, 0);
  return d;
}

namespace {

std::atomic<int64_t> scanCount{0};

}  // namespace

std::unique_ptr<Mp3Decoder> Mp3Decoder::open(const Bytes& bytes) {
  auto d = start(bytes);
  if (!d) return nullptr;
  mpg123_handle* h = d->_stream->handle;
  // The stated (or estimated) length first, so a forged header is refused before scanning.
  off_t stated = mpg123_length(h);
  if (stated > 0 && static_cast<double>(stated) > MAX_SECONDS * static_cast<double>(d->_rate))
    return nullptr;
  ++scanCount;
  if (mpg123_scan(h) != MPG123_OK) return nullptr;
  off_t total = mpg123_length(h);
  if (total < 0) return nullptr;
  d->_frames = total;
  off_t* offsets = nullptr;
  off_t step = 0;
  size_t fill = 0;
  auto index = std::make_shared<Index>();
  if (mpg123_index(h, &offsets, &step, &fill) == MPG123_OK && offsets) {
    index->offsets.assign(offsets, offsets + fill);
    index->step = step;
  }
  d->_index = std::move(index);
  return d;
}

int64_t Mp3Decoder::scans() {
  return scanCount.load();
}

std::unique_ptr<SoundDecoder> Mp3Decoder::reopen() const {
  auto d = start(_stream->bytes);
  if (!d) return nullptr;
  // The scan's index in place of a new scan: seeks stay exact, and the length is known.
  if (!_index->offsets.empty()) {
    std::vector<off_t> offsets = _index->offsets;
    if (mpg123_set_index(d->_stream->handle, offsets.data(), _index->step, offsets.size()) !=
        MPG123_OK)
      return nullptr;
  }
  d->_frames = _frames;
  d->_index = _index;
  return d;
}

std::optional<Mp3Decoder::Tags> Mp3Decoder::tags() {
  mpg123_id3v1* v1 = nullptr;
  mpg123_id3v2* v2 = nullptr;
  if (mpg123_id3(_stream->handle, &v1, &v2) != MPG123_OK || (!v1 && !v2)) return std::nullopt;
  Tags t;
  if (v1) {
    t.songName = text(v1->title, sizeof v1->title);
    t.artist = text(v1->artist, sizeof v1->artist);
    t.album = text(v1->album, sizeof v1->album);
  }
  if (v2) {
    if (!text(v2->title).empty()) t.songName = text(v2->title);
    if (!text(v2->artist).empty()) t.artist = text(v2->artist);
    if (!text(v2->album).empty()) t.album = text(v2->album);
  }
  return t;
}

bool Mp3Decoder::seek(int64_t frame) {
  return mpg123_seek(_stream->handle, static_cast<off_t>(frame), SEEK_SET) >= 0;
}

int64_t Mp3Decoder::read(float* out, int64_t count) {
  const size_t want = static_cast<size_t>(count) * static_cast<size_t>(_channels) * sizeof(float);
  size_t got = 0;
  auto* buffer = reinterpret_cast<unsigned char*>(out);
  while (got < want) {
    size_t n = 0;
    int r = mpg123_read(_stream->handle, buffer + got, want - got, &n);
    got += n;
    if (r == MPG123_NEW_FORMAT) {
      // A change of format mid-stream cannot go on into the same voice.
      long rate = 0;
      int channels = 0, encoding = 0;
      mpg123_getformat(_stream->handle, &rate, &channels, &encoding);
      if (rate != _rate || channels != _channels || encoding != MPG123_ENC_FLOAT_32) break;
      continue;
    }
    if (r != MPG123_OK || n == 0) break;
  }
  return static_cast<int64_t>(got / (sizeof(float) * static_cast<size_t>(_channels)));
}

}  // namespace loom::media

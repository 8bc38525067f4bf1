/*
 * Decodes Ogg Vorbis from bytes in memory: three callbacks show the shared buffer and a cursor to
 * libvorbisfile as if they were a seekable file. Opening checks the stream and records its
 * channels, rate and length; seeking and reading then move that one library handle. Reopening
 * parses the same bytes into a second decoder with a position of its own.
 */
#include "loom/media/VorbisDecoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace loom::media {

struct VorbisDecoder::File {
  Bytes bytes;
  size_t at = 0;
  OggVorbis_File vf;
  // Set only after a successful open, since libvorbisfile clears its own state when opening fails.
  bool opened = false;
  ~File() {
    if (opened) ov_clear(&vf);
  }
};

namespace {

size_t readBytes(void* ptr, size_t size, size_t count, void* source) {
  auto* f = static_cast<VorbisDecoder::File*>(source);
  if (size == 0) return 0;
  const size_t left = f->bytes->size() - f->at;
  // Whole items only: with 10 bytes left, size 4 and count 5, two items (8 bytes) are copied. At
  // the end this gives 0, which the library takes as end of file.
  const size_t n = std::min(count, left / size);
  std::memcpy(ptr, f->bytes->data() + f->at, n * size);
  f->at += n * size;
  return n;
}

int seekBytes(void* source, ogg_int64_t offset, int whence) {
  auto* f = static_cast<VorbisDecoder::File*>(source);
  const auto size = static_cast<ogg_int64_t>(f->bytes->size());
  ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(f->at)
                                                                 : size;
  ogg_int64_t to = base + offset;
  // The end itself is a valid target, as the library seeks there to learn the length. A refused
  // seek leaves the cursor where it was.
  if (to < 0 || to > size) return -1;
  f->at = static_cast<size_t>(to);
  return 0;
}

long tellBytes(void* source) {
  return static_cast<long>(static_cast<VorbisDecoder::File*>(source)->at);
}

}  // namespace

// Defined here because the header only declares the struct that the unique_ptr must delete.
VorbisDecoder::~VorbisDecoder() = default;

std::unique_ptr<VorbisDecoder> VorbisDecoder::open(const Bytes& bytes) {
  std::unique_ptr<VorbisDecoder> d(new VorbisDecoder());
  d->_file = std::make_unique<File>();
  File& f = *d->_file;
  f.bytes = bytes;
  ov_callbacks io{readBytes, seekBytes, nullptr, tellBytes};
  if (ov_open_callbacks(&f, &f.vf, nullptr, 0, io) != 0) return nullptr;
  f.opened = true;
  if (!ov_seekable(&f.vf)) return nullptr;
  vorbis_info* info = ov_info(&f.vf, 0);
  if (!info) return nullptr;
  // Chained streams must keep one format: the voice reads a fixed channel count.
  for (long link = 1; link < ov_streams(&f.vf); ++link) {
    vorbis_info* other = ov_info(&f.vf, link);
    if (!other || other->channels != info->channels || other->rate != info->rate) return nullptr;
  }
  ogg_int64_t total = ov_pcm_total(&f.vf, -1);
  if (total < 0) return nullptr;
  d->_channels = info->channels;
  d->_rate = static_cast<int32_t>(std::clamp<long>(info->rate, 0, 1 << 30));
  d->_frames = total;
  return d;
}

std::unique_ptr<SoundDecoder> VorbisDecoder::reopen() const {
  return open(_file->bytes);
}

// Mono gives 0, so the voice copies the one channel to both sides.
int32_t VorbisDecoder::rightChannel() const {
  // Vorbis puts the centre second in its 3, 5, 6, 7 and 8 channel orders.
  return _channels == 2 || _channels == 4 ? 1 : _channels == 1 ? 0 : 2;
}

bool VorbisDecoder::seek(int64_t frame) {
  return ov_pcm_seek(&_file->vf, frame) == 0;
}

int64_t VorbisDecoder::read(float* out, int64_t count) {
  int64_t done = 0;
  while (done < count) {
    float** pcm = nullptr;
    int link = 0;
    // The library may return fewer frames than asked, so the loop goes on until the count is met
    // or the data ends.
    long n = ov_read_float(&_file->vf, &pcm, static_cast<int>(std::min<int64_t>(count - done, 4096)),
                           &link);
    if (n == OV_HOLE) continue;  // a gap in the data; go on after it
    if (n <= 0) break;
    for (long i = 0; i < n; ++i)
      for (int32_t c = 0; c < _channels; ++c) out[(done + i) * _channels + c] = pcm[c][i];
    done += n;
  }
  return done;
}

}  // namespace loom::media

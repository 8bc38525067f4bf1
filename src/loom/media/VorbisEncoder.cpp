/*
 * Turns interleaved float samples into a complete Ogg Vorbis file in memory. Samples go into
 * libvorbis's analysis, which gives blocks; blocks give packets, and packets gather in an Ogg
 * stream that gives pages, copied to the output as they come. The three header packets go first,
 * and one state object owns the library structures, so they are released on a thrown error too.
 */
#include "loom/media/VorbisEncoder.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <string>

#include "vellum/core/Error.h"

namespace loom::media {

namespace {

// Any fixed value will do; a random serial would make every encoding differ.
constexpr int kSerial = 0x4b697465;
constexpr long kFramesPerBlock = 1024;

struct State {
  vorbis_info info;
  vorbis_comment comment;
  vorbis_dsp_state dsp;
  vorbis_block block;
  ogg_stream_state stream;
  // These two flags let the destructor clear only what was set up, as encoding can throw before
  // either part exists.
  bool dspReady = false;
  bool streamReady = false;

  State() {
    vorbis_info_init(&info);
    vorbis_comment_init(&comment);
  }
  ~State() {
    if (streamReady) ogg_stream_clear(&stream);
    // The block goes before the analysis state it belongs to, and the info last, because that
    // state points to it.
    if (dspReady) {
      vorbis_block_clear(&block);
      vorbis_dsp_clear(&dsp);
    }
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
  }
};

// A page only points into the stream's own memory, which later calls reuse, so its bytes are
// copied at once.
void append(std::vector<uint8_t>& out, const ogg_page& page) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

std::vector<uint8_t> VorbisEncoder::encode(const std::vector<float>& samples, int32_t channels,
                                           int32_t rate, double quality) {
  if (channels < 1 || channels > 8 || rate < 8000 || rate > 192000)
    throw vellum::core::Error("VorbisEncoder: unsupported format (" + std::to_string(channels) +
                              " channels, " + std::to_string(rate) + " Hz)");
  State s;
  if (vorbis_encode_init_vbr(&s.info, channels, rate, static_cast<float>(quality)) != 0)
    throw vellum::core::Error("VorbisEncoder: libvorbis refused the settings");
  vorbis_analysis_init(&s.dsp, &s.info);
  vorbis_block_init(&s.dsp, &s.block);
  s.dspReady = true;
  ogg_stream_init(&s.stream, kSerial);
  s.streamReady = true;

  std::vector<uint8_t> out;
  ogg_packet header, commentPacket, codebooks;
  vorbis_analysis_headerout(&s.dsp, &s.comment, &header, &commentPacket, &codebooks);
  ogg_stream_packetin(&s.stream, &header);
  ogg_stream_packetin(&s.stream, &commentPacket);
  ogg_stream_packetin(&s.stream, &codebooks);
  ogg_page page;
  // The audio starts on a page of its own, as decoders expect.
  while (ogg_stream_flush(&s.stream, &page) != 0) append(out, page);

  // The division drops an incomplete last frame: 7 samples in stereo give 3 frames.
  const long frames = static_cast<long>(samples.size() / static_cast<size_t>(channels));
  long done = 0;
  bool ended = false;
  while (!ended) {
    // 2500 frames go in as 1024, 1024 and 452; the fourth pass finds 0 left and marks the end.
    // Empty input gets there on the first pass.
    const long n = std::min(kFramesPerBlock, frames - done);
    if (n > 0) {
      float** buffer = vorbis_analysis_buffer(&s.dsp, static_cast<int>(n));
      for (long i = 0; i < n; ++i)
        for (int32_t c = 0; c < channels; ++c)
          buffer[c][i] = std::clamp(samples[static_cast<size_t>((done + i) * channels + c)], -1.0f,
                                    1.0f);
      vorbis_analysis_wrote(&s.dsp, static_cast<int>(n));
      done += n;
    } else {
      vorbis_analysis_wrote(&s.dsp, 0);  // end of stream
    }
    // Analysis needs samples ahead of a block, so a pass may give no block, or several.
    while (vorbis_analysis_blockout(&s.dsp, &s.block) == 1) {
      vorbis_analysis(&s.block, nullptr);
      vorbis_bitrate_addblock(&s.block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&s.dsp, &packet) == 1) {
        ogg_stream_packetin(&s.stream, &packet);
        while (ogg_stream_pageout(&s.stream, &page) != 0) {
          append(out, page);
          if (ogg_page_eos(&page)) ended = true;
        }
      }
    }
    // Once the end is marked no more input can come, so whatever the stream still holds is flushed
    // and the loop is made to stop.
    if (n <= 0 && !ended) {
      while (ogg_stream_flush(&s.stream, &page) != 0) append(out, page);
      ended = true;
    }
  }
  return out;
}

}  // namespace loom::media

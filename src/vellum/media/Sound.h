#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "vellum/events/EventDispatcher.h"

namespace loom::media {
class SoundDecoder;
class Voice;
}

namespace vellum::net {
class URLRequest;
}

namespace vellum::media {

class ID3Info;
class SoundChannel;
class SoundTransform;

// A sound's encoded data (Ogg Vorbis, MP3 or WAV). Each `play` decodes it afresh into a voice
// of the platform's mixer, so long music is never held as samples; the file is opened (an
// MP3 scanned) once, and a play reopens that decoder. A playback that is over, and whose
// channel nobody else holds, is kept (up to KEPT of them): the next play rewinds its decoder
// and reuses its voice and channel, so a warm start touches no heap. Data that does not
// decode, or that states a length over an hour, cannot be played: `play` gives no channel.
class Sound : public events::EventDispatcher {
  VELLUM_CLASS(Sound)
 public:
  void init(std::vector<uint8_t> bytes = {});

  const std::vector<uint8_t>& bytes() const { return *_bytes; }
  // Seconds; 0 for data that does not decode.
  double get_length();
  // The ID3 tags of an MP3 file, once "id3" was dispatched; null before and without tags.
  const core::Ref<ID3Info>& get_id3() const { return _id3; }

  // A new channel playing from `startTime` seconds with the transform (full volume, centre
  // without one), then `loops` more times from there; null when the sound cannot be played.
  virtual core::Ref<SoundChannel> play(double startTime = 0, int32_t loops = 0,
                                       const core::Ref<SoundTransform>& transform = nullptr);
  // Readies the next play before the frame that starts it, so that start touches no heap:
  // opens the data and keeps a playback that is over (decoder, voice, channel and its
  // completion event), its channel having held `completion` as a "soundComplete" listener
  // once, so adding it again takes the room it left. Nothing plays. No-op when a playback
  // that is over is kept already, or the data does not decode.
  void prepare(const events::Listener& completion = nullptr);

  // Replaces the data with the asset the request's url names. Only asset ids inside the
  // asset roots are read (there is no network): anything else leaves the sound empty. An MP3
  // with ID3 tags dispatches "id3" at the next frame.
  void load(const core::Ref<net::URLRequest>& request);

  // Playbacks kept for reuse; more at once are made and dropped as before.
  static constexpr size_t KEPT = 8;

 private:
  // Opens the data once; the decoder every play is reopened from, null when it does not decode.
  void probe();

  std::shared_ptr<const std::vector<uint8_t>> _bytes;
  bool _probed = false;
  std::shared_ptr<loom::media::SoundDecoder> _source;
  struct Playback {
    std::shared_ptr<loom::media::Voice> voice;
    core::Ref<SoundChannel> channel;
  };
  // The playback that is over and held by nothing but this list, if any.
  Playback* idlePlayback();
  std::vector<Playback> _kept;
  double _length = 0;
  core::Ref<ID3Info> _id3;
};

}  // namespace vellum::media

/*
 * Makes the three tag texts reachable by name through reflection, along with a constructor.
 */
#include "vellum/media/ID3Info.h"

#include "vellum/core/Reflect.h"

VELLUM_DEFINE_CLASS(vellum::media::ID3Info, "vellum.media.ID3Info", vellum::core::Object) {
  using vellum::media::ID3Info;
  c.field("songName", &ID3Info::songName)
      .field("artist", &ID3Info::artist)
      .field("album", &ID3Info::album)
      .constructor();
}

#pragma once

#include <cstdint>
#include <vector>

#include "kite/KtState.h"
#include "kite/editors/EntitySprite.h"

namespace displayDemo {

// The entities scene: every skin of every sample entity definition as an entity sprite, at
// the art's own scale in the top row of each creature and at twice it below, each playing
// its definition's animations in turn. A definition or image that does not load ends the
// program with an error naming it.
class EntitiesState : public kite::KtState {
  VELLUM_CLASS(EntitiesState)
 public:
  // The sample definitions by data id below "assets/xml/".
  static const std::vector<const char*>& definitions();

  void create() override;
  void update(double elapsed) override;

 private:
  struct Shown {
    vellum::core::Ref<kite::editors::EntitySprite> sprite;
    std::vector<std::string> animations;
    size_t playing = 0;
  };
  std::vector<Shown> _shown;
  int64_t _frames = 0;
};

}  // namespace displayDemo

#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kite/editors/AnimSweetSpot.h"
#include "kite/util/IKtDestroyable.h"
#include "vellum/core/Object.h"

namespace kite::editors {

// One animation of an entity graphic definition: its frames in play order, rate, looping and
// mirroring, and the sweet spots by frame position (owned).
class AnimationData : public vellum::core::Object, public kite::util::IKtDestroyable {
  VELLUM_CLASS(AnimationData)

 public:
  using Sweets = std::vector<vellum::core::Ref<AnimSweetSpot>>;

  std::string name;
  std::shared_ptr<std::vector<int32_t>> frames = std::make_shared<std::vector<int32_t>>();
  // Entry i belongs to frame position i; null where that frame has none. Absent until the
  // first spot is set.
  std::shared_ptr<Sweets> sweets;
  int32_t frameRate = 30;
  bool looped = false;
  bool flipX = false;
  bool flipY = false;

  // Destroys the sweet spots and drops their list; the rest stays.
  void destroy() override;
  // Stores the spot at the position, growing the list with nulls; a spot already there is
  // replaced without being destroyed. A negative position stores nothing.
  virtual void setSweetSpot(int32_t position, const vellum::core::Ref<AnimSweetSpot>& spot);
  // Renames and moves the spot at the position (its metadata stays), or makes a new one.
  virtual void editSweetSpot(int32_t position, const std::string& name, double x, double y);
  // Takes the entry out, so the spots behind it move one frame forward; not destroyed.
  virtual void removeSweetSpot(int32_t position);
  virtual bool hasSweetSpot(int32_t position);
  // The stored spot itself; null where there is none.
  virtual vellum::core::Ref<AnimSweetSpot> getSweetSpot(int32_t position);
};

}  // namespace kite::editors

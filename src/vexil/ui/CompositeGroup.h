#pragma once

#include <string>

#include "kite/KtSprite.h"
#include "kite/addons/ui/KtUIGroup.h"

namespace com::corvanta::vexil {

// A group drawn as one picture: its visible members are stamped into one bitmap and only that
// bitmap is drawn, with the group's alpha, so overlapping members fade as a whole instead of
// showing through each other. The picture is redrawn at the update after `add` or `refresh`
// and at once when the alpha changes; nothing else redraws it, into its own bitmap while its
// size holds. Owns `_composite`.
class CompositeGroup : public kite::addons::ui::KtUIGroup {
 public:
  void init(double x = 0, double y = 0);

  Member add(const Member& sprite) override;
  // Asks for a redraw at the next update (after members moved or changed).
  virtual void refresh();
  // Redraws now and gives the picture that alpha.
  virtual void composite(double alpha);
  // Kept by the group alone (the members keep theirs) and redrawn at once.
  double set_alpha(double value) override;
  void update(double elapsed) override;
  void draw() override;
  void destroy() override;

  vellum::core::Ref<kite::KtSprite> _composite;
  bool _dirty = false;
  // Where the members come from ("file: element"), named on stderr when their box is too
  // large for a bitmap; the picture is then left empty.
  std::string source;

 private:
  std::string _refused;  // the last refusal said, so a redraw does not repeat it
  // The picture the group made last, cleared and drawn again by a redraw of its size.
  vellum::core::Ref<kite::graphics::KtGraphic> _made;
};

}  // namespace com::corvanta::vexil

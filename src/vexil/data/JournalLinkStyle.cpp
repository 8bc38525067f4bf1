/*
 * Keeps the four colours of a link style and gives a text one of them. Which one depends only on
 * isNew: the two pointer-over colours are stored here, but apply does not read them.
 */
#include "vexil/data/JournalLinkStyle.h"

#include "kite/addons/ui/KtUIText.h"
#include "vellum/core/Reflect.h"

namespace com::corvanta::vexil {

void JournalLinkStyle::init(const std::string& id_, uint32_t old_, uint32_t new_, uint32_t oldOver,
                            uint32_t newOver) {
  id = id_;
  color_old = old_;
  color_new = new_;
  color_old_over = oldOver;
  color_new_over = newOver;
}

void JournalLinkStyle::apply(const vellum::core::Ref<kite::addons::ui::KtUIText>& text,
                             bool isNew) {
  text->set_color(isNew ? color_new : color_old);
}

}  // namespace com::corvanta::vexil

VELLUM_DEFINE_CLASS(com::corvanta::vexil::JournalLinkStyle, "com.corvanta.vexil.JournalLinkStyle",
                    vellum::core::Object) {}

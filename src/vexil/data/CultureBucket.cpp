/*
 * Bundles a culture's palettes and name lists, with helpers that let copying and printing accept
 * missing ones. Palettes and lists are held by shared reference, so destroy affects other holders
 * as well, whereas copy gives the new bucket its own.
 */
#include "vexil/data/CultureBucket.h"

#include "kite/editors/ColorPalette.h"

namespace com::corvanta::vexil {

using vellum::core::make;
using vellum::core::Ref;

namespace {

std::string text(const Ref<ColorPalette>& p) {
  return p ? p->toString() : std::string("null");
}

// A missing list prints as "null", an empty one as "[]" and two names as "[a,b]".
std::string text(const std::shared_ptr<CultureBucket::Names>& list) {
  if (!list) return "null";
  std::string out = "[";
  for (size_t i = 0; i < list->size(); ++i) out += (i ? "," : "") + (*list)[i];
  return out + "]";
}

Ref<ColorPalette> copyOf(const Ref<ColorPalette>& p) {
  return p ? p->copy() : nullptr;
}

// Copies the strings into a new vector, so emptying one bucket's list leaves the other's intact.
std::shared_ptr<CultureBucket::Names> copyOf(const std::shared_ptr<CultureBucket::Names>& l) {
  return l ? std::make_shared<CultureBucket::Names>(*l) : nullptr;
}

}  // namespace

void CultureBucket::init(std::string id_, Ref<ColorPalette> eye, Ref<ColorPalette> skin,
                         Ref<ColorPalette> hair, std::shared_ptr<Names> male,
                         std::shared_ptr<Names> female, Ref<ColorPalette> hide) {
  id = std::move(id_);
  pallete_eye = std::move(eye);
  pallete_skin = std::move(skin);
  pallete_hair = std::move(hair);
  list_names_male = std::move(male);
  list_names_female = std::move(female);
  pallete_hide = std::move(hide);
}

void CultureBucket::destroy() {
  // Loops over the addresses of the members, so that the reset reaches the fields themselves and
  // not temporary copies.
  for (Ref<ColorPalette>* p : {&pallete_eye, &pallete_skin, &pallete_hair, &pallete_hide}) {
    if (*p) (*p)->destroy();
    *p = nullptr;
  }
  // The list itself stays in place, empty; after destroy a list that existed prints as "[]", not
  // "null".
  if (list_names_male)
    while (!list_names_male->empty()) list_names_male->pop_back();
  if (list_names_female)
    while (!list_names_female->empty()) list_names_female->pop_back();
}

Ref<CultureBucket> CultureBucket::copy() {
  // A missing palette stays missing in the copy.
  return make<CultureBucket>(id, copyOf(pallete_eye), copyOf(pallete_skin), copyOf(pallete_hair),
                             copyOf(list_names_male), copyOf(list_names_female),
                             copyOf(pallete_hide));
}

// Line feeds stand around each part, so a palette's own text may span several lines.
std::string CultureBucket::toString() {
  return "CULTURE(" + id + ")..eyes=\n" + text(pallete_eye) + "\n..skin=\n" + text(pallete_skin) +
         "\n..hair=\n" + text(pallete_hair) + "\n..men=\n" + text(list_names_male) +
         "\n..women=\n" + text(list_names_female) + "\n";
}

}  // namespace com::corvanta::vexil

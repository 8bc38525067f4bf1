/*
 * Implements the operations on sparse formats: copying, layering, intersecting, subtracting and
 * comparing. Each of them runs through one template that visits the property pairs of two formats,
 * so an operation is just a small lambda saying what happens to a single pair of optionals. Being
 * unset is a state of its own, distinct from set values such as 0 or false.
 */
#include "vellum/text/TextFormat.h"

#include "vellum/core/Reflect.h"

namespace vellum::text {

namespace {

// Every property once, so merge, intersect and compare cannot miss one.
template <typename F>
void forEachProperty(TextFormat& a, const TextFormat& b, F&& f) {
  f(a.align, b.align);
  f(a.blockIndent, b.blockIndent);
  f(a.bold, b.bold);
  f(a.bullet, b.bullet);
  f(a.color, b.color);
  f(a.font, b.font);
  f(a.indent, b.indent);
  f(a.italic, b.italic);
  f(a.kerning, b.kerning);
  f(a.leading, b.leading);
  f(a.leftMargin, b.leftMargin);
  f(a.letterSpacing, b.letterSpacing);
  f(a.rightMargin, b.rightMargin);
  f(a.size, b.size);
  f(a.tabStops, b.tabStops);
  f(a.target, b.target);
  f(a.underline, b.underline);
  f(a.url, b.url);
}

}  // namespace

VELLUM_DEFINE_CLASS(vellum::text::TextFormat, "vellum.text.TextFormat", vellum::core::Object) {
  c.constructor();
}

// Covers thirteen properties; blockIndent, bullet, kerning, letterSpacing and tabStops are not
// parameters and keep what they held.
void TextFormat::init(std::optional<std::string> font_, std::optional<double> size_,
                      std::optional<uint32_t> color_, std::optional<bool> bold_,
                      std::optional<bool> italic_, std::optional<bool> underline_,
                      std::optional<std::string> url_, std::optional<std::string> target_,
                      std::optional<TextFormatAlign> align_, std::optional<double> leftMargin_,
                      std::optional<double> rightMargin_, std::optional<double> indent_,
                      std::optional<double> leading_) {
  font = std::move(font_);
  size = size_;
  color = color_;
  bold = bold_;
  italic = italic_;
  underline = underline_;
  url = std::move(url_);
  target = std::move(target_);
  align = align_;
  leftMargin = leftMargin_;
  rightMargin = rightMargin_;
  indent = indent_;
  leading = leading_;
}

core::Ref<TextFormat> TextFormat::clone() const {
  auto f = core::make<TextFormat>();
  f->mergeFrom(*this);
  return f;
}

void TextFormat::mergeFrom(const TextFormat& other) {
  forEachProperty(*this, other, [](auto& mine, const auto& theirs) {
    // Tests presence, not the value, so a set bold of false does replace true.
    if (theirs) mine = theirs;
  });
}

void TextFormat::assign(const TextFormat& other) {
  forEachProperty(*this, other, [](auto& mine, const auto& theirs) { mine = theirs; });
}

void TextFormat::intersectWith(const TextFormat& other) {
  forEachProperty(*this, other, [](auto& mine, const auto& theirs) {
    // Two unset optionals compare equal and stay unset; a property set on one side alone differs
    // and is reset. Sizes 12 and 14 leave size unset.
    if (mine != theirs) mine.reset();
  });
}

void TextFormat::unsetWhereSet(const TextFormat& other) {
  forEachProperty(*this, other, [](auto& mine, const auto& theirs) {
    if (theirs) mine.reset();
  });
}

bool TextFormat::isEmpty() const {
  bool empty = true;
  TextFormat none;
  // The cast only satisfies the template's mutable first parameter; the lambda takes both sides as
  // const, so nothing is written.
  forEachProperty(const_cast<TextFormat&>(*this), none,
                  [&empty](const auto& mine, const auto&) { empty = empty && !mine; });
  return empty;
}

bool TextFormat::operator==(const TextFormat& other) const {
  bool same = true;
  forEachProperty(const_cast<TextFormat&>(*this), other,
                  [&same](const auto& mine, const auto& theirs) { same = same && mine == theirs; });
  return same;
}

}  // namespace vellum::text

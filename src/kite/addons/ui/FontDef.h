#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "vellum/core/Object.h"
#include "vellum/text/TextFormat.h"
#include "vellum/xml/XmlElement.h"

namespace kite::text {
class KtText;
}
namespace vellum::text {
class TextField;
}

namespace kite::addons::ui {

class BorderDef;

// What a UI text needs to look a certain way: a font name, its file, a platform text format
// and a border. Bold and italic live both in the format and in the file's style letter
// ("verab.ttf" is the bold file of "vera.ttf"); setting a style keeps the two in step.
class FontDef : public vellum::core::Object {
 public:
  using Text = std::optional<std::string>;
  static constexpr std::array<const char*, 2> EXTENSIONS = {".ttf", ".otf"};
  // How often fromStr follows a font text to a shorter one.
  static constexpr int32_t MAX_DEPTH = 4;

  // A missing format is made empty; a missing border has no style and colour 0.
  void init(const std::string& name, const std::string& extension = ".ttf",
            const std::string& file = std::string(),
            const vellum::core::Ref<vellum::text::TextFormat>& format = nullptr,
            const vellum::core::Ref<BorderDef>& border = nullptr);

  std::string name;
  std::string extension = ".ttf";
  std::string file;
  vellum::core::Ref<vellum::text::TextFormat> format;
  vellum::core::Ref<BorderDef> border;
  double _size = 0;

  // Pixels, a fraction kept (a size in the layout's unit).
  virtual double get_size();
  virtual double set_size(double value);
  virtual vellum::core::Ref<FontDef> clone();
  virtual vellum::core::Ref<vellum::text::TextField> applyTxt(
      const vellum::core::Ref<vellum::text::TextField>& field);
  virtual vellum::core::Ref<kite::text::KtText> applyKt(
      const vellum::core::Ref<kite::text::KtText>& text);
  virtual void apply(const vellum::core::Ref<vellum::text::TextField>& field = nullptr,
                     const vellum::core::Ref<kite::text::KtText>& text = nullptr);
  // Name, file and style flags from what a text field reports as its font (an internal font
  // name) or from a font path.
  virtual void fromStr(const std::string& font, int32_t depth = 0);
  virtual Text stripFontExtensions(const Text& text);
  virtual std::string getFontExtension(const Text& text);
  // "b", "i", "z" or empty, from the last letter before the extension.
  virtual std::string getFontStyle(const Text& text);
  // Rebuilds `file` from the bold and italic flags.
  virtual void fixFontName();
  virtual void setFontStyle(const Text& style);
  virtual std::string toString();

  static vellum::core::Ref<FontDef> copyFromTextField(
      const vellum::core::Ref<vellum::text::TextField>& field);
  static vellum::core::Ref<FontDef> copyFromKtText(
      const vellum::core::Ref<kite::text::KtText>& text);
  static vellum::core::Ref<FontDef> fromXML(const vellum::xml::XmlElement& element);
};

}  // namespace kite::addons::ui

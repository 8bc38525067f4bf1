#include "vellum/text/TextField.h"

#include <algorithm>

#include "vellum/core/Reflect.h"

namespace vellum::text {

namespace {

int32_t codePoints(const std::string& s) {
  int32_t n = 0;
  for (unsigned char ch : s)
    if ((ch & 0xC0) != 0x80) ++n;
  return n;
}

std::string escapeMarkup(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (char ch : s) {
    switch (ch) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        out += ch;
    }
  }
  return out;
}

std::string lowerAscii(std::string s) {
  for (char& ch : s)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  return s;
}

std::string plainFromMarkup(const std::string& html) {
  static const std::pair<const char*, const char*> entities[] = {
      {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}};
  std::string out;
  for (size_t i = 0; i < html.size();) {
    if (html[i] == '<') {
      size_t close = html.find('>', i);
      if (close == std::string::npos) break;  // an unclosed tag hides the rest
      std::string tag = lowerAscii(html.substr(i + 1, close - i - 1));
      if (tag == "br" || tag == "br/" || tag == "br /" || tag == "/p") out += '\n';
      i = close + 1;
      continue;
    }
    if (html[i] == '&') {
      bool decoded = false;
      for (const auto& [name, text] : entities) {
        if (html.compare(i, std::char_traits<char>::length(name), name) == 0) {
          out += text;
          i += std::char_traits<char>::length(name);
          decoded = true;
          break;
        }
      }
      if (decoded) continue;
    }
    out += html[i++];
  }
  if (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

}  // namespace

VELLUM_DEFINE_CLASS(vellum::text::TextField, "vellum.text.TextField",
                    vellum::display::InteractiveObject) {
  c.property("text", &TextField::_text, &TextField::set_text)
      .property("htmlText", &TextField::_htmlText, &TextField::set_htmlText)
      .property("wordWrap", &TextField::_wordWrap, &TextField::set_wordWrap)
      .property("multiline", &TextField::_multiline, &TextField::set_multiline)
      .property("selectable", &TextField::_selectable, &TextField::set_selectable)
      .property("embedFonts", &TextField::_embedFonts, &TextField::set_embedFonts)
      .property("autoSize", &TextField::_autoSize, &TextField::set_autoSize)
      .property("border", &TextField::_border, &TextField::set_border)
      .property("background", &TextField::_background, &TextField::set_background)
      .accessor("length", &TextField::get_length)
      .accessor("numLines", &TextField::get_numLines)
      .accessor("textWidth", &TextField::get_textWidth)
      .accessor("textHeight", &TextField::get_textHeight)
      .method("appendText", &TextField::appendText)
      .constructor();
}

void TextField::init() {
  InteractiveObject::init();
  _defaultFormat =
      core::make<TextFormat>(std::nullopt, 12.0, 0x000000u, false, false, false, std::string(),
                             std::string(), TextFormatAlign::LEFT, 0.0, 0.0, 0.0, 0.0);
  _defaultFormat->blockIndent = 0;
  _defaultFormat->bullet = false;
  _defaultFormat->kerning = false;
  _defaultFormat->letterSpacing = 0;
  resetFormats();
}

void TextField::resetFormats() {
  _baseFormat = _defaultFormat->clone();
  _runs.clear();
}

std::string TextField::set_text(std::string v) {
  _text = std::move(v);
  _htmlText = escapeMarkup(_text);
  resetFormats();
  setSelection(_selectionBegin, _selectionEnd);
  return _text;
}

void TextField::appendText(const std::string& v) {
  int32_t from = get_length();
  _text += v;
  _htmlText = escapeMarkup(_text);
  int32_t to = get_length();
  if (to > from) _runs.push_back({from, to, _defaultFormat->clone()});
}

int32_t TextField::get_length() const {
  return codePoints(_text);
}

std::string TextField::set_htmlText(std::string v) {
  _text = plainFromMarkup(v);
  _htmlText = std::move(v);
  resetFormats();
  setSelection(_selectionBegin, _selectionEnd);
  return _htmlText;
}

void TextField::set_defaultTextFormat(const core::Ref<TextFormat>& f) {
  if (!f) throw core::Error("Parameter format must be non-null.", 2007);
  _defaultFormat = f->clone();
}

void TextField::range(int32_t& begin, int32_t& end) const {
  int32_t len = get_length();
  if (begin < 0) begin = 0;
  if (end < 0) end = len;
  begin = std::min(begin, len);
  end = std::min(end, len);
}

void TextField::setTextFormat(const core::Ref<TextFormat>& format, int32_t beginIndex,
                              int32_t endIndex) {
  if (!format) throw core::Error("Parameter format must be non-null.", 2007);
  range(beginIndex, endIndex);
  if (beginIndex >= endIndex) return;
  _runs.push_back({beginIndex, endIndex, format->clone()});
}

core::Ref<TextFormat> TextField::getTextFormat(int32_t beginIndex, int32_t endIndex) const {
  range(beginIndex, endIndex);
  if (beginIndex >= endIndex) return _defaultFormat->clone();
  core::Ref<TextFormat> shared;
  for (int32_t i = beginIndex; i < endIndex; ++i) {
    TextFormat f;
    f.mergeFrom(*_baseFormat);
    for (const auto& run : _runs)
      if (run.begin <= i && i < run.end) f.mergeFrom(*run.format);
    if (!shared) {
      shared = f.clone();
    } else {
      shared->intersectWith(f);
    }
  }
  return shared;
}

uint32_t TextField::get_textColor() const {
  return _defaultFormat->color.value_or(0);
}

uint32_t TextField::set_textColor(uint32_t rgb) {
  rgb &= 0xFFFFFFu;
  _defaultFormat->color = rgb;
  _baseFormat->color = rgb;
  for (auto& run : _runs) run.format->color.reset();
  return rgb;
}

double TextField::set_width(double v) {
  _fieldWidth = v > 0 ? v : 0;
  return _fieldWidth;
}

double TextField::set_height(double v) {
  _fieldHeight = v > 0 ? v : 0;
  return _fieldHeight;
}

void TextField::setSelection(int32_t beginIndex, int32_t endIndex) {
  int32_t len = get_length();
  _selectionBegin = std::clamp(beginIndex, 0, len);
  _selectionEnd = std::clamp(endIndex, _selectionBegin, len);
  _caretIndex = _selectionEnd;
}

int32_t TextField::get_numLines() const {
  int32_t lines = 1;
  for (size_t i = 0; i < _text.size(); ++i) {
    if (_text[i] == '\n') {
      ++lines;
    } else if (_text[i] == '\r') {
      ++lines;
      if (i + 1 < _text.size() && _text[i + 1] == '\n') ++i;
    }
  }
  return lines;
}

TextLineMetrics TextField::getLineMetrics(int32_t lineIndex) const {
  if (lineIndex < 0 || lineIndex >= get_numLines())
    throw core::Error("The supplied line index " + std::to_string(lineIndex) +
                          " is out of bounds (the field has " + std::to_string(get_numLines()) +
                          " lines).",
                      2006);
  return {};
}

std::optional<geom::Rectangle> TextField::getCharBoundaries(int32_t) const {
  return std::nullopt;
}

std::optional<geom::Rectangle> TextField::drawnBounds() const {
  return geom::Rectangle(0, 0, _fieldWidth, _fieldHeight);
}

}  // namespace vellum::text

/*
 * Turns the text descriptions of several sprite packers into the atlas frames of a graphic, and
 * derives collections with a larger border. The readers share one path: beginReading resolves the
 * graphic and either ends the reading or supplies a new collection with its text, the reader then
 * parses that text, and each region goes through addClippedFrame, which cuts it to the image.
 * Input that a reader refuses ends in fail, which throws an Error carrying the reading's label.
 * Collections of a graphic are told apart by their border, so a graphic that already has a
 * borderless atlas gets that one back without its description being read.
 */
#include "kite/graphics/frames/KtAtlasFrames.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <vector>

#include "kite/KtG.h"
#include "kite/graphics/KtGraphic.h"
#include "kite/graphics/frames/KtFrame.h"
#include "kite/math/KtPoint.h"
#include "kite/math/KtRect.h"
#include "kite/system/frontEnds/BitmapFrontEnd.h"
#include "vellum/Assets.h"
#include "vellum/core/JsonReader.h"
#include "vellum/core/Num.h"
#include "vellum/core/Reflect.h"

namespace kite::graphics::frames {

using kite::math::KtPoint;
using kite::math::KtRect;
using kite::system::KtGraphicAsset;
using vellum::core::Error;
using vellum::core::make;
using vellum::core::Num;
using vellum::core::Ref;
using Json = nlohmann::ordered_json;

namespace {

// Deeper JSON is refused: no atlas nests more than a few levels.
constexpr int MAX_JSON_DEPTH = 64;

// A description being read: the collection, its text and how errors name it.
struct Reading {
  Ref<KtAtlasFrames> frames;
  std::string text;
  // Format plus asset id, or plus the graphic's key when the description was passed as text; fail
  // puts it in front of the detail.
  std::string label;
};

// The common first steps of every reader. Returns true with `result` set when the reading is
// over (no graphic, an atlas already there, no description).
bool beginReading(const KtGraphicAsset& source, const std::optional<std::string>& description,
                  const char* format, Ref<KtAtlasFrames>& result, Reading& reading) {
  Ref<KtGraphic> graphic = KtG::bitmap->add(source, false);
  // The comma operator assigns result first and then yields true, so the caller can return result
  // as it stands.
  if (!graphic) return result = nullptr, true;
  // Looked up before the description is checked, so an existing atlas is returned even when no
  // description is given.
  if (auto existing = KtAtlasFrames::findFrame(graphic)) return result = existing, true;
  if (!description) return result = nullptr, true;
  // The reading and result share one object, so frames added through either appear in what the
  // reader returns.
  reading.frames = make<KtAtlasFrames>(graphic);
  result = reading.frames;
  // Most descriptions are texts, not ids; one that the asset library refuses as an id (an
  // XML text naming "../sheet.png", say) is a text too.
  bool isAsset = false;
  try {
    isAsset = vellum::Assets::exists(*description);
  } catch (const Error&) {
    isAsset = false;
  }
  if (isAsset) {
    // An asset that exists but yields no text is read as an empty description.
    reading.text = vellum::Assets::getText(*description).value_or("");
    reading.label = std::string(format) + " atlas \"" + *description + "\"";
  } else {
    reading.text = *description;
    reading.label = std::string(format) + " atlas of \"" + graphic->key.value_or("null") + "\"";
  }
  return false;
}

// Never returns, so callers use the checked value right after the test without an else branch.
[[noreturn]] void fail(const Reading& reading, const std::string& detail) {
  throw Error(reading.label + ": " + detail);
}

bool isBlank(char c) {
  // The range from tab to carriage return also takes in line feed, vertical tab and form feed, so
  // trimming removes the rest of a CRLF line end.
  return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string trim(const std::string& s) {
  size_t begin = 0;
  size_t end = s.size();
  while (begin < end && isBlank(s[begin])) ++begin;
  while (end > begin && isBlank(s[end - 1])) --end;
  return s.substr(begin, end - begin);
}

// Keeps empty pieces, and text without the separator comes back as one piece, so the result has at
// least one element even for empty text. "a==b" split at "=" gives "a", "" and "b".
std::vector<std::string> split(const std::string& s, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t at = s.find(separator, start);
    if (at == std::string::npos) {
      parts.push_back(s.substr(start));
      return parts;
    }
    parts.push_back(s.substr(start, at - start));
    start = at + 1;
  }
}

// Substring between two positions as the engine's text helpers take it: negative positions
// count as 0, positions past the end as the end, and reversed positions are exchanged.
std::string between(const std::string& s, int64_t start, int64_t end) {
  // The length is made signed so that it can be compared with a position of -1. With ten
  // characters, start 4 and end -1 become 4 and 0, then 0 and 4, which gives the first four
  // characters.
  const int64_t length = static_cast<int64_t>(s.size());
  start = std::clamp<int64_t>(start, 0, length);
  end = std::clamp<int64_t>(end, 0, length);
  if (start > end) std::swap(start, end);
  return s.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
}

int64_t position(size_t found) {
  // Not found becomes -1, so adding 1 to it gives 0 and the text is taken from the start of the
  // line.
  return found == std::string::npos ? -1 : static_cast<int64_t>(found);
}

// Builds the element's description for error messages. The position is shown counting from 1, so
// an element without the name attribute can still be found.
std::string elementName(const pugi::xml_node& node, size_t index, const char* nameAttribute) {
  std::string text = "<" + std::string(node.name());
  pugi::xml_attribute name = node.attribute(nameAttribute);
  if (name) text += " " + std::string(nameAttribute) + "=\"" + name.value() + "\"";
  return text + "> (element " + std::to_string(index + 1) + ")";
}

// The returned node is only a handle into doc, so the caller must keep doc alive for as long as it
// walks the tree.
pugi::xml_node parseXml(const Reading& reading, pugi::xml_document& doc) {
  // pugixml expands only the predefined and numeric entities and never fetches anything.
  pugi::xml_parse_result parsed = doc.load_buffer(reading.text.data(), reading.text.size(),
                                                  pugi::parse_default, pugi::encoding_auto);
  // A document without any element is let through here so that the check below reports it in
  // plainer words.
  if (!parsed && parsed.status != pugi::status_no_document_element)
    fail(reading, std::string("not XML: ") + parsed.description() + " at offset " +
                      std::to_string(parsed.offset));
  pugi::xml_node root = doc.document_element();
  if (!root) fail(reading, "no root element");
  return root;
}

// Called before the first frame is made, so an oversized description is refused without building
// part of it. A count equal to the limit passes.
void checkFrameCount(const Reading& reading, size_t count) {
  if (count > KtAtlasFrames::MAX_FRAMES)
    fail(reading, "more than " + std::to_string(KtAtlasFrames::MAX_FRAMES) + " frames (" +
                      std::to_string(count) + ")");
}

// The element children of a node, for the frame limit.
size_t countChildren(const pugi::xml_node& node, const char* name = nullptr) {
  size_t n = 0;
  // Comments and text between the elements are skipped, as the readers' own loops skip them, so
  // the count matches the frames to come.
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
    if (child.type() == pugi::node_element && (!name || std::string(child.name()) == name)) ++n;
  return n;
}

int32_t integerAttribute(const pugi::xml_node& node, const char* name) {
  // An absent attribute yields an empty text in pugixml, not a null pointer, so no check is needed
  // before parsing.
  return Num::parseInt(node.attribute(name).value());
}

}  // namespace

// A missing border means 0, 0. The tolerance lets a border reached by adding fractions match the
// same border written directly, as 0.1 + 0.2 differs slightly from 0.3 in doubles.
Ref<KtAtlasFrames> KtAtlasFrames::findFrame(const Ref<KtGraphic>& graphic,
                                            const Ref<KtPoint>& border) {
  const double bx = border ? border->x : 0;
  const double by = border ? border->y : 0;
  auto& list = graphic->getFramesCollections(KtFrameCollectionType::ATLAS);
  for (size_t i = 0; i < list.size(); ++i) {
    // A list entry of another class casts to null and is passed over.
    auto atlas = vellum::core::cast<KtAtlasFrames>(list[i]);
    if (atlas && atlas->border && std::fabs(atlas->border->x - bx) <= 1e-7 &&
        std::fabs(atlas->border->y - by) <= 1e-7)
      return atlas;
  }
  return nullptr;
}

void KtAtlasFrames::init(const Ref<KtGraphic>& parent_, const Ref<KtPoint>& border_) {
  // The type must be the one findFrame asks the graphic for.
  KtFramesCollection::init(parent_, KtFrameCollectionType::ATLAS, border_);
}

// Intersects the region with the image and moves the offset by what was cut off at the content's
// left and top, so the kept pixels stay where they belong in the source. Width and height are the
// sides on the sheet, already exchanged for a turned region, while source size and offset refer to
// the upright content.
Ref<KtFrame> KtAtlasFrames::addClippedFrame(double x, double y, double width, double height,
                                            double sourceWidth, double sourceHeight, double offsetX,
                                            double offsetY, const std::optional<std::string>& name,
                                            int32_t angle, bool flipX, bool flipY) {
  Ref<KtGraphic> graphic = get_parent();
  // Without a graphic the image counts as 0 × 0, so the region ends as an empty frame.
  const double imageWidth = graphic ? graphic->width : 0;
  const double imageHeight = graphic ? graphic->height : 0;
  const double left = std::max(x, 0.0);
  const double top = std::max(y, 0.0);
  const double right = std::min(x + width, imageWidth);
  const double bottom = std::min(y + height, imageHeight);
  // Written as negated comparisons so that a NaN coordinate or side also lands here, where a plain
  // "less or equal" test would let it through.
  if (!(right > left) || !(bottom > top)) {
    // A name already taken gives back its stored frame before the marking below, which would
    // otherwise risk turning a usable frame into an empty one.
    if (name && framesHash.count(*name)) return framesHash[*name];
    Ref<KtFrame> frame =
        addAtlasFrame(KtRect::get(0, 0, 0, 0), KtPoint::get(sourceWidth, sourceHeight),
                      KtPoint::get(0, 0), name, angle, flipX, flipY);
    // The frame keeps its name, source size and angle although it has no pixels, so a lookup by
    // name still finds it.
    frame->type = KtFrameKind::EMPTY;
    return frame;
  }
  if (left != x || top != y || right != x + width || bottom != y + height) {
    // Where the kept corner lies in the upright content of the whole region.
    auto content = [&](double px, double py, double& u, double& v) {
      // At -90 the content's x runs down the sheet and its y runs from right to left. For x = -4,
      // width 20, the kept part starts at sheet column 0; v is 16 there and 0 at the right edge,
      // so the cut takes the content's bottom and the offset stays unchanged.
      if (angle == -90) {
        u = py - y, v = x + width - px;
      } else if (angle == 90) {
        // At 90 the directions are reversed: the content's x runs up the sheet and its y from left
        // to right. The same cut of 4 columns now takes the content's top, and offsetY grows by 4.
        u = y + height - py, v = px - x;
      } else {
        u = px - x, v = py - y;
      }
    };
    double u1, v1, u2, v2;
    content(left, top, u1, v1);
    content(right, bottom, u2, v2);
    // Turning can make either corner the content's left or top one, so the smaller value of each
    // pair is taken. Without a turn, x = -4 adds 4 to offsetX.
    offsetX += std::min(u1, u2);
    offsetY += std::min(v1, v2);
  }
  return addAtlasFrame(KtRect::get(left, top, right - left, bottom - top),
                       KtPoint::get(sourceWidth, sourceHeight), KtPoint::get(offsetX, offsetY),
                       name, angle, flipX, flipY);
}

// TexturePacker JSON ---------------------------------------------------------------------------

namespace {

double jsonNumber(const Reading& reading, const Json& object, const char* member,
                  const std::string& where) {
  // An absent or null member counts as 0; any other value that is not a number is refused.
  auto it = object.find(member);
  if (it == object.end() || it->is_null()) return 0;
  if (!it->is_number())
    fail(reading, where + ": \"" + member + "\" is not a number: " + it->dump());
  return it->get<double>();
}

const Json& jsonObject(const Reading& reading, const Json& sprite, const char* member,
                       const std::string& where) {
  // The result refers into the sprite's own data, so it is valid only while the parsed document
  // lives.
  auto it = sprite.find(member);
  if (it == sprite.end() || !it->is_object())
    fail(reading, where + " has no \"" + member + "\" object");
  return *it;
}

void texturePackerFrame(const Reading& reading, const std::optional<std::string>& name,
                        const Json& sprite, const std::string& where) {
  if (!sprite.is_object()) fail(reading, where + " is not an object");
  const Json& region = jsonObject(reading, sprite, "frame", where);
  bool rotated = false;
  auto r = sprite.find("rotated");
  if (r != sprite.end() && !r->is_null()) {
    // Text such as "true" is refused rather than converted; an absent or null member means not
    // rotated.
    if (!r->is_boolean()) fail(reading, where + ": \"rotated\" is not true or false");
    rotated = r->get<bool>();
  }
  const Json& sourceSize = jsonObject(reading, sprite, "sourceSize", where);
  const Json& spriteSourceSize = jsonObject(reading, sprite, "spriteSourceSize", where);
  const double x = jsonNumber(reading, region, "x", where);
  const double y = jsonNumber(reading, region, "y", where);
  const double w = jsonNumber(reading, region, "w", where);
  const double h = jsonNumber(reading, region, "h", where);
  // The description gives the upright sides, so a rotated sprite exchanges them to get its area on
  // the sheet: w 20 and h 50 cover 50 × 20 there.
  reading.frames->addClippedFrame(
      x, y, rotated ? h : w, rotated ? w : h, jsonNumber(reading, sourceSize, "w", where),
      jsonNumber(reading, sourceSize, "h", where),
      jsonNumber(reading, spriteSourceSize, "x", where),
      jsonNumber(reading, spriteSourceSize, "y", where), name, rotated ? -90 : 0);
}

}  // namespace

Ref<KtAtlasFrames> KtAtlasFrames::fromTexturePackerJson(
    const KtGraphicAsset& source, const std::optional<std::string>& description) {
  Ref<KtAtlasFrames> result;
  Reading reading;
  if (beginReading(source, description, "TexturePacker JSON", result, reading)) return result;
  Json data;
  try {
    data = vellum::core::JsonReader::parse(reading.text, MAX_JSON_DEPTH);
  } catch (const Error& e) {
    // Thrown again through fail so that the parser's message also names the description.
    fail(reading, e.message());
  }
  // Valid JSON that is not an object, or has no "frames" member, gives an atlas without frames
  // instead of an error.
  if (!data.is_object()) return result;
  auto framesIt = data.find("frames");
  if (framesIt == data.end()) return result;
  const Json& frames = *framesIt;
  if (frames.is_array() || frames.is_object()) checkFrameCount(reading, frames.size());
  if (frames.is_array()) {
    for (size_t i = 0; i < frames.size(); ++i) {
      const Json& sprite = frames[i];
      std::string where = "frame " + std::to_string(i + 1);
      std::optional<std::string> name;
      // An entry that is not an object is left for texturePackerFrame to refuse, with its number
      // in the message.
      if (sprite.is_object()) {
        auto f = sprite.find("filename");
        // Without a filename the frame is added unnamed, and errors go on using its number,
        // counted from 1.
        if (f != sprite.end() && !f->is_null()) {
          if (!f->is_string()) fail(reading, where + ": \"filename\" is not text");
          name = f->get<std::string>();
          where = "frame \"" + *name + "\"";
        }
      }
      texturePackerFrame(reading, name, sprite, where);
    }
  } else if (frames.is_object()) {
    // In this form the member's key is the frame's name, so no filename is looked for.
    for (const auto& [key, sprite] : frames.items())
      texturePackerFrame(reading, key, sprite, "frame \"" + key + "\"");
  }
  return result;
}

// TexturePacker XML ----------------------------------------------------------------------------

Ref<KtAtlasFrames> KtAtlasFrames::fromTexturePackerXml(
    const KtGraphicAsset& source, const std::optional<std::string>& description) {
  Ref<KtAtlasFrames> result;
  Reading reading;
  if (beginReading(source, description, "TexturePacker XML", result, reading)) return result;
  pugi::xml_document doc;
  pugi::xml_node root = parseXml(reading, doc);
  checkFrameCount(reading, countChildren(root));
  for (pugi::xml_node sprite = root.first_child(); sprite; sprite = sprite.next_sibling()) {
    if (sprite.type() != pugi::node_element) continue;
    std::optional<std::string> name;
    if (pugi::xml_attribute n = sprite.attribute("n")) name = n.value();
    const bool rotated = std::string(sprite.attribute("r").value()) == "y";
    // Either offset attribute marks the sprite as trimmed, and then both offsets and both source
    // sides are read. Otherwise the source is as large as the region.
    const bool trimmed = sprite.attribute("oX") || sprite.attribute("oY");
    const double x = integerAttribute(sprite, "x");
    const double y = integerAttribute(sprite, "y");
    const double w = integerAttribute(sprite, "w");
    const double h = integerAttribute(sprite, "h");
    double offsetX = 0, offsetY = 0, sourceWidth = w, sourceHeight = h;
    if (trimmed) {
      offsetX = integerAttribute(sprite, "oX");
      offsetY = integerAttribute(sprite, "oY");
      sourceWidth = integerAttribute(sprite, "oW");
      sourceHeight = integerAttribute(sprite, "oH");
    }
    // The sides are passed on as written, without the exchange that the JSON reader makes for
    // rotated sprites.
    result->addClippedFrame(x, y, w, h, sourceWidth, sourceHeight, offsetX, offsetY, name,
                            rotated ? -90 : 0);
  }
  return result;
}

// Sparrow --------------------------------------------------------------------------------------

Ref<KtAtlasFrames> KtAtlasFrames::fromSparrow(const KtGraphicAsset& source,
                                              const std::optional<std::string>& description) {
  Ref<KtAtlasFrames> result;
  Reading reading;
  if (beginReading(source, description, "Sparrow", result, reading)) return result;
  pugi::xml_document doc;
  pugi::xml_node root = parseXml(reading, doc);
  // Only SubTexture elements count and are read; other elements under the root are passed over.
  checkFrameCount(reading, countChildren(root, "SubTexture"));
  size_t index = 0;
  for (pugi::xml_node texture = root.child("SubTexture"); texture;
       texture = texture.next_sibling("SubTexture"), ++index) {
    // Tells an absent attribute from an empty one: only the absent one fails here, an empty name
    // is accepted.
    auto required = [&](const char* attribute) -> std::string {
      pugi::xml_attribute a = texture.attribute(attribute);
      if (!a)
        fail(reading,
             elementName(texture, index, "name") + " has no attribute \"" + attribute + "\"");
      return a.value();
    };
    // A region that is not a number cannot be placed on the sheet.
    auto decimal = [&](const char* attribute) {
      std::string text = required(attribute);
      double value = Num::parseFloat(text);
      if (!std::isfinite(value))
        fail(reading, elementName(texture, index, "name") + ": attribute \"" + attribute +
                          "\" is not a number: \"" + text + "\"");
      return value;
    };
    const std::string name = required("name");
    const double x = decimal("x");
    const double y = decimal("y");
    const double width = decimal("width");
    const double height = decimal("height");
    // The presence of frameX alone decides; once it is there, the other three frame attributes are
    // required too.
    const bool trimmed = static_cast<bool>(texture.attribute("frameX"));
    double boxX = 0, boxY = 0, boxWidth = width, boxHeight = height;
    if (trimmed) {
      boxX = Num::parseInt(required("frameX"));
      boxY = Num::parseInt(required("frameY"));
      boxWidth = Num::parseInt(required("frameWidth"));
      boxHeight = Num::parseInt(required("frameHeight"));
    }
    const bool rotated = std::string(texture.attribute("rotated").value()) == "true";
    const bool flipX = std::string(texture.attribute("flipX").value()) == "true";
    const bool flipY = std::string(texture.attribute("flipY").value()) == "true";
    double sourceWidth = boxWidth, sourceHeight = boxHeight;
    // Untrimmed sides are those on the sheet, so a rotated 30 × 10 region has an upright source of
    // 10 × 30. A trimmed region's box is taken as upright already and must not be exchanged.
    if (rotated && !trimmed) std::swap(sourceWidth, sourceHeight);
    // The box position is measured from the region's corner, so its sign is turned to get the
    // offset: frameX -5 places the image 5 pixels into its source.
    result->addClippedFrame(x, y, width, height, sourceWidth, sourceHeight, -boxX, -boxY, name,
                            rotated ? -90 : 0, flipX, flipY);
  }
  return result;
}

// LibGDX ---------------------------------------------------------------------------------------

std::array<int32_t, 2>& KtAtlasFrames::getDimensions(const std::string& line,
                                                     std::array<int32_t, 2>& temp) {
  // For "xy: 2, 4" the text between colon and comma gives 2 and the text after the comma gives 4.
  // The result is written into the caller's array, which is also what is returned.
  const int64_t colon = position(line.find(':'));
  const int64_t comma = position(line.find(','));
  temp[0] = Num::parseInt(between(line, colon + 1, comma));
  temp[1] = Num::parseInt(between(line, comma + 1, static_cast<int64_t>(line.size())));
  return temp;
}

Ref<KtAtlasFrames> KtAtlasFrames::fromLibGdx(const KtGraphicAsset& source,
                                             const std::optional<std::string>& description) {
  Ref<KtAtlasFrames> result;
  Reading reading;
  if (beginReading(source, description, "LibGDX", result, reading)) return result;
  // Trimming first removes blank lines at the top, which matters because the header is recognised
  // by line position.
  const std::vector<std::string> lines = split(trim(reading.text), '\n');
  if (lines.size() < 4) return result;
  // The header has four lines when "repeat:" stands on the fourth, otherwise five.
  const size_t header = lines[3].find("repeat:") != std::string::npos ? 4 : 5;
  // Also keeps the unsigned subtraction below from wrapping around.
  if (lines.size() <= header) return result;
  // Each sprite takes seven lines and an incomplete last one is dropped: 20 lines with a header of
  // 5 leave 15, which gives 2 sprites.
  const size_t sprites = (lines.size() - header) / 7;
  checkFrameCount(reading, sprites);
  std::array<int32_t, 2> xy{}, size{}, orig{}, offset{};
  for (size_t i = 0; i < sprites; ++i) {
    const size_t at = header + i * 7;
    const std::string& name = lines[at];
    const bool rotated = lines[at + 1].find("true") != std::string::npos;
    // Fields are found by their line within the block, not by their label, so the order xy, size,
    // orig, offset is fixed. The seventh line is not read.
    getDimensions(lines[at + 2], xy);
    getDimensions(lines[at + 3], size);
    getDimensions(lines[at + 4], orig);
    getDimensions(lines[at + 5], offset);
    // The size is upright, so it is exchanged for the sheet as in the JSON reader, but the turn is
    // the opposite one, 90 instead of -90.
    result->addClippedFrame(xy[0], xy[1], rotated ? size[1] : size[0], rotated ? size[0] : size[1],
                            orig[0], orig[1], offset[0], offset[1], name, rotated ? 90 : 0);
  }
  return result;
}

// SpriteSheetPacker ----------------------------------------------------------------------------

Ref<KtAtlasFrames> KtAtlasFrames::fromSpriteSheetPacker(
    const KtGraphicAsset& source, const std::optional<std::string>& description) {
  Ref<KtAtlasFrames> result;
  Reading reading;
  if (beginReading(source, description, "SpriteSheetPacker", result, reading)) return result;
  const std::vector<std::string> lines = split(trim(reading.text), '\n');
  // Every line must describe a frame, so the line count is the frame count. Empty text still makes
  // one line, which then fails for want of "=".
  checkFrameCount(reading, lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    std::vector<std::string> pieces = split(lines[i], '=');
    if (pieces.size() < 2) fail(reading, "line " + std::to_string(i + 1) + " has no \"=\"");
    const std::string name = trim(pieces[0]);
    const std::vector<std::string> fields = split(trim(pieces[1]), ' ');
    // A missing number reads as 0, so a line without width and height gives an empty frame. "hero
    // = 0 32 16 24" is a 16 × 24 region at 0, 32.
    auto field = [&](size_t k) { return k < fields.size() ? Num::parseInt(fields[k]) : 0; };
    const double w = field(2);
    const double h = field(3);
    // The format as read here has no trimming or rotation, so the region's own size serves as the
    // source size.
    result->addClippedFrame(field(0), field(1), w, h, w, h, 0, 0, name);
  }
  return result;
}

// Borders --------------------------------------------------------------------------------------

Ref<KtFramesCollection> KtAtlasFrames::addBorder(const Ref<KtPoint>& extra) {
  if (!extra) throw vellum::core::NullReferenceError();
  Ref<KtGraphic> graphic = get_parent();
  if (!graphic) throw vellum::core::NullReferenceError();
  Ref<KtPoint> summed = KtPoint::get(border->x + extra->x, border->y + extra->y);
  if (auto found = findFrame(graphic, summed)) {
    // An existing collection has a border point of its own, so the sum goes back to the pool. On
    // the other path the new atlas takes the point, and it must not be put back.
    summed->put();
    return found;
  }
  auto atlas = make<KtAtlasFrames>(graphic, summed);
  // The frames are given only the extra border, while the collection is identified by the sum.
  // They are pushed in their present order.
  for (size_t i = 0; i < frames.size(); ++i) atlas->pushFrame(frames[i]->setBorderTo(extra));
  return atlas;
}

}  // namespace kite::graphics::frames

// Registered with its base class and no members of its own.
VELLUM_DEFINE_CLASS(kite::graphics::frames::KtAtlasFrames, "kite.graphics.frames.KtAtlasFrames",
                    kite::graphics::frames::KtFramesCollection) {}

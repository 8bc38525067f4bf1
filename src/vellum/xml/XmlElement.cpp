/*
 * Wraps pugixml in views that pair a node handle with shared ownership of its document. parse()
 * checks size, syntax and nesting before it hands out the first view; lookups then return further
 * views of the same document. Edits act on that shared tree, so other views of the same element
 * see them. copy() and unparent() give a view a document of its own, and the old subtree stays
 * behind a nameless holder element that the listing methods skip.
 */
#include "vellum/xml/XmlElement.h"

#include <sstream>

namespace vellum::xml {

using core::Error;

// The tree and the name used in its errors live and die together. Node handles do not own
// anything, so a handle must not outlive the last view that shares this.
struct XmlElement::Document {
  pugi::xml_document doc;
  std::string source;
};

namespace {

// "line L, column C" of a byte offset, both from 1.
std::string position(std::string_view text, size_t offset) {
  size_t line = 1, column = 1;
  for (size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The first element nested deeper than the limit, or an empty node. The walk is a loop, not
// a recursion, so a hostile nesting cannot exhaust the stack here either.
pugi::xml_node tooDeep(const pugi::xml_node& root) {
  size_t depth = 0;
  pugi::xml_node node = root.first_child();
  if (node) depth = 1;
  while (node) {
    // Children of the document level have depth 1, so an element at depth 256 passes and one at
    // 257 is returned. Text nodes deepen the count as well but are not reported.
    if (node.type() == pugi::node_element && depth > XmlElement::MAX_DEPTH) return node;
    if (pugi::xml_node child = node.first_child()) {
      node = child;
      ++depth;
      continue;
    }
    // Climbs until a node has a sibling still to visit. Coming back to the root means that the
    // whole tree has been walked.
    while (node && !node.next_sibling()) {
      node = node.parent();
      --depth;
      if (node == root) return {};
    }
    if (node) node = node.next_sibling();
  }
  return {};
}

// Elements taken out of their parent by unparent() are kept below an element without a name
// at document level, so that views into them stay valid. Parsing never makes an element
// without a name, so nothing else is ever hidden.
bool hidden(const pugi::xml_node& node) {
  return node.type() == pugi::node_element && node.name()[0] == '\0';
}

// An empty node has neither type nor name and is not listed, so callers need no test of their own.
bool listed(const pugi::xml_node& node) {
  return node.type() == pugi::node_element && !hidden(node);
}

}  // namespace

XmlElement XmlElement::parse(std::string_view text, const std::string& source) {
  // Checked before the parser copies the text, so an oversized input costs no further memory.
  if (text.size() > MAX_BYTES)
    throw ParseError(source + ": the document is larger than 64 MiB",
                     "the document is larger than 64 MiB", MAX_BYTES);
  auto document = std::make_shared<Document>();
  document->source = source;
  // parse_default holds no doctype flag: a DOCTYPE is skipped unread, so neither an
  // internal subset nor an external entity ever takes effect.
  pugi::xml_parse_result parsed =
      document->doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_auto);
  // A text without an element is let through on purpose: the caller gets a document level with
  // nothing listed in it.
  if (!parsed && parsed.status != pugi::status_no_document_element) {
    const size_t offset = static_cast<size_t>(parsed.offset);
    throw ParseError(source + ": " + parsed.description() + " at " + position(text, offset),
                     parsed.description(), offset);
  }
  // Runs before a view exists, so code that recurses over a freshly parsed tree can count on at
  // most MAX_DEPTH nested elements.
  if (pugi::xml_node deep = tooDeep(document->doc)) {
    const std::string reason = std::string("element ") + deep.name() + " is nested deeper than " +
                               std::to_string(MAX_DEPTH) + " elements";
    throw ParseError(source + ": " + reason, reason, static_cast<size_t>(deep.offset_debug()));
  }
  // The handle is fetched first because std::move(document) among the same arguments could empty
  // the pointer before document->doc is read.
  pugi::xml_node root = document->doc;
  return XmlElement(std::move(document), root);
}

XmlElement XmlElement::parse(const std::vector<uint8_t>& bytes, const std::string& source) {
  return parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), source);
}

// An empty view is not a document, so it gives an empty name rather than the error.
std::string XmlElement::name() const {
  if (isDocument()) throw Error("Bad node type, expected Element but found Document");
  return _node.name();
}

std::string XmlElement::label() const {
  return isDocument() ? "Document" : name();
}

const std::string& XmlElement::source() const {
  // Static, so that the reference returned for an empty view outlives the call.
  static const std::string none;
  return _document ? _document->source : none;
}

XmlElement XmlElement::element(std::string_view name) const {
  // pugixml wants a terminated string, which a string_view does not promise, hence the copy here
  // and in the other lookups.
  const std::string wanted(name);
  pugi::xml_node child = _node.child(wanted.c_str());
  if (!child) throw Error(label() + " is missing element " + wanted);
  return XmlElement(_document, child);
}

XmlElement XmlElement::nextSibling(std::string_view name) const {
  const std::string wanted(name);
  const pugi::xml_node next = _node ? _node.next_sibling(wanted.c_str()) : pugi::xml_node();
  // The empty result has no document, so a finished walk does not keep the tree alive.
  return next ? XmlElement(_document, next) : XmlElement();
}

XmlElement XmlElement::firstElement() const {
  for (pugi::xml_node child = _node.first_child(); child; child = child.next_sibling())
    if (listed(child)) return XmlElement(_document, child);
  return {};
}

bool XmlElement::hasElement(std::string_view name) const {
  return static_cast<bool>(_node.child(std::string(name).c_str()));
}

std::vector<XmlElement> XmlElement::elements(std::string_view name) const {
  std::vector<XmlElement> out;
  const std::string wanted(name);
  for (pugi::xml_node child : _node.children(wanted.c_str()))
    if (child.type() == pugi::node_element) out.push_back(XmlElement(_document, child));
  return out;
}

std::vector<XmlElement> XmlElement::elements() const {
  std::vector<XmlElement> out;
  for (pugi::xml_node child = _node.first_child(); child; child = child.next_sibling())
    if (listed(child)) out.push_back(XmlElement(_document, child));
  return out;
}

std::string XmlElement::attribute(std::string_view name) const {
  const std::string wanted(name);
  pugi::xml_attribute a = _node.attribute(wanted.c_str());
  // Only absence is an error: an attribute that is present but empty gives an empty string.
  if (!a) throw Error(label() + " is missing attribute " + wanted);
  return a.value();
}

std::optional<std::string> XmlElement::optionalAttribute(std::string_view name) const {
  pugi::xml_attribute a = _node.attribute(std::string(name).c_str());
  if (!a) return std::nullopt;
  return std::string(a.value());
}

bool XmlElement::hasAttribute(std::string_view name) const {
  return static_cast<bool>(_node.attribute(std::string(name).c_str()));
}

std::vector<std::pair<std::string, std::string>> XmlElement::attributes() const {
  std::vector<std::pair<std::string, std::string>> out;
  for (pugi::xml_attribute a = _node.first_attribute(); a; a = a.next_attribute())
    out.emplace_back(a.name(), a.value());
  return out;
}

bool XmlElement::hasChildNodes() const {
  // The holder of elements taken out is skipped, so a document whose last child was taken out
  // counts as empty.
  for (pugi::xml_node child = _node.first_child(); child; child = child.next_sibling())
    if (!hidden(child)) return true;
  return false;
}

void XmlElement::setAttribute(std::string_view name, std::string_view value) {
  // An empty view is refused with the same text as the document level.
  if (!_node || isDocument()) throw Error("Bad node type, expected Element but found Document");
  const std::string key(name), text(value);
  pugi::xml_attribute a = _node.attribute(key.c_str());
  if (!a) a = _node.append_attribute(key.c_str());
  a.set_value(text.c_str());
}

void XmlElement::rename(std::string_view name) {
  if (!_node || isDocument()) throw Error("Bad node type, expected Element but found Document");
  _node.set_name(std::string(name).c_str());
}

// The copy joins this view's document, so the source element may come from another document and be
// dropped afterwards.
XmlElement XmlElement::insertCopy(const XmlElement& element, size_t position) {
  if (!_node || !element._node || element.isDocument())
    throw Error("Only an element can be inserted into an element");
  pugi::xml_node before;
  size_t index = 0;
  for (pugi::xml_node child = _node.first_child(); child; child = child.next_sibling()) {
    if (!listed(child)) continue;
    // Only listed children are counted. In an element holding text, b, text and c, position 1 is
    // before c, and position 2 finds nothing, so the copy is appended after the last child.
    if (index++ == position) {
      before = child;
      break;
    }
  }
  pugi::xml_node copied =
      before ? _node.insert_copy_before(element._node, before) : _node.append_copy(element._node);
  if (!copied) throw Error("The element could not be inserted");
  return XmlElement(_document, copied);
}

// Only direct children count: x, then an element holding y, then z gives "xz".
std::string XmlElement::innerText() const {
  std::string out;
  for (pugi::xml_node child = _node.first_child(); child; child = child.next_sibling())
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) out += child.value();
  return out;
}

std::string XmlElement::print() const {
  std::ostringstream out;
  _node.print(out, "", pugi::format_raw);
  return out.str();
}

XmlElement XmlElement::copy() const {
  auto document = std::make_shared<Document>();
  // The source name goes along, so errors about the copy still name the original text.
  document->source = source();
  if (!_node) return {};
  pugi::xml_node copied =
      isDocument() ? pugi::xml_node(document->doc) : document->doc.append_copy(_node);
  if (isDocument())
    for (pugi::xml_node child = _node.first_child(); child; child = child.next_sibling())
      if (!hidden(child)) document->doc.append_copy(child);
  return XmlElement(std::move(document), copied);
}

void XmlElement::unparent() {
  if (!_node || isDocument() || !_node.parent()) return;
  // The copy must come first, while _node still points at the element; this view switches to it
  // only after the old subtree is stored. Its nextSibling() then finds nothing, so a reader
  // walking siblings must fetch the next one before calling this.
  XmlElement own = copy();
  pugi::xml_node top = _document->doc;
  pugi::xml_node keep;
  // The holder is looked up first, so one serves all elements taken out of a document.
  for (pugi::xml_node child = top.first_child(); child; child = child.next_sibling())
    if (hidden(child)) keep = child;
  if (!keep) keep = top.append_child(pugi::node_element);
  // Moving within one document keeps the nodes themselves, which is why other views' handles
  // remain valid.
  keep.append_move(_node);
  *this = std::move(own);
}

// Each character is replaced once, in a single pass, so text that already holds references is
// escaped again: "&lt;" becomes "&amp;lt;". Single quotes are left as they are.
std::string XmlElement::escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace vellum::xml

#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "vellum/core/Error.h"

namespace vellum::xml {

// The program's one view of a parsed XML element (or of the document itself). A view
// shares ownership of its document, so it stays valid as long as it is held, whatever
// happened to the text or the view it came from. Required lookups raise the system's
// error with the texts every data reader reports: "<element> is missing element <name>"
// ("Document" at document level) and "<element> is missing attribute <name>".
class XmlElement {
 public:
  // Limits on what a file controls.
  static constexpr size_t MAX_DEPTH = 256;
  static constexpr size_t MAX_BYTES = size_t{64} << 20;

  // A text that is not well-formed XML, or that passes a limit. `reason` and `offset` are
  // the parser's own, for readers that keep texts of their own.
  class ParseError : public core::Error {
   public:
    ParseError(const std::string& message, std::string reason, size_t offset)
        : core::Error(message), reason(std::move(reason)), offset(offset) {}
    std::string reason;
    size_t offset;
  };

  // An empty view: false in a test, every lookup on it fails.
  XmlElement() = default;

  // The document level of the text. `source` names the text in errors (a file or asset
  // id). A document type declaration is never read and no entity is ever loaded: only the
  // predefined and numeric character references are expanded. A text without any element
  // is no error (the document level then has no children).
  static XmlElement parse(std::string_view text, const std::string& source);
  static XmlElement parse(const std::vector<uint8_t>& bytes, const std::string& source);

  explicit operator bool() const { return static_cast<bool>(_node); }
  bool isDocument() const { return _node.type() == pugi::node_document; }
  // The element's name; at document level the error "Bad node type, expected Element but
  // found Document".
  std::string name() const;
  // The text the required lookups put in front of their errors.
  std::string label() const;
  // What the view was parsed from.
  const std::string& source() const;

  // The first child element of the name; the error when there is none.
  XmlElement element(std::string_view name) const;
  // The next element of the name after this one among its parent's children, or a null view:
  // a reader walks thousands of them in place, with no list made.
  XmlElement nextSibling(std::string_view name) const;
  // The first child element of any name; an empty view when there is none.
  XmlElement firstElement() const;
  bool hasElement(std::string_view name) const;
  // The child elements of the name, in document order.
  std::vector<XmlElement> elements(std::string_view name) const;
  // Every child element, in document order.
  std::vector<XmlElement> elements() const;

  // The attribute's text; the error when it is absent.
  std::string attribute(std::string_view name) const;
  std::optional<std::string> optionalAttribute(std::string_view name) const;
  bool hasAttribute(std::string_view name) const;

  // Every attribute as (name, value), in document order.
  std::vector<std::pair<std::string, std::string>> attributes() const;
  // Whether the element has child nodes of any kind (elements, text, CDATA, comments).
  bool hasChildNodes() const;

  // The edits: set (or add) an attribute, rename the element, and insert a deep copy of an
  // element (of any document) before the child element at `position` (appended at the end
  // when there are fewer). The copy lives in this view's document; its view is returned.
  // Nodes are never moved between documents, so every other view stays valid.
  void setAttribute(std::string_view name, std::string_view value);
  void rename(std::string_view name);
  XmlElement insertCopy(const XmlElement& element, size_t position);

  // The element's own text: its text and CDATA children joined, as written.
  std::string innerText() const;

  // The element as compact XML text (no declaration, no added white space).
  std::string print() const;
  // A deep copy of the element in a document of its own.
  XmlElement copy() const;
  // Takes the element out of its parent's children and moves this view into a document of
  // its own. Other views of the element or of its descendants stay valid: they keep seeing
  // the old subtree, which the old document still holds out of sight.
  void unparent();

  // `text` with "&", "<", ">" and '"' written as references: fit for element text and
  // for attribute values in double quotes, which is how every writer of the system quotes.
  static std::string escape(std::string_view text);

  // The underlying node, valid while this view (or another of its document) is held.
  pugi::xml_node node() const { return _node; }

 private:
  struct Document;
  XmlElement(std::shared_ptr<Document> document, pugi::xml_node node)
      : _document(std::move(document)), _node(node) {}

  std::shared_ptr<Document> _document;
  pugi::xml_node _node;
};

}  // namespace vellum::xml

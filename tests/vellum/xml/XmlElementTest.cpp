/*
 * Exercises parsing a text into an element tree, then reading, editing and printing it through
 * light views. A parse returns a view of the document node, from which lookups lead to the
 * elements. Views of one node share it, so an edit through one is seen through the others, and a
 * view keeps its tree alive on its own. Failed lookups, malformed texts and exceeded limits raise
 * errors whose messages are checked here.
 */
#include "vellum/xml/XmlElement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using vellum::core::Error;
using vellum::xml::XmlElement;

namespace {

// Returns the message of the Error that body raises, or an empty string when it raises none, so
// comparing with a text also fails if no error came.
std::string errorOf(const std::function<void()>& body) {
  try {
    body();
  } catch (const Error& e) {
    return e.message();
  }
  return "";
}

// Joins each element's name and its "n" attribute, if it has one, with a space after every entry;
// expected lists therefore end in a space.
std::string names(const std::vector<XmlElement>& list) {
  std::string out;
  for (const auto& e : list) out += e.name() + (e.hasAttribute("n") ? e.attribute("n") : "") + " ";
  return out;
}

TEST(XmlElementTest, LooksUpChildrenAndAttributes) {
  const XmlElement doc = XmlElement::parse(
      "<?xml version='1.0'?><!-- first --><root a='1' empty=''>"
      "<item n='1'/>text <other/><item n='2'>in<![CDATA[ <raw> ]]>side</item> more</root>",
      "sample.xml");
  EXPECT_TRUE(doc.isDocument());
  EXPECT_EQ(doc.label(), "Document");
  EXPECT_EQ(doc.source(), "sample.xml");
  const XmlElement root = doc.element("root");
  EXPECT_EQ(doc.firstElement().name(), "root");
  EXPECT_EQ(root.name(), "root");
  EXPECT_EQ(root.label(), "root");
  EXPECT_EQ(root.attribute("a"), "1");
  EXPECT_EQ(root.attribute("empty"), "");
  EXPECT_TRUE(root.hasAttribute("empty"));
  EXPECT_FALSE(root.hasAttribute("b"));
  // The optional lookup tells a missing attribute (nullopt) from one that is present but empty.
  EXPECT_EQ(root.optionalAttribute("b"), std::nullopt);
  EXPECT_TRUE(root.hasElement("other"));
  EXPECT_FALSE(root.hasElement("Other"));  // names are matched with case
  EXPECT_EQ(names(root.elements("item")), "item1 item2 ");
  EXPECT_EQ(names(root.elements()), "item1 other item2 ");
  EXPECT_EQ(root.element("item").attribute("n"), "1");
  // Only the element's own text counts: "text " and " more" are joined, giving two spaces, while
  // the words inside the second item stay out.
  EXPECT_EQ(root.innerText(), "text  more");
  // CDATA content is taken literally, with its blanks and angle brackets, and joined to the text
  // around it.
  EXPECT_EQ(root.elements("item")[1].innerText(), "in <raw> side");
  EXPECT_TRUE(root.elements("missing").empty());
  // Walked in place, the elements of a name are those the list gives, then none.
  std::vector<XmlElement> walked;
  for (XmlElement e = root.element("item"); e; e = e.nextSibling("item")) walked.push_back(e);
  EXPECT_EQ(names(walked), names(root.elements("item")));
  EXPECT_FALSE(root.element("other").nextSibling("other"));
  EXPECT_FALSE(XmlElement().nextSibling("item"));
}

TEST(XmlElementTest, RequiredLookupsRaiseTheReadersTexts) {
  const XmlElement doc = XmlElement::parse("<map><layer/></map>", "m.tmx");
  EXPECT_EQ(errorOf([&] { doc.element("tileset"); }), "Document is missing element tileset");
  EXPECT_EQ(errorOf([&] { doc.element("map").element("data"); }), "map is missing element data");
  EXPECT_EQ(errorOf([&] { doc.element("map").element("layer").attribute("name"); }),
            "layer is missing attribute name");
  // A text without an element is a document without children, no parse error.
  const XmlElement none = XmlElement::parse("  <!-- nothing -->", "none.xml");
  EXPECT_FALSE(none.firstElement());
  EXPECT_EQ(errorOf([&] { none.element("map"); }), "Document is missing element map");
}

TEST(XmlElementTest, AViewKeepsItsDocument) {
  XmlElement kept;
  {
    std::string text = "<a><b c='kept'>words</b></a>";
    XmlElement doc = XmlElement::parse(text, "t");
    kept = doc.element("a").element("b");
    // Overwrites the caller's string after the parse, while doc is about to go out of scope: the
    // kept view may depend on neither.
    text.assign(text.size(), 'x');
  }
  EXPECT_EQ(kept.attribute("c"), "kept");
  EXPECT_EQ(kept.innerText(), "words");
  EXPECT_EQ(kept.source(), "t");
}

TEST(XmlElementTest, BadTextsNameTheFile) {
  struct Case {
    std::string text;
    std::string start;
  };
  const std::vector<Case> cases{
      {"<a><b></a>", "broken.xml: "},
      {"<a>\n<b x=1/></a>", "broken.xml: "},
      {"<a", "broken.xml: "},
  };
  for (const Case& c : cases) {
    try {
      XmlElement::parse(c.text, "broken.xml");
      ADD_FAILURE() << c.text;
    } catch (const XmlElement::ParseError& e) {
      // rfind from position 0 can match only at the start, so this is a starts-with check.
      EXPECT_EQ(e.message().rfind(c.start, 0), 0u) << e.message();
      EXPECT_NE(e.message().find("line "), std::string::npos) << e.message();
      EXPECT_FALSE(e.reason.empty());
    }
  }
  try {
    XmlElement::parse("<a>\n\n  <b></c></a>", "lines.xml");
    ADD_FAILURE();
  } catch (const XmlElement::ParseError& e) {
    EXPECT_NE(e.message().find("line 3"), std::string::npos) << e.message();
  }
}

TEST(XmlElementTest, NoDocumentTypeOrEntityIsEverRead) {
  // The internal subset would define &word; and pull a file in through &file;.
  const XmlElement doc = XmlElement::parse(
      "<!DOCTYPE m [<!ENTITY word 'expanded'><!ENTITY file SYSTEM 'file:///etc/passwd'>]>"
      "<m a='&lt;&#65;'>&word;&file;</m>",
      "dtd.xml");
  const XmlElement m = doc.element("m");
  // The predefined &lt; and the numeric &#65; are still decoded, to "<" and "A"; only entities
  // declared in the document stay unexpanded.
  EXPECT_EQ(m.attribute("a"), "<A");
  EXPECT_EQ(m.innerText().find("expanded"), std::string::npos);
  EXPECT_EQ(m.innerText().find("root:"), std::string::npos);
}

TEST(XmlElementTest, NestingAndSizeAreCapped) {
  auto nested = [](size_t depth) {
    std::string text;
    for (size_t i = 0; i < depth; ++i) text += "<e" + std::to_string(i) + ">";
    // The index is unsigned, so it is tested before it is decremented; the end tags run from depth
    // - 1 down to 0.
    for (size_t i = depth; i-- > 0;) text += "</e" + std::to_string(i) + ">";
    return text;
  };
  // Names count from e0, so 256 levels end at e255, and the first refused element, the 257th, is
  // e256.
  XmlElement deepest = XmlElement::parse(nested(256), "deep.xml");
  EXPECT_TRUE(deepest.firstElement());
  EXPECT_EQ(errorOf([&] { XmlElement::parse(nested(257), "deep.xml"); }),
            "deep.xml: element e256 is nested deeper than 256 elements");
  // Siblings do not add up to depth.
  std::string wide = "<r>";
  for (int i = 0; i < 1000; ++i) wide += "<a><b/></a>";
  wide += "</r>";
  EXPECT_TRUE(XmlElement::parse(wide, "wide.xml").element("r"));

  // Blanks alone contain no markup that could fail, which leaves the size as the reason for the
  // error.
  std::string huge(XmlElement::MAX_BYTES + 1, ' ');
  EXPECT_EQ(errorOf([&] { XmlElement::parse(huge, "huge.xml"); }),
            "huge.xml: the document is larger than 64 MiB");
}

TEST(XmlElementTest, EditsChangeTheViewsDocumentOnly) {
  const XmlElement root = XmlElement::parse("<r b='2' a='1'><x/>text<y/></r>", "r.xml").firstElement();
  XmlElement other = XmlElement::parse("<o><z n='1'><w/></z></o>", "o.xml").firstElement();
  // Attributes come back in the order written, not sorted by name.
  EXPECT_EQ(root.attributes(),
            (std::vector<std::pair<std::string, std::string>>{{"b", "2"}, {"a", "1"}}));
  // Copying a view does not copy the node: what is done through edited shows in root, although
  // root is const.
  XmlElement edited = root;
  // Setting an existing attribute keeps its place, while a new one such as c goes to the end.
  edited.setAttribute("a", "3");
  edited.setAttribute("c", "4");
  edited.rename("s");
  const XmlElement z = other.firstElement();
  XmlElement first = edited.insertCopy(z, 0);
  // Positions count child elements, not text nodes: with z already at 0, position 1 lies before x.
  edited.insertCopy(z, 1);
  edited.insertCopy(z, 99);
  EXPECT_EQ(root.print(),
            "<s b=\"2\" a=\"3\" c=\"4\"><z n=\"1\"><w/></z><z n=\"1\"><w/></z><x/>text<y/>"
            "<z n=\"1\"><w/></z></s>")
      << "before the child element at the position; past the end appended";
  first.setAttribute("n", "changed");
  EXPECT_EQ(z.attribute("n"), "1") << "the copy is the view's own";
  EXPECT_EQ(first.source(), "r.xml");
  other = XmlElement();  // the copies do not need the other document
  EXPECT_EQ(names(root.elements("z")), "zchanged z1 z1 ");
  EXPECT_TRUE(root.hasChildNodes());
  EXPECT_TRUE(XmlElement::parse("<t>only text</t>", "t").firstElement().hasChildNodes());
  EXPECT_FALSE(XmlElement::parse("<t></t>", "t").firstElement().hasChildNodes());
  // Inserting an empty view raises an error instead of being ignored.
  EXPECT_FALSE(errorOf([&] { edited.insertCopy(XmlElement(), 0); }).empty());
}

}  // namespace

TEST(XmlElementTest, NamesOnlyElements) {
  const XmlElement doc = XmlElement::parse("<a/>", "n.xml");
  // The document node has a label but no name, so name() raises here while label() answers
  // "Document".
  EXPECT_EQ(errorOf([&] { doc.name(); }), "Bad node type, expected Element but found Document");
  EXPECT_EQ(doc.firstElement().name(), "a");
}

TEST(XmlElementTest, UnparentMovesTheElementIntoADocumentOfItsOwn) {
  XmlElement doc = XmlElement::parse("<r><a k='1'><b/></a><c/></r>", "u.xml");
  XmlElement a = doc.element("r").element("a");
  XmlElement b = a.element("b");
  // A second view of the same a element, taken before the move, to show that it still reads its
  // attribute afterwards.
  XmlElement other = doc.element("r").elements()[0];
  a.unparent();
  EXPECT_EQ(doc.element("r").print(), "<r><c/></r>");
  EXPECT_EQ(a.print(), "<a k=\"1\"><b/></a>");
  EXPECT_EQ(a.source(), "u.xml");
  // Views into the old subtree stay valid and unchanged.
  EXPECT_EQ(b.name(), "b");
  EXPECT_EQ(other.attribute("k"), "1");
  // The kept subtree is never listed at document level.
  EXPECT_EQ(names(doc.elements()), "r ");
  EXPECT_EQ(doc.firstElement().name(), "r");
  // The root itself can leave its document too.
  XmlElement root = doc.element("r");
  root.unparent();
  EXPECT_FALSE(doc.firstElement());
  EXPECT_EQ(root.print(), "<r><c/></r>");
  XmlElement copy = root.copy();
  // The copy is a separate node that prints the same text.
  EXPECT_NE(copy.node(), root.node());
  EXPECT_EQ(copy.print(), root.print());
}

// A UTF-16 file cut short anywhere inside its markup is no document; a cut that takes only
// the trailing line break leaves a whole one.
TEST(XmlElementTest, AUtf16DocumentCutShortIsRefusedWhereverItEnds) {
  const std::string ascii = "<save v=\"2\"><party gold=\"10\"/><name>Ada</name></save>\r\n";
  std::string bytes = "\xFF\xFE";
  // After the little-endian byte order mark, each ASCII character becomes itself followed by a
  // zero byte.
  for (char c : ascii) bytes += std::string{c, '\0'};
  const size_t whole = bytes.size() - 4;  // without "\r\n"
  // Steps by single bytes, so odd sizes also split a two-byte unit. From whole on, only part of
  // the line break is lost and the root must be found.
  for (size_t size = 2; size < bytes.size(); ++size) {
    SCOPED_TRACE(size);
    const std::string cut = bytes.substr(0, size);
    if (size >= whole) {
      EXPECT_TRUE(XmlElement::parse(cut, "cut.xml").firstElement());
    } else {
      bool refused = false;
      try {
        // A refusal may take two forms, an error or a document without an element, and either one
        // counts.
        refused = !XmlElement::parse(cut, "cut.xml").firstElement();  // the mark alone
      } catch (const vellum::core::Error&) {
        refused = true;
      }
      EXPECT_TRUE(refused);
    }
  }
}

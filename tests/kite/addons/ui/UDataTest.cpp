// U's data files: XML and JSON assets, files of the user's file system, copies and ids.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "TempFolder.h"
#include "kite/addons/ui/U.h"
#include "kite/math/KtPoint.h"
#include "loom/AssetLibrary.h"
#include "loom/Assets.h"
#include "vellum/core/Error.h"
#include "vellum/core/Reflect.h"

using kite::addons::ui::U;
using vellum::core::Dynamic;
using vellum::core::Error;
using vellum::core::make;
using vellum::core::Ref;
using vellum::xml::XmlElement;

namespace {

namespace fs = std::filesystem;

// Runs the body and returns the message of the library error it throws, or an empty text when it
// throws none. Exceptions of other types pass through and fail the test.
std::string errorOf(const std::function<void()>& body) {
  try {
    body();
  } catch (const Error& e) {
    return e.message();
  }
  return "";
}

// A default library of in-memory entries; the one it replaces comes back afterwards.
class UDataTest : public ::testing::Test {
 protected:
  // The library starts empty and without roots set here, so an asset exists just when a test adds
  // it or points the roots at the folder.
  void SetUp() override {
    _previous = loom::Assets::getLibrary("default");
    _library = make<loom::AssetLibrary>();
    loom::Assets::registerLibrary("default", _library);
    _dir = temp.path();
    fs::create_directories(_dir);
  }
  void TearDown() override {
    if (_previous)
      loom::Assets::registerLibrary("default", _previous);
    else
      loom::Assets::unregisterLibrary("default");
    fs::remove_all(_dir);
  }
  void add(const std::string& id, const std::string& text, const std::string& type = "TEXT") {
    _library->entries[id] = {type, std::vector<uint8_t>(text.begin(), text.end()), ""};
  }
  std::string file(const std::string& name) const { return (_dir / name).string(); }
  // Reads the bytes as they are, so that line ends can be compared exactly.
  static std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  Ref<loom::AssetLibrary> _previous;
  Ref<loom::AssetLibrary> _library;
  testfiles::TempFolder temp{"u-data"};
  fs::path _dir;
};

}  // namespace

// A plain id gets the XML folder in front and the extension behind: "paths" becomes
// assets/xml/paths.xml. A raw id skips the folder but still gets the extension.
TEST_F(UDataTest, XmlLoadsTheRootOfTheIdsFile) {
  add("assets/xml/paths.xml", "<?xml version='1.0'?><!-- c --><paths a='1'><p/></paths>");
  add("assets/xml/ui/popup.xml", "<popup/>");
  add("assets/xml/popup.xml", "<top/>");
  add("mods/m/list.txt", "<list/>");

  // Literal ids: both spellings, extension still appended; any other spelling is an id.
  EXPECT_EQ(U::xml("raw:assets/xml/paths").name(), "paths");
  EXPECT_EQ(U::xml("RAW:assets/xml/paths").attribute("a"), "1");
  // "Raw:" is not one of the two accepted spellings, so it is looked up as an ordinary id and
  // finds nothing.
  EXPECT_FALSE(U::xml("Raw:assets/xml/paths"));
  EXPECT_EQ(U::xml("raw:mods/m/list", "txt").name(), "list");
  EXPECT_EQ(U::xml("paths", "xml", false).name(), "paths");
  EXPECT_EQ(U::xml("list", "txt", true, "mods/m/").name(), "list");
  // No such asset: nothing, and no error.
  EXPECT_FALSE(U::xml("nothing"));
  // The two popup files have different roots, so the name shows which folder was read.
  EXPECT_EQ(U::getXML("popup", "ui").name(), "popup");
  EXPECT_EQ(U::getXML("popup").name(), "top");
}

// Ids are checked before the lookup, so one that climbs out of the folders raises an error instead
// of counting as a missing asset. A file that does not parse raises an error that starts with its
// path, while an empty file gives no element and no error.
TEST_F(UDataTest, XmlRefusesIdsThatLeaveTheAssetFoldersAndReportsBadFiles) {
  add("assets/xml/broken.xml", "<a>\n<b></a>");
  add("assets/xml/empty.xml", "");
  // The length of 7 keeps the zero byte and the "b" behind it in the id; built from the literal
  // alone, the text would end at "raw:a".
  for (const std::string& id :
       std::vector<std::string>{"raw:/etc/passwd", "raw:assets/../../x", "../secret",
                                std::string("raw:a\0b", 7), "raw:C:/x"})
    EXPECT_NE(errorOf([&] { U::xml(id); }).find("is refused"), std::string::npos) << id;
  EXPECT_NE(errorOf([&] { U::json("../x"); }).find("is refused"), std::string::npos);

  std::string broken = errorOf([] { U::xml("broken"); });
  EXPECT_EQ(broken.rfind("assets/xml/broken.xml: ", 0), 0u) << broken;
  EXPECT_NE(broken.find("line 2"), std::string::npos) << broken;
  EXPECT_FALSE(U::xml("empty"));

  // Entities: a DTD is never read, so its entity stays unknown and nothing is loaded.
  add("assets/xml/ent.xml",
      "<!DOCTYPE a [<!ENTITY e SYSTEM 'file:///etc/passwd'><!ENTITY f 'boom'>]><a>&e;&f;</a>");
  // Both references stay in the text as they were written, neither replaced by a file's content
  // nor by the inline value.
  EXPECT_EQ(U::xml("ent").innerText(), "&e;&f;");
  std::string deep;
  for (int i = 0; i < 300; ++i) deep += "<d>";
  add("assets/xml/deep.xml", deep);
  EXPECT_NE(errorOf([] { U::xml("deep"); }).find("assets/xml/deep.xml"), std::string::npos);
}

TEST_F(UDataTest, DataFilesOverTheCapAreRefusedByTheirSize) {
  // Files of the library's folder, sparse: their size is known before anything is read.
  fs::create_directories(_dir / "xml");
  fs::create_directories(_dir / "json");
  for (const char* name : {"xml/big.xml", "json/big.json"}) {
    std::ofstream(_dir / name) << "<";
    // Growing the file sets its size without writing the data. One byte over the cap is the
    // smallest size that must be refused.
    fs::resize_file(_dir / name, U::MAX_TEXT_BYTES + 1);
  }
  // The library now reads from the test's folder, where assets/xml/big.xml is found as
  // xml/big.xml.
  _library->roots = {_dir.string()};
  const std::string limit =
      std::to_string(U::MAX_TEXT_BYTES + 1) + " bytes is over the limit of " +
      std::to_string(U::MAX_TEXT_BYTES);
  EXPECT_EQ(errorOf([] { U::xml("big"); }), "assets/xml/big.xml: " + limit);
  EXPECT_EQ(errorOf([] { U::json("big"); }), "assets/json/big.json: " + limit);
}

// Keys come back in the order of the text, not sorted: z, a, m. An empty file and a missing one
// both read as null, while broken text raises an error with the path and the line.
TEST_F(UDataTest, JsonKeepsKeyOrderAndRefusesBadText) {
  add("assets/json/moves.json", R"({"z": 1, "a": [true, null, 2.5, "s", 5000000000], "m": {}})");
  add("assets/json/empty.json", "");
  add("assets/json/bad.json", "{\"a\": 1,\n \"b\": }");
  Dynamic moves = U::json("moves");
  auto map = moves.asMap();
  EXPECT_EQ(map->keys(), (std::vector<std::string>{"z", "a", "m"}));
  EXPECT_EQ(map->get("z").kind(), Dynamic::Kind::Int);
  auto list = map->get("a").asArray();
  ASSERT_EQ(list->size(), 5u);
  EXPECT_TRUE((*list)[0].asBool());
  EXPECT_TRUE((*list)[1].isNull());
  EXPECT_EQ((*list)[2].asFloat(), 2.5);
  EXPECT_EQ((*list)[3].asString(), "s");
  // 5000000000 is above the 32-bit maximum of 2147483647, so it becomes a float instead of
  // wrapping.
  EXPECT_EQ((*list)[4].kind(), Dynamic::Kind::Float);  // beyond 32 bits
  EXPECT_TRUE(U::json("empty").isNull());
  EXPECT_TRUE(U::json("missing").isNull());
  std::string bad = errorOf([] { U::json("bad"); });
  EXPECT_EQ(bad.rfind("assets/json/bad.json: parse error at line 2", 0), 0u) << bad;

  // The brackets are never closed, yet the message is about nesting, so the depth is checked
  // during reading and not after the whole text has parsed. 200 levels still pass; 300 do not.
  std::string deep(300, '[');
  EXPECT_NE(errorOf([&] { U::parseJson(deep, "d.json"); }).find("d.json: the document is nested"),
            std::string::npos);
  std::string fine = std::string(200, '[') + std::string(200, ']');
  EXPECT_EQ(U::parseJson(fine, "f.json").kind(), Dynamic::Kind::Array);
}

TEST(UPathTest, ImagePaths) {
  struct Case {
    std::string id, f1, f2, f3, expected;
  };
  // The id is put in lower case and its hyphens become underscores, while the folders keep their
  // case. The folder list ends at the first empty one, so "x" is dropped in the first row. A raw
  // id is put in lower case too but keeps its hyphen.
  const Case cases[] = {
      {"Hero-Icon", "ui", "", "x", "assets/gfx/ui/hero_icon.png"},
      {"RAW:mods/My-Icon", "", "", "", "mods/my-icon.png"},
      {"a", "One", "Two", "Three", "assets/gfx/One/Two/Three/a.png"},
      {"bar.jpg", "ui", "", "", "assets/gfx/ui/bar.jpg"},
  };
  for (const auto& c : cases) EXPECT_EQ(U::gfx(c.id, c.f1, c.f2, c.f3), c.expected) << c.id;

  // The asset folder is added unless the path has it already or is raw, and .png is added unless
  // it is there. Endings such as .jpg and .txt are kept, whereas .bak is replaced.
  const std::pair<std::string, std::string> raw[] = {
      {"ui/bar.jpg", "assets/gfx/ui/bar.jpg"},
      {"raw:mods/x/icon.png", "mods/x/icon.png"},
      {"assets/gfx/ui/icon", "assets/gfx/ui/icon.png"},
      {"assets/gfx/ui/icon.png", "assets/gfx/ui/icon.png"},
      {"maps/m1.stitch.txt", "assets/gfx/maps/m1.stitch.txt"},
      {"x.png.bak", "assets/gfx/x.png.png"},
      {".png", "assets/gfx/.png.png"},
  };
  for (const auto& [in, out] : raw) EXPECT_EQ(U::get_gfx(in), out) << in;

  EXPECT_EQ(U::sfx("click"), "assets/sfx/click.ogg");
  EXPECT_EQ(U::sfx("RAW:mods/a/b"), "mods/a/b.ogg");
  // For sounds the upper-case prefix marks a literal path; in lower case it stays part of the
  // name.
  EXPECT_EQ(U::sfx("raw:x"), "assets/sfx/raw:x.ogg");
  // Each backslash becomes one slash, so a doubled one stays doubled.
  EXPECT_EQ(U::fixSlash("a\\b\\\\c"), "a/b//c");
  EXPECT_EQ(U::endline() + U::slash(), "\n/");
}

TEST_F(UDataTest, WriteXmlReplacesTheFileWholeAndReadsBack) {
  const XmlElement doc = XmlElement::parse("<hero n='A &amp; B'><s v='1'/>t</hero>", "t");
  const XmlElement hero = doc.firstElement();
  const std::string path = file("save.xml");
  { std::ofstream(path) << "old content"; }
  // By default the element is written below a header and inside a data element, which is why
  // reading it back gives data as the root and the hero as its first child.
  U::writeXml(hero, path);
  EXPECT_EQ(slurp(path),
            "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<data>\n"
            "<hero n=\"A &amp; B\"><s v=\"1\"/>t</hero></data>");
  XmlElement data = U::readXml(path);
  EXPECT_EQ(data.name(), "data");
  EXPECT_EQ(data.firstElement().attribute("n"), "A & B");
  EXPECT_EQ(U::readFast(path).firstElement().element("s").attribute("v"), "1");

  // With both flags off, neither the header nor the data element is written.
  U::writeXml(hero.element("s"), path, false, false);
  EXPECT_EQ(slurp(path), "<s v=\"1\"/>");
  // No temporary file is left beside it.
  size_t files = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(_dir)) ++files;
  // The one file is save.xml itself, written twice; a leftover temporary file would make it two.
  EXPECT_EQ(files, 1u);

  EXPECT_FALSE(U::readXml(file("missing.xml")));
  std::ofstream(file("bad.xml")) << "<a><b></a>";
  // The error starts with the full path of the file, as it does for assets.
  EXPECT_EQ(errorOf([&] { U::readXml(file("bad.xml")); }).rfind(file("bad.xml") + ": ", 0), 0u);
}

// A write killed before its rename leaves its temporary file; the next run's first write into
// the folder takes it away.
TEST_F(UDataTest, TheFirstWriteIntoAFolderSweepsWhatKilledWritesLeft) {
  static int runs = 0;  // a folder new to this run each time
  const fs::path fresh = _dir / ("fresh" + std::to_string(++runs));
  fs::create_directories(fresh);
  // A leftover is known by the target's name followed by .tmp- and a suffix. The notes.tmp file
  // below lacks that pattern, so the sweep must leave it alone.
  std::ofstream(fresh / "hero.xml.tmp-Ab12Cd") << "<s v=";
  std::ofstream(fresh / "notes.tmp") << "kept";
  const XmlElement e = XmlElement::parse("<s v='2'/>", "t").firstElement();
  U::writeXml(e, (fresh / "hero.xml").string(), false, false);
  std::vector<std::string> left;
  for (const auto& f : fs::directory_iterator(fresh)) left.push_back(f.path().filename());
  // A folder is listed in no fixed order, so the names are sorted before they are compared.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"hero.xml", "notes.tmp"}));
}

TEST_F(UDataTest, AFailedWriteKeepsTheOldFile) {
  const XmlElement e = XmlElement::parse("<a/>", "t").firstElement();
  const std::string path = file("keep.xml");
  std::ofstream(path) << "precious";
  // A target that is a folder cannot be replaced: the error names it, the old file stays.
  fs::create_directories(_dir / "folder");
  std::string err = errorOf([&] { U::writeXml(e, file("folder")); });
  EXPECT_NE(err.find(file("folder")), std::string::npos) << err;
  // A missing parent folder is an error as well; the write does not create it.
  EXPECT_EQ(errorOf([&] { U::writeXml(e, file("nowhere/x.xml")); }).empty(), false);
  EXPECT_EQ(slurp(path), "precious");
  size_t files = 0;
  for ([[maybe_unused]] const auto& f : fs::directory_iterator(_dir)) ++files;
  EXPECT_EQ(files, 2u);  // keep.xml and the folder, no temporary left
}

// A copy prints the same but is made of other nodes. Unparenting takes the element out of its tree
// and makes the given variable point at a tree of its own, so the variable is changed in place and
// returned by reference.
TEST(UXmlTreeTest, CopiesShareNoNodeAndUnparentDetaches) {
  XmlElement doc = XmlElement::parse("<data><a x='1'/><b>hi</b></data>", "t");
  XmlElement data = doc.firstElement();
  XmlElement copy = U::copyXml(data);
  EXPECT_EQ(copy.print(), data.print());
  EXPECT_NE(copy.node(), data.node());
  EXPECT_EQ(U::copyFast(data.element("b")).innerText(), "hi");

  XmlElement a = data.element("a");
  XmlElement alsoA = data.elements()[0];
  XmlElement& same = U::unparentXML(a);
  EXPECT_EQ(&same, &a);
  EXPECT_EQ(data.print(), "<data><b>hi</b></data>");
  EXPECT_EQ(a.attribute("x"), "1");
  // The element now stands alone; another view of it still reads the old subtree safely.
  EXPECT_EQ(alsoA.attribute("x"), "1");
  EXPECT_EQ(doc.elements().size(), 1u);
  EXPECT_EQ(doc.firstElement().name(), "data");
  // Unparenting what has no parent changes nothing.
  U::unparentXML(a);
  EXPECT_EQ(a.print(), "<a x=\"1\"/>");
  // An empty element has no node to detach, so it raises an error, unlike an element that merely
  // has no parent.
  XmlElement none;
  EXPECT_THROW(U::unparentXML(none), vellum::core::NullReferenceError);
}

// Opening and closing tags each get a line, indented by one tab per level, and an element without
// children closes itself. The text "hi" is left out, so this form is for reading and does not keep
// the whole document.
TEST(UXmlTreeTest, FormatXmlWritesOneTagALine) {
  auto format = [](const std::string& text) {
    return U::formatXml(XmlElement::parse(text, "t").firstElement());
  };
  EXPECT_EQ(format("<data><a x='1'/><b>hi</b></data>"),
            "<data>\n\t<a x=\"1\"/>\n\t<b>\n\t</b>\n</data>\n");
  EXPECT_EQ(format("<only>text</only>"), "<only>\n</only>\n");
  // Comments are not kept by the reader; one added to a tree sits on its own line.
  XmlElement r = XmlElement::parse("<r><c><d/></c></r>", "t").firstElement();
  // The comment is put in through the node itself, since parsing it from text would drop it.
  r.node().prepend_child(pugi::node_comment).set_value("note");
  EXPECT_EQ(U::formatXml(r), "<r>\n\t<!--note-->\n\t<c>\n\t\t<d/>\n\t</c>\n</r>\n");
  // A backquote between tags keeps that stretch on one line.
  EXPECT_EQ(format("<r><a>`</a></r>"), "<r>\n\t<a>`</a>\n\t</r>\n");
}

namespace utest {

// A small reflected class with one field that starts as null and one that starts with a value, to
// tell a null field from a set one.
class Holder : public vellum::core::Object {
  VELLUM_CLASS(Holder)
 public:
  Dynamic value;
  int32_t count = 3;
};

}  // namespace utest

using utest::Holder;

// The fields have to be registered by name here; reflection cannot find a member that is not
// listed.
VELLUM_DEFINE_CLASS(utest::Holder, "tests.ui.Holder", vellum::core::Object) {
  c.field("value", &utest::Holder::value).field("count", &utest::Holder::count);
}

TEST(UFieldTest, ReadsThroughReflection) {
  auto holder = make<Holder>();
  // Without an object the result is null even though a default of 5 is given; the default is for a
  // field that is null or missing on an object that exists.
  EXPECT_TRUE(U::field(nullptr, "value", 5).isNull());
  EXPECT_EQ(U::field(holder, "value", 5).asInt(), 5);  // null field: the default
  EXPECT_EQ(U::field(holder, "count", 5).asInt(), 3);
  EXPECT_EQ(U::field(holder, "missing", "d").asString(), "d");
  holder->value = "set";
  EXPECT_EQ(U::field(holder, "value").asString(), "set");
}

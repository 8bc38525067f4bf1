/*
 * Runs post-process passes against three kinds of GL: a recorder that turns calls into text, no
 * binding at all, and a real headless context. A pass owns a framebuffer with a colour texture and
 * a depth buffer, a vertex buffer and a shader program, and it sends its output to the framebuffer
 * named by `renderTo`. The recorder makes the order of calls and the object names comparable,
 * while the real context shows that GL accepts the same calls. Stage size, current GL, trace
 * output and asset libraries are global state, so they are set up before a pass is made.
 */
#include "kite/effects/postprocess/PostProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <optional>
#include <string>
#include <vector>

#include "HeadlessGL.h"
#include "kite/GameFixture.h"
#include "kite/KtG.h"
#include "loom/AssetLibrary.h"
#include "loom/Assets.h"
#include "loom/graphics/GL.h"
#include "vellum/Lib.h"
#include "vellum/core/Error.h"
#include "vellum/core/Trace.h"
#include "vellum/display/Stage.h"

namespace kite::effects::postprocess {
namespace {

using loom::graphics::GL;
using vellum::core::Dynamic;
using vellum::core::make;
using vellum::core::Ref;
using vellum::core::Trace;

// A GL that hands out increasing names and writes down every call. A shader whose source
// holds "BROKEN" does not compile; a program links unless `linkFails`. The programs know the
// uniform and attribute names of `locations`.
class RecordingGL : public GL {
 public:
  // Holds the calls as text in the order they were made. Tests clear it to look only at what
  // follows.
  std::vector<std::string> calls;
  // Uniforms and attributes are numbered separately in GL, so uImage0 and aVertex may both be 0.
  // uAmount is known here but is not looked up by the constructor, which leaves it free for the
  // setUniform test.
  std::map<std::string, int32_t> locations = {{"uImage0", 0}, {"uTime", 1}, {"uResolution", 2},
                                              {"uAmount", 3}, {"aVertex", 0}, {"aTexCoord", 1}};
  bool linkFails = false;
  // Counted apart from `calls`, so a test can clear the calls and still tell whether a name was
  // looked up again.
  int uniformLookups = 0;
  std::vector<float> uploaded;

  // Joins the arguments with commas: the separator is empty for the first one and "," after it, so
  // note("attachShader", 5, 6) stores "attachShader(5,6)".
  template <typename... A>
  void note(const std::string& name, A... args) {
    std::ostringstream out;
    out << name << "(";
    const char* sep = "";
    ((out << sep << args, sep = ","), ...);
    out << ")";
    calls.push_back(out.str());
  }
  // One counter serves all kinds of objects, so a name also tells the order of creation. It starts
  // at 1, which keeps 0 free to mean no object or the default framebuffer.
  Handle next() { return ++_last; }
  // The calls from the first one whose text starts with `prefix`.
  std::vector<std::string> since(const std::string& prefix) const {
    // rfind from position 0 matches only at the start of the text. If nothing matches, the
    // iterator is the end and the result is empty, which tests use to show that a call was not
    // made.
    auto it = std::find_if(calls.begin(), calls.end(),
                           [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
    return std::vector<std::string>(it, calls.end());
  }

  Handle createProgram() override { Handle h = next(); note("createProgram", h); return h; }
  void deleteProgram(Handle p) override { note("deleteProgram", p); }
  Handle createShader(uint32_t type) override {
    Handle h = next();
    note("createShader", type == FRAGMENT_SHADER ? "FRAGMENT" : "VERTEX", h);
    return h;
  }
  void shaderSource(Handle s, const std::string& src) override {
    _sources[s] = src;
    note("shaderSource", s);
  }
  void compileShader(Handle s) override { note("compileShader", s); }
  // Answers the compile status whatever parameter is asked for. Status and log queries are not
  // noted, so the expected call lists do not contain them.
  int32_t getShaderParameter(Handle s, uint32_t) override {
    return _sources[s].find("BROKEN") == std::string::npos ? 1 : 0;
  }
  // The log ends in a newline, as GL logs often do, so the tests can see that it is trimmed before
  // being traced.
  std::string getShaderInfoLog(Handle) override { return "0:3(1): error: BROKEN is not a type\n"; }
  void attachShader(Handle p, Handle s) override { note("attachShader", p, s); }
  void deleteShader(Handle s) override { note("deleteShader", s); }
  void linkProgram(Handle p) override { note("linkProgram", p); }
  int32_t getProgramParameter(Handle, uint32_t) override { return linkFails ? 0 : 1; }
  std::string getProgramInfoLog(Handle) override { return "error: vTexCoord is not written\n"; }
  void useProgram(Handle p) override { note("useProgram", p); }
  // Returns -1 for an unknown name, as GL does; the lookup is noted either way.
  int32_t getAttribLocation(Handle, const std::string& name) override {
    note("getAttribLocation", name);
    auto it = locations.find(name);
    return it == locations.end() ? -1 : it->second;
  }
  int32_t getUniformLocation(Handle, const std::string& name) override {
    ++uniformLookups;
    note("getUniformLocation", name);
    auto it = locations.find(name);
    return it == locations.end() ? -1 : it->second;
  }
  Handle createFramebuffer() override { Handle h = next(); note("createFramebuffer", h); return h; }
  void bindFramebuffer(uint32_t, Handle f) override { note("bindFramebuffer", f); }
  Handle createTexture() override { Handle h = next(); note("createTexture", h); return h; }
  void bindTexture(uint32_t, Handle t) override { note("bindTexture", t); }
  void deleteTexture(Handle t) override { note("deleteTexture", t); }
  void texImage2D(uint32_t, int32_t level, int32_t internal, int32_t w, int32_t h, int32_t border,
                  uint32_t format, uint32_t type, const void* pixels) override {
    // Constants are written as names, and an unexpected one as "?", so a wrong format or type
    // shows up as a readable difference in the call list. The last argument only tells whether
    // pixels were passed; "none" means storage was reserved without data.
    note("texImage2D", level, internal == RGB ? "RGB" : "?", w, h, border,
         format == RGB ? "RGB" : "?", type == UNSIGNED_BYTE ? "UNSIGNED_BYTE" : "?",
         pixels ? "data" : "none");
  }
  // Parameter names and values go through the same table. One that is not listed is written as its
  // number, so it still fails the comparison visibly.
  void texParameteri(uint32_t, uint32_t name, int32_t value) override {
    auto n = [](uint32_t v) -> std::string {
      switch (v) {
        case TEXTURE_WRAP_S: return "WRAP_S";
        case TEXTURE_WRAP_T: return "WRAP_T";
        case TEXTURE_MIN_FILTER: return "MIN_FILTER";
        case TEXTURE_MAG_FILTER: return "MAG_FILTER";
        case CLAMP_TO_EDGE: return "CLAMP_TO_EDGE";
        case NEAREST: return "NEAREST";
      }
      return std::to_string(v);
    };
    note("texParameteri", n(name), n(static_cast<uint32_t>(value)));
  }
  void framebufferTexture2D(uint32_t, uint32_t attachment, uint32_t, Handle t, int32_t level) override {
    note("framebufferTexture2D", attachment == COLOR_ATTACHMENT0 ? "COLOR_ATTACHMENT0" : "?", t,
         level);
  }
  Handle createRenderbuffer() override { Handle h = next(); note("createRenderbuffer", h); return h; }
  void bindRenderbuffer(uint32_t, Handle r) override { note("bindRenderbuffer", r); }
  void deleteRenderbuffer(Handle r) override { note("deleteRenderbuffer", r); }
  void renderbufferStorage(uint32_t, uint32_t format, int32_t w, int32_t h) override {
    note("renderbufferStorage", format == DEPTH_COMPONENT16 ? "DEPTH_COMPONENT16" : "?", w, h);
  }
  void framebufferRenderbuffer(uint32_t, uint32_t attachment, uint32_t, Handle r) override {
    note("framebufferRenderbuffer", attachment == DEPTH_ATTACHMENT ? "DEPTH_ATTACHMENT" : "?", r);
  }
  Handle createBuffer() override { Handle h = next(); note("createBuffer", h); return h; }
  void bindBuffer(uint32_t, Handle b) override { note("bindBuffer", b); }
  void bufferData(uint32_t, const void* data, size_t bytes, uint32_t usage) override {
    // The floats are copied during the call, so a test can compare them after the caller's array
    // is gone. The quad's 24 floats make 96 bytes.
    const float* f = static_cast<const float*>(data);
    uploaded.assign(f, f + bytes / sizeof(float));
    note("bufferData", bytes, usage == STATIC_DRAW ? "STATIC_DRAW" : "?");
  }
  void clear(uint32_t mask) override {
    // Both bits must be set and no others. Clearing only colour would leave old depth values in
    // the pass and is written as "?".
    note("clear", mask == (COLOR_BUFFER_BIT | DEPTH_BUFFER_BIT) ? "COLOR|DEPTH" : "?");
  }

 private:
  Handle _last = 0;
  std::map<Handle, std::string> _sources;
};

// The colour depends on uImage0, uTime, uResolution and uAmount. That matters on a real context,
// where a GLSL compiler may drop a uniform that has no effect and its location would then be -1.
const char* const TINT =
    "#ifdef GL_ES\nprecision mediump float;\n#endif\n"
    "varying vec2 vTexCoord;\nuniform sampler2D uImage0;\nuniform float uTime;\n"
    "uniform vec2 uResolution;\nuniform float uAmount;\n"
    "void main() {\n"
    "  vec4 c = texture2D(uImage0, vTexCoord);\n"
    "  vec2 p = gl_FragCoord.xy / uResolution;\n"
    "  gl_FragColor = vec4(c.r * uAmount, p.x, fract(uTime), 1.0);\n"
    "}";

// A stage of 800 x 600, a recording GL installed, the trace output kept, one asset library
// holding the shader texts.
class PostProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Starts from a fresh stage, so a size set by an earlier test does not leak in. The size has
    // to be set before a pass is made, since the constructor sizes its texture from it.
    vellum::Lib::reset();
    vellum::Lib::get_stage()->setStageSize(800, 600);
    GL::set_current(gl);
    // The handler captures the fixture, so TearDown removes it before `traced` goes away.
    Trace::set(Trace::Function([this](const Dynamic& v, const Trace::PosInfos*) {
      traced.push_back(v.toString());
    }));
    library = make<loom::AssetLibrary>();
    addAsset("shaders/tint.frag", TINT);
    addAsset("shaders/broken.frag", "void main() { gl_FragColor = BROKEN; }");
    loom::Assets::registerLibrary("default", library);
  }
  void TearDown() override {
    Trace::set(nullptr);
    loom::Assets::reset();
    vellum::Lib::reset();
  }
  void addAsset(const std::string& id, const std::string& text) {
    // Stores the text as bytes without a terminating zero, under the id that the pass is later
    // given.
    library->entries[id] = {"TEXT", std::vector<uint8_t>(text.begin(), text.end()), {}};
  }

  Ref<RecordingGL> gl = make<RecordingGL>();
  Ref<loom::AssetLibrary> library;
  std::vector<std::string> traced;
};

TEST_F(PostProcessTest, TheVertexShaderIsThirteenLinesOf202Characters) {
  const std::string& v = PostProcess::VERTEX_SHADER;
  EXPECT_EQ(v.size(), 202u);
  std::vector<std::string> lines;
  std::istringstream in(v);
  // getline yields the same lines with or without a final newline, so the last character is
  // checked separately below. The empty first line means that the text begins with a newline.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 13u);
  EXPECT_NE(v.back(), '\n');
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[2], "\tprecision mediump float;");
  EXPECT_EQ(lines[5], "attribute vec2 aVertex;");
  EXPECT_EQ(lines[11], "\tgl_Position = vec4(aVertex, 0.0, 1.0);");
  EXPECT_EQ(lines[12], "}");
}

TEST_F(PostProcessTest, EachReadOfTheVerticesIsAFreshQuadOfTwoTriangles) {
  // Four floats per vertex: a position from -1 to 1, then a texture coordinate from 0 to 1. The
  // two correspond by (p + 1) / 2, so the corner (1, -1) gets (1, 0). Six vertices make two
  // triangles that share a diagonal and cover the entire target.
  const std::vector<float> quad = {-1, -1, 0, 0, 1, -1, 1, 0, -1, 1, 0, 1,
                                   1,  -1, 1, 0, 1, 1,  1, 1, -1, 1, 0, 1};
  auto first = PostProcess::vertices();
  EXPECT_EQ(first, quad);
  first[0] = 42;
  EXPECT_EQ(PostProcess::vertices(), quad) << "changing one read does not change the next";
}

TEST_F(PostProcessTest, APassIsBuiltInItsOrder) {
  auto pass = make<PostProcess>(std::string("shaders/tint.frag"));
  // The names follow from the shared counter: framebuffer 1, texture 2, depth buffer 3, vertex
  // buffer 4, program 5 and shaders 6 and 7. Moving the creation of one object changes the numbers
  // of those after it, here and in the tests that expect fixed names. Framebuffer and vertex
  // buffer are unbound again, so later drawing is not caught by them.
  const std::vector<std::string> expected = {
      "createFramebuffer(1)", "bindFramebuffer(1)",
      // rebuild: no texture or depth buffer yet to delete
      "createTexture(2)", "bindTexture(2)",
      "texImage2D(0,RGB,800,600,0,RGB,UNSIGNED_BYTE,none)",
      "texParameteri(WRAP_S,CLAMP_TO_EDGE)", "texParameteri(WRAP_T,CLAMP_TO_EDGE)",
      "texParameteri(MIN_FILTER,NEAREST)", "texParameteri(MAG_FILTER,NEAREST)",
      "framebufferTexture2D(COLOR_ATTACHMENT0,2,0)", "createRenderbuffer(3)",
      "bindRenderbuffer(3)", "renderbufferStorage(DEPTH_COMPONENT16,800,600)",
      "framebufferRenderbuffer(DEPTH_ATTACHMENT,3)", "bindFramebuffer(0)",
      "createBuffer(4)", "bindBuffer(4)", "bufferData(96,STATIC_DRAW)", "bindBuffer(0)",
      // the program: the vertex shader first, each one attached and flagged for deletion
      "createProgram(5)", "createShader(VERTEX,6)", "shaderSource(6)", "compileShader(6)",
      "attachShader(5,6)", "deleteShader(6)", "createShader(FRAGMENT,7)", "shaderSource(7)",
      "compileShader(7)", "attachShader(5,7)", "deleteShader(7)", "linkProgram(5)",
      "getUniformLocation(uImage0)", "getUniformLocation(uTime)",
      "getUniformLocation(uResolution)", "getAttribLocation(aVertex)",
      "getAttribLocation(aTexCoord)"};
  EXPECT_EQ(gl->calls, expected);
  EXPECT_EQ(gl->uploaded, PostProcess::vertices());
  EXPECT_EQ(pass->framebuffer, 1u);
  EXPECT_EQ(pass->texture, 2u);
  EXPECT_EQ(pass->renderbuffer, 3u);
  EXPECT_EQ(pass->buffer, 4u);
  EXPECT_EQ(pass->postProcessShader->program, 5u);
  EXPECT_EQ(pass->screenWidth, 800);
  EXPECT_EQ(pass->screenHeight, 600);
  // A new pass draws to the default framebuffer until it is linked to another.
  EXPECT_EQ(pass->renderTo, pass->defaultFramebuffer);
  EXPECT_EQ(pass->imageUniform, 0);
  EXPECT_EQ(pass->timeUniform, 1);
  EXPECT_EQ(pass->resolutionUniform, 2);
  EXPECT_EQ(pass->vertexSlot, 0);
  EXPECT_EQ(pass->texCoordSlot, 1);
  EXPECT_TRUE(traced.empty());

  gl->calls.clear();
  // capture leaves the framebuffer bound on purpose: what is drawn next must land in this pass.
  // The clear has to come after the bind, or it would wipe the previously bound target instead.
  pass->capture();
  EXPECT_EQ(gl->calls, (std::vector<std::string>{"bindFramebuffer(1)", "clear(COLOR|DEPTH)"}));
}

TEST_F(PostProcessTest, TimeStartsAtZeroAndGrowsByTheElapsedTimes) {
  auto pass = make<PostProcess>(std::string("shaders/tint.frag"));
  EXPECT_EQ(pass->time, 0);
  gl->calls.clear();
  for (double e : {0.25, 0.5, 0.125}) pass->update(e);
  // The three steps are exact in binary, so the sum can be compared for equality.
  EXPECT_EQ(pass->time, 0.875);
  EXPECT_TRUE(gl->calls.empty()) << "update makes no GL call";
}

TEST_F(PostProcessTest, RebuildAfterAResizeReplacesTheTextureAndDepthBufferKeepingTheFramebuffer) {
  auto pass = make<PostProcess>(std::string("shaders/tint.frag"));
  // Changing the stage alone does not touch the pass; rebuild reads the new size.
  vellum::Lib::get_stage()->setStageSize(320, 200);
  gl->calls.clear();
  pass->rebuild();
  EXPECT_EQ(pass->screenWidth, 320);
  EXPECT_EQ(pass->screenHeight, 200);
  EXPECT_EQ(pass->framebuffer, 1u);
  // The old texture and depth buffer are deleted before the new ones are made. The constructor
  // used the names 1 to 7, so the replacements are 8 and 9. The framebuffer keeps its name because
  // an earlier pass in a chain holds that name in its `renderTo`, which would otherwise point at a
  // framebuffer no longer in use.
  EXPECT_EQ(gl->calls.at(0), "bindFramebuffer(1)");
  EXPECT_EQ(gl->calls.at(1), "deleteTexture(2)");
  EXPECT_EQ(gl->calls.at(2), "deleteRenderbuffer(3)");
  EXPECT_EQ(gl->calls.at(3), "createTexture(8)");
  EXPECT_EQ(gl->calls.at(5), "texImage2D(0,RGB,320,200,0,RGB,UNSIGNED_BYTE,none)");
  EXPECT_EQ(gl->calls.back(), "bindFramebuffer(0)");
  EXPECT_EQ(pass->texture, 8u);
  EXPECT_EQ(pass->renderbuffer, 9u);
}

TEST_F(PostProcessTest, SetUniformLooksANameUpOnceAndRefusesOneTheProgramLacks) {
  auto pass = make<PostProcess>(std::string("shaders/tint.frag"));
  // The constructor has already made lookups of its own, so only the difference is compared.
  const int lookups = gl->uniformLookups;
  pass->setUniform("uAmount", 0.5);
  EXPECT_EQ(gl->uniformLookups, lookups + 1);
  pass->setUniform("uAmount", 0.75);
  EXPECT_EQ(gl->uniformLookups, lookups + 1) << "a second set makes no lookup";
  ASSERT_EQ(pass->uniforms.size(), 1u);
  EXPECT_EQ(pass->uniforms.at("uAmount").id, 3);
  EXPECT_EQ(pass->uniforms.at("uAmount").value, 0.75);
  // Caught by hand and not with EXPECT_THROW because the message is checked too. ADD_FAILURE
  // covers the path where nothing is thrown.
  try {
    pass->setUniform("uMissing", 1);
    ADD_FAILURE() << "a missing uniform was stored";
  } catch (const vellum::core::Error& e) {
    EXPECT_STREQ(e.what(), "Uniform with name \"uMissing\" could not be found.");
  }
  EXPECT_EQ(pass->uniforms.size(), 1u) << "the table is unchanged";
}

TEST_F(PostProcessTest, SetToGivesTheNextPassesFramebufferOrTheDefaultOne) {
  auto a = make<PostProcess>(std::string("shaders/tint.frag"));
  auto b = make<PostProcess>(std::string("shaders/tint.frag"));
  ASSERT_NE(b->framebuffer, 0u);
  a->set_to(b.get());
  // The link is a copy of the framebuffer's name, not a reference to the other pass. The order of
  // a chain is therefore refreshed by calling set_to again.
  EXPECT_EQ(a->renderTo, b->framebuffer);
  a->set_to(nullptr);
  EXPECT_EQ(a->renderTo, a->defaultFramebuffer);
  EXPECT_EQ(a->defaultFramebuffer, 0u);
}

struct FailureCase {
  const char* name;
  const char* asset;
  bool linkFails;
  // These lists stop where the build gives up. A shader that does not compile is deleted without
  // being attached and the program is not linked; after a failed link the list ends at
  // linkProgram, with no location lookups following.
  std::vector<std::string> programCalls;  // from createProgram on
  const char* logged;
};

TEST_F(PostProcessTest, AShaderThatFailsIsLoggedOnceAndLeavesEveryLocationUnset) {
  const FailureCase cases[] = {
      {"fragment does not compile", "shaders/broken.frag", false,
       {"createProgram(5)", "createShader(VERTEX,6)", "shaderSource(6)", "compileShader(6)",
        "attachShader(5,6)", "deleteShader(6)", "createShader(FRAGMENT,7)", "shaderSource(7)",
        "compileShader(7)", "deleteShader(7)"},
       "Post-process shader \"shaders/broken.frag\": the fragment shader does not compile: "
       "0:3(1): error: BROKEN is not a type"},
      {"program does not link", "shaders/tint.frag", true,
       {"createProgram(5)", "createShader(VERTEX,6)", "shaderSource(6)", "compileShader(6)",
        "attachShader(5,6)", "deleteShader(6)", "createShader(FRAGMENT,7)", "shaderSource(7)",
        "compileShader(7)", "attachShader(5,7)", "deleteShader(7)", "linkProgram(5)"},
       "Post-process shader \"shaders/tint.frag\": the program does not link: "
       "error: vTexCoord is not written"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new recorder per case restarts the names at 1, so the program is 5 in both. It is
    // installed before the pass is made, since the pass would otherwise use the previous one.
    gl = make<RecordingGL>();
    gl->linkFails = c.linkFails;
    GL::set_current(gl);
    traced.clear();
    auto pass = make<PostProcess>(std::string(c.asset));
    EXPECT_EQ(gl->since("createProgram"), c.programCalls) << "no lookup on a failed program";
    // Comparing the entire vector also proves that there is just one message. It joins the asset
    // id, the failed stage and the GL's log without its final newline.
    EXPECT_EQ(traced, std::vector<std::string>{c.logged});
    EXPECT_FALSE(pass->postProcessShader->linked);
    // -1 is the value for a location not found, so a failed program looks the same as one that
    // lacks the names.
    for (int32_t location : {pass->imageUniform, pass->timeUniform, pass->resolutionUniform,
                             pass->vertexSlot, pass->texCoordSlot})
      EXPECT_EQ(location, -1);
    EXPECT_NE(pass->framebuffer, 0u) << "the pass itself is made";
    // uAmount is known to the recorder, so the refusal comes from the failed program and not from
    // the name.
    EXPECT_THROW(pass->setUniform("uAmount", 1), vellum::core::Error);
  }
}

TEST_F(PostProcessTest, AReadyShaderIsUsedAsItIsAndAMissingAssetIsRefused) {
  // The flag marks the fragment shader: false for the vertex source, true for TINT.
  auto shader = make<Shader>(std::vector<ShaderSource>{{PostProcess::VERTEX_SHADER, false},
                                                       {TINT, true}});
  // Drops the calls of the shader's own build, so a createProgram found below could only come from
  // the pass. The pass still looks up its locations in the ready program.
  gl->calls.clear();
  auto pass = make<PostProcess>(shader);
  EXPECT_EQ(pass->postProcessShader, shader);
  EXPECT_EQ(gl->since("createProgram"), std::vector<std::string>{}) << "not built again";
  EXPECT_EQ(pass->timeUniform, 1);

  // The asset is resolved before GL is touched, so a throwing constructor leaves no framebuffer or
  // buffer behind.
  const size_t before = gl->calls.size();
  EXPECT_THROW(make<PostProcess>(std::string("shaders/none.frag")), vellum::core::Error);
  EXPECT_EQ(gl->calls.size(), before) << "refused before any GL object is made";
}

TEST_F(PostProcessTest, WithoutABindingAPassMakesNoGLCall) {
  // The recorder still exists but is no longer current, so its empty list shows that the pass did
  // not reach it. Handles stay 0 and locations -1, while the screen size is still taken from the
  // stage.
  GL::set_current(nullptr);
  auto pass = make<PostProcess>(std::string("shaders/tint.frag"));
  pass->capture();
  pass->rebuild();
  EXPECT_TRUE(gl->calls.empty());
  EXPECT_EQ(pass->framebuffer, 0u);
  EXPECT_EQ(pass->timeUniform, -1);
  EXPECT_EQ(pass->screenWidth, 800);
}

// The engine's chain, through KtG, on a game whose platform has a GL binding.
class PostProcessChainTest : public kite::testing::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    // Installed before start(), because the game shows its post-process layer when a GL binding is
    // present.
    GL::set_current(make<RecordingGL>());
    start();
  }
};

TEST_F(PostProcessChainTest, AChainOfThreeRendersEachIntoTheNextAndTheLastToTheScreen) {
  EXPECT_EQ(game->postProcessLayer->get_parent(), game.get()) << "the layer is shown with GL";
  Ref<PostProcess> p[3];
  // Adding a pass relinks the chain: the former last pass now renders into the new one, and the
  // new one renders to the default framebuffer.
  for (auto& pass : p) EXPECT_EQ(KtG::addPostProcess(pass = make<PostProcess>()), pass);
  ASSERT_EQ(game->postProcesses.size(), 3u);
  EXPECT_EQ(p[0]->renderTo, p[1]->framebuffer);
  EXPECT_EQ(p[1]->renderTo, p[2]->framebuffer);
  EXPECT_EQ(p[2]->renderTo, p[2]->defaultFramebuffer);
  EXPECT_EQ(p[1]->get_parent(), game->postProcessLayer.get());

  // Taking out the middle pass joins its neighbours directly. The removed pass is pointed back at
  // the default framebuffer, so it no longer refers to a chain it has left.
  KtG::removePostProcess(p[1]);
  EXPECT_EQ(p[0]->renderTo, p[2]->framebuffer);
  EXPECT_EQ(p[1]->renderTo, p[1]->defaultFramebuffer);
  EXPECT_EQ(p[1]->get_parent(), nullptr);
  EXPECT_EQ(game->postProcesses, (std::vector<Ref<PostProcess>>{p[0], p[2]}));

  // The engine steps the first pass and rebuilds every pass on a resize.
  const double before = p[0]->time;
  // 1000 / 60 is 16 in integer division, so the frame is 17, just over the exact 16.67.
  frame(1000 / 60 + 1);
  EXPECT_GT(p[0]->time, before);
  // Only the first pass is stepped by the engine here; the time of the later one stays at 0.
  EXPECT_EQ(p[2]->time, 0);
  // The stage is resized first, since a rebuilding pass takes its size from there and not from the
  // arguments of resizeGame.
  stage->setStageSize(640, 480);
  game->resizeGame(640, 480);
  EXPECT_EQ(p[2]->screenWidth, 640);
  EXPECT_EQ(p[0]->screenHeight, 480);
}

// The same passes on a real OpenGL ES 2.0 context.
class PostProcessGLTest : public PostProcessTest {
 protected:
  void SetUp() override {
    // The base setup installs the recorder, which is then replaced by the real GL. No pass may be
    // made before that, or its handles would belong to the recorder.
    PostProcessTest::SetUp();
    headless.emplace();
    // Comes before the context's GL is used, so a machine without one skips the test instead of
    // failing.
    SKIP_WITHOUT_GL(*headless);
    real = headless->gl;
    GL::set_current(real);
    vellum::Lib::get_stage()->setStageSize(16, 8);
  }
  // The buffer holds four bytes for each of 16 x 8 pixels, 512 in all, so the stage must still
  // have the size given in SetUp. The framebuffer to read has to be bound first; the default one
  // is bound again afterwards.
  std::vector<uint8_t> pixelsOf(GL::Handle framebuffer) {
    std::vector<uint8_t> px(16 * 8 * 4);
    real->bindFramebuffer(GL::FRAMEBUFFER, framebuffer);
    real->readPixels(0, 0, 16, 8, px.data());
    real->bindFramebuffer(GL::FRAMEBUFFER, 0);
    return px;
  }
  // Optional so that the context is created in SetUp and not together with the fixture object.
  std::optional<testing_gl::HeadlessGL> headless;  // outlives `real`
  Ref<GL> real;
};

TEST_F(PostProcessGLTest, APassCompilesCapturesAndChainsOnARealContext) {
  Ref<PostProcess> p[3];
  for (auto& pass : p) pass = make<PostProcess>(std::string("shaders/tint.frag"));
  // The streamed text is evaluated only if the check fails, so front() is not called on an empty
  // vector.
  EXPECT_TRUE(traced.empty()) << traced.front();
  for (const auto& pass : p) {
    ASSERT_TRUE(pass->postProcessShader->linked);
    EXPECT_GE(pass->imageUniform, 0);
    EXPECT_GE(pass->timeUniform, 0);
    EXPECT_GE(pass->resolutionUniform, 0);
    EXPECT_GE(pass->vertexSlot, 0);
    EXPECT_GE(pass->texCoordSlot, 0);
    real->bindFramebuffer(GL::FRAMEBUFFER, pass->framebuffer);
    // GL ES 2.0 calls a framebuffer complete only if its attachments are usable and equal in size,
    // so this covers the texture and the depth buffer together.
    EXPECT_EQ(real->checkFramebufferStatus(GL::FRAMEBUFFER), GL::FRAMEBUFFER_COMPLETE);
    real->bindFramebuffer(GL::FRAMEBUFFER, 0);
  }
  p[0]->set_to(p[1].get());
  p[1]->set_to(p[2].get());
  p[2]->set_to(nullptr);
  EXPECT_NE(p[0]->renderTo, 0u);
  EXPECT_EQ(p[0]->renderTo, p[1]->framebuffer);
  EXPECT_EQ(p[1]->renderTo, p[2]->framebuffer);
  EXPECT_EQ(p[2]->renderTo, 0u);

  p[1]->setUniform("uAmount", 0.5);
  EXPECT_GE(p[1]->uniforms.at("uAmount").id, 0);
  EXPECT_THROW(p[1]->setUniform("uNothing", 1), vellum::core::Error);

  // What is drawn after capture lands in the pass's texture: here the clear itself.
  real->clearColor(1, 0, 0, 1);
  // capture clears with the current clear colour, so red set beforehand ends up in the texture.
  // Nothing needs to be drawn.
  p[1]->capture();
  real->bindFramebuffer(GL::FRAMEBUFFER, 0);
  real->clearColor(0, 0, 0, 0);
  const auto captured = pixelsOf(p[1]->framebuffer);
  // Byte 0 is the red of the first pixel and byte 508 the red of the last, so the clear reached
  // both ends of the texture.
  EXPECT_EQ(captured[0], 255);
  EXPECT_EQ(captured[1], 0);
  EXPECT_EQ(captured[captured.size() - 4], 255);
  EXPECT_EQ(pixelsOf(p[2]->framebuffer)[0], 0) << "the next pass was not touched";

  // A resize keeps the framebuffer and makes it complete at the new size.
  const GL::Handle framebuffer = p[0]->framebuffer;
  // From 16 x 8 to 32 x 4. Both attachments have to be replaced: a depth buffer left at the old
  // size would make the framebuffer incomplete.
  vellum::Lib::get_stage()->setStageSize(32, 4);
  p[0]->rebuild();
  EXPECT_EQ(p[0]->framebuffer, framebuffer);
  EXPECT_EQ(p[0]->screenWidth, 32);
  real->bindFramebuffer(GL::FRAMEBUFFER, framebuffer);
  EXPECT_EQ(real->checkFramebufferStatus(GL::FRAMEBUFFER), GL::FRAMEBUFFER_COMPLETE);
  real->bindFramebuffer(GL::FRAMEBUFFER, 0);
  // GL keeps an error until it is read, so this one check also covers the earlier calls of the
  // test.
  EXPECT_EQ(real->getError(), GL::NO_ERROR);
}

TEST_F(PostProcessGLTest, AFragmentShaderThatDoesNotCompileIsLoggedWithTheGLsLog) {
  auto pass = make<PostProcess>(std::string("shaders/broken.frag"));
  // Asserted, not just expected, because the next lines index the first message.
  ASSERT_EQ(traced.size(), 1u);
  // The driver words its log in its own way, so only the fixed beginning is compared exactly, and
  // the log just has to mention the offending word.
  EXPECT_EQ(traced[0].rfind("Post-process shader \"shaders/broken.frag\": the fragment shader "
                            "does not compile: ",
                            0),
            0u)
      << traced[0];
  EXPECT_NE(traced[0].find("BROKEN"), std::string::npos) << "the GL's own log: " << traced[0];
  EXPECT_EQ(pass->timeUniform, -1);
  EXPECT_EQ(pass->vertexSlot, -1);
  // Asking GL for a location in a program that is not linked raises an error, so a clean error
  // state shows that the lookups were skipped.
  EXPECT_EQ(real->getError(), GL::NO_ERROR) << "no call on the unlinked program";
}

}  // namespace
}  // namespace kite::effects::postprocess

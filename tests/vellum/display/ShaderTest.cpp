/*
 * Checks the GLSL text a shader assembles and what the base class does without a CPU program. One
 * test feeds program text through buildFragmentCode and reads both source strings back; the other
 * fills the parameter map by hand and runs the base pass on a bitmap.
 */
#include "vellum/display/Shader.h"

#include <gtest/gtest.h>

#include "vellum/display/BitmapData.h"

using vellum::core::make;
using vellum::display::BitmapData;
using vellum::display::GLShaderParameter;
using vellum::display::PixelRect;
using vellum::display::Shader;
using vellum::display::ShaderPrecision;

TEST(Shader, FragmentCodeHasThePlatformPreludeBeforeTheProgram) {
  auto s = make<Shader>();
  const std::string frag = "void main(void) { gl_FragColor = vec4(1.0); }\n";
  s->buildFragmentCode(frag);
  const std::string& code = s->glFragmentSource;
  // With a start position of 0, rfind can match only at the beginning, so this tests a prefix.
  EXPECT_EQ(code.rfind("#ifdef GL_ES\nprecision mediump float;\n#endif\n", 0), 0u);
  for (const char* name : {"varying vec2 vellum_vTexCoord;", "uniform vec2 vellum_uTextureSize;",
                           "uniform vec2 vellum_uObjectSize;"})
    EXPECT_NE(code.find(name), std::string::npos) << name;
  EXPECT_EQ(code.substr(code.size() - frag.size()), frag);
  EXPECT_NE(s->glVertexSource.find("varying vec2 vellum_vTexCoord;"), std::string::npos);

  auto high = make<Shader>(ShaderPrecision::HIGH);
  high->buildFragmentCode("");
  EXPECT_NE(high->glFragmentSource.find("precision highp float;"), std::string::npos);
}

TEST(Shader, ParametersByNameAndAPlainPassCopies) {
  auto s = make<Shader>();
  auto p = make<GLShaderParameter>("vec2", 0);
  s->data["uSize"] = p;
  EXPECT_EQ(s->parameter("uSize"), p);
  EXPECT_EQ(s->parameter("uOther"), nullptr);
  EXPECT_EQ(p->value, nullptr);

  // Without a CPU program the image comes through unchanged, also over itself.
  auto b = make<BitmapData>(4, 1, true, 0);
  for (int x = 0; x < 4; ++x) b->setPixel32(x, 0, 0xFF000000u + x);
  // Columns 0 to 2 land on 1 to 3 of the same bitmap. A plain left-to-right copy would smear
  // column 0 along the row and leave 0xFF000000 in column 3.
  s->runPass(*b, PixelRect(0, 0, 3, 1), *b, 1, 0);
  EXPECT_EQ(b->getPixel32(0, 0), 0xFF000000u);
  EXPECT_EQ(b->getPixel32(1, 0), 0xFF000000u);
  EXPECT_EQ(b->getPixel32(3, 0), 0xFF000002u);
  EXPECT_FALSE(s->stretchesToEdges());
}

/*
 * Checks the two scale shaders and the filter that feeds them, without a game or a stage. A typed
 * suite puts both shaders through the same checks of their uniforms, program text and accessors.
 * The filter tests then follow the values from the filter's fields into the shader by postDraw(),
 * and from the shader into a pass over bitmap pixels. The last test creates the shaders by class
 * name and reaches a uniform by its name.
 */
#include <gtest/gtest.h>

#include <memory>

#include "kite/system/scaleModes/shaders/Bilinear.h"
#include "kite/system/scaleModes/shaders/Nearest.h"
#include "kite/system/scaleModes/shaders/ScaleShaderFilter.h"
#include "vellum/core/Reflect.h"
#include "vellum/display/BitmapData.h"
#include "vellum/filters/BitmapFilter.h"

namespace {

using kite::system::scaleModes::shaders::Bilinear;
using kite::system::scaleModes::shaders::IScaleShader;
using kite::system::scaleModes::shaders::Nearest;
using kite::system::scaleModes::shaders::ScaleShaderFilter;
using vellum::core::make;
using vellum::core::Ref;
using vellum::display::BitmapData;

// The fixture holds nothing; it only lets each typed test run once per shader. A new shader gets
// the same checks by being added to ScaleShaderTypes.
template <typename T>
class ScaleShaderTest : public ::testing::Test {};
using ScaleShaderTypes = ::testing::Types<Nearest, Bilinear>;
TYPED_TEST_SUITE(ScaleShaderTest, ScaleShaderTypes);

TYPED_TEST(ScaleShaderTest, UniformsAndProgramText) {
  auto s = make<TypeParam>();
  // Both arrays run in step: names[i] is declared with types[i].
  const char* names[] = {"uImage0", "uResolution", "uScaleX", "uScaleY", "uStrength"};
  const char* types[] = {"sampler2D", "vec2", "float", "float", "float"};
  for (int i = 0; i < 5; ++i) {
    auto p = s->parameter(names[i]);
    ASSERT_NE(p, nullptr) << names[i];
    EXPECT_EQ(p->type, types[i]);
    EXPECT_EQ(p->arraySize, 0);
    EXPECT_NE(s->frag.find(std::string("uniform ") + types[i] + " " + names[i] + ";"),
              std::string::npos);
  }
  // An exact count, so a uniform added to the shaders must be listed above too.
  EXPECT_EQ(s->data.size(), 5u);
  EXPECT_EQ(s->parameter("uScaleX"), s->_uScaleX);
  EXPECT_EQ(s->precisionHint, vellum::display::ShaderPrecision::MEDIUM);
  // rfind with position 0 can match only at the very start, so this reads as "begins with". GLSL
  // ES has no default float precision in fragment shaders, so the block must come before the first
  // float.
  EXPECT_EQ(s->glFragmentSource.rfind("#ifdef GL_ES\nprecision mediump float;\n#endif\n", 0), 0u);
  EXPECT_NE(s->glFragmentSource.find(s->frag), std::string::npos);
  // GLSL wants a version directive ahead of everything else, and the precision block already
  // stands before this text.
  EXPECT_EQ(s->frag.find("#version"), std::string::npos);
  EXPECT_NE(s->frag.find("gl_FragColor"), std::string::npos);
}

TYPED_TEST(ScaleShaderTest, Accessors) {
  auto s = make<TypeParam>();
  IScaleShader& u = *s;
  EXPECT_EQ(u.get_uScaleX(), 0) << "an empty list reads 0";
  // An empty list has no element 0, so the getter must not index it and the setter has to add the
  // element.
  s->_uStrength->value = std::make_shared<std::vector<double>>();
  EXPECT_EQ(u.get_uStrength(), 0);
  EXPECT_EQ(u.set_uStrength(0.5), 0.5);
  EXPECT_EQ(*s->_uStrength->value, std::vector<double>{0.5});
  EXPECT_EQ(u.set_uScaleX(2), 2);
  EXPECT_EQ(u.set_uScaleX(3), 3);
  EXPECT_EQ(*s->_uScaleX->value, std::vector<double>{3}) << "element 0 replaced";
  u.set_uScaleY(4);
  EXPECT_EQ(u.get_uScaleY(), 4);

  auto list = std::make_shared<std::vector<double>>(std::vector<double>{800, 600});
  // The list is kept by pointer, so a later change to the caller's list shows in the uniform.
  EXPECT_EQ(u.set_uResolution(list), list);
  EXPECT_EQ(u.get_uResolution(), list) << "the list itself";
  EXPECT_EQ(s->_uResolution->value, list);

  auto b = make<BitmapData>(1, 1);
  EXPECT_EQ(s->set_uImage0(b), b);
  EXPECT_EQ(s->get_uImage0(), b);
  EXPECT_EQ(s->_uImage0->bitmap, b);
}

TEST(ScaleShaderFilter, PostDrawSetsTheUniformsInPlace) {
  auto shader = make<Bilinear>();
  auto f = make<ScaleShaderFilter>(shader);
  EXPECT_EQ(f->shader, shader);
  f->scaleX = 1.5;
  f->scaleY = 2;
  f->strength = 1;
  f->resolution = std::make_shared<std::vector<double>>(std::vector<double>{10, 20});
  // The fields only store the values; this call writes the three numbers to the shader and hands
  // over the resolution list itself.
  f->postDraw();
  EXPECT_EQ(shader->get_uScaleX(), 1.5);
  EXPECT_EQ(shader->get_uScaleY(), 2);
  EXPECT_EQ(shader->get_uStrength(), 1);
  EXPECT_EQ(shader->get_uResolution(), f->resolution);

  // The clone shares the shader, so both filters write to one set of uniforms and the last
  // postDraw() wins.
  auto copy = std::dynamic_pointer_cast<ScaleShaderFilter>(f->clone());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->shader, shader);
  EXPECT_EQ(copy->scaleX, 1.5);
  EXPECT_TRUE(f->stretchesToEdges());
}

// The filter pass runs each program with the uniforms it holds at that moment.
TEST(ScaleShaderFilter, ThePassUsesTheShadersProgram) {
  auto src = make<BitmapData>(4, 2, true, 0);
  // Row 0 is a red ramp and row 1 a blue one, so reading the wrong row gives the wrong colour.
  for (int x = 0; x < 4; ++x) {
    src->setPixel32(x, 0, 0xFF000000u | (x * 80) << 16);
    src->setPixel32(x, 1, 0xFF000000u | (x * 80));
  }
  // postDraw() is not called in this test, so the uniforms are set on the shader directly.
  auto nearest = make<Nearest>();
  nearest->set_uScaleX(2);
  nearest->set_uScaleY(2);
  auto out = make<BitmapData>(4, 2, true, 0);
  make<ScaleShaderFilter>(nearest)->apply(*src, src->bounds(), *out, 0, 0);
  // At scale 2, output row 1 still reads source row 0, and columns 0 to 3 read 0, 0, 1, 1.
  for (int x = 0; x < 4; ++x) EXPECT_EQ(out->getPixel32(x, 1), src->getPixel32(x / 2, 0));

  // Bilinear with strength 1 at scale 2: neighbours half a texel away, weights ½.
  auto bilinear = make<Bilinear>();
  bilinear->set_uScaleX(2);
  bilinear->set_uScaleY(1);
  bilinear->set_uStrength(1);
  make<ScaleShaderFilter>(bilinear)->apply(*src, src->bounds(), *out, 0, 0);
  // Pixel (1, 0): p.x = 0.1875 → texel 0, its neighbour 0.3125 → texel 1; rows 0 and 1 below,
  // all four weighted ¼: red (0 + 80) / 4 and blue the same.
  const uint32_t expected = 0xFF000000u | 20 << 16 | 20;
  EXPECT_EQ(out->getPixel32(1, 0), expected);
}

}  // namespace

namespace {

// The scaling filter and saved settings reach the uniforms by name, on either shader.
TEST(ScaleShaderByName, UniformsReadAndWrittenByName) {
  for (const char* name :
       {"kite.system.scaleModes.shaders.Nearest", "kite.system.scaleModes.shaders.Bilinear"}) {
    auto obj = vellum::core::Reflect::createInstance(name);
    ASSERT_TRUE(obj) << name;
    vellum::core::Reflect::setProperty(*obj, "uScaleX", 2.5);
    EXPECT_DOUBLE_EQ(vellum::core::Reflect::getProperty(*obj, "uScaleX").as<double>(), 2.5) << name;
    // Read through the interface as well, so access by name must reach the same uniform as the
    // accessors, not a separate field.
    EXPECT_DOUBLE_EQ(std::dynamic_pointer_cast<IScaleShader>(obj)->get_uScaleX(), 2.5) << name;
  }
}

}  // namespace

/*
 * Binds the OpenGL ES 2.0 functions of the current SDL context and offers them as methods of an
 * object. One macro list drives both the table of function pointers and the loop-free code that
 * fills it, so load either returns a complete binding or throws. A loaded binding is shared
 * through set_current and current, which load itself does not touch. The wrappers reach the driver
 * through fn, add little beyond argument conversion, and leave GL errors to be asked for with
 * getError, so the usual GL rules on bound objects and the current context hold for callers.
 */
#include "loom/graphics/GL.h"

#include <SDL.h>
// SDL's own copies of the Khronos headers: the types and function signatures only; every
// function comes from the context through SDL_GL_GetProcAddress.
#define SDL_USE_BUILTIN_OPENGL_DEFINITIONS 1
#include <SDL_opengles2.h>

#include <vector>

#include "vellum/core/Error.h"

namespace loom::graphics {

// The functions the binding uses: the member, the GL name, the pointer type.
#define LOOM_GL_FUNCTIONS(X)                                        \
  X(activeTexture, glActiveTexture, PFNGLACTIVETEXTUREPROC)         \
  X(attachShader, glAttachShader, PFNGLATTACHSHADERPROC)            \
  X(bindBuffer, glBindBuffer, PFNGLBINDBUFFERPROC)                  \
  X(bindFramebuffer, glBindFramebuffer, PFNGLBINDFRAMEBUFFERPROC)   \
  X(bindRenderbuffer, glBindRenderbuffer, PFNGLBINDRENDERBUFFERPROC) \
  X(bindTexture, glBindTexture, PFNGLBINDTEXTUREPROC)               \
  X(bufferData, glBufferData, PFNGLBUFFERDATAPROC)                  \
  X(checkFramebufferStatus, glCheckFramebufferStatus, PFNGLCHECKFRAMEBUFFERSTATUSPROC) \
  X(clear, glClear, PFNGLCLEARPROC)                                 \
  X(clearColor, glClearColor, PFNGLCLEARCOLORPROC)                  \
  X(compileShader, glCompileShader, PFNGLCOMPILESHADERPROC)         \
  X(createProgram, glCreateProgram, PFNGLCREATEPROGRAMPROC)         \
  X(createShader, glCreateShader, PFNGLCREATESHADERPROC)            \
  X(deleteBuffers, glDeleteBuffers, PFNGLDELETEBUFFERSPROC)         \
  X(deleteFramebuffers, glDeleteFramebuffers, PFNGLDELETEFRAMEBUFFERSPROC) \
  X(deleteProgram, glDeleteProgram, PFNGLDELETEPROGRAMPROC)         \
  X(deleteRenderbuffers, glDeleteRenderbuffers, PFNGLDELETERENDERBUFFERSPROC) \
  X(deleteShader, glDeleteShader, PFNGLDELETESHADERPROC)            \
  X(deleteTextures, glDeleteTextures, PFNGLDELETETEXTURESPROC)      \
  X(drawArrays, glDrawArrays, PFNGLDRAWARRAYSPROC)                  \
  X(enableVertexAttribArray, glEnableVertexAttribArray, PFNGLENABLEVERTEXATTRIBARRAYPROC) \
  X(framebufferRenderbuffer, glFramebufferRenderbuffer, PFNGLFRAMEBUFFERRENDERBUFFERPROC) \
  X(framebufferTexture2D, glFramebufferTexture2D, PFNGLFRAMEBUFFERTEXTURE2DPROC) \
  X(genBuffers, glGenBuffers, PFNGLGENBUFFERSPROC)                  \
  X(genFramebuffers, glGenFramebuffers, PFNGLGENFRAMEBUFFERSPROC)   \
  X(genRenderbuffers, glGenRenderbuffers, PFNGLGENRENDERBUFFERSPROC) \
  X(genTextures, glGenTextures, PFNGLGENTEXTURESPROC)               \
  X(getAttribLocation, glGetAttribLocation, PFNGLGETATTRIBLOCATIONPROC) \
  X(getError, glGetError, PFNGLGETERRORPROC)                        \
  X(getProgramInfoLog, glGetProgramInfoLog, PFNGLGETPROGRAMINFOLOGPROC) \
  X(getProgramiv, glGetProgramiv, PFNGLGETPROGRAMIVPROC)            \
  X(getShaderInfoLog, glGetShaderInfoLog, PFNGLGETSHADERINFOLOGPROC) \
  X(getShaderiv, glGetShaderiv, PFNGLGETSHADERIVPROC)               \
  X(getString, glGetString, PFNGLGETSTRINGPROC)                     \
  X(getUniformLocation, glGetUniformLocation, PFNGLGETUNIFORMLOCATIONPROC) \
  X(linkProgram, glLinkProgram, PFNGLLINKPROGRAMPROC)               \
  X(readPixels, glReadPixels, PFNGLREADPIXELSPROC)                  \
  X(renderbufferStorage, glRenderbufferStorage, PFNGLRENDERBUFFERSTORAGEPROC) \
  X(shaderSource, glShaderSource, PFNGLSHADERSOURCEPROC)            \
  X(texImage2D, glTexImage2D, PFNGLTEXIMAGE2DPROC)                  \
  X(texParameteri, glTexParameteri, PFNGLTEXPARAMETERIPROC)         \
  X(uniform1f, glUniform1f, PFNGLUNIFORM1FPROC)                     \
  X(uniform1i, glUniform1i, PFNGLUNIFORM1IPROC)                     \
  X(uniform2f, glUniform2f, PFNGLUNIFORM2FPROC)                     \
  X(useProgram, glUseProgram, PFNGLUSEPROGRAMPROC)                  \
  X(vertexAttribPointer, glVertexAttribPointer, PFNGLVERTEXATTRIBPOINTERPROC) \
  X(viewport, glViewport, PFNGLVIEWPORTPROC)

// The table has one pointer for each row of the list above. A function added there gets its member
// and its load check together; a wrapper method still has to be written by hand.
struct GL::Functions {
#define LOOM_GL_MEMBER(member, name, type) type member = nullptr;
  LOOM_GL_FUNCTIONS(LOOM_GL_MEMBER)
#undef LOOM_GL_MEMBER
};

// The header's constants are the ES 2.0 values.
static_assert(GL::COLOR_BUFFER_BIT == GL_COLOR_BUFFER_BIT && GL::DEPTH_BUFFER_BIT == GL_DEPTH_BUFFER_BIT);
// The wrappers hand these constants to the driver untranslated, so a wrong value in the header has
// to stop the build here rather than turn up as a GL error at run time.
static_assert(GL::FRAGMENT_SHADER == GL_FRAGMENT_SHADER && GL::VERTEX_SHADER == GL_VERTEX_SHADER);
static_assert(GL::COMPILE_STATUS == GL_COMPILE_STATUS && GL::LINK_STATUS == GL_LINK_STATUS);
static_assert(GL::ARRAY_BUFFER == GL_ARRAY_BUFFER && GL::STATIC_DRAW == GL_STATIC_DRAW);
static_assert(GL::TEXTURE_2D == GL_TEXTURE_2D && GL::TEXTURE0 == GL_TEXTURE0);
static_assert(GL::TEXTURE_MAG_FILTER == GL_TEXTURE_MAG_FILTER &&
              GL::TEXTURE_MIN_FILTER == GL_TEXTURE_MIN_FILTER);
static_assert(GL::TEXTURE_WRAP_S == GL_TEXTURE_WRAP_S && GL::TEXTURE_WRAP_T == GL_TEXTURE_WRAP_T);
static_assert(GL::NEAREST == GL_NEAREST && GL::CLAMP_TO_EDGE == GL_CLAMP_TO_EDGE);
static_assert(GL::FRAMEBUFFER == GL_FRAMEBUFFER && GL::RENDERBUFFER == GL_RENDERBUFFER);
static_assert(GL::FRAMEBUFFER_COMPLETE == GL_FRAMEBUFFER_COMPLETE);
static_assert(GL::COLOR_ATTACHMENT0 == GL_COLOR_ATTACHMENT0 &&
              GL::DEPTH_ATTACHMENT == GL_DEPTH_ATTACHMENT);
static_assert(GL::DEPTH_COMPONENT16 == GL_DEPTH_COMPONENT16);
static_assert(GL::RGB == GL_RGB && GL::RGBA == GL_RGBA && GL::UNSIGNED_BYTE == GL_UNSIGNED_BYTE);
static_assert(GL::FLOAT == GL_FLOAT && GL::TRIANGLES == GL_TRIANGLES && GL::NO_ERROR == GL_NO_ERROR);
static_assert(GL::VERSION == GL_VERSION && GL::RENDERER == GL_RENDERER);

namespace {

// Holds the one binding shared by the process. It starts as null and is built on first use, which
// avoids depending on the order in which static objects are set up.
vellum::core::Ref<GL>& installed() {
  static vellum::core::Ref<GL> gl;
  return gl;
}

}  // namespace

// The constructor and destructor are defined here, after Functions is complete, so that the code
// freeing the table knows its type.
GL::GL() = default;
GL::~GL() = default;

vellum::core::Ref<GL> GL::load() {
  // Function lookup needs a current context, so a missing one is reported here instead of as a
  // missing function later.
  if (!SDL_GL_GetCurrentContext())
    throw vellum::core::Error("Cannot load OpenGL ES: no context is current on this thread");
  // The table is filled on its own first: if a lookup throws halfway, it is freed and no
  // half-loaded binding exists.
  auto fns = std::make_unique<Functions>();
// Each row becomes a lookup by its GL name. For activeTexture the string is "glActiveTexture", and
// a null answer throws an error that names that function.
#define LOOM_GL_LOAD(member, name, type)                                                 \
  fns->member = reinterpret_cast<type>(SDL_GL_GetProcAddress(#name));                   \
  if (!fns->member)                                                                     \
    throw vellum::core::Error(std::string("Cannot load OpenGL ES: the context lacks ") + \
                              #name);
  LOOM_GL_FUNCTIONS(LOOM_GL_LOAD)
#undef LOOM_GL_LOAD
  auto gl = vellum::core::make<GL>();
  // From here on a non-null table means that every pointer in it was found, which is why fn checks
  // the table and not the single function.
  gl->_fn = std::move(fns);
  return gl;
}

const vellum::core::Ref<GL>& GL::current() {
  // The reference is to the shared slot itself, so it shows a later set_current; a caller that
  // needs the same binding throughout should copy the Ref.
  return installed();
}

void GL::set_current(vellum::core::Ref<GL> gl) {
  // Passing null uninstalls the binding. The slot's reference to the previous one is given up
  // here.
  installed() = std::move(gl);
}

// The wrappers come through here, so calling one on a GL made without load throws instead of
// jumping through a null pointer. The name serves the error message only and does not select the
// function.
const GL::Functions& GL::fn(const char* name) const {
  if (!_fn)
    throw vellum::core::Error(std::string("OpenGL ES call ") + name +
                              " on a binding that was not loaded");
  return *_fn;
}

namespace {

// GL's gen functions fill an array; this asks for an array of one. The id starts at 0, so a call
// that fails without writing returns 0, which is not a name GL hands out.
GL::Handle genOne(void (*gen)(GLsizei, GLuint*)) {
  GLuint id = 0;
  gen(1, &id);
  return id;
}

}  // namespace

GL::Handle GL::createProgram() { return fn("createProgram").createProgram(); }
void GL::deleteProgram(Handle program) { fn("deleteProgram").deleteProgram(program); }
GL::Handle GL::createShader(uint32_t type) { return fn("createShader").createShader(type); }
void GL::shaderSource(Handle shader, const std::string& source) {
  const GLchar* text = source.c_str();
  // The length is passed explicitly, so GL does not search for a terminator. GL copies the text
  // during the call, so the string may go away afterwards.
  const GLint length = static_cast<GLint>(source.size());
  fn("shaderSource").shaderSource(shader, 1, &text, &length);
}
// Failure does not throw: ask getShaderParameter for COMPILE_STATUS, then read getShaderInfoLog
// for the reason.
void GL::compileShader(Handle shader) { fn("compileShader").compileShader(shader); }
int32_t GL::getShaderParameter(Handle shader, uint32_t name) {
  // Starting at 0 means that a query GL rejects reads as 0, which for COMPILE_STATUS is the same
  // as failure.
  GLint value = 0;
  fn("getShaderParameter").getShaderiv(shader, name, &value);
  return value;
}
std::string GL::getShaderInfoLog(Handle shader) {
  const auto& f = fn("getShaderInfoLog");
  GLint length = 0;
  f.getShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // With no log the length is 0, and returning early skips a pointless second call.
  if (length <= 0) return {};
  std::vector<GLchar> log(static_cast<size_t>(length));
  GLsizei written = 0;
  f.getShaderInfoLog(shader, length, &written, log.data());
  // The length asked for counts the terminating null and the written count does not: a log of
  // "abc" gives 4 and 3. Building the string from the written count keeps the null out of it.
  return std::string(log.data(), static_cast<size_t>(written));
}
void GL::attachShader(Handle program, Handle shader) {
  fn("attachShader").attachShader(program, shader);
}
// A shader still attached to a program is only marked for deletion and lives until it is detached
// or the program goes, so it may be deleted right after linking.
void GL::deleteShader(Handle shader) { fn("deleteShader").deleteShader(shader); }
// As with compiling, the outcome has to be read back, here through getProgramParameter with
// LINK_STATUS.
void GL::linkProgram(Handle program) { fn("linkProgram").linkProgram(program); }
int32_t GL::getProgramParameter(Handle program, uint32_t name) {
  GLint value = 0;
  fn("getProgramParameter").getProgramiv(program, name, &value);
  return value;
}
std::string GL::getProgramInfoLog(Handle program) {
  const auto& f = fn("getProgramInfoLog");
  GLint length = 0;
  // The two steps match getShaderInfoLog: ask for the size with its null, then keep only the
  // characters written.
  f.getProgramiv(program, GL_INFO_LOG_LENGTH, &length);
  if (length <= 0) return {};
  std::vector<GLchar> log(static_cast<size_t>(length));
  GLsizei written = 0;
  f.getProgramInfoLog(program, length, &written, log.data());
  return std::string(log.data(), static_cast<size_t>(written));
}
void GL::useProgram(Handle program) { fn("useProgram").useProgram(program); }
// Gives -1 when the linked program has no active attribute of that name, which includes one the
// shader compiler removed as unused.
int32_t GL::getAttribLocation(Handle program, const std::string& name) {
  return fn("getAttribLocation").getAttribLocation(program, name.c_str());
}
// Also -1 for an unknown or unused name, but the uniform setters ignore that location silently, so
// such a result needs no special case.
int32_t GL::getUniformLocation(Handle program, const std::string& name) {
  return fn("getUniformLocation").getUniformLocation(program, name.c_str());
}
// The uniform setters act on the program in use, not on the one the location was asked from, so
// useProgram has to come first.
void GL::uniform1f(int32_t location, float value) { fn("uniform1f").uniform1f(location, value); }
void GL::uniform1i(int32_t location, int32_t value) { fn("uniform1i").uniform1i(location, value); }
void GL::uniform2f(int32_t location, float x, float y) {
  fn("uniform2f").uniform2f(location, x, y);
}

// The new name becomes a framebuffer object when it is first bound; the same holds for the
// textures, renderbuffers and buffers created below.
GL::Handle GL::createFramebuffer() { return genOne(fn("createFramebuffer").genFramebuffers); }
void GL::bindFramebuffer(uint32_t target, Handle framebuffer) {
  fn("bindFramebuffer").bindFramebuffer(target, framebuffer);
}
void GL::deleteFramebuffer(Handle framebuffer) {
  // GL takes an array of names, and the address of the parameter serves as an array of one.
  // Deleting 0 does nothing.
  fn("deleteFramebuffer").deleteFramebuffers(1, &framebuffer);
}
// Compare the answer with FRAMEBUFFER_COMPLETE after attaching and before drawing; drawing to an
// incomplete framebuffer only raises a GL error.
uint32_t GL::checkFramebufferStatus(uint32_t target) {
  return fn("checkFramebufferStatus").checkFramebufferStatus(target);
}
void GL::framebufferTexture2D(uint32_t target, uint32_t attachment, uint32_t textureTarget,
                              Handle texture, int32_t level) {
  fn("framebufferTexture2D").framebufferTexture2D(target, attachment, textureTarget, texture, level);
}
void GL::framebufferRenderbuffer(uint32_t target, uint32_t attachment, uint32_t renderbufferTarget,
                                 Handle renderbuffer) {
  fn("framebufferRenderbuffer")
      .framebufferRenderbuffer(target, attachment, renderbufferTarget, renderbuffer);
}
GL::Handle GL::createTexture() { return genOne(fn("createTexture").genTextures); }
void GL::bindTexture(uint32_t target, Handle texture) {
  fn("bindTexture").bindTexture(target, texture);
}
void GL::deleteTexture(Handle texture) { fn("deleteTexture").deleteTextures(1, &texture); }
// The unit is TEXTURE0 plus an index, while a sampler uniform takes the bare index: for the second
// unit pass TEXTURE0 + 1 here and 1 to uniform1i.
void GL::activeTexture(uint32_t unit) { fn("activeTexture").activeTexture(unit); }
// Null pixels reserve the storage with undefined contents. Otherwise rows are read at GL's unpack
// alignment, 4 by default: an RGB row 3 pixels wide has 9 bytes but takes up 12.
void GL::texImage2D(uint32_t target, int32_t level, int32_t internalFormat, int32_t width,
                    int32_t height, int32_t border, uint32_t format, uint32_t type,
                    const void* pixels) {
  fn("texImage2D")
      .texImage2D(target, level, internalFormat, width, height, border, format, type, pixels);
}
void GL::texParameteri(uint32_t target, uint32_t name, int32_t value) {
  fn("texParameteri").texParameteri(target, name, value);
}
GL::Handle GL::createRenderbuffer() { return genOne(fn("createRenderbuffer").genRenderbuffers); }
void GL::bindRenderbuffer(uint32_t target, Handle renderbuffer) {
  fn("bindRenderbuffer").bindRenderbuffer(target, renderbuffer);
}
void GL::deleteRenderbuffer(Handle renderbuffer) {
  fn("deleteRenderbuffer").deleteRenderbuffers(1, &renderbuffer);
}
// Sizes the renderbuffer bound to the target, so bindRenderbuffer has to come before it.
void GL::renderbufferStorage(uint32_t target, uint32_t internalFormat, int32_t width,
                             int32_t height) {
  fn("renderbufferStorage").renderbufferStorage(target, internalFormat, width, height);
}

GL::Handle GL::createBuffer() { return genOne(fn("createBuffer").genBuffers); }
void GL::bindBuffer(uint32_t target, Handle buffer) { fn("bindBuffer").bindBuffer(target, buffer); }
void GL::deleteBuffer(Handle buffer) { fn("deleteBuffer").deleteBuffers(1, &buffer); }
// The data comes before the size here, the reverse of glBufferData. Null data reserves the bytes
// without filling them, and existing contents of the bound buffer are replaced.
void GL::bufferData(uint32_t target, const void* data, size_t bytes, uint32_t usage) {
  fn("bufferData").bufferData(target, static_cast<GLsizeiptr>(bytes), data, usage);
}
void GL::vertexAttribPointer(uint32_t index, int32_t size, uint32_t type, bool normalized,
                             int32_t stride, size_t offset) {
  // In ES 2.0 the pointer of a bound array buffer is an offset into it.
  fn("vertexAttribPointer")
      .vertexAttribPointer(index, size, type, normalized ? GL_TRUE : GL_FALSE, stride,
                           reinterpret_cast<const void*>(offset));
}
// The index is unsigned, so a location of -1 would become 4294967295 and raise a GL error; check
// the result of getAttribLocation first.
void GL::enableVertexAttribArray(uint32_t index) {
  fn("enableVertexAttribArray").enableVertexAttribArray(index);
}
// The count is in vertices, not shapes: two separate triangles need 6.
void GL::drawArrays(uint32_t mode, int32_t first, int32_t count) {
  fn("drawArrays").drawArrays(mode, first, count);
}
void GL::viewport(int32_t x, int32_t y, int32_t width, int32_t height) {
  fn("viewport").viewport(x, y, width, height);
}
void GL::clearColor(float r, float g, float b, float a) { fn("clearColor").clearColor(r, g, b, a); }
void GL::clear(uint32_t mask) { fn("clear").clear(mask); }
// Writes 4 bytes a pixel, so the caller must provide width * height * 4 bytes: 800 by 600 needs
// 1,920,000. The bottom row comes first.
void GL::readPixels(int32_t x, int32_t y, int32_t width, int32_t height, void* pixels) {
  fn("readPixels").readPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
}
// Reading an error also clears it, and several may be waiting, so call until NO_ERROR to empty
// them.
uint32_t GL::getError() { return fn("getError").getError(); }
std::string GL::getString(uint32_t name) {
  const GLubyte* s = fn("getString").getString(name);
  // GL answers null for a name it does not accept, which would be undefined behaviour for
  // std::string. The text is copied, so the result does not depend on the context living on.
  return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
}

}  // namespace loom::graphics

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "vellum/core/Object.h"

namespace loom::graphics {

// The OpenGL ES 2.0 binding: the calls and constants the engine's GL stages use, named as in
// OpenGL ES without the gl and GL_ prefixes (createProgram for glCreateProgram, objects made by
// glGen* one at a time). `load` takes the functions of the context current on this thread
// through SDL_GL_GetProcAddress. The operations are virtual so that a test can stand a
// recording binding in for the real one.
//
// The game's window is drawn on the CPU and makes no GL context, so nothing loads a binding
// there and `current` stays empty: OpenGLView::isSupported() is false.
class GL : public vellum::core::Object {
 public:
  // A GL object name; 0 is none (the default framebuffer, no program).
  using Handle = uint32_t;

  // ---- constants (OpenGL ES 2.0 values)
  static constexpr uint32_t DEPTH_BUFFER_BIT = 0x00000100;
  static constexpr uint32_t COLOR_BUFFER_BIT = 0x00004000;
  static constexpr uint32_t TRIANGLES = 0x0004;
  static constexpr uint32_t NO_ERROR = 0;
  static constexpr uint32_t FLOAT = 0x1406;
  static constexpr uint32_t UNSIGNED_BYTE = 0x1401;
  static constexpr uint32_t RGB = 0x1907;
  static constexpr uint32_t RGBA = 0x1908;
  static constexpr uint32_t VERSION = 0x1F02;
  static constexpr uint32_t RENDERER = 0x1F01;
  static constexpr uint32_t FRAGMENT_SHADER = 0x8B30;
  static constexpr uint32_t VERTEX_SHADER = 0x8B31;
  static constexpr uint32_t COMPILE_STATUS = 0x8B81;
  static constexpr uint32_t LINK_STATUS = 0x8B82;
  static constexpr uint32_t ARRAY_BUFFER = 0x8892;
  static constexpr uint32_t STATIC_DRAW = 0x88E4;
  static constexpr uint32_t TEXTURE_2D = 0x0DE1;
  static constexpr uint32_t TEXTURE0 = 0x84C0;
  static constexpr uint32_t TEXTURE_MAG_FILTER = 0x2800;
  static constexpr uint32_t TEXTURE_MIN_FILTER = 0x2801;
  static constexpr uint32_t TEXTURE_WRAP_S = 0x2802;
  static constexpr uint32_t TEXTURE_WRAP_T = 0x2803;
  static constexpr uint32_t NEAREST = 0x2600;
  static constexpr uint32_t CLAMP_TO_EDGE = 0x812F;
  static constexpr uint32_t FRAMEBUFFER = 0x8D40;
  static constexpr uint32_t RENDERBUFFER = 0x8D41;
  static constexpr uint32_t FRAMEBUFFER_COMPLETE = 0x8CD5;
  static constexpr uint32_t COLOR_ATTACHMENT0 = 0x8CE0;
  static constexpr uint32_t DEPTH_ATTACHMENT = 0x8D00;
  static constexpr uint32_t DEPTH_COMPONENT16 = 0x81A5;

  GL();
  ~GL() override;

  // The functions of the current context (one that SDL made). Raises Error when there is no
  // current context or it lacks a function, naming it.
  static vellum::core::Ref<GL> load();

  // The binding GL stages use; none unless a program (or a test) installed one.
  static const vellum::core::Ref<GL>& current();
  static void set_current(vellum::core::Ref<GL> gl);

  // ---- programs and shaders
  virtual Handle createProgram();
  virtual void deleteProgram(Handle program);
  virtual Handle createShader(uint32_t type);
  virtual void shaderSource(Handle shader, const std::string& source);
  virtual void compileShader(Handle shader);
  virtual int32_t getShaderParameter(Handle shader, uint32_t name);
  virtual std::string getShaderInfoLog(Handle shader);
  virtual void attachShader(Handle program, Handle shader);
  virtual void deleteShader(Handle shader);
  virtual void linkProgram(Handle program);
  virtual int32_t getProgramParameter(Handle program, uint32_t name);
  virtual std::string getProgramInfoLog(Handle program);
  virtual void useProgram(Handle program);
  virtual int32_t getAttribLocation(Handle program, const std::string& name);
  virtual int32_t getUniformLocation(Handle program, const std::string& name);
  virtual void uniform1f(int32_t location, float value);
  virtual void uniform1i(int32_t location, int32_t value);
  virtual void uniform2f(int32_t location, float x, float y);

  // ---- framebuffers, textures, renderbuffers
  virtual Handle createFramebuffer();
  virtual void bindFramebuffer(uint32_t target, Handle framebuffer);
  virtual void deleteFramebuffer(Handle framebuffer);
  virtual uint32_t checkFramebufferStatus(uint32_t target);
  virtual void framebufferTexture2D(uint32_t target, uint32_t attachment, uint32_t textureTarget,
                                    Handle texture, int32_t level);
  virtual void framebufferRenderbuffer(uint32_t target, uint32_t attachment,
                                       uint32_t renderbufferTarget, Handle renderbuffer);
  virtual Handle createTexture();
  virtual void bindTexture(uint32_t target, Handle texture);
  virtual void deleteTexture(Handle texture);
  virtual void activeTexture(uint32_t unit);
  // `pixels` may be null (storage only).
  virtual void texImage2D(uint32_t target, int32_t level, int32_t internalFormat, int32_t width,
                          int32_t height, int32_t border, uint32_t format, uint32_t type,
                          const void* pixels);
  virtual void texParameteri(uint32_t target, uint32_t name, int32_t value);
  virtual Handle createRenderbuffer();
  virtual void bindRenderbuffer(uint32_t target, Handle renderbuffer);
  virtual void deleteRenderbuffer(Handle renderbuffer);
  virtual void renderbufferStorage(uint32_t target, uint32_t internalFormat, int32_t width,
                                   int32_t height);

  // ---- buffers and drawing
  virtual Handle createBuffer();
  virtual void bindBuffer(uint32_t target, Handle buffer);
  virtual void deleteBuffer(Handle buffer);
  virtual void bufferData(uint32_t target, const void* data, size_t bytes, uint32_t usage);
  virtual void vertexAttribPointer(uint32_t index, int32_t size, uint32_t type, bool normalized,
                                   int32_t stride, size_t offset);
  virtual void enableVertexAttribArray(uint32_t index);
  virtual void drawArrays(uint32_t mode, int32_t first, int32_t count);
  virtual void viewport(int32_t x, int32_t y, int32_t width, int32_t height);
  virtual void clearColor(float r, float g, float b, float a);
  virtual void clear(uint32_t mask);
  // Reads RGBA bytes of the bound framebuffer into `pixels` (width x height x 4 bytes).
  virtual void readPixels(int32_t x, int32_t y, int32_t width, int32_t height, void* pixels);
  virtual uint32_t getError();
  virtual std::string getString(uint32_t name);

 private:
  struct Functions;
  std::unique_ptr<Functions> _fn;
  const Functions& fn(const char* name) const;
};

}  // namespace loom::graphics

/*
 * Uploads frames to one streaming texture and copies it over the whole window. Without an SDL
 * renderer from init, present returns at once. _shown and _shownValid remember the last frame
 * sent, so present can drop an identical one; a new texture or destroy clears that memory.
 */
#include "loom/graphics/Renderer.h"

#include <SDL.h>

#include <cstring>

#include "vellum/core/Reflect.h"
#include "vellum/display/BitmapData.h"

namespace loom::graphics {

VELLUM_DEFINE_CLASS(loom::graphics::Renderer, "loom.graphics.Renderer", vellum::core::Object) {
  c.accessor("type", &Renderer::get_type);
}

Renderer::~Renderer() {
  destroy();
}

void Renderer::init(SDL_Window* window, bool vsync, bool hardware) {
  _type = hardware ? RendererType::CONSOLE : RendererType::CAIRO;
  if (!window) return;
  Uint32 flags = vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  // Any renderer that can copy a texture serves: the picture is composed on the CPU.
  _sdlRenderer = SDL_CreateRenderer(window, -1, flags);
  // The first attempt fails when no driver matches the flags, so the retry asks for software and
  // drops vsync.
  if (!_sdlRenderer) _sdlRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!_sdlRenderer) return;
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(_sdlRenderer, &info) == 0)
    _vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
}

void Renderer::present(const vellum::display::BitmapData& frame) {
  if (!_sdlRenderer || frame.disposed() || frame.width() <= 0 || frame.height() <= 0) return;
  if (!_texture || _textureWidth != frame.width() || _textureHeight != frame.height()) {
    if (_texture) SDL_DestroyTexture(_texture);
    _texture = SDL_CreateTexture(_sdlRenderer, SDL_PIXELFORMAT_ARGB8888,
                                 SDL_TEXTUREACCESS_STREAMING, frame.width(), frame.height());
    _textureWidth = frame.width();
    _textureHeight = frame.height();
    // A new texture holds no picture, so even pixels equal to the last frame must be uploaded.
    _shownValid = false;
    if (!_texture) return;
  }
  const size_t count = static_cast<size_t>(frame.width()) * static_cast<size_t>(frame.height());
  // The size check comes first because memcmp reads count pixels from both buffers: 800x600 gives
  // 480000 pixels, 1920000 bytes.
  if (_shownValid && _shown.size() == count &&
      std::memcmp(_shown.data(), frame.data(), count * sizeof(uint32_t)) == 0)
    return;
  _shown.assign(frame.data(), frame.data() + count);
  _shownValid = true;
  ++_presented;
  SDL_UpdateTexture(_texture, nullptr, frame.data(), frame.width() * 4);
  SDL_RenderClear(_sdlRenderer);
  SDL_RenderCopy(_sdlRenderer, _texture, nullptr, nullptr);
  SDL_RenderPresent(_sdlRenderer);
}

void Renderer::destroy() {
  // The texture goes before the renderer, since destroying an SDL renderer also frees its
  // textures.
  if (_texture) SDL_DestroyTexture(_texture);
  _texture = nullptr;
  _shownValid = false;
  _shown = {};
  if (_sdlRenderer) SDL_DestroyRenderer(_sdlRenderer);
  _sdlRenderer = nullptr;
}

}  // namespace loom::graphics

// Reads one pixel of the frame back, so that the renderer has done all the frame's work before the call returns:
// a display needs the pixels of every frame it shows, but SDL's offscreen video driver never takes them, and
// an OpenGL driver there may leave the work queued (and what it uses held) until something reads them.
#pragma once

#include <SDL.h>

#include <cstdint>

inline std::uint32_t readOnePixel(SDL_Renderer* sdl) {
    std::uint32_t pixel = 0;
    const SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(sdl, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, sizeof pixel);
    return pixel;
}

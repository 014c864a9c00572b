#pragma once
// The OpenGL 3.3 core context of one device, on its SDL window.
#include <memory>

struct SDL_Window;

namespace port::d3d8 {

class GlContext {
public:
    // Null when the window cannot hold such a context.
    static std::unique_ptr<GlContext> Create(SDL_Window* window);
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    // Full screen is the desktop's mode, the window covering its display; swaps wait for
    // one refresh there, none in a window.
    void SetFullScreen(bool fullScreen);
    static void WindowSize(SDL_Window* window, int* width, int* height);
    void WindowSize(int* width, int* height) const { WindowSize(window_, width, height); }
    void Swap();

private:
    GlContext(SDL_Window* window, void* context);

    SDL_Window* window_;
    void* context_;
};

} // namespace port::d3d8

/*
 * Makes an OpenGL context on an SDL window that the caller owns, switches that window between full
 * screen and windowed, and shows finished frames. Create is the way to an instance, since the
 * constructor is private; the destructor deletes the context and leaves the window alone.
 */
#include "Port/d3d8/glcontext.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace port::d3d8 {

std::unique_ptr<GlContext> GlContext::Create(SDL_Window* window)
{
    if (!window || (SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL) == 0)
        return nullptr;
    // SDL reads these attributes when it creates the context, so they are set beforehand.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context)
        return nullptr;
    return std::unique_ptr<GlContext>(new GlContext(window, context));
}

GlContext::GlContext(SDL_Window* window, void* context) : window_(window), context_(context) {}

GlContext::~GlContext()
{
    SDL_GL_DeleteContext(context_);
}

void GlContext::SetFullScreen(bool fullScreen)
{
    // Without a window manager nothing answers the request for full screen, so the window
    // first covers its display by itself.
    SDL_Rect display;
    // A failed lookup gives a negative index, which falls back to display 0.
    if (fullScreen && SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &display) == 0) {
        SDL_SetWindowPosition(window_, display.x, display.y);
        SDL_SetWindowSize(window_, display.w, display.h);
    }
    SDL_SetWindowFullscreen(window_, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    SDL_GL_SetSwapInterval(fullScreen ? 1 : 0);
}

void GlContext::WindowSize(SDL_Window* window, int* width, int* height)
{
    // Counts pixels, which on a high-density display can outnumber the window's own units.
    SDL_GL_GetDrawableSize(window, width, height);
}

void GlContext::Swap()
{
    SDL_GL_SwapWindow(window_);
}

} // namespace port::d3d8

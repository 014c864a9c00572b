#pragma once
// The plain OpenGL side of the drawing benchmarks: a hidden window with a context of its
// own (sharing the engine's would leave state the engine does not expect) and a
// framebuffer of the screen's size to draw into.
#include "glquads.h"
#include "pixelsums.h"

#include <SDL2/SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// A texture of BGRA texels rowLength texels apart, linear filtered, without mipmaps.
inline GLuint MakePlainTexture(int width, int height, const void* texels, int rowLength, GLint address)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, texels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, address);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, address);
    return texture;
}

struct PlainScreen {
    int width, height;
    SDL_Window* window;
    SDL_GLContext context;
    GLuint framebuffer = 0, target = 0;

    PlainScreen(int screenWidth, int screenHeight)
        : width(screenWidth), height(screenHeight),
          window(SDL_CreateWindow("plain", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN)),
          context(window ? SDL_GL_CreateContext(window) : nullptr)
    {
        if (!context) {
            std::fprintf(stderr, "no second context: %s\n", SDL_GetError());
            std::exit(1);
        }
        target = MakePlainTexture(width, height, nullptr, 0, GL_CLAMP_TO_EDGE);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    ~PlainScreen()
    {
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
    }

    PlainScreen(const PlainScreen&) = delete;
    PlainScreen& operator=(const PlainScreen&) = delete;

    void MakeCurrent() { SDL_GL_MakeCurrent(window, context); }

    // Current, drawing into the framebuffer cleared to black, blending source alpha over.
    void BeginFrame()
    {
        MakeCurrent();
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glViewport(0, 0, width, height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendEquation(GL_FUNC_ADD);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glActiveTexture(GL_TEXTURE0);
    }

    // Everything drawn, the framebuffer let go.
    void EndFrame()
    {
        glBindVertexArray(0);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glFinish();
    }

    // The picture cleared to black.
    void Blank()
    {
        BeginFrame();
        EndFrame();
    }

    std::uint64_t PictureSum()
    {
        MakeCurrent();
        return FramebufferSum(framebuffer, width, height);
    }
};

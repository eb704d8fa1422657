// The floor of the windowed figures: the barest SDL2 + OpenGL program that shows
// frames. It opens a 1280 x 720 window with the game's context (3.3 core, 24-bit
// depth, 8-bit stencil, double buffered), turns the swap interval off, and for
// --frames N frames (default 600) polls events, clears and swaps. With
// CF_FRAME_TRACE=FILE it writes the same per-frame lines as the game's loop, so
// bench/run reads both alike (first shown frame, frame rate, CPU per frame).
//   bare_gl_loop [--frames N]
#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/loop/frame_trace.h"

int main(int argc, char** argv) {
    int frames = 600;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            frames = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "bare_gl_loop: unknown option %s (usage: bare_gl_loop [--frames N])\n", argv[i]);
            return 2;
        }
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "bare_gl_loop: no display: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_Window* window = SDL_CreateWindow("bare loop", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "bare_gl_loop: no OpenGL 3.3 core context: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_GL_SetSwapInterval(0);  // may fail under Xvfb; then it does not wait anyway
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window, &width, &height);

    {
        const std::unique_ptr<cf::FrameTrace> trace = cf::FrameTrace::fromEnvironment();
        bool quit = false;
        for (int frame = 0; frame < frames && !quit; ++frame) {
            const std::int64_t cpuStart = trace ? cf::FrameTrace::threadCpuNanoseconds() : 0;
            SDL_Event event;
            while (SDL_PollEvent(&event))
                if (event.type == SDL_QUIT) quit = true;
            glViewport(0, 0, width, height);
            glClearColor(0.02f, 0.02f, 0.06f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            const std::int64_t cpuSwapStart = trace ? cf::FrameTrace::threadCpuNanoseconds() : 0;
            SDL_GL_SwapWindow(window);
            if (trace) trace->presented(cpuStart, cpuSwapStart);
        }
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

// The peer of a cold start: an SDL2 program that does nothing but open a window, present one frame the way the
// SDL2 backend presents the program's frames, and exit. scripts/bench.sh times it as a whole process beside
// Tessel's start to its first presented frame.
//
// Usage: bench_empty_sdl [WIDTH HEIGHT]   (the client size; default 1004 x 748, Tessel's on a 1024 x 768 screen)
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv)
{
    int width = 1004;
    int height = 748;
    if (argc == 3) {
        width = std::atoi(argv[1]);
        height = std::atoi(argv[2]);
    }
    if (width <= 0 || height <= 0) {
        std::fprintf(stderr, "usage: bench_empty_sdl [WIDTH HEIGHT]\n");
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "bench_empty_sdl: SDL could not start: %s\n", SDL_GetError());
        return 1;
    }
    // The same window, renderer and texture as the SDL2 backend asks for.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Window* const window = SDL_CreateWindow("bench", 10, 10, width, height, SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    SDL_Renderer* const renderer = window != nullptr ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    SDL_Texture* const texture =
        renderer != nullptr
            ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, width, height)
            : nullptr;
    if (texture == nullptr) {
        std::fprintf(stderr, "bench_empty_sdl: no window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_PumpEvents();
    const std::vector<Uint16> frame(static_cast<std::size_t>(width) * height, 0x2104);
    SDL_UpdateTexture(texture, nullptr, frame.data(), width * 2);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

// Preloaded into a program the launch benchmark starts (LD_PRELOAD): the first SDL_RenderPresent, once it
// returns, writes the monotonic clock's time in nanoseconds to the file SORTMATCH_BENCH_PRESENT_MARK names, so
// the benchmark can tell process start to first presented frame for the game and the plain program alike,
// without either of them knowing.
#include <SDL.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

extern "C" void SDLCALL SDL_RenderPresent(SDL_Renderer* renderer) {
    using Present = void(SDLCALL*)(SDL_Renderer*);
    static Present next = [] {
        Present found = nullptr;
        void* symbol = dlsym(RTLD_NEXT, "SDL_RenderPresent");
        std::memcpy(&found, &symbol, sizeof found);
        return found;
    }();
    static bool marked = false;
    if (next) next(renderer);
    if (marked) return;
    marked = true;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const char* file = std::getenv("SORTMATCH_BENCH_PRESENT_MARK");
    if (!file || !*file) return;
    if (std::FILE* out = std::fopen(file, "w")) {
        std::fprintf(out, "%lld\n", static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec);
        std::fclose(out);
    }
}

// Stand-in for SDL's header in the desktop build of platform/android.cpp: only the declarations that file uses,
// as SDL 2 declares them for Android. The test defines them.
#pragma once

#include <cstddef>

#define SDL_HINT_NO_SIGNAL_HANDLERS "SDL_NO_SIGNAL_HANDLERS"

extern "C" {
typedef enum { SDL_FALSE = 0, SDL_TRUE = 1 } SDL_bool;
SDL_bool SDL_SetHint(const char* name, const char* value);
void* SDL_LoadFile(const char* file, std::size_t* datasize);
void SDL_free(void* mem);
const char* SDL_AndroidGetInternalStoragePath(void);
int SDL_main(int argc, char* argv[]);
}

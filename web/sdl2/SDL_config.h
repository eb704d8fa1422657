/* SDL's configuration for the web build: SDL's own Emscripten configuration, plus
   what SDL's CMake finds in Debian's Emscripten (3.1.6) with threads off. The web
   dependencies build SDL from web/sdl2/sources.txt with this header instead of running
   SDL's CMake, whose ~300 compiler probes take most of the web setup's time. */
#ifndef SDL_config_h_
#define SDL_config_h_

#include "SDL_config_emscripten.h"

/* The C library Emscripten gives. */
#define HAVE_LIBC 1
#define HAVE_FLOAT_H 1
#define HAVE_STDDEF_H 1
#define HAVE_FOPEN64 1
#define HAVE_GETAUXVAL 1
#define HAVE_INDEX 1
#define HAVE_RINDEX 1
#define HAVE_O_CLOEXEC 1
#define HAVE_POLL 1
#define HAVE_STRCASESTR 1
#define HAVE__EXIT 1

/* No threads, so no atomics of SDL's own; nothing to load at run time. */
#define SDL_ATOMIC_DISABLED 1
#undef SDL_LOADSO_DLOPEN
#define SDL_LOADSO_DISABLED 1
#define SDL_LOADSO_DUMMY 1

/* The dummy and offscreen video drivers (the command line under node), the virtual
   joystick and the dummy haptic driver, as SDL's CMake enables them. */
#undef SDL_HAPTIC_DISABLED
#define SDL_HAPTIC_DUMMY 1
#undef SDL_HIDAPI_DISABLED
#define SDL_JOYSTICK_VIRTUAL 1
#define SDL_VIDEO_DRIVER_DUMMY 1
#define SDL_VIDEO_DRIVER_OFFSCREEN 1

#endif

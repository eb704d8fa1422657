// The page converts no text between character sets. SDL_mixer reaches the C
// library's iconv only to read the tags of music files, and the game plays none:
// it mixes sounds it makes itself. Standing in for iconv keeps the C library's
// conversion tables for Chinese, Japanese and Korean text out of the download. A
// conversion asked for all the same is refused, as for a character set the library
// does not know, and SDL then gives up on that text.
#include <errno.h>
#include <iconv.h>

#include <cstddef>
#include <cstdint>

extern "C" {

iconv_t iconv_open(const char*, const char*) {
    errno = EINVAL;
    return reinterpret_cast<iconv_t>(static_cast<std::intptr_t>(-1));
}

std::size_t iconv(iconv_t, char**, std::size_t*, char**, std::size_t*) {
    errno = EBADF;
    return static_cast<std::size_t>(-1);
}

int iconv_close(iconv_t) { return 0; }

}  // extern "C"

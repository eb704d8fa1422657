// Game code on the operating system.
#include <unistd.h>

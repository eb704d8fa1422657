#pragma once
// What the program does to its standard streams before anything else.
namespace cf::app {

// A descriptor 0, 1 or 2 that the shell left closed (`2>&-`) gets /dev/null, so
// that no file the game opens later (the folder's lock, the progress) takes its
// number and fills with what is written to that stream. SIGPIPE is ignored: a
// reader of stderr that went away (`2>&1 | head -1`) makes writes fail quietly
// instead of killing the game before it has saved.
void prepareStandardStreams();

}  // namespace cf::app

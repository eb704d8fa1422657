#pragma once
// Output that did not arrive is a failure: `store dump > full-disk/backup.txt`
// must not pass for a backup. Called once, when the command is done.
namespace cf::app {

// Flushes standard output. When that or any earlier write to it failed, says so
// in one line on standard error and returns 1 (or `exitCode` when that already
// tells of a failure); otherwise returns `exitCode`.
int finishStandardOutput(int exitCode);

}  // namespace cf::app

// The replay reader on any bytes: it must return a recording or one error line,
// never crash, hang, leak or read out of bounds; a recording it accepts writes
// back to text that reads the same.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string_view>

#include "replay/replay_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const cf::replay::ReplayRead read = cf::replay::parseReplay(text, "fuzz.rec");
    if (read.replay.has_value() == !read.error.empty()) std::abort();  // exactly one of the two
    if (read.error.find('\n') != std::string::npos) std::abort();      // one line
    if (!read.replay) return 0;
    std::ostringstream written;
    cf::replay::writeReplay(written, *read.replay);
    const cf::replay::ReplayRead again = cf::replay::parseReplay(written.str(), "again.rec");
    if (!again.replay || again.replay->frames.size() != read.replay->frames.size()) std::abort();
    std::ostringstream rewritten;
    cf::replay::writeReplay(rewritten, *again.replay);
    if (rewritten.str() != written.str()) std::abort();  // what it writes it reads back exactly
    return 0;
}

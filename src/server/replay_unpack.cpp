// zlib inflation in bounded steps.
#include "server/replay_unpack.h"

#include <zlib.h>

#include "board/base64url.h"
#include "board/signing.h"

namespace cf::server {

// Inflates into a fixed buffer and appends each piece only after its size has been checked, so the
// result never grows past cap. Bytes are handed out only with state Ok; the other outcomes come
// back empty.
InflateResult inflateCapped(std::string_view compressed, std::size_t cap) {
    InflateResult result;
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return result;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    stream.avail_in = static_cast<uInt>(compressed.size());
    char chunk[64 * 1024];
    int code = Z_OK;
    while (code == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        code = inflate(&stream, Z_NO_FLUSH);
        if (code != Z_OK && code != Z_STREAM_END) break;
        const std::size_t produced = sizeof chunk - stream.avail_out;
        // The test comes before the append. With a cap of 100000, a first piece of 65536 bytes is
        // kept, and a second full one would make 131072, so the answer is TooLarge. A stream of
        // exactly cap bytes still passes.
        if (result.bytes.size() + produced > cap) {
            inflateEnd(&stream);
            result.state = InflateResult::State::TooLarge;
            result.bytes.clear();
            return result;
        }
        result.bytes.append(chunk, produced);
        if (code == Z_OK && produced == 0 && stream.avail_in == 0) break;  // input ends before the stream does
    }
    inflateEnd(&stream);
    // Only a whole stream, with nothing after it, is a recording.
    result.state =
        code == Z_STREAM_END && stream.avail_in == 0 ? InflateResult::State::Ok : InflateResult::State::Broken;
    // The pieces of a broken stream are dropped, so a caller cannot take half a recording for a
    // whole one.
    if (result.state != InflateResult::State::Ok) result.bytes.clear();
    return result;
}

std::string recordingIdentity(std::string_view file) {
    std::string kept;
    kept.reserve(file.size());
    while (!file.empty()) {
        const std::size_t end = file.find('\n');
        std::string_view line = file.substr(0, end);
        file = end == std::string_view::npos ? std::string_view{} : file.substr(end + 1);
        if (line.starts_with("f ")) {
            // The search starts after "f ", so it finds the space behind SECONDS: "f 0.016 123456"
            // is kept as "f 0.016". A line without that space stays whole.
            const std::size_t second = line.find(' ', 2);
            line = line.substr(0, second);  // "f SECONDS", without TICKS
        }
        // The newline is added even when the last line had none, so a file hashes the same with or
        // without its final newline.
        kept.append(line).push_back('\n');
    }
    return board::sha256Hex(kept);
}

namespace {

// Decoded and inflated, or the problem.
InflateResult inflateSent(std::string_view base64, std::size_t cap, board::Problem& problem) {
    const std::optional<std::string> compressed = board::decodeBase64(base64);
    if (!compressed) {
        problem = {400, "bad-field", "replay: not base64"};
        return {};
    }
    InflateResult inflated = inflateCapped(*compressed, cap);
    // The shift turns bytes into whole MiB for the message: 8388608 >> 20 is 8.
    if (inflated.state == InflateResult::State::TooLarge)
        problem = {413, "too-large", "replay: inflates past " + std::to_string(cap >> 20) + " MiB"};
    else if (inflated.state == InflateResult::State::Broken)
        problem = {422, "bad-replay", "replay: not a whole zlib stream"};
    return inflated;
}

}  // namespace

board::Problem checkSentReplay(std::string_view base64, std::size_t cap) {
    board::Problem problem{0, "", ""};
    const InflateResult inflated = inflateSent(base64, cap, problem);
    if (inflated.state != InflateResult::State::Ok) return problem;
    const std::string_view text = inflated.bytes;
    // The newline belongs to the prefix; without it version 1 would also match a file of version
    // 10.
    const std::string first = "colourflight-replay " + std::to_string(replay::kFormatVersion) + "\n";
    const bool ends = text.ends_with("\nend\n") || text.ends_with("\nend\r\n") || text.ends_with("\nend");
    if (!text.starts_with(first) || !ends) return {422, "bad-replay", "replay: not a whole replay file"};
    return problem;
}

Unpacked unpackReplay(std::string_view base64, std::size_t cap) {
    Unpacked out;
    InflateResult inflated = inflateSent(base64, cap, out.problem);
    if (inflated.state != InflateResult::State::Ok) return out;
    replay::ReplayRead read = replay::parseReplay(inflated.bytes, "replay");
    if (!read.replay) {
        out.problem = {422, "bad-replay", read.error};
        return out;
    }
    // The hash is taken over the inflated text, so the same recording compressed at another level
    // keeps its identity.
    out.sha256 = recordingIdentity(inflated.bytes);
    out.replay = std::move(read.replay);
    return out;
}

}  // namespace cf::server

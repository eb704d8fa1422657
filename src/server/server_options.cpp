// Reading the command line.
#include "server/server_options.h"

#include <unistd.h>
#include <charconv>

namespace cf::server {

namespace {

// The whole text has to be a number: "12x" fails because parsing stops before the end. Both bounds
// count as in range.
std::optional<double> number(const std::string& text, double low, double high) {
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < low || v > high) return std::nullopt;
    return v;
}

}  // namespace

const char* usageText() {
    return "usage: colourflight-board [serve] [--listen HOST:PORT] [--redis HOST:PORT[,...]] [--site DIR]\n"
           "                          [--threads N] [--player-rate R] [--address-rate R]\n"
           "                          [--read-timeout-s S] [--write-timeout-s S] [--port-file FILE]\n"
           "       colourflight-board verify [--redis HOST:PORT[,...]] [--consumer NAME] [--claim-idle-ms MS]\n"
           "                          [--chest-wait-s S] [--flight-slack-s S] [--drain]\n";
}

// Fills the defaults first, then walks the options in order, so a repeated option takes its last
// value. The first error stops the walk and is returned in line.error, with the earlier options
// already applied.
CommandLine parseCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    std::size_t i = 0;
    // The command word may be left out: the options then start at index 0 and the command stays
    // Serve.
    if (!args.empty() && (args[0] == "serve" || args[0] == "verify")) {
        line.command = args[0] == "verify" ? CommandLine::Command::Verify : CommandLine::Command::Serve;
        i = 1;
    }
    const bool verify = line.command == CommandLine::Command::Verify;
    char host[256] = "host";
    // One byte less than the buffer is offered, so the last one stays zero and ends a name that
    // was cut.
    gethostname(host, sizeof host - 1);
    // The process id keeps two verifiers on one host apart, as in "web1-4211" and "web1-4212".
    line.verify.consumer = std::string(host) + "-" + std::to_string(getpid());
    line.verify.redis = line.serve.redis;
    const auto fail = [&line](const std::string& why) {
        line.error = why;
        return line;
    };
    for (; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (option == "--help" || option == "-h") {
            line.command = CommandLine::Command::Help;
            return line;
        }
        // This option takes no value, so it must be handled before the next argument is consumed.
        // Under serve it falls through and ends as an unknown option.
        if (option == "--drain" && verify) {
            line.verify.drain = true;
            continue;
        }
        // From here on each option owns the argument after it, whatever that looks like: in
        // "--port-file --help" the second word is the file name.
        if (i + 1 >= args.size()) return fail(option + ": unknown option, or its value is missing");
        const std::string& value = args[++i];
        // On a bad number this sets line.error and yields 0, so the branches below can assign
        // without a test of their own; the check at the end of the loop body returns before that 0
        // is used.
        const auto numberIn = [&](double low, double high) {
            const std::optional<double> v = number(value, low, high);
            if (!v)
                line.error =
                    option + ": " + value + " is not a number in " + std::to_string(low) + ".." + std::to_string(high);
            return v.value_or(0.0);
        };
        // Both commands read this option, so the list goes to both option sets.
        if (option == "--redis") {
            const std::vector<RedisAddress> list = parseRedisAddresses(value);
            if (list.empty()) return fail("--redis: " + value + " is not HOST:PORT[,HOST:PORT...]");
            line.serve.redis = list;
            line.verify.redis = list;
        } else if (verify && option == "--consumer") {
            if (value.empty() || value.size() > 100) return fail("--consumer: a name of 1 to 100 characters");
            line.verify.consumer = value;
        } else if (verify && option == "--claim-idle-ms") {
            line.verify.claimIdleMs = static_cast<std::int64_t>(numberIn(0, 86400000));
        } else if (verify && option == "--chest-wait-s") {
            line.verify.rules.chestWaitS = static_cast<std::int64_t>(numberIn(0, 31536000));
        } else if (verify && option == "--flight-slack-s") {
            line.verify.rules.flightSlackS = static_cast<std::int64_t>(numberIn(0, 3153600000.0));
        } else if (!verify && option == "--listen") {
            // The last colon splits the value, so colons inside the host stay with the host. Port
            // 0 is accepted and leaves the choice of a port to the system.
            const std::size_t colon = value.rfind(':');
            const std::optional<double> port =
                colon == std::string::npos ? std::nullopt : number(value.substr(colon + 1), 0, 65535);
            if (colon == std::string::npos || colon == 0 || !port)
                return fail("--listen: " + value + " is not HOST:PORT");
            line.serve.host = value.substr(0, colon);
            line.serve.port = static_cast<int>(*port);
        } else if (!verify && option == "--site") {
            std::error_code ec;
            // With the error_code form a path that cannot be examined counts as no folder instead
            // of throwing.
            if (!std::filesystem::is_directory(value, ec)) return fail("--site: " + value + " is not a folder");
            line.serve.api.site = value;
        } else if (!verify && option == "--threads") {
            line.serve.threads = static_cast<int>(numberIn(1, 256));
        } else if (!verify && option == "--player-rate") {
            line.serve.api.playerRate = numberIn(0, 1e9);
            // The burst follows the rate but never drops below one request: a rate of 5 gives 10,
            // a rate of 0.2 gives 1 rather than 0.4.
            line.serve.api.playerBurst = std::max(1.0, 2 * line.serve.api.playerRate);
        } else if (!verify && option == "--address-rate") {
            line.serve.api.addressRate = numberIn(0, 1e9);
            line.serve.api.addressBurst = std::max(1.0, 2 * line.serve.api.addressRate);
        } else if (!verify && option == "--read-timeout-s") {
            // Seconds may have a fraction and become whole milliseconds: 2.5 gives 2500.
            line.serve.limits.readTimeout = std::chrono::milliseconds(static_cast<long>(numberIn(0.1, 3600) * 1000));
        } else if (!verify && option == "--write-timeout-s") {
            line.serve.limits.writeTimeout = std::chrono::milliseconds(static_cast<long>(numberIn(0.1, 3600) * 1000));
        } else if (!verify && option == "--port-file") {
            line.serve.portFile = value;
        } else {
            // An option of the other command also lands here, because each branch above tests
            // verify along with the name.
            return fail(option + ": unknown option" + (verify ? " for verify" : ""));
        }
        if (!line.error.empty()) return line;
    }
    return line;
}

}  // namespace cf::server

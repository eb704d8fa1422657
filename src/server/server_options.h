#pragma once
// The command line of colourflight-board:
//   colourflight-board [serve] [--listen 127.0.0.1:8080] [--redis HOST:PORT[,HOST:PORT...]]
//       [--site DIR] [--threads N] [--player-rate R] [--address-rate R] [--read-timeout-s S]
//       [--write-timeout-s S] [--port-file FILE]
//   colourflight-board verify [--redis ...] [--consumer NAME] [--claim-idle-ms MS]
//       [--chest-wait-s S] [--flight-slack-s S] [--drain]
// A bad option is one line on stderr and exit code 2.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "server/board_api.h"
#include "server/http_server.h"
#include "server/verifier.h"

namespace cf::server {

struct ServeOptions {
    std::string host = "127.0.0.1";
    int port = 8080;
    std::vector<RedisAddress> redis{{"127.0.0.1", 6379}};
    ApiOptions api;
    HttpLimits limits;
    int threads = 4;
    std::optional<std::filesystem::path> portFile;  // the port bound, written once listening (for --listen :0)
};

struct CommandLine {
    enum class Command { Serve, Verify, Help } command = Command::Serve;
    ServeOptions serve;
    VerifierOptions verify;
    std::string error;  // one line when the command line is bad
};

CommandLine parseCommandLine(const std::vector<std::string>& args);
const char* usageText();

}  // namespace cf::server

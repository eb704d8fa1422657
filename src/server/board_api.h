#pragma once
// The board's operations over HTTP (docs/board-protocol.md): the signature and
// clock checks, the rate limits, the body checks, then the store. Every refusal
// is one error body with a code; Redis out of reach is 503 and the server goes on.
// Each I/O thread keeps its own Redis connection.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "server/http_types.h"
#include "server/rate_limiter.h"
#include "server/redis_link.h"
#include "server/static_site.h"

namespace cf::server {

struct ApiOptions {
    std::optional<std::filesystem::path> site;         // the web build's site, served from "/"
    double playerRate = 20.0, playerBurst = 40.0;      // signed requests per player and second
    double addressRate = 200.0, addressBurst = 400.0;  // requests to /v1/ per address and second
};

class BoardApi {
public:
    BoardApi(std::vector<RedisAddress> redis, ApiOptions options);
    ~BoardApi();
    HttpResponse handle(const HttpRequest& request);

private:
    class RedisLink& link();
    HttpResponse route(const HttpRequest& request, const std::string& path, const std::string& query);

    std::vector<RedisAddress> redis_;
    ApiOptions options_;
    std::optional<StaticSite> site_;
    RateLimiter byPlayer_, byAddress_;
};

}  // namespace cf::server

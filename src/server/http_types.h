#pragma once
// A request as the board's handlers see it and the response they give: plain
// values, so the handlers are tested without a socket.
#include <map>
#include <string>
#include <vector>

namespace cf::server {

struct HttpRequest {
    std::string method;  // "GET", "POST", ...
    std::string target;  // path with query, as sent
    std::string body;
    std::string address;                         // the peer's IP address
    std::map<std::string, std::string> headers;  // names in lower case
    std::string header(const std::string& lowerName) const {
        const auto it = headers.find(lowerName);
        return it == headers.end() ? std::string() : it->second;
    }
};

struct HttpResponse {
    int status = 200;
    std::string contentType = "application/json";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string note;  // for the access log: the error code or what was done
};

}  // namespace cf::server

// Files of the site.
#include "server/static_site.h"

#include <fstream>
#include <iterator>
#include <sstream>

namespace cf::server {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::string> percentDecoded(const std::string& path) {
    std::string out;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] != '%') {
            out.push_back(path[i]);
            continue;
        }
        if (i + 2 >= path.size()) return std::nullopt;
        const int hi = hexDigit(path[i + 1]), lo = hexDigit(path[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
    }
    return out;
}

}  // namespace

std::string contentTypeOf(const std::filesystem::path& file) {
    const std::string ext = file.extension().string();
    if (ext == ".html" || ext == ".htm") return "text/html; charset=utf-8";
    if (ext == ".js" || ext == ".mjs") return "text/javascript";
    if (ext == ".wasm") return "application/wasm";
    if (ext == ".css") return "text/css";
    if (ext == ".json") return "application/json";
    if (ext == ".webmanifest") return "application/manifest+json";
    if (ext == ".png") return "image/png";
    if (ext == ".svg") return "image/svg+xml";
    if (ext == ".ico") return "image/x-icon";
    if (ext == ".txt") return "text/plain; charset=utf-8";
    return "application/octet-stream";
}

std::optional<HttpResponse> StaticSite::serve(const std::string& target, std::size_t maxBytes) const {
    std::string path = target.substr(0, target.find_first_of("?#"));
    const std::optional<std::string> decoded = percentDecoded(path);
    if (!decoded || decoded->empty() || decoded->front() != '/') return std::nullopt;
    std::string relative = decoded->substr(1);
    if (relative.empty() || relative.back() == '/') relative += "index.html";
    if (relative.find('\0') != std::string::npos || relative.find('\\') != std::string::npos) return std::nullopt;
    std::filesystem::path file;
    std::istringstream parts(relative);
    for (std::string part; std::getline(parts, part, '/');) {
        if (part.empty() || part == "." || part == "..") return std::nullopt;
        file /= part;
    }
    const std::filesystem::path full = root_ / file;
    std::error_code ec;
    // Not through a link out of the folder either.
    const std::filesystem::path real = std::filesystem::weakly_canonical(full, ec);
    const std::filesystem::path base = std::filesystem::weakly_canonical(root_, ec);
    if (ec) return std::nullopt;
    const auto [rootEnd, realIt] = std::mismatch(base.begin(), base.end(), real.begin(), real.end());
    if (rootEnd != base.end()) return std::nullopt;
    if (!std::filesystem::is_regular_file(real, ec) || std::filesystem::file_size(real, ec) > maxBytes)
        return std::nullopt;
    std::ifstream in(real, std::ios::binary);
    if (!in) return std::nullopt;
    HttpResponse r;
    r.body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    r.contentType = contentTypeOf(real);
    r.headers.push_back({"Cache-Control", "no-cache"});
    return r;
}

}  // namespace cf::server

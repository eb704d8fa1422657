#pragma once
// The web build's site from a folder, for GET and HEAD: "/" is index.html; a path
// with "..", a backslash, a NUL, or anything but a regular file inside the folder
// is not found. Content types by extension (wasm, js, html, data, ...).
#include <filesystem>
#include <optional>
#include <string>

#include "server/http_types.h"

namespace cf::server {

std::string contentTypeOf(const std::filesystem::path& file);

class StaticSite {
public:
    explicit StaticSite(std::filesystem::path root) : root_(std::move(root)) {}
    // The file's response, or nullopt when the path names nothing of the site.
    std::optional<HttpResponse> serve(const std::string& path, std::size_t maxBytes = 256u << 20) const;

private:
    std::filesystem::path root_;
};

}  // namespace cf::server

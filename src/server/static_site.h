#pragma once
// The web build's site from a folder, for GET and HEAD: "/" is index.html; a path
// with "..", a backslash, a NUL, or anything but a regular file inside the folder
// is not found. Content types by extension (wasm, js, html, data, ...).
//
// The build writes a brotli (.br) and a gzip (.gz) copy beside its files: a browser
// that takes one of those codings (Accept-Encoding, brotli first) gets the copy,
// with the original's type (so the game's code compiles while it arrives) and
// Content-Encoding; every file that has a copy is sent with Vary: Accept-Encoding.
// Names with their content's hash (colourflight.1a2b3c4d5e.wasm) never change, and
// browsers keep them for a year; every other file (index.html, the service worker,
// the manifest) is checked each time: "no-cache", with an ETag that an unchanged
// file answers with 304 and no body.
#include <filesystem>
#include <optional>
#include <string>

#include "server/http_types.h"

namespace cf::server {

std::string contentTypeOf(const std::filesystem::path& file);
// Whether a file name carries a content hash: "name.0123456789.ext", ten hex digits.
bool hasContentHash(const std::string& fileName);
// Whether an Accept-Encoding value takes `coding` ("br", "gzip"): named, or "*",
// with a weight above 0.
bool acceptsCoding(const std::string& acceptEncoding, const std::string& coding);

class StaticSite {
public:
    explicit StaticSite(std::filesystem::path root) : root_(std::move(root)) {}
    // The file's response to a GET, or nullopt when the path names nothing of the
    // site. `request` gives the target and the Accept-Encoding and If-None-Match
    // headers.
    std::optional<HttpResponse> serve(const HttpRequest& request, std::size_t maxBytes = 256u << 20) const;

private:
    // The file of the folder a path names, resolved and checked to be inside it.
    std::optional<std::filesystem::path> fileOf(const std::string& target) const;
    std::optional<std::filesystem::path> inside(const std::filesystem::path& full) const;
    std::filesystem::path root_;
};

}  // namespace cf::server

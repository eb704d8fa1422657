// Files of the site.
#include "server/static_site.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace cf::server {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Decodes in a single pass, so "%2541" becomes "%41" and is not decoded again. A percent sign
// without two hex digits behind it spoils the whole path.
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

std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Empty items are kept as empty strings: "a,,b" gives three items.
std::vector<std::string> listItems(const std::string& header) {
    std::vector<std::string> items;
    std::istringstream parts(header);
    for (std::string item; std::getline(parts, item, ',');) items.push_back(trimmed(item));
    return items;
}

std::string lowered(std::string text) {
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char above 127 can be.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// An item's weight: "br;q=0.5" is 0.5, "br" is 1; a weight that cannot be read is 0.
double weightOf(const std::string& item) {
    const std::size_t semicolon = item.find(';');
    if (semicolon == std::string::npos) return 1.0;
    const std::string parameter = lowered(trimmed(item.substr(semicolon + 1)));
    // A parameter other than q does not lower the weight.
    if (!parameter.starts_with("q=")) return 1.0;
    const std::string value = parameter.substr(2);
    char* end = nullptr;
    const double q = std::strtod(value.c_str(), &end);
    // The number must fill the rest of the item: "q=0.5x" stops at the x and weighs 0, as does an
    // empty "q=".
    return end == value.c_str() || *end != '\0' ? 0.0 : q;
}

// The ETag of the bytes sent: they change with the file's size or time, or the coding.
std::string entityTag(const std::filesystem::path& sent, const std::string& coding) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(sent, ec);
    const auto time = std::filesystem::last_write_time(sent, ec).time_since_epoch().count();
    char tag[96];
    // Size and time are written in hex, then the coding: a file of 4096 bytes sent as brotli gets
    // a tag that starts with "1000-" and ends with "-br", so two codings of one page never share a
    // tag.
    std::snprintf(tag, sizeof tag, "\"%llx-%llx%s%s\"", static_cast<unsigned long long>(size),
                  static_cast<unsigned long long>(time), coding.empty() ? "" : "-", coding.c_str());
    return tag;
}

bool matchesTag(const std::string& ifNoneMatch, const std::string& tag) {
    for (std::string item : listItems(ifNoneMatch)) {
        // The weak mark is dropped before comparing, so a tag that came back as W/"1000-5f" still
        // matches "1000-5f".
        if (item.starts_with("W/")) item = item.substr(2);
        if (item == "*" || item == tag) return true;
    }
    return false;
}

}  // namespace

// The comparison is case-sensitive: ".PNG" falls through to the general binary type.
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

// Looks for a dot, ten lowercase hex digits and a dot before the extension, as in
// "app.0123456789.js": the last dot is at 14, the other at 14 - 11 = 3. The length test also keeps
// that subtraction from wrapping below zero.
bool hasContentHash(const std::string& fileName) {
    const std::size_t extension = fileName.rfind('.');
    if (extension == std::string::npos || extension < 11 || extension + 1 == fileName.size()) return false;
    if (fileName[extension - 11] != '.') return false;
    return std::all_of(fileName.begin() + static_cast<std::ptrdiff_t>(extension - 10),
                       fileName.begin() + static_cast<std::ptrdiff_t>(extension),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

bool acceptsCoding(const std::string& acceptEncoding, const std::string& coding) {
    std::optional<double> named, any;
    for (const std::string& item : listItems(acceptEncoding)) {
        const std::string name = lowered(trimmed(item.substr(0, item.find(';'))));
        if (name == coding) named = weightOf(item);
        if (name == "*") any = weightOf(item);
    }
    // A coding's own entry beats the wildcard. For "gzip;q=0, *" gzip is refused although * would
    // allow it, while br is accepted through *. A coding matched by neither is refused.
    return named ? *named > 0.0 : any && *any > 0.0;
}

std::optional<std::filesystem::path> StaticSite::inside(const std::filesystem::path& full) const {
    std::error_code ec;
    // Not through a link out of the folder either.
    const std::filesystem::path real = std::filesystem::weakly_canonical(full, ec);
    if (ec) return std::nullopt;
    const std::filesystem::path base = std::filesystem::weakly_canonical(root_, ec);
    if (ec) return std::nullopt;
    // The paths are compared part by part, not as text, so "/srv/site2" does not count as inside
    // "/srv/site". Reaching the end of base means all of its parts matched.
    const auto [rootEnd, realIt] = std::mismatch(base.begin(), base.end(), real.begin(), real.end());
    if (rootEnd != base.end() || !std::filesystem::is_regular_file(real, ec)) return std::nullopt;
    return real;
}

std::optional<std::filesystem::path> StaticSite::fileOf(const std::string& target) const {
    // The query is cut off before decoding, so an encoded "%3F" stays part of the file name.
    const std::string path = target.substr(0, target.find_first_of("?#"));
    const std::optional<std::string> decoded = percentDecoded(path);
    if (!decoded || decoded->empty() || decoded->front() != '/') return std::nullopt;
    std::string relative = decoded->substr(1);
    // "/" becomes "index.html" and "/docs/" becomes "docs/index.html". "/docs" without the slash
    // names a folder, which inside() turns down.
    if (relative.empty() || relative.back() == '/') relative += "index.html";
    // A zero byte would end the name early in system calls, and a backslash separates folders on
    // some platforms.
    if (relative.find('\0') != std::string::npos || relative.find('\\') != std::string::npos) return std::nullopt;
    std::filesystem::path file;
    std::istringstream parts(relative);
    for (std::string part; std::getline(parts, part, '/');) {
        // This runs on the decoded text, so "%2e%2e" is caught like "..". A doubled slash gives an
        // empty part and is refused too.
        if (part.empty() || part == "." || part == "..") return std::nullopt;
        file /= part;
    }
    return inside(root_ / file);
}

// Finds the file, picks a compressed copy the client accepts, sets the caching headers and reads
// the body last. The result is empty when there is no such file, or when it is too large or cannot
// be read.
std::optional<HttpResponse> StaticSite::serve(const HttpRequest& request, std::size_t maxBytes) const {
    const std::optional<std::filesystem::path> file = fileOf(request.target);
    if (!file) return std::nullopt;
    // The build's compressed copies, brotli first.
    std::filesystem::path sent = *file;
    std::string coding;
    bool hasCopies = false;
    for (const char* candidate : {"br", "gzip"}) {
        const std::optional<std::filesystem::path> copy =
            inside(file->string() + (std::string(candidate) == "br" ? ".br" : ".gz"));
        if (!copy) continue;
        // Noted even when the client does not take this copy: the plain answer needs the Vary
        // header as well, or a cache could hand one client's coding to another.
        hasCopies = true;
        // The first accepted copy wins. Weights only decide whether a coding is acceptable, so
        // brotli goes out even if gzip has the higher weight.
        if (coding.empty() && acceptsCoding(request.header("accept-encoding"), candidate)) {
            sent = *copy;
            coding = candidate;
        }
    }
    std::error_code ec;
    // The limit applies to the bytes sent, so a large file can pass through its compressed copy.
    // file_size runs first and sets ec, which is why ec is tested after it.
    if (std::filesystem::file_size(sent, ec) > maxBytes || ec) return std::nullopt;
    HttpResponse r;
    // The type comes from the requested file, since the ".br" or ".gz" name of the copy would give
    // the general binary type.
    r.contentType = contentTypeOf(*file);
    if (!coding.empty()) r.headers.push_back({"Content-Encoding", coding});
    if (hasCopies) r.headers.push_back({"Vary", "Accept-Encoding"});
    // A name with a content hash may be cached for 365 days without asking again, so it needs no
    // ETag. Other files may be stored but must be checked with the server before each use.
    if (hasContentHash(file->filename().string())) {
        r.headers.push_back({"Cache-Control", "public, max-age=31536000, immutable"});
    } else {
        r.headers.push_back({"Cache-Control", "no-cache"});
        const std::string tag = entityTag(sent, coding);
        r.headers.push_back({"ETag", tag});
        // The answer leaves before the file is opened: a 304 carries the headers set so far and no
        // body.
        if (matchesTag(request.header("if-none-match"), tag)) {
            r.status = 304;
            r.note = "not modified";
            return r;
        }
    }
    std::ifstream in(sent, std::ios::binary);
    if (!in) return std::nullopt;
    r.body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return r;
}

}  // namespace cf::server

// HTTP through libcurl.
#include "board_client/board_http.h"

#include <curl/curl.h>

#include <cstdlib>
#include <mutex>

namespace cf::board {

namespace {

struct Reading {
    std::string body;
    bool tooLong = false;
    int retryAfter = 0;
    const std::atomic<bool>* cancel = nullptr;
};

// libcurl may call this many times for one answer, each time with the next piece. Anything but the
// full byte count makes curl_easy_perform fail, so `tooLong` is what later tells this refusal from
// other write errors. A body of exactly 1048576 bytes still passes; one more byte ends the
// transfer.
std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& reading = *static_cast<Reading*>(user);
    const std::size_t bytes = size * count;
    if (reading.body.size() + bytes > kMaxAnswerBytes) {
        reading.tooLong = true;
        return 0;  // ends the transfer
    }
    reading.body.append(data, bytes);
    return bytes;
}

// Called once per header line, which is not null-terminated, hence the copy. Only the name is
// lowered for the comparison, since header names ignore case. "Retry-After: 120" gives 120, as
// atoi skips the space; a value that does not start with a number gives 0.
std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto& reading = *static_cast<Reading*>(user);
    const std::string line(data, size * count);
    constexpr std::string_view kRetryAfter = "retry-after:";
    if (line.size() > kRetryAfter.size()) {
        std::string head = line.substr(0, kRetryAfter.size());
        for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (head == kRetryAfter) reading.retryAfter = std::atoi(line.c_str() + kRetryAfter.size());
    }
    return size * count;
}

// A nonzero return makes libcurl abort the transfer. It also calls this while no data moves, so a
// stalled exchange still notices `cancel`.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Reading*>(user)->cancel->load() ? 1 : 0;
}

}  // namespace

CurlTransport::CurlTransport() {
    static std::once_flag once;
    // Global set-up is per process, while each transport has a handle of its own.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    curl_ = curl_easy_init();
}

CurlTransport::~CurlTransport() { curl_easy_cleanup(static_cast<CURL*>(curl_)); }

HttpAnswer CurlTransport::exchange(const HttpRequest& request, const std::atomic<bool>& cancel) {
    HttpAnswer answer;
    auto* curl = static_cast<CURL*>(curl_);
    if (!curl) {
        answer.error = "libcurl could not start";
        return answer;
    }
    // Clears every option of the previous exchange, including pointers to its dead `Reading`, but
    // keeps open connections for reuse.
    curl_easy_reset(curl);
    Reading reading;
    reading.cancel = &cancel;
    curl_slist* headers = nullptr;
    for (const auto& [name, value] : request.headers)
        headers = curl_slist_append(headers, (name + ": " + value).c_str());
    if (request.method == "POST") headers = curl_slist_append(headers, "Content-Type: application/json");
    headers = curl_slist_append(headers, "Expect:");  // no 100-continue round trip
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect comes back as a plain 3xx answer, so the signed headers are not carried on to
    // another address.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps libcurl from using signals for timeouts, which would not suit a process with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, kExchangeTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reading);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &reading);
    // Progress calls are off by default; without this `onProgress` would not run and `cancel`
    // would go unseen.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &reading);
    if (request.method == "POST") {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // libcurl keeps this pointer without copying, so `request` must live until the transfer
        // ends. The explicit size lets the body hold zero bytes.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    }
    const CURLcode code = curl_easy_perform(curl);
    curl_slist_free_all(headers);
    // Only transport failures land here, with `status` left at 0 and any partial body dropped. A
    // 404 or 500 is CURLE_OK and goes back as a normal answer.
    if (code != CURLE_OK) {
        answer.error = reading.tooLong ? "the answer was too long" : curl_easy_strerror(code);
        return answer;
    }
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    answer.status = static_cast<int>(status);
    answer.body = std::move(reading.body);
    answer.retryAfterSeconds = reading.retryAfter;
    return answer;
}

}  // namespace cf::board

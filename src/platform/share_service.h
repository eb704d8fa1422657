#pragma once
// The device's share sheet and social-network composer, anchored at the last touch.
// The completion is called once, on the main thread, when the view closes.
#include <functional>
#include <string>

namespace cf {

// The only result a share view reports: the view was closed.
enum class ShareResult { CLOSED };
inline const char* shareResultName(ShareResult) { return "CLOSED"; }

struct ShareRequest {
    enum class Kind { ShareSheet, Facebook };
    Kind kind = Kind::ShareSheet;
    std::string text;  // empty for the Facebook composer
    std::string link;
};

class ShareService {
public:
    virtual ~ShareService() = default;
    virtual bool isFacebookShareAvailable() const = 0;
    virtual void anchorPopoversAtLastTouch() = 0;
    virtual void share(const ShareRequest& request, std::function<void(ShareResult)> closed) = 0;
};

}  // namespace cf

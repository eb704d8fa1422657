#pragma once
// The share sheet on the web: the browser's Web Share API where it has one
// (phones), else the text goes to the clipboard (web/page/cf_pre.js, Module.cfShare).
#include <string>

namespace cf::web {

// `text` is the game's "message link".
void shareText(const std::string& text);

}  // namespace cf::web

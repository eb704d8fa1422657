#pragma once
// Share to unlock: the share panel's two buttons open the share sheet or the
// social composer; when the view closes late enough in the process, the ship the
// menu shows is unlocked and `rewarded` makes every later menu start unlock ship 1.
#include <string>

#include "platform/component.h"
#include "platform/share_service.h"

namespace cf::game {

class sharemanager : public Component {
public:
    std::string _shareMessage;  // scene value: the share sheet's text
    std::string _URL;           // scene value: the link in both share views

    void mainShare();       // the share sheet: message and link
    void shareforunlock();  // the social composer: link only, when available

    const OperationTable& operations() const override;

protected:
    void onFrame() override;

private:
    void FinishedSharing(ShareResult result);
};

}  // namespace cf::game

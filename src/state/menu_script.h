#pragma once
// `_MENU::script`: the last menu controller, kept alive for as long as it is held,
// because a run reads its showroom pick after the menu scene has been unloaded.
// Code outside the menu reads only that pick (pick()), which needs no menu header;
// the menu and the tests reach the whole controller through -> and get().
#include <memory>
#include <utility>

#include "state/showroom_pick.h"

namespace cf::game {

class _MENU;

class MenuScript {
public:
    MenuScript() = default;
    // Any menu controller (the type is complete where this is called).
    template <class Menu>
    MenuScript(
        std::shared_ptr<Menu> menu)  // NOLINT(google-explicit-constructor): assigned like the pointer it stands for
        : pick_(menu.get()), menu_(std::move(menu)) {}

    _MENU* get() const { return menu_.get(); }
    _MENU* operator->() const { return menu_.get(); }
    _MENU& operator*() const { return *menu_; }
    const std::shared_ptr<_MENU>& shared() const { return menu_; }
    operator const std::shared_ptr<_MENU>&() const { return menu_; }  // NOLINT(google-explicit-constructor)
    explicit operator bool() const { return menu_ != nullptr; }
    void reset() { *this = MenuScript(); }

    // The held controller's ship and colour; only while one is held.
    const ShowroomPick& pick() const { return *pick_; }

    friend bool operator==(const MenuScript& a, const std::shared_ptr<_MENU>& b) { return a.menu_ == b; }
    friend bool operator==(const MenuScript& a, const MenuScript& b) { return a.menu_ == b.menu_; }

private:
    const ShowroomPick* pick_ = nullptr;  // the same object as menu_, seen as its pick
    std::shared_ptr<_MENU> menu_;
};

}  // namespace cf::game

// Turns the raw events a backend reports between two frames into one snapshot.
#include <algorithm>

#include "engine/ui/input_collector.h"

namespace cf {

void InputCollector::keyPressed(Key k) {
    tell(InputEvent::Kind::KeyPressed, static_cast<int>(k));
    // Key repeat reports a held key again; only the first press counts.
    if (held_.insert(k).second) pressedSince_.insert(k);
}

void InputCollector::keyReleased(Key k) {
    tell(InputEvent::Kind::KeyReleased, static_cast<int>(k));
    // A release of a key we never saw go down (pressed before focus came) is ignored.
    if (held_.erase(k) != 0) releasedSince_.insert(k);
}

void InputCollector::pointerMoved(Vec2 position) {
    tell(InputEvent::Kind::PointerMoved, 0, position);
    pointerPosition_ = position;
}

void InputCollector::pointerPressed(Vec2 position) {
    tell(InputEvent::Kind::PointerPressed, 0, position);
    pointerPosition_ = position;
    if (!pointerHeld_) {
        pointerHeld_ = true;
        pointerPressedSince_ = true;
    }
}

void InputCollector::pointerReleased(Vec2 position) {
    tell(InputEvent::Kind::PointerReleased, 0, position);
    pointerPosition_ = position;
    if (pointerHeld_) {
        pointerHeld_ = false;
        pointerReleasedSince_ = true;
    }
}

void InputCollector::touchBegan(int fingerId, Vec2 position) {
    tell(InputEvent::Kind::TouchBegan, fingerId, position);
    // A finger id can come back while its previous touch still waits to report its
    // end, so only a touch that has not ended is the same finger.
    auto live = std::find_if(touches_.begin(), touches_.end(),
                             [&](const RawTouch& t) { return t.fingerId == fingerId && !t.ended; });
    if (live != touches_.end()) {
        live->position = position;  // a repeated begin without an end: treat as a move
        return;
    }
    RawTouch touch{fingerId, position, position};
    touch.began = true;
    touches_.push_back(touch);
}

void InputCollector::touchMoved(int fingerId, Vec2 position) {
    tell(InputEvent::Kind::TouchMoved, fingerId, position);
    for (RawTouch& t : touches_)
        if (t.fingerId == fingerId && !t.ended) t.position = position;
}

void InputCollector::touchEnded(int fingerId, Vec2 position, bool canceled) {
    tell(canceled ? InputEvent::Kind::TouchCanceled : InputEvent::Kind::TouchEnded, fingerId, position);
    for (RawTouch& t : touches_) {
        if (t.fingerId != fingerId || t.ended) continue;
        t.position = position;
        t.ended = true;
        t.canceled = canceled;
    }
}

void InputCollector::setScreenSize(Vec2 size) {
    // Backends report the size every frame; only a change is an event worth keeping.
    if (size != screenSize_) tell(InputEvent::Kind::ScreenSize, 0, size);
    screenSize_ = size;
}

void InputCollector::setPixelsPerPoint(float ratio) {
    if (!(ratio > 0.0f) || !(ratio < 1.0e6f)) ratio = 1.0f;
    if (ratio != pixelsPerPoint_) tell(InputEvent::Kind::PixelsPerPoint, 0, Vec2{ratio, 0.0f});
    pixelsPerPoint_ = ratio;
}

void InputCollector::apply(const InputEvent& event) {
    using Kind = InputEvent::Kind;
    switch (event.kind) {
        case Kind::KeyPressed:
            keyPressed(static_cast<Key>(event.code));
            break;
        case Kind::KeyReleased:
            keyReleased(static_cast<Key>(event.code));
            break;
        case Kind::PointerMoved:
            pointerMoved(event.position);
            break;
        case Kind::PointerPressed:
            pointerPressed(event.position);
            break;
        case Kind::PointerReleased:
            pointerReleased(event.position);
            break;
        case Kind::TouchBegan:
            touchBegan(event.code, event.position);
            break;
        case Kind::TouchMoved:
            touchMoved(event.code, event.position);
            break;
        case Kind::TouchEnded:
            touchEnded(event.code, event.position);
            break;
        case Kind::TouchCanceled:
            touchEnded(event.code, event.position, true);
            break;
        case Kind::ScreenSize:
            setScreenSize(event.position);
            break;
        case Kind::ReleaseAll:
            releaseAll();
            break;
        case Kind::PixelsPerPoint:
            setPixelsPerPoint(event.position.x);
            break;
    }
}

void InputCollector::releaseAll() {
    tell(InputEvent::Kind::ReleaseAll);
    for (Key k : held_) releasedSince_.insert(k);
    held_.clear();
    if (pointerHeld_) {
        pointerHeld_ = false;
        pointerReleasedSince_ = true;
        pointerCanceledSince_ = true;
    }
    for (RawTouch& t : touches_) {
        if (t.ended) continue;
        t.ended = true;
        t.canceled = true;
    }
}

const Input& InputCollector::beginFrame() {
    snapshot_.held_ = held_;
    snapshot_.down_.swap(pressedSince_);
    snapshot_.up_.swap(releasedSince_);
    pressedSince_.clear();
    releasedSince_.clear();

    snapshot_.pointerHeld_ = pointerHeld_;
    snapshot_.pointerDown_ = pointerPressedSince_;
    snapshot_.pointerUp_ = pointerReleasedSince_;
    snapshot_.pointerPosition_ = pointerPosition_;
    snapshot_.pointerCanceled_ = pointerCanceledSince_;
    pointerPressedSince_ = pointerReleasedSince_ = pointerCanceledSince_ = false;

    snapshot_.screenSize_ = screenSize_;
    snapshot_.pixelsPerPoint_ = pixelsPerPoint_;

    // A new touch is reported where it went down; the way it travelled before this
    // frame shows up as the next snapshot's movement, so swipes lose nothing.
    // positionAtLastFrame is the position the previous snapshot reported.
    snapshot_.touches_.clear();
    std::vector<RawTouch> kept;
    kept.reserve(touches_.size());
    for (RawTouch& t : touches_) {
        if (!t.reported) {
            if (t.canceled) continue;  // taken back by the system before anyone saw it
            snapshot_.touches_.push_back({t.fingerId, t.positionAtLastFrame, Vec2{0.0f}, TouchPhase::Began});
            t.reported = true;
            t.began = false;
            kept.push_back(t);  // also when it has ended: that end is the next snapshot's
            continue;
        }
        TouchPhase phase;
        if (t.ended)
            phase = t.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
        else
            phase = t.position == t.positionAtLastFrame ? TouchPhase::Stationary : TouchPhase::Moved;
        snapshot_.touches_.push_back({t.fingerId, t.position, t.position - t.positionAtLastFrame, phase});
        t.positionAtLastFrame = t.position;
        if (!t.ended) kept.push_back(t);  // an end is reported once, then the touch is gone
    }
    touches_.swap(kept);
    return snapshot_;
}

}  // namespace cf

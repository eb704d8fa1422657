// What the engine keeps instead of searching every frame: each object's answers to
// getComponent, and the scene manager's list of live objects. Both must follow every
// change at once: components added, objects created, destroyed, kept and loaded away.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core_fixture.h"
#include "platform/scene.h"
#include "platform/scene_manager.h"
#include "platform/ui.h"

namespace cf::test {
namespace {

// Base and Derived are empty; they exist so that a lookup by base class can be told apart from a
// lookup by exact type.
class Base : public Component {};
class Derived final : public Base {};

// Keeps the order of the list, so the comparisons below check the order of the objects as well as
// which ones are there.
std::vector<std::string> names(const std::vector<GameObject*>& objects) {
    std::vector<std::string> out;
    for (const GameObject* o : objects) out.push_back(o->name());
    return out;
}

TEST_F(CoreTest, GetComponentFollowsComponentsAddedAfterItWasAsked) {
    start("A", 0, [](Scene& s) { s.createObject("thing"); });
    GameObject& thing = *engine.scenes().activeScene()->find("thing");
    // Asking before anything is added matters: a remembered "not there" must be replaced once a
    // matching component arrives.
    EXPECT_EQ(thing.getComponent<Button>(), nullptr);
    EXPECT_EQ(thing.getComponent<Base>(), nullptr);

    auto derived = thing.addComponent<Derived>();  // was asked for as missing
    EXPECT_EQ(thing.getComponent<Base>(), derived.get()) << "a base class finds the derived component";
    EXPECT_EQ(thing.getComponent<Derived>(), derived.get());
    EXPECT_EQ(thing.getComponent<Button>(), nullptr);

    auto button = thing.addComponent<Button>();
    auto second = thing.addComponent<Button>();
    EXPECT_EQ(thing.getComponent<Button>(), button.get()) << "the first of two";
    // Every component matches this type, so the answer is the one added first, which is derived
    // and not a button.
    EXPECT_EQ(thing.getComponent<Component>(), derived.get());
    // The engine may hold references of its own, so the count is compared with this starting value
    // and not with a fixed number.
    const long owners = button.use_count();
    {
        const std::shared_ptr<Button> shared = thing.getComponentShared<Button>();
        EXPECT_EQ(shared.get(), button.get());
        EXPECT_EQ(button.use_count(), owners + 1) << "the shared form shares ownership";
    }
    EXPECT_EQ(thing.getComponentShared<Slider>(), nullptr);
    EXPECT_NE(second.get(), button.get());
}

// Takes one list through each kind of change and compares it right after the call where the change
// is immediate, or after a frame where a load is needed.
TEST_F(CoreTest, TheLiveListFollowsCreationDestroyKeepingAndLoads) {
    auto twoObjects = [](Scene& s) {
        s.createObject("first");
        s.createObject("second");
    };
    start("A", 0, twoObjects);
    SceneManager& scenes = engine.scenes();
    EXPECT_EQ(names(scenes.liveObjectList()), (std::vector<std::string>{"first", "second"}));

    GameObject& late = scenes.activeScene()->createObject("late");
    // An object created outside a builder is listed without waiting for a frame.
    EXPECT_EQ(names(scenes.liveObjectList()), (std::vector<std::string>{"first", "second", "late"}));
    destroyObject(*scenes.activeScene()->find("second"));
    EXPECT_EQ(names(scenes.liveObjectList()), (std::vector<std::string>{"first", "late"})) << "gone at once";
    std::vector<GameObject*> copy;
    scenes.liveObjects(copy);
    // The copying form must give the same objects in the same order as the list itself.
    EXPECT_EQ(copy, scenes.liveObjectList());
    frames(2);
    // Running frames after the destroy must neither bring the object back nor remove another one.
    EXPECT_EQ(names(scenes.liveObjectList()), (std::vector<std::string>{"first", "late"}));

    scenes.keepAlive(late);
    // Keeping an object alive changes who outlives the next load, but must not list the object a
    // second time.
    EXPECT_EQ(names(scenes.liveObjectList()), (std::vector<std::string>{"first", "late"}));
    scenes.registerScene("B", 1, twoObjects);
    scenes.loadScene(1);
    frames(1);
    // A new scene of the same shape: the list holds its objects, then the kept one.
    const std::vector<GameObject*> afterLoad = scenes.liveObjectList();
    EXPECT_EQ(names(afterLoad), (std::vector<std::string>{"first", "second", "late"}));
    // The address is compared, not just the name, to show that the kept object itself crossed the
    // load and was not rebuilt.
    EXPECT_EQ(afterLoad.back(), &late);
    // Guards against the kept object being listed both as a leftover of the old scene and as a
    // kept one.
    EXPECT_EQ(std::count(afterLoad.begin(), afterLoad.end(), &late), 1);
    for (const GameObject* o : afterLoad) EXPECT_FALSE(o->isDestroyed()) << o->name();
}

}  // namespace
}  // namespace cf::test

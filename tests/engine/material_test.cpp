// Reading a renderer's material gives it its own named copy.
#include <gtest/gtest.h>

#include "core_fixture.h"
#include "platform/rendering.h"

namespace cf::test {
namespace {

TEST_F(CoreTest, ReadingAMaterialMakesANamedInstanceOnce) {
    auto green = std::make_shared<Material>(Material{"SpaceshipGreen", {0, 1, 0, 1}});
    auto red = std::make_shared<Material>(Material{"SpaceshipRed", {1, 0, 0, 1}});
    MeshRenderer* a = nullptr;
    MeshRenderer* b = nullptr;
    start("A", 0, [&](Scene& s) {
        a = s.createObject("a").addComponent<MeshRenderer>().get();
        b = s.createObject("b").addComponent<MeshRenderer>().get();
    });
    a->setMaterial(green);
    b->setMaterial(green);
    EXPECT_EQ(a->sharedMaterial()->name, "SpaceshipGreen");
    EXPECT_EQ(a->material()->name, "SpaceshipGreen (Instance)");
    EXPECT_EQ(a->material()->name, "SpaceshipGreen (Instance)");  // no second suffix
    a->material()->color = {0, 0, 1, 1};
    EXPECT_EQ(green->color, Color(0, 1, 0, 1));  // the shared material is untouched
    EXPECT_EQ(b->sharedMaterial().get(), green.get());

    a->setMaterial(red);
    EXPECT_EQ(a->material()->name, "SpaceshipRed (Instance)");
    b->setMaterial(a->material());  // an instance handed on is copied again when read
    EXPECT_EQ(b->material()->name, "SpaceshipRed (Instance) (Instance)");
}

}  // namespace
}  // namespace cf::test

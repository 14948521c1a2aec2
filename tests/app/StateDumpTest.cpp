/*
 * Builds a two-level scene tree, dumps it to JSON and checks the result key by key. The panel
 * carries the name, tag, z order and the transform that shapes its hidden child's world box. A
 * describer registered before the dump adds a field of its own to the panel.
 */
#include "app/StateDump.h"

#include "engine/node/Node.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

namespace {
// The dump reports this class name without its namespace, so renaming the class breaks the scene
// check.
class HomeScene : public eng::Scene {};
} // namespace

TEST(dump, TreeCarriesNamesOrderAndWorldBoxes) {
    eng::RefPtr<HomeScene> scene(new HomeScene);
    scene->release(); // RefPtr holds the only reference
    scene->init();
    eng::Node* parent = eng::Node::create();
    parent->setPosition(100, 200);
    parent->setScale(2.0f);
    parent->setName("panel");
    // The 3 comes back as z and the 7 as tag.
    scene->addChild(parent, 3, 7);
    eng::Node* child = eng::Node::create();
    child->setContentSize({10, 20});
    child->setPosition(5, 5);
    child->setVisible(false);
    parent->addChild(child);

    app::StateDump dumper;
    dumper.addDescriber([](const eng::Node& n, nlohmann::json& out) {
        // Without this test the field would land on other nodes too.
        if (n.getName() == "panel")
            out["text"] = "hello";
    });
    const nlohmann::json j = dumper.dump(scene.get(), {{"_totalHeratNum", 4}});
    EXPECT_EQ(j["scene"], "HomeScene");
    EXPECT_EQ(j["settings"]["_totalHeratNum"], 4);
    const auto& panel = j["tree"]["children"][0];
    EXPECT_EQ(panel["type"], "Node");
    EXPECT_EQ(panel["name"], "panel");
    EXPECT_EQ(panel["tag"], 7);
    EXPECT_EQ(panel["z"], 3);
    EXPECT_EQ(panel["text"], "hello");
    const auto& leaf = panel["children"][0];
    EXPECT_EQ(leaf["visible"], false);
    // (5,5) in a parent at (100,200) scaled by 2: world box starts at (110,210), 20 x 40.
    EXPECT_FLOAT_EQ(leaf["world"][0].get<float>(), 110.0f);
    EXPECT_FLOAT_EQ(leaf["world"][1].get<float>(), 210.0f);
    EXPECT_FLOAT_EQ(leaf["world"][2].get<float>(), 20.0f);
    EXPECT_FLOAT_EQ(leaf["world"][3].get<float>(), 40.0f);
}

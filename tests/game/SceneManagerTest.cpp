// The scene manager: scenes by name, first run, replacement and the end of the app.
#include "SceneTestSupport.h"

#include "game/shell/SceneManager.h"

#include "engine/scene/Scene.h"
#include "engine/scene/Stage.h"

#include <gtest/gtest.h>

namespace {
using scenes = gametest::SceneFixture;
}

// The first replaceScene must take effect without a frame, the second is checked after one. Both
// scenes have the same name, so only comparing pointers shows that the scene really changed. The
// end of the app is likewise checked after a frame has run.
TEST_F(scenes, ManagerRunsFirstSceneThenReplaces) {
    SceneManager* manager = SceneManager::getInstance();
    EXPECT_EQ(manager->createScene("NoSuchScene"), nullptr);
    eng::Stage& stage = eng::Stage::getInstance();
    ASSERT_EQ(stage.getScene(), nullptr);
    manager->replaceScene("HomeScene");
    ASSERT_NE(stage.getScene(), nullptr) << "with nothing running the scene starts at once";
    EXPECT_EQ(stage.getScene()->getName(), "HomeScene");
    eng::Scene* first = stage.getScene();
    manager->replaceScene("HomeScene", 0.5f);
    frames();
    EXPECT_NE(stage.getScene(), first);
    EXPECT_EQ(stage.getScene()->getName(), "HomeScene");
    manager->exitSystem();
    frames();
    EXPECT_TRUE(stage.isEnded());
}

// The scene manager: scenes by name, first run, replacement and the end of the app.
#include "SceneTestSupport.h"

#include "game/shell/SceneManager.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

namespace {
using scenes = gametest::SceneFixture;
}

TEST_F(scenes, ManagerRunsFirstSceneThenReplaces) {
    SceneManager* manager = SceneManager::getInstance();
    EXPECT_EQ(manager->createScene("NoSuchScene"), nullptr);
    eng::Director& director = eng::Director::getInstance();
    ASSERT_EQ(director.getRunningScene(), nullptr);
    manager->replaceScene("HomeScene");
    ASSERT_NE(director.getRunningScene(), nullptr) << "with nothing running the scene starts at once";
    EXPECT_EQ(director.getRunningScene()->getName(), "HomeScene");
    eng::Scene* first = director.getRunningScene();
    manager->replaceScene("HomeScene", 0.5f);
    frames();
    EXPECT_NE(director.getRunningScene(), first);
    EXPECT_EQ(director.getRunningScene()->getName(), "HomeScene");
    manager->exitSystem();
    frames();
    EXPECT_TRUE(director.isEnded());
}

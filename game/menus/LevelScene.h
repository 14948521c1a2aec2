// LevelScene: the level-selection screen's scene. It loads the screen's sprite sheet, holds one
// SelectLevelLayer (a child, owned through the scene graph) and removes the sheet when it dies.
#pragma once

#include "game/shell/BasicScene.h"

class LevelScene : public BasicScene {
public:
    static LevelScene* create();
    ~LevelScene() override;
    bool init() override;
};

// AlbumScene: the album screen on its own, reached from the home screen; leaving returns home.
#pragma once

#include "game/shell/BasicScene.h"

class AlbumLayer;

class AlbumScene : public BasicScene {
public:
    static AlbumScene* create();
    bool init() override;

    AlbumLayer* getCurLayer() const { return m_curLayer; }

private:
    AlbumLayer* m_curLayer = nullptr; // a child
};

// PropInfo: one tray tool or one placed picture: which picture, where, how it is turned and scaled.
// A plain value, copied freely; lists of it are plain vectors.
#pragma once

#include "engine/base/Geometry.h"

#include <string>
#include <utility>

struct PropInfo {
    PropInfo() = default;
    PropInfo(std::string name, const eng::Vec2& position, const eng::Vec2& anchor, float rotation,
             float scale, bool flag)
        : name(std::move(name))
        , position(position)
        , anchor(anchor)
        , rotation(rotation)
        , scale(scale)
        , flag(flag) {}

    std::string name;   // a frame name or a picture file, as each user says
    eng::Vec2 position; // usually already converted from a relative position of the parent
    eng::Vec2 anchor;
    float rotation = 0.0f; // degrees, clockwise
    float scale = 1.0f;
    bool flag = false; // a per-use switch
};

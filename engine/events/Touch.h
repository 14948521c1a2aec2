// Touch: one finger on the screen, in design units (origin bottom-left, y up).
//
// The input source (InputInjector) owns the touch for as long as the finger is down and updates it in
// place; listeners that claimed it see the same object from began to ended or cancelled.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/RefCounted.h"

namespace eng {

class Touch : public RefCounted {
public:
    static Touch* create();
    Touch() = default;
    bool init() { return true; }

    int getId() const { return _id; }
    Vec2 getLocation() const { return _location; }
    // The location at the event before this one (equal to the location at began).
    Vec2 getPreviousLocation() const { return _previousLocation; }
    Vec2 getStartLocation() const { return _startLocation; }
    // location - previous location
    Vec2 getDelta() const { return _location - _previousLocation; }

    // Starts the touch at a location: location, previous and start all become that point.
    void begin(int id, const Vec2& location);
    // Moves it: the old location becomes the previous one.
    void moveTo(const Vec2& location);

private:
    int _id = 0;
    Vec2 _location;
    Vec2 _previousLocation;
    Vec2 _startLocation;
};

} // namespace eng

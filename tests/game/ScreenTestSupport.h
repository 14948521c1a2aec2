// A headless stage for the level-selection, dialog and finish-screen tests: the screens' sprite sheets
// and pictures are written into the private resource folder with sizes that keep every button apart.
#pragma once

#include "SceneTestSupport.h"

#include "engine/base/Log.h"
#include "engine/node/Node.h"

#include <string>
#include <vector>

namespace eng {
class Sprite;
} // namespace eng

namespace gametest {

class ScreenFixture : public SceneFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The centre of a node on screen, in design units.
    static eng::Vec2 centreOf(const eng::Node* node);
    // True when the sprite shows the cached frame of that name.
    static bool shows(const eng::Sprite* sprite, const std::string& frameName);
    // Every descendant of node of type T, depth first.
    template <class T>
    static std::vector<T*> findAll(eng::Node* node);
    int countLog(const std::string& line) const;

    eng::LogSink previousSink;
    std::vector<std::string> logLines;
};

template <class T>
std::vector<T*> ScreenFixture::findAll(eng::Node* node) {
    std::vector<T*> found;
    if (node == nullptr) {
        return found;
    }
    for (eng::Node* child : node->getChildren()) {
        if (auto* typed = dynamic_cast<T*>(child)) {
            found.push_back(typed);
        }
        for (T* inner : findAll<T>(child)) {
            found.push_back(inner);
        }
    }
    return found;
}

} // namespace gametest

// LevelRegistry: the level layers by number (1 to 4), the two screens that end a level (finish and
// photo) and the album a level's photo flow opens, each a factory. The catalog fills it once at start-up; the
// game scene, the level selection, the unlock dialog and the talk dialog ask it, so a level with no factory
// is never sold or entered, and the level layer makes its end screens without knowing their classes.
//
// Ownership: the registry owns its factories; what they make is pooled and belongs to the caller.
#pragma once

#include <functional>
#include <map>

class BasicLayer;     // the finish or photo screen (game/shell)
class FinishedLevel;  // the level a screen lies over (game/level)
class LevelBaseLayer; // a level layer (game/level)

// A finish screen and the hearts it gives.
struct FinishScreen {
    BasicLayer* layer = nullptr;
    int gainHeartNum = 0;
};

class LevelRegistry {
public:
    using LevelFactory = std::function<LevelBaseLayer*()>;
    using FinishFactory = std::function<FinishScreen(FinishedLevel* level)>;
    using ScreenFactory = std::function<BasicLayer*(FinishedLevel* level)>;
    // leave: what the album's back does when it is done.
    using AlbumFactory = std::function<BasicLayer*(std::function<void()> leave)>;

    static LevelRegistry& getInstance();

    void addLevel(int number, LevelFactory factory);
    bool hasLevel(int number) const;
    // The factory for the number, empty when there is none.
    LevelFactory levelFactory(int number) const;
    // A new level layer, or nullptr for a number with no factory.
    LevelBaseLayer* createLevel(int number) const;

    void setFinishScreen(FinishFactory factory) { m_finish = std::move(factory); }
    void setCameraScreen(ScreenFactory factory) { m_camera = std::move(factory); }
    void setAlbumScreen(AlbumFactory factory) { m_album = std::move(factory); }
    // A new screen over the level, or nullptr when none is registered.
    FinishScreen createFinishScreen(FinishedLevel* level) const;
    BasicLayer* createCameraScreen(FinishedLevel* level) const;
    BasicLayer* createAlbumScreen(std::function<void()> leave) const;

    void clear();

private:
    std::map<int, LevelFactory> m_levels;
    FinishFactory m_finish;
    ScreenFactory m_camera;
    AlbumFactory m_album;
};

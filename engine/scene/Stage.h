// Stage: owns the running scene, the frame loop and the engine's services.
//
// One frame (step): input already queued by the platform is delivered, actions step, the scheduler
// ticks (updates, then timers), work other threads posted to the MainThreadQueue (the one main-thread
// queue: the bridge, HTTP replies, downloads) runs, a pending scene switch is applied, the running scene
// is drawn, after-draw tasks run (render-texture saves), and the frame pool drains. Destroying the stage
// drops what is still waiting in the queue.
// The clock is whatever dt the caller passes: a fixed step in tests and scripts, wall time in a window.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/RefCounted.h"

#include <functional>
#include <memory>
#include <vector>

namespace eng {

class ActionManager;
class EventRouter;
class Renderer;
class Scene;
class Scheduler;
class Worker;

enum class ScalePolicy {
    // Design height kept; visible width = frame aspect x design height.
    KeepHeight,
    // Design width kept; visible height = design width / frame aspect.
    KeepWidth,
    // Design size kept, stretched to the frame.
    Stretch,
};

class Stage {
public:
    static Stage& getInstance();
    // Tears the singleton down (scenes, services, caches registered for shutdown).
    static void destroyInstance();
    // Whether an instance exists (so code running at shutdown can avoid making a new one).
    static bool hasInstance();

    Scheduler& getScheduler() { return *_scheduler; }
    ActionManager& getActionManager() { return *_actionManager; }
    EventRouter& getEventRouter() { return *_eventRouter; }
    // Slow file work off the main thread; lives until the scenes are gone at teardown.
    Worker& getWorker() { return *_worker; }

    // ---- Scenes -----------------------------------------------------------------------------------
    Scene* getScene() const { return _runningScene.get(); }
    // With no running scene the scene starts at once; otherwise like replaceScene.
    void startWithScene(Scene* scene);
    // The switch happens at the next frame boundary; the old scene is then exited, cleaned up and released.
    void replaceScene(Scene* scene);
    // Like replaceScene, but the next scene is built at the frame boundary, after the running one has
    // exited and been released: the two never live at once, so the old one's clean-up cannot take
    // sheets or textures the new one loaded. A null result leaves no scene running (logged).
    void replaceScene(std::function<Scene*()> build);
    // True from a replace, push, pop or end until the frame boundary applies it.
    bool isSceneChangePending() const { return _nextScene || _nextSceneBuild || _endPending; }
    void pushScene(Scene* scene);
    void popScene();
    std::size_t getSceneStackSize() const { return _sceneStack.size(); }
    // Ends the main loop: the running scene is exited and released at the frame boundary.
    void end();
    bool isEnded() const { return _ended; }

    // Background stops drawing and time, and has the renderer copy every render texture's contents to
    // memory, since the context may be lost while the app is away. The first frame after start has dt 0.
    void pauseDrawing();
    void resumeDrawing();
    bool isDrawing() const { return _drawing; }

    // ---- View -------------------------------------------------------------------------------------
    // A screen is laid out once, for the window size of its time (its scene's layout size). When the
    // frame changes size under an open screen (a window resized), that screen keeps its layout and is
    // drawn fitted into the new frame: centred, whole, scaled down if the frame got narrower (bands
    // where it does not fill). Touches go through the same fit, so they land where things are drawn.
    // Screens made after the change are laid out for the new size.
    //
    // Without a running scene a new frame size applies at once; with one it applies to the next scene
    // made. A new design size applies at once, to the running scene too.
    void setFrameSize(const Size& pixels);
    const Size& getFrameSize() const { return _frameSize; }
    void setDesignSize(float width, float height, ScalePolicy policy);
    const Size& getDesignSize() const { return _designSize; }
    // The window in design units, as the open screen is laid out.
    const Size& getScreenInDesign() const { return _screenInDesign; }
    // The window in design units as the frame is now (what the next scene is laid out for).
    const Size& getFrameInDesign() const { return _frameInDesign; }
    // Under the fixed-height policy, screens are laid out no narrower than this width-to-height ratio
    // (0, the default: as narrow as the frame); a narrower frame shows them whole, scaled down.
    void setNarrowestLayout(float widthToHeight);
    // And no wider than this (0, the default: as wide as the frame); a wider frame shows them whole in the
    // middle, with bands at the sides that only what a screen draws beyond its layout fills.
    void setWidestLayout(float widthToHeight);
    // Called by a scene being made: the size to lay it out for (the frame's size from now on).
    const Size& takeSizeForNewScene();
    // The part of the running scene's space shown on the frame: its layout rectangle, widened to the
    // frame's shape around its centre.
    Rect getViewRect() const;
    // Design units to frame pixels.
    float getScaleX() const;
    float getScaleY() const;
    // Frame pixel (top-left origin, y down) to the running scene's design units (bottom-left, y up).
    Vec2 convertToDesign(const Vec2& framePixel) const;

    // ---- Clock ------------------------------------------------------------------------------------
    // Runs one frame with the given delta time (clamped to maxDeltaTime).
    void step(float dt);
    float getDeltaTime() const { return _deltaTime; }
    uint64_t getTotalFrames() const { return _totalFrames; }
    double getTotalTime() const { return _totalTime; }
    void setMaxDeltaTime(float seconds) { _maxDeltaTime = seconds; }

    // ---- Drawing ----------------------------------------------------------------------------------
    // Not owned; null draws nothing (logic-only tests).
    void setRenderer(Renderer* renderer) { _renderer = renderer; }
    Renderer* getRenderer() const { return _renderer; }
    // Runs after this frame's drawing, before the frame pool drains.
    void addAfterDrawTask(std::function<void()> task);
    // Callbacks run by destroyInstance, last added first (caches, audio, ...).
    void addShutdownHook(std::function<void()> hook);

private:
    Stage();
    ~Stage();
    void applyPendingScene();
    void buildPendingScene();
    void drawScene();
    void updateFrameInDesign();

    std::unique_ptr<Scheduler> _scheduler;
    std::unique_ptr<ActionManager> _actionManager;
    std::unique_ptr<EventRouter> _eventRouter;
    std::unique_ptr<Worker> _worker;
    RefPtr<Scene> _runningScene;
    RefPtr<Scene> _nextScene;
    std::function<Scene*()> _nextSceneBuild;
    std::vector<RefPtr<Scene>> _sceneStack;
    bool _sendCleanupToOld = true;
    bool _ended = false;
    bool _endPending = false;
    bool _drawing = true;
    bool _resumedFromBackground = false;

    Size _frameSize{768, 1280};
    Size _designSize{768, 1280};
    Size _screenInDesign{768, 1280}; // the layout size of screens made until the next change
    Size _frameInDesign{768, 1280};  // the frame in design units under the policy
    ScalePolicy _policy = ScalePolicy::KeepHeight;
    float _narrowestLayout = 0.0f;
    float _widestLayout = 0.0f;

    float _deltaTime = 0.0f;
    float _maxDeltaTime = 0.1f;
    uint64_t _totalFrames = 0;
    double _totalTime = 0.0;

    Renderer* _renderer = nullptr;
    std::vector<std::function<void()>> _afterDrawTasks;
    std::vector<std::function<void()>> _shutdownHooks;
};

} // namespace eng

// Stage: owns the running scene, the frame loop and the engine's services.
//
// One frame (step): input already queued by the platform is delivered, the scheduler ticks (actions
// first, then updates, timers and the main-thread queue), a pending scene switch is applied, the
// running scene is drawn, after-draw tasks run (render-texture saves), and the frame pool drains.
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

enum class ScalePolicy {
    // Design height kept; visible width = frame aspect x design height.
    FixedHeight,
    // Design width kept; visible height = design width / frame aspect.
    FixedWidth,
    // Design size kept, stretched to the frame.
    ExactFit,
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
    EventRouter& getEventRouter() { return *_eventDispatcher; }

    // ---- Scenes -----------------------------------------------------------------------------------
    Scene* getScene() const { return _runningScene.get(); }
    // With no running scene the scene starts at once; otherwise like replaceScene.
    void startWithScene(Scene* scene);
    // The switch happens at the next frame boundary; the old scene is then exited, cleaned up and released.
    void replaceScene(Scene* scene);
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
    bool isAnimating() const { return _animating; }

    // ---- View -------------------------------------------------------------------------------------
    void setFrameSize(const Size& pixels);
    const Size& getFrameSize() const { return _frameSize; }
    void setDesignSize(float width, float height, ScalePolicy policy);
    const Size& getDesignSize() const { return _designSize; }
    // The window in design units.
    const Size& getScreenSize() const { return _winSize; }
    Size getShownSize() const { return _winSize; }
    Vec2 getShownOrigin() const { return {}; }
    // Design units to frame pixels.
    float getScaleX() const { return _viewScaleX; }
    float getScaleY() const { return _viewScaleY; }
    // Frame pixel (top-left origin, y down) to design units (bottom-left origin, y up).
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
    void drawScene();
    void updateWinSize();

    std::unique_ptr<Scheduler> _scheduler;
    std::unique_ptr<ActionManager> _actionManager;
    std::unique_ptr<EventRouter> _eventDispatcher;
    RefPtr<Scene> _runningScene;
    RefPtr<Scene> _nextScene;
    std::vector<RefPtr<Scene>> _sceneStack;
    bool _sendCleanupToOld = true;
    bool _ended = false;
    bool _endPending = false;
    bool _animating = true;
    bool _resumedFromBackground = false;

    Size _frameSize{768, 1280};
    Size _designSize{768, 1280};
    Size _winSize{768, 1280};
    ScalePolicy _policy = ScalePolicy::FixedHeight;
    float _viewScaleX = 1.0f;
    float _viewScaleY = 1.0f;

    float _deltaTime = 0.0f;
    float _maxDeltaTime = 0.1f;
    uint64_t _totalFrames = 0;
    double _totalTime = 0.0;

    Renderer* _renderer = nullptr;
    std::vector<std::function<void()>> _afterDrawTasks;
    std::vector<std::function<void()>> _shutdownHooks;
};

} // namespace eng

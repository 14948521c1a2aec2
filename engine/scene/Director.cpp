/*
 * Drives the frame loop and owns the scene stack, together with the scheduler, action manager and
 * event dispatcher. A scene request made while scenes are on the stack is just recorded; step()
 * applies it after actions and timers have run and before drawing, so a callback never loses its
 * scene halfway through. The first scene has nothing to wait for and enters at once. Frame size,
 * design size and policy meet in updateWinSize(), which derives the window size and the view
 * scales used to map input.
 */
#include "engine/scene/Director.h"

#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"

#include <algorithm>

namespace eng {

namespace {
Director* g_director = nullptr;
} // namespace

Director& Director::getInstance() {
    if (g_director == nullptr) {
        g_director = new Director();
    }
    return *g_director;
}

// The pointer is cleared after the delete, so getInstance() called during the destructor still
// returns the dying director instead of creating a second one.
void Director::destroyInstance() {
    delete g_director;
    g_director = nullptr;
}

Director::Director()
    : _scheduler(std::make_unique<Scheduler>())
    , _actionManager(std::make_unique<ActionManager>())
    , _eventDispatcher(std::make_unique<EventDispatcher>()) {}

Director::~Director() {
    // Scenes go first, while the services their nodes talk to still exist.
    _nextScene.reset();
    _nextSceneBuild = nullptr;
    if (_runningScene) {
        RefPtr<Scene> scene = std::move(_runningScene);
        // The scene has been moved out of the member, and onExit() is sent just to a scene that is
        // still running.
        if (scene->isRunning()) {
            scene->onExit();
        }
        scene->cleanup();
    }
    _sceneStack.clear();
    // Nodes kept off-scene may still hold actions; they must go while every service is alive.
    _actionManager->removeAllActions();
    AutoreleasePool::current().clear();
    // Hooks run last added first, so a later hook can still use what an earlier one will tear
    // down. The second pool clear frees what the hooks themselves left there.
    for (auto it = _shutdownHooks.rbegin(); it != _shutdownHooks.rend(); ++it) {
        (*it)();
    }
    AutoreleasePool::current().clear();
}

// ---- Scenes -------------------------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    if (scene == nullptr) {
        return;
    }
    if (_runningScene || !_sceneStack.empty()) {
        replaceScene(scene);
        return;
    }
    // The stack and _runningScene both refer to the scene: the stack remembers the order,
    // _runningScene what is drawn. Clearing _ended lets step() work again after an end().
    _sceneStack.emplace_back(scene);
    _runningScene = scene;
    _ended = false;
    scene->onEnter();
}

void Director::replaceScene(Scene* scene) {
    if (scene == nullptr) {
        return;
    }
    if (_sceneStack.empty()) {
        runWithScene(scene);
        return;
    }
    // The stack top changes now, but the old scene keeps running through _runningScene until the
    // next applyPendingScene(). Dropping a waiting builder makes the latest request win.
    _sceneStack.back() = scene;
    _nextScene = scene;
    _nextSceneBuild = nullptr;
    _sendCleanupToOld = true;
}

void Director::replaceScene(std::function<Scene*()> build) {
    if (!build) {
        return;
    }
    if (_sceneStack.empty()) {
        runWithScene(build());
        return;
    }
    // The stack keeps its top entry until buildPendingScene() pops it, unlike the overload above,
    // which overwrites it immediately.
    _nextScene.reset();
    _nextSceneBuild = std::move(build);
}

void Director::pushScene(Scene* scene) {
    if (scene == nullptr) {
        return;
    }
    if (_sceneStack.empty()) {
        runWithScene(scene);
        return;
    }
    _sceneStack.emplace_back(scene);
    _nextScene = scene;
    _nextSceneBuild = nullptr;
    // The covered scene gets onExit() without cleanup(), so its actions and timers stay paused and
    // resume when it is uncovered.
    _sendCleanupToOld = false;
}

void Director::popScene() {
    if (_sceneStack.empty()) {
        return;
    }
    // With a stack of A, B this leaves A, which enters again on the next applied change while B is
    // exited and cleaned up. Popping the last scene ends the run instead.
    _sceneStack.pop_back();
    if (_sceneStack.empty()) {
        end();
        return;
    }
    _nextScene = _sceneStack.back();
    _nextSceneBuild = nullptr;
    _sendCleanupToOld = true;
}

void Director::end() {
    _endPending = true;
}

// An end request beats a waiting builder, and a builder beats a ready scene; at most one of them
// is handled per call.
void Director::applyPendingScene() {
    if (_endPending) {
        _endPending = false;
        _nextScene.reset();
        _nextSceneBuild = nullptr;
        if (RefPtr<Scene> old = std::move(_runningScene)) {
            old->onExit();
            old->cleanup();
        }
        _sceneStack.clear();
        _ended = true;
        return;
    }
    if (_nextSceneBuild) {
        buildPendingScene();
        return;
    }
    if (!_nextScene) {
        return;
    }
    RefPtr<Scene> old = std::move(_runningScene);
    if (old) {
        old->onExit();
        if (_sendCleanupToOld) {
            old->cleanup();
        }
    }
    // The pending slot is emptied before onEnter(), so a scene change requested from inside
    // onEnter() is kept for the next frame.
    _runningScene = std::move(_nextScene);
    _runningScene->onEnter();
    // The old scene is released here, after the new one has entered.
}

// Tears the old scene down before building its successor, so the two need not be in memory
// together; a ready-made scene, by contrast, enters before the old one is released.
void Director::buildPendingScene() {
    const std::function<Scene*()> build = std::move(_nextSceneBuild);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly; otherwise
    // the next frame might build again.
    _nextSceneBuild = nullptr;
    if (RefPtr<Scene> old = std::move(_runningScene)) {
        old->onExit();
        old->cleanup();
        if (!_sceneStack.empty()) {
            _sceneStack.pop_back();
        }
        // The last reference goes here, before the next scene is built.
    }
    Scene* scene = build();
    if (scene == nullptr) {
        log("Director: the next scene could not be built; nothing runs");
        return;
    }
    _sceneStack.emplace_back(scene);
    _runningScene = scene;
    scene->onEnter();
}

// ---- Background ---------------------------------------------------------------------------------

void Director::stopAnimation() {
    _animating = false;
}

void Director::startAnimation() {
    // A repeated call while already animating changes nothing, so it does not cost a frame of zero
    // time.
    if (!_animating) {
        _animating = true;
        _resumedFromBackground = true;
    }
}

// ---- View ---------------------------------------------------------------------------------------

void Director::setFrameSize(const Size& pixels) {
    _frameSize = pixels;
    updateWinSize();
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    _designSize = {width, height};
    _policy = policy;
    updateWinSize();
}

// Runs from both setters, so they may come in either order; until both sizes are positive the
// previous values stay.
void Director::updateWinSize() {
    if (_frameSize.width <= 0 || _frameSize.height <= 0 || _designSize.width <= 0 ||
        _designSize.height <= 0) {
        return;
    }
    switch (_policy) {
    case ResolutionPolicy::FixedHeight:
        // A 1920x1080 frame with design height 720 gives a 1280x720 window and a scale of 1.5 on
        // both axes.
        _winSize = {_frameSize.width / _frameSize.height * _designSize.height, _designSize.height};
        break;
    case ResolutionPolicy::FixedWidth:
        _winSize = {_designSize.width, _designSize.width * _frameSize.height / _frameSize.width};
        break;
    case ResolutionPolicy::ExactFit:
        // Here the axes may scale differently: a 1920x1080 frame over a 960x720 design gives 2 and
        // 1.5.
        _winSize = _designSize;
        break;
    }
    _viewScaleX = _frameSize.width / _winSize.width;
    _viewScaleY = _frameSize.height / _winSize.height;
}

Vec2 Director::convertToDesign(const Vec2& framePixel) const {
    // Frame y runs downwards and design y upwards, hence the flip. In a 1080-pixel-high frame at
    // scale 1.5, pixel (300, 180) becomes (200, 600).
    return {framePixel.x / _viewScaleX, (_frameSize.height - framePixel.y) / _viewScaleY};
}

// ---- Frame --------------------------------------------------------------------------------------

void Director::step(float dt) {
    // While stopped or ended, pending scene changes and after-draw tasks wait, but the pool is
    // still emptied so that it does not grow.
    if (!_animating || _ended) {
        AutoreleasePool::current().clear();
        return;
    }
    if (_resumedFromBackground) {
        // Time spent in the background must not jump actions and timers.
        dt = 0.0f;
        _resumedFromBackground = false;
    }
    // A negative step becomes 0 and a long stall is cut to _maxDeltaTime, which must not be
    // negative.
    dt = std::clamp(dt, 0.0f, _maxDeltaTime);
    _deltaTime = dt;
    _totalTime += dt;
    ++_totalFrames;

    _actionManager->update(dt);
    _scheduler->update(dt);
    applyPendingScene();
    drawScene();

    std::vector<std::function<void()>> tasks;
    // Swapping first lets a task add another one without disturbing this loop; the new task runs
    // after the next drawn frame.
    tasks.swap(_afterDrawTasks);
    for (auto& task : tasks) {
        task();
    }
    AutoreleasePool::current().clear();
}

// Without a renderer the simulation goes on undrawn; without a scene the frame is just cleared to
// black.
void Director::drawScene() {
    if (_renderer == nullptr) {
        return;
    }
    _renderer->beginFrame(_winSize, Color4F(0.0f, 0.0f, 0.0f, 1.0f));
    if (_runningScene) {
        _runningScene->visit(*_renderer, AffineTransform::identity());
    }
    _renderer->endFrame();
}

void Director::addAfterDrawTask(std::function<void()> task) {
    _afterDrawTasks.push_back(std::move(task));
}

void Director::addShutdownHook(std::function<void()> hook) {
    _shutdownHooks.push_back(std::move(hook));
}

} // namespace eng

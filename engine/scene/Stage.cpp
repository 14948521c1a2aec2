/*
 * Runs the game one step at a time and changes scenes between the tick and the drawing. While a
 * scene is on the stack, replace, push and pop only record a request, and step applies it once
 * actions, timers and posted work have run, so those callbacks do not lose the scene halfway
 * through. For the view, _frameInDesign follows the window while each scene keeps the layout size
 * it was made with; getViewRect fits one into the other, and both drawing and touch conversion go
 * through it.
 */
#include "engine/scene/Stage.h"

#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/events/EventRouter.h"
#include "engine/node/NodeServices.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureStore.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/MainThreadQueue.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/scheduler/Worker.h"

#include <algorithm>

namespace eng {

namespace {
Stage* g_stage = nullptr;
} // namespace

Stage& Stage::getInstance() {
    if (g_stage == nullptr) {
        // g_stage is set only after the constructor returns, so nothing reached from the
        // constructor may call getInstance: it would start building another stage.
        g_stage = new Stage();
    }
    return *g_stage;
}

bool Stage::hasInstance() {
    return g_stage != nullptr;
}

void Stage::destroyInstance() {
    delete g_stage;
    // Cleared after the destructor has run, so scenes exiting during teardown still reach this
    // stage through getInstance.
    g_stage = nullptr;
}

NodeServices nodeServices() {
    Stage& stage = Stage::getInstance();
    return {stage.getScheduler(), stage.getActionManager(), stage.getEventRouter()};
}

Stage::Stage()
    : _scheduler(std::make_unique<Scheduler>())
    , _actionManager(std::make_unique<ActionManager>())
    , _eventRouter(std::make_unique<EventRouter>())
    , _worker(std::make_unique<Worker>()) {
    // The router asks for the scene through this function, so it follows scene switches without
    // being told and gets null when nothing runs.
    _eventRouter->setSceneRoot([this] { return static_cast<const Node*>(_runningScene.get()); });
}

Stage::~Stage() {
    // Scenes go first, while the services their nodes talk to still exist.
    _nextScene.reset();
    _nextSceneBuild = nullptr;
    if (_runningScene) {
        RefPtr<Scene> scene = std::move(_runningScene);
        if (scene->isRunning()) {
            scene->onExit();
        }
        scene->cleanup();
    }
    // Scenes lower in the stack are released here, and so is the stack's own reference to the one
    // that was running.
    _sceneStack.clear();
    // Nodes kept off-scene may still hold actions, and timers may hold nodes (a photo being made); they
    // must go while every service is alive.
    _actionManager->removeAllActions();
    _scheduler->unscheduleAll();
    FramePool::current().clear();
    // Files being written are finished; their answers are dropped.
    _worker.reset();
    for (auto it = _shutdownHooks.rbegin(); it != _shutdownHooks.rend(); ++it) {
        (*it)();
    }
    // After the caches above, which hold textures of their own.
    TextureStore::destroyInstance();
    // Work posted for this stage's frames must not run in the next stage's.
    MainThreadQueue::clear();
    // A second drain, for objects that reached the pool after the first one, from the hooks for
    // example.
    FramePool::current().clear();
}

// ---- Scenes -------------------------------------------------------------------------------------

void Stage::startWithScene(Scene* scene) {
    if (scene == nullptr) {
        return;
    }
    if (_runningScene || !_sceneStack.empty()) {
        replaceScene(scene);
        return;
    }
    _sceneStack.emplace_back(scene);
    _runningScene = scene;
    // Lets step run again after an earlier end(), since it returns early while _ended is set.
    _ended = false;
    scene->onEnter();
}

void Stage::replaceScene(Scene* scene) {
    if (scene == nullptr) {
        return;
    }
    if (_sceneStack.empty()) {
        startWithScene(scene);
        return;
    }
    // The stack changes at once, but the old scene lives on in _runningScene until the frame
    // boundary. After two replaces in one frame only the second scene enters.
    _sceneStack.back() = scene;
    _nextScene = scene;
    _nextSceneBuild = nullptr;
    _sendCleanupToOld = true;
}

void Stage::replaceScene(std::function<Scene*()> build) {
    if (!build) {
        return;
    }
    if (_sceneStack.empty()) {
        startWithScene(build());
        return;
    }
    // The stack is left alone here: buildPendingScene pops the old scene itself, so that its
    // reference is gone before the build.
    _nextScene.reset();
    _nextSceneBuild = std::move(build);
}

void Stage::pushScene(Scene* scene) {
    if (scene == nullptr) {
        return;
    }
    if (_sceneStack.empty()) {
        startWithScene(scene);
        return;
    }
    _sceneStack.emplace_back(scene);
    _nextScene = scene;
    _nextSceneBuild = nullptr;
    // The covered scene stays in the stack to be entered again by popScene, so it is exited but
    // not cleaned up.
    _sendCleanupToOld = false;
}

void Stage::popScene() {
    if (_sceneStack.empty()) {
        return;
    }
    _sceneStack.pop_back();
    if (_sceneStack.empty()) {
        end();
        return;
    }
    // With A and B on the stack, popping B makes A the next scene, and B is cleaned up as it
    // leaves. Popping the last scene ends the loop instead.
    _nextScene = _sceneStack.back();
    _nextSceneBuild = nullptr;
    _sendCleanupToOld = true;
}

void Stage::end() {
    _endPending = true;
}

void Stage::applyPendingScene() {
    // An end wins over a switch requested in the same frame, which is dropped. The current step
    // still draws, with no scene; later steps return early.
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
    // Taken out of _nextScene before onEnter, so a switch requested while entering is kept for the
    // next frame boundary.
    _runningScene = std::move(_nextScene);
    _runningScene->onEnter();
    // The old scene is released here, after the new one has entered.
}

void Stage::buildPendingScene() {
    const std::function<Scene*()> build = std::move(_nextSceneBuild);
    // A moved-from std::function may still hold a target, so it is emptied explicitly; otherwise
    // the change could still count as pending.
    _nextSceneBuild = nullptr;
    if (RefPtr<Scene> old = std::move(_runningScene)) {
        old->onExit();
        old->cleanup();
        // The stack holds a reference too, and keeping it would let the old scene live through the
        // build. A stack of A and B ends up as A and the new scene.
        if (!_sceneStack.empty()) {
            _sceneStack.pop_back();
        }
        // The last reference goes here, before the next scene is built.
    }
    // No scene is running during the build, so getScene returns null inside it.
    Scene* scene = build();
    if (scene == nullptr) {
        log("Stage: the next scene could not be built; nothing runs");
        return;
    }
    _sceneStack.emplace_back(scene);
    _runningScene = scene;
    scene->onEnter();
}

// ---- Background ---------------------------------------------------------------------------------

void Stage::pauseDrawing() {
    _drawing = false;
    // The context may be lost while the app is away, and nothing can be read from it then.
    if (_renderer != nullptr) {
        _renderer->keepRenderTextureContents();
    }
}

void Stage::resumeDrawing() {
    // A resume without a pause before it changes nothing, so it does not cost a frame its delta
    // time.
    if (!_drawing) {
        _drawing = true;
        _resumedFromBackground = true;
    }
}

// ---- View ---------------------------------------------------------------------------------------

void Stage::setFrameSize(const Size& pixels) {
    _frameSize = pixels;
    updateFrameInDesign();
    if (!_runningScene) {
        _screenInDesign = _frameInDesign;
    }
}

void Stage::setDesignSize(float width, float height, ScalePolicy policy) {
    _designSize = {width, height};
    _policy = policy;
    updateFrameInDesign();
    _screenInDesign = _frameInDesign;
    if (_runningScene) {
        _runningScene->setLayoutSize(_screenInDesign);
    }
}

void Stage::updateFrameInDesign() {
    // A zero or negative size, in the frame or the design, keeps the last good result and avoids
    // dividing by zero below.
    if (_frameSize.width <= 0 || _frameSize.height <= 0 || _designSize.width <= 0 ||
        _designSize.height <= 0) {
        return;
    }
    switch (_policy) {
    case ScalePolicy::KeepHeight: {
        // With a 768 x 1280 design, a 1080 x 1920 frame has shape 0.5625 and gives 720 x 1280. A
        // narrowest layout of 0.6 would raise that to 768 x 1280.
        float shape = std::max(_frameSize.width / _frameSize.height, _narrowestLayout);
        if (_widestLayout > 0.0f) {
            // If the two limits contradict each other, the narrowest one wins.
            shape = std::min(shape, std::max(_widestLayout, _narrowestLayout));
        }
        _frameInDesign = {shape * _designSize.height, _designSize.height};
        break;
    }
    case ScalePolicy::KeepWidth:
        // With design width 768, a 1080 x 1920 frame gives a height of about 1365.
        _frameInDesign = {_designSize.width, _designSize.width * _frameSize.height / _frameSize.width};
        break;
    case ScalePolicy::Stretch:
        _frameInDesign = _designSize;
        break;
    }
}

const Size& Stage::takeSizeForNewScene() {
    // From here getScreenInDesign reports the new size even if an older scene is still running;
    // getViewRect is unaffected, as it asks the running scene for its own layout.
    _screenInDesign = _frameInDesign;
    return _screenInDesign;
}

Rect Stage::getViewRect() const {
    const Size layout = _runningScene ? _runningScene->getLayoutSize() : _screenInDesign;
    if (_policy == ScalePolicy::Stretch || layout.width <= 0 || layout.height <= 0 || _frameSize.width <= 0 ||
        _frameSize.height <= 0) {
        return Rect(Vec2(), layout);
    }
    // Pixels per unit at the largest scale where the whole layout fits; the frame at that scale.
    const float fit = std::min(_frameSize.width / layout.width, _frameSize.height / layout.height);
    // A 720 x 1280 layout in a 1000 x 1000 frame has fit 0.78125, so 1280 x 1280 units are shown.
    // The origin is then (-280, 0), which leaves 280 units free on each side.
    const Size shown(_frameSize.width / fit, _frameSize.height / fit);
    return Rect((layout.width - shown.width) / 2, (layout.height - shown.height) / 2, shown.width,
                shown.height);
}

void Stage::setNarrowestLayout(float widthToHeight) {
    _narrowestLayout = std::max(0.0f, widthToHeight);
    updateFrameInDesign();
    if (!_runningScene) {
        _screenInDesign = _frameInDesign;
    }
}

void Stage::setWidestLayout(float widthToHeight) {
    _widestLayout = std::max(0.0f, widthToHeight);
    updateFrameInDesign();
    if (!_runningScene) {
        _screenInDesign = _frameInDesign;
    }
}

float Stage::getScaleX() const {
    return _frameSize.width / getViewRect().size.width;
}

float Stage::getScaleY() const {
    return _frameSize.height / getViewRect().size.height;
}

Vec2 Stage::convertToDesign(const Vec2& framePixel) const {
    const Rect view = getViewRect();
    // The y axis is flipped here. In the 1000 x 1000 example of getViewRect, pixel (500, 500)
    // becomes (360, 640), the middle of the layout.
    return {view.origin.x + framePixel.x * view.size.width / _frameSize.width,
            view.origin.y + (_frameSize.height - framePixel.y) * view.size.height / _frameSize.height};
}

// ---- Frame --------------------------------------------------------------------------------------

void Stage::step(float dt) {
    // While paused or ended, the clock stands still and posted work stays queued, but the pool is
    // still drained so that objects do not pile up.
    if (!_drawing || _ended) {
        FramePool::current().clear();
        return;
    }
    if (_resumedFromBackground) {
        // Time spent in the background must not jump actions and timers.
        dt = 0.0f;
        _resumedFromBackground = false;
    }
    // A negative delta becomes 0, and with the default limit a two-second stall counts as 0.1 s.
    dt = std::clamp(dt, 0.0f, _maxDeltaTime);
    _deltaTime = dt;
    _totalTime += dt;
    ++_totalFrames;

    _actionManager->update(dt);
    _scheduler->update(dt);
    MainThreadQueue::runPending();
    applyPendingScene();
    drawScene();

    std::vector<std::function<void()>> tasks;
    // Swapped out first, so a task added by a running task waits for the next frame and does not
    // disturb this loop.
    tasks.swap(_afterDrawTasks);
    for (auto& task : tasks) {
        task();
    }
    FramePool::current().clear();
}

void Stage::drawScene() {
    if (_renderer == nullptr) {
        return;
    }
    _renderer->beginFrame(getViewRect(), RgbaF(0.0f, 0.0f, 0.0f, 1.0f));
    // Without a scene the frame is still begun and ended, so it is cleared to black.
    if (_runningScene) {
        _runningScene->visit(*_renderer, Transform2D::identity());
    }
    _renderer->endFrame();
}

void Stage::addAfterDrawTask(std::function<void()> task) {
    _afterDrawTasks.push_back(std::move(task));
}

void Stage::addShutdownHook(std::function<void()> hook) {
    _shutdownHooks.push_back(std::move(hook));
}

} // namespace eng

/*
 * Starts the game in this process without a window, steps it in fixed ticks and feeds it touches,
 * so that benchmarks can work on real screens. The constructor clears old singletons, builds the
 * options and gives the host a GL context; started() must be true before the game is driven.
 * Touches go to the host's input, while queries look through the scene held by the Stage
 * singleton. Log lines about missing resources gather in one list for the process.
 */
#include "LaunchedGame.h"

#include "app/CommandLine.h"

#include "game/hand/Hand.h"
#include "game/level/LevelBaseLayer.h"
#include "game/shell/Audio.h"
#include "game/shell/GameData.h"
#include "game/shell/SceneManager.h"

#include "engine/base/Log.h"
#include "engine/render/GL.h"
#include "engine/render/HeadlessContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureStore.h"
#include "engine/resources/ResourceFiles.h"
#include "engine/resources/SettingsStore.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Stage.h"
#include "engine/sprites/AnimationLibrary.h"
#include "engine/sprites/FrameAtlas.h"

#include <unistd.h>

#include <cstdio>

namespace bench {

namespace {

// Log lines that mean the game drew less than it meant to.
const char* const kMissingMarks[] = {
    "not found",     "no frame named", "no texture",   "cannot load",    "cannot reload", "cannot read",
    "cannot decode", "not a readable", "no animation", "not a property", "incomplete",    "failed",
};

// Shared by the log sink and addMissingResource(), and not cleared between launches, so a line
// from an early launch stays listed.
std::vector<std::string>& missingLines() {
    static std::vector<std::string> lines;
    return lines;
}

int& launchCount() {
    static int launches = 0;
    return launches;
}

// Design y grows upwards and touch y downwards: design (384, 823) becomes frame (384, 457).
eng::Vec2 toFrame(const eng::Vec2& design) {
    return {design.x, kFrameHeight - design.y};
}

} // namespace

// Matching is case-sensitive and stops at the first mark, so a line with both "cannot load" and
// "failed" is stored once. Lines without a mark are dropped.
void watchForMissingResources() {
    eng::setLogSink([](const std::string& line) {
        for (const char* mark : kMissingMarks) {
            if (line.find(mark) != std::string::npos) {
                missingLines().push_back(line);
                std::fprintf(stderr, "%s\n", line.c_str());
                return;
            }
        }
    });
}

const std::vector<std::string>& missingResources() {
    return missingLines();
}

void addMissingResource(const std::string& line) {
    missingLines().push_back(line);
}

LaunchedGame::LaunchedGame(std::unique_ptr<eng::GLContext> context, const std::filesystem::path& writable)
    : _writable(writable)
    , _freshWritable(writable.empty()) {
    // The counter is raised before use: in process 4321 the first fresh folder ends in _4321_1 and
    // the next in _4321_2.
    if (_freshWritable) {
        _writable = std::filesystem::temp_directory_path() /
                    ("nailspa_bench_" + std::to_string(::getpid()) + "_" + std::to_string(++launchCount()));
    }
    forgetEverything();
    app::AppOptions options;
    options.headless = true;
    options.resourcesDir = NAILSPA_BENCH_RESOURCES;
    options.writableDir = _writable.string();
    options.seed = 7;
    if (!context) {
        context = eng::HeadlessContext::create(kFrameWidth, kFrameHeight);
    }
    // Without a context the host is not started and started() stays false.
    _started = context && _host.start(options, std::move(context));
}

LaunchedGame::~LaunchedGame() {
    if (!_freshWritable) {
        return;
    }
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(_writable, ignored);
}

eng::Renderer& LaunchedGame::renderer() const {
    return *eng::Stage::getInstance().getRenderer();
}

void LaunchedGame::frames(int n) {
    for (int i = 0; i < n; ++i) {
        _host.frame(kFrameTime);
    }
}

void LaunchedGame::finishedFrame() {
    _host.frame(kFrameTime);
    glFinish();
}

void LaunchedGame::down(const eng::Vec2& p) {
    _host.input().touchDown(0, toFrame(p));
}

void LaunchedGame::move(const eng::Vec2& p) {
    _host.input().touchMove(0, toFrame(p));
}

void LaunchedGame::up(const eng::Vec2& p) {
    _host.input().touchUp(0, toFrame(p));
}

void LaunchedGame::tap(const eng::Vec2& p) {
    down(p);
    frames(1);
    up(p);
    frames(1);
}

// Level and role are set before the scene is replaced. Settling takes 150 frames of 1/60 s, 2.5 s
// of game time.
void LaunchedGame::enterLevel(int number) {
    GameData::getInstance()->setPassLevel(number);
    GameData::getInstance()->setSelRole(1);
    SceneManager::getInstance()->replaceScene("GameScene");
    frames(kSettleFrames);
}

LevelBaseLayer* LaunchedGame::level() const {
    eng::Scene* scene = eng::Stage::getInstance().getScene();
    return scene ? dynamic_cast<LevelBaseLayer*>(scene->getChildByName("levelLayer")) : nullptr;
}

eng::Vec2 LaunchedGame::handCentre() const {
    LevelBaseLayer* layer = level();
    eng::Node* hand = layer ? layer->getHand() : nullptr;
    if (hand == nullptr) {
        return {kFrameWidth / 2.0f, kFrameHeight / 2.0f};
    }
    return centreOf(hand);
}

eng::Vec2 LaunchedGame::centreOf(const eng::Node* node) {
    return node->toWorld({node->getContentSize().width / 2, node->getContentSize().height / 2});
}

// Searches depth first: a child is tested before its own descendants, and those before its next
// sibling. A hidden node hides its whole subtree from the search.
const eng::Node* LaunchedGame::findVisibleTag(const eng::Node* node, int tag) {
    if (node == nullptr || !node->isVisible()) {
        return nullptr;
    }
    for (const eng::Node* child : node->getChildren()) {
        if (child->getTag() == tag && child->isVisible()) {
            return child;
        }
        if (const eng::Node* found = findVisibleTag(child, tag)) {
            return found;
        }
    }
    return nullptr;
}

// Runs before the host starts. Keep one LaunchedGame alive at a time: building a second destroys
// the singletons the first is using.
void LaunchedGame::forgetEverything() {
    GameData::destroyInstance();
    Audio::purgeInstance();
    SceneManager::destroyInstance();
    eng::SettingsStore::destroyInstance();
    eng::TextureStore::destroyInstance();
    eng::FrameAtlas::destroyInstance();
    eng::AnimationLibrary::destroyInstance();
    eng::ResourceFiles::destroyInstance();
}

} // namespace bench

// One frame of every screen of the game, headless at 768 x 1280, the way `nailspa --headless` runs it:
// the real start-up, the generated resources, the screens reached the way the game reaches them.
//
// Each benchmark launches the game afresh (empty caches, a new writable folder), goes to its screen,
// lets it settle, then times frames drawn to completion (glFinish each frame). Counters per frame:
// frame_ms, cpu_ms (main thread), process_cpu_ms (all threads), draw_calls, and from a counted pass
// after the timed one: overdraw (screen pixels shaded / frame pixels), offscreen (render-texture pixels
// / frame pixels), stencil (clipping-stencil pixels / frame pixels). The label names the nodes that
// shade most. Argument savings: the renderer's pixel savings as bits (PixelSavings::fromBits: 0 none,
// 1 nearest when pixel-exact, 2 opaque without blending, 4 plain texture, 8 stencils marked empty
// skipped, 15 all), to weigh each in one run.
//
// Every registered level is benchmarked at rest and with its first tray tool rubbing the hand: a new
// level needs no line here. A screen that is not a level is one line in screens(), as the close-up of
// level three is (polishing the first nail).
// Anything the game logs about a missing picture, sheet or file, in any benchmark of this program (the
// cold start and level three's in their own files too), makes the program exit with failure, and so
// does a screen whose overdraw, every saving on, is over the budget of 3.
// With NAILSPA_BENCH_SHOTS=DIR each screen is saved as DIR/NAME.png once reached.
#include "BenchClock.h"
#include "LaunchedGame.h"
#include "StartupBench.h"

#include "game/hand/NailFlash.h"
#include "game/level/LevelBaseLayer.h"
#include "game/level/LevelRegistry.h"
#include "game/levels/FingerLayer2.h"
#include "game/screens/AlbumLayer.h"
#include "game/screens/AlbumScene.h"
#include "game/shell/BasicLayer.h"
#include "game/shell/PhotoAlbum.h"
#include "game/shell/SceneManager.h"

#include "engine/node/Node.h"
#include "engine/render/GL.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Image.h"
#include "engine/scene/Stage.h"
#include "engine/scheduler/Worker.h"
#include "engine/sprites/FrameAtlas.h"
#include "engine/sprites/PixelCounter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kCountedFrames = 30;
constexpr int kContributorsNamed = 4;
// Screen pixels shaded per frame pixel that any screen may reach, as the game runs (every saving on).
constexpr double kOverdrawBudget = 3.0;

// Screens found over the budget in this run, reported at exit.
std::vector<std::string>& screensOverBudget() {
    static std::vector<std::string> screens;
    return screens;
}
constexpr int kFirstToolTag = 11;
// The close-up's tool buttons are tagged from 101, polish first.
constexpr int kCloseUpPolishTag = 101;
constexpr int kCloseUpLevel = 3;
// Enough for the grid to fill the screen.
constexpr int kAlbumPhotos = 12;

// The level a photo is taken in: the last registered of three and four. Until they exist, level one
// with level four's sheet loaded, which holds the photo screen's buttons as it does in the game.
int photoLevel() {
    for (int number : {4, 3}) {
        if (LevelRegistry::getInstance().hasLevel(number)) {
            return number;
        }
    }
    eng::FrameAtlas::getInstance().addSheet("img/levelLayer4_1.plist");
    return 1;
}

// The running game, and where its screens' players touch.
class Game : public bench::LaunchedGame {
public:
    // Level three's close-up of the first nail (what tapping that nail opens), its polish panel up and
    // the finger on the nail.
    bool polishInCloseUp() {
        LevelBaseLayer* layer = level();
        if (layer == nullptr) {
            return false;
        }
        layer->addFingerLayer(1);
        frames(bench::kSettleFrames);
        auto* closeUp = dynamic_cast<FingerLayer2*>(layer->getFingerBaseLayer());
        const eng::Node* polish = closeUp ? findVisibleTag(closeUp, kCloseUpPolishTag) : nullptr;
        if (polish == nullptr || closeUp->getNailFlash() == nullptr) {
            return false;
        }
        tap(centreOf(polish));
        frames(bench::kSettleFrames);
        _closeUpNail = centreOf(closeUp->getNailFlash());
        down(_closeUpNail);
        frames(1);
        return true;
    }
    eng::Vec2 closeUpNail() const { return _closeUpNail; }
    // Headless frames can outrun the worker: what it was given is shown before the timing starts.
    void settleFileWork() {
        eng::Stage::getInstance().getWorker().waitUntilIdle();
        frames(2);
    }
    // The album screen with that many photos of the finished last level, its thumbnails loaded.
    AlbumLayer* openAlbum(int photos) {
        enterLevel(photoLevel());
        LevelBaseLayer* layer = level();
        const eng::RefPtr<eng::Image> picture = layer ? layer->getFinishImage() : nullptr;
        const std::optional<eng::Bytes> png = picture ? picture->encodePNG() : std::nullopt;
        if (!png) {
            return nullptr;
        }
        const PhotoAlbum album = PhotoAlbum::inWritableFolder();
        for (int i = 0; i < photos; ++i) {
            album.keep(*picture, *png);
        }
        SceneManager::getInstance()->replaceScene("AlbumScene");
        frames(bench::kSettleFrames);
        settleFileWork();
        auto* scene = dynamic_cast<AlbumScene*>(eng::Stage::getInstance().getScene());
        return scene ? scene->getCurLayer() : nullptr;
    }
    // Takes the level's first tray tool and drags it onto the hand, as a player does.
    bool pickFirstTool() {
        const eng::Node* tool = findVisibleTag(level(), kFirstToolTag);
        if (tool == nullptr) {
            return false;
        }
        const eng::Vec2 from = centreOf(tool);
        const eng::Vec2 to = handCentre();
        down(from);
        frames(1);
        constexpr int kSteps = 20;
        for (int i = 1; i <= kSteps; ++i) {
            move(from + (to - from) * (static_cast<float>(i) / kSteps));
            frames(1);
        }
        return true;
    }

private:
    eng::Vec2 _closeUpNail;
};

// A screen: how to reach it from launch, and what the player does every frame while it is timed.
struct Screen {
    std::string name;
    std::function<bool(Game&)> reach;
    std::function<void(Game&, int frame)> eachFrame;
};

void rub(Game& game, int frame) {
    const float wiggle = (frame % 2 == 0 ? 1.0f : -1.0f) * 12.0f;
    game.move(game.handCentre() + eng::Vec2{wiggle, wiggle / 2});
}

std::vector<Screen> screens() {
    std::vector<Screen> list;
    list.push_back({"home", [](Game& g) { return g.frames(bench::kSettleFrames), true; }, nullptr});
    list.push_back({"level_selection",
                    [](Game& g) {
                        SceneManager::getInstance()->replaceScene("LevelScene");
                        g.frames(bench::kSettleFrames);
                        return true;
                    },
                    nullptr});
    for (int number = 1; number <= 4; ++number) {
        if (!LevelRegistry::getInstance().hasLevel(number)) {
            continue;
        }
        const std::string level = "level_" + std::to_string(number);
        list.push_back(
            {level, [number](Game& g) { return g.enterLevel(number), g.level() != nullptr; }, nullptr});
        list.push_back(
            {level + "_tool", [number](Game& g) { return g.enterLevel(number), g.pickFirstTool(); }, rub});
    }
    list.push_back({"finish",
                    [](Game& g) {
                        g.enterLevel(1);
                        if (LevelBaseLayer* level = g.level()) {
                            level->levelFinish();
                        }
                        g.frames(bench::kSettleFrames);
                        return g.level() && g.level()->getChildByName("finishLayer");
                    },
                    nullptr});
    list.push_back({"photo",
                    [](Game& g) {
                        g.enterLevel(photoLevel());
                        LevelBaseLayer* level = g.level();
                        BasicLayer* camera =
                            level ? LevelRegistry::getInstance().createCameraScreen(level) : nullptr;
                        if (camera == nullptr) {
                            return false;
                        }
                        camera->setName("cameraLayer");
                        level->addChild(camera, 1000);
                        g.frames(bench::kSettleFrames);
                        return true;
                    },
                    nullptr});
    list.push_back({"album", [](Game& g) { return g.openAlbum(kAlbumPhotos) != nullptr; }, nullptr});
    list.push_back({"album_photo",
                    [](Game& g) {
                        AlbumLayer* album = g.openAlbum(kAlbumPhotos);
                        if (album == nullptr) {
                            return false;
                        }
                        album->openPhoto(0);
                        g.settleFileWork();
                        return album->getPhotoView() && album->getPhotoView()->showsFullPicture();
                    },
                    nullptr});
    if (LevelRegistry::getInstance().hasLevel(kCloseUpLevel)) {
        list.push_back({"close_up_polishing",
                        [](Game& g) { return g.enterLevel(kCloseUpLevel), g.polishInCloseUp(); },
                        [](Game& g, int frame) {
                            const float wiggle = (frame % 2 == 0 ? 1.0f : -1.0f) * 6.0f;
                            g.move(g.closeUpNail() + eng::Vec2{wiggle, wiggle});
                        }});
    }
    return list;
}

std::string topContributors(const eng::PixelCounter& counter, double framePixels) {
    std::ostringstream out;
    out.precision(2);
    out << std::fixed;
    int named = 0;
    for (const eng::PixelCounter::Contributor& c : counter.contributors()) {
        if (named++ == kContributorsNamed) {
            break;
        }
        out << (named > 1 ? "; " : "") << c.node << " " << c.pixels.total() / counter.frames() / framePixels;
    }
    return out.str();
}

void runScreen(benchmark::State& state, const Screen& screen) {
    Game game;
    if (!game.started()) {
        state.SkipWithError("the game did not start");
        return;
    }
    game.renderer().setPixelSavings(eng::PixelSavings::fromBits(static_cast<int>(state.range(0))));
    if (!screen.reach(game)) {
        state.SkipWithError(("cannot reach " + screen.name).c_str());
        return;
    }
    // Whatever settling queued is drawn before the clock starts.
    glFinish();
    if (const char* shots = std::getenv("NAILSPA_BENCH_SHOTS")) {
        game.saveShot(std::string(shots) + "/" + screen.name + ".png");
    }
    int frame = 0;
    bench::FrameClock clock;
    for (auto _ : state) {
        if (screen.eachFrame) {
            screen.eachFrame(game, frame);
        }
        ++frame;
        game.finishedFrame();
        clock.addFrames(1);
    }
    clock.report(state);
    state.counters["draw_calls"] = game.renderer().getDrawCallsLastFrame();

    eng::PixelCounter counter;
    game.renderer().setPixelCounter(&counter);
    for (int i = 0; i < kCountedFrames; ++i, ++frame) {
        if (screen.eachFrame) {
            screen.eachFrame(game, frame);
        }
        game.finishedFrame();
    }
    game.renderer().setPixelCounter(nullptr);
    const eng::PixelCounter::Work perFrame = counter.perFramePixels();
    state.counters["overdraw"] = perFrame.screen;
    if (state.range(0) == eng::PixelSavings::kAllBits && perFrame.screen > kOverdrawBudget) {
        screensOverBudget().push_back(screen.name + " " + std::to_string(perFrame.screen));
    }
    state.counters["offscreen"] = perFrame.offscreen;
    state.counters["stencil"] = perFrame.stencil;
    state.SetLabel(topContributors(counter, static_cast<double>(bench::kFrameWidth) * bench::kFrameHeight));
}

} // namespace

int main(int argc, char** argv) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (const int childStatus = bench::runColdStartChildIfAsked(); childStatus >= 0) {
        return childStatus;
    }
    bench::watchForMissingResources();
    // The registries are filled by the game's start-up; one throwaway launch lists the levels.
    { Game probe; }
    for (const Screen& screen : screens()) {
        benchmark::RegisterBenchmark(("Screen/" + screen.name).c_str(),
                                     [screen](benchmark::State& state) { runScreen(state, screen); })
            ->ArgName("savings")
            ->Arg(0)
            ->Arg(1)
            ->Arg(2)
            ->Arg(4)
            ->Arg(7)
            ->Arg(8)
            ->Arg(eng::PixelSavings::kAllBits)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const std::string& over : screensOverBudget()) {
        std::fprintf(stderr, "game_bench: overdraw over %.1f: %s\n", kOverdrawBudget, over.c_str());
    }
    if (!bench::missingResources().empty()) {
        std::fprintf(stderr, "game_bench: %zu log lines about missing resources (see above)\n",
                     bench::missingResources().size());
    }
    return screensOverBudget().empty() && bench::missingResources().empty() ? 0 : 1;
}

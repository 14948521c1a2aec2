// Frames of level three in the launched game (real pictures and sheets): the close-up while polish is
// rubbed on (the argument is how many rows were painted over the nail beforehand: the stroke's cost must
// not grow with it), and the level with five decorated nails back on the hand. Each frame is drawn to
// completion; the counters are those of the other game benchmarks (BenchClock.h). A missing frame or
// file fails the program, as for every game benchmark (LaunchedGame.h).
#include "BenchClock.h"
#include "LaunchedGame.h"

#include "game/hand/NailFlash.h"
#include "game/levels/FingerLayer2.h"
#include "game/levels/LevelThreeLayer.h"
#include "game/shell/MySprite.h"

#include "engine/render/Renderer.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr int kLevel = 3;
constexpr int kFingers = 5;
constexpr int kPatternCard = 3;
constexpr int kStickerCard = 1;

// A nail's place on screen, in design units.
struct NailBox {
    eng::Vec2 centre;
    float width = 0.0f;
    float height = 0.0f;
};

NailBox boxOf(const eng::Node* nail) {
    const eng::Size size = nail->getContentSize();
    const eng::Vec2 a = nail->toWorld({0.0f, 0.0f});
    const eng::Vec2 b = nail->toWorld({size.width, size.height});
    return {(a + b) * 0.5f, std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// Level three, entered from the launched game as the level selection enters it.
class LevelThree : public bench::LaunchedGame {
public:
    LevelThree() {
        if (started()) {
            enterLevel(kLevel);
        }
    }
    LevelThreeLayer* three() const { return dynamic_cast<LevelThreeLayer*>(level()); }

    // The close-up of a finger (1 to 5), the given panel brought up with its tool button, at rest.
    FingerLayer2* open(int finger, int category) {
        three()->addFingerLayer(finger);
        FingerLayer2* closeUp = three()->getCloseUp();
        if (closeUp == nullptr || closeUp->getNailFlash() == nullptr) {
            return nullptr;
        }
        frames(1);
        tap(centreOf(closeUp->getToolButton(category)));
        while (closeUp->isBusy()) {
            frames(1);
        }
        _nail = boxOf(closeUp->getNailFlash());
        return closeUp;
    }
    const NailBox& nail() const { return _nail; }

    // Rows of rubbing across the nail, a move a frame.
    void paintRows(int rows) {
        const float left = _nail.centre.x - _nail.width / 2;
        const float right = _nail.centre.x + _nail.width / 2;
        for (int r = 0; r < rows; ++r) {
            const float y =
                _nail.centre.y - _nail.height / 2 + _nail.height * (r + 0.5f) / static_cast<float>(rows);
            down({left, y});
            for (float x = left; x <= right; x += 16.0f) {
                move({x, y});
                frames(1);
            }
            up({right, y});
        }
    }

private:
    NailBox _nail;
};

void reportDrawCalls(benchmark::State& state, LevelThree& game) {
    state.counters["draw_calls"] = game.renderer().getDrawCallsLastFrame();
}

// A stroke across the nail, after `range(0)` rows were painted: one frame per move.
void LevelThreeCloseUpPolishing(benchmark::State& state) {
    LevelThree game;
    if (game.three() == nullptr || game.open(1, FingerLayer2::kPolish) == nullptr) {
        state.SkipWithError("cannot reach level three's close-up");
        return;
    }
    game.paintRows(static_cast<int>(state.range(0)));
    const NailBox nail = game.nail();
    game.down(nail.centre);
    float x = -nail.width / 2;
    bench::FrameClock clock;
    for (auto _ : state) {
        // Keeps moving, so every frame lays a band of stamps.
        x = x > nail.width / 2 ? -nail.width / 2 : x + 24.0f;
        game.move(nail.centre + eng::Vec2{x, 0.0f});
        game.finishedFrame();
        clock.addFrames(1);
    }
    clock.report(state);
    reportDrawCalls(state, game);
    game.up(nail.centre);
}

// The level with five nails polished, patterned, stickered and with an ornament, flattened on the hand.
void LevelThreeFrameFiveDecoratedNails(benchmark::State& state) {
    LevelThree game;
    if (game.three() == nullptr) {
        state.SkipWithError("cannot reach level three");
        return;
    }
    for (int finger = 1; finger <= kFingers; ++finger) {
        FingerLayer2* closeUp = game.open(finger, FingerLayer2::kPolish);
        if (closeUp == nullptr) {
            state.SkipWithError("cannot open a close-up");
            return;
        }
        game.paintRows(2);
        closeUp->render_figure(kPatternCard);
        closeUp->render_paster(kStickerCard);
        game.tap(bench::LaunchedGame::centreOf(closeUp->getToolButton(FingerLayer2::kOrnament)));
        while (closeUp->isBusy()) {
            game.frames(1);
        }
        // A tap on the nail places an ornament.
        game.tap(game.nail().centre);
        closeUp->hideOrDelSelf();
        game.frames(1);
    }
    bench::FrameClock clock;
    for (auto _ : state) {
        game.finishedFrame();
        clock.addFrames(1);
    }
    clock.report(state);
    reportDrawCalls(state, game);
}

} // namespace

BENCHMARK(LevelThreeCloseUpPolishing)->Arg(0)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(LevelThreeFrameFiveDecoratedNails)->Unit(benchmark::kMillisecond)->UseRealTime();

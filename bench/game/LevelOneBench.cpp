// One frame of level one, headless at 768 x 1280: with no tool, and while the soap or the shower rubs
// (stamping into the masks). The stamping should cost a small constant whatever share of the hand has
// been painted already: the argument is how many strokes were painted across the hand beforehand.
#include "game/GameCatalog.h"
#include "game/level/GameScene.h"
#include "game/levels/LevelOneLayer.h"
#include "game/shell/GameData.h"
#include "game/shell/SceneManager.h"

#include "engine/events/InputInjector.h"
#include "engine/render/GL.h"
#include "engine/render/HeadlessContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureStore.h"
#include "engine/resources/Image.h"
#include "engine/resources/ResourceFiles.h"
#include "engine/scene/Stage.h"
#include "engine/sprites/AtlasFrame.h"
#include "engine/sprites/FrameAtlas.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float kFrameHeight = 1280.0f;
constexpr float kHandW = 580.0f;
constexpr float kHandH = 760.0f;
const eng::Vec2 kHandCentre{384.0f, 0.41f * 1280.0f};

eng::Image* solidImage(int width, int height) {
    std::vector<uint8_t> pixels(static_cast<std::size_t>(width) * height * 4, 200);
    eng::Image* image = eng::Image::create();
    image->initWithRawData(pixels.data(), width, height, false);
    return image;
}

void addFrame(const std::string& name, int width, int height) {
    eng::Texture* texture =
        eng::TextureStore::getInstance().addImage(solidImage(width, height), "bench:" + name);
    eng::FrameAtlas::getInstance().addFrame(
        eng::AtlasFrame::createWithTexture(
            texture, eng::Rect(0, 0, static_cast<float>(width), static_cast<float>(height))),
        name);
}

// A level-one stage with stand-in pictures of the shipped sizes.
class BenchStage {
public:
    BenchStage() {
        registerGameCatalog();
        namespace fs = std::filesystem;
        _root = fs::temp_directory_path() / ("nailspa_bench_" + std::to_string(::getpid()));
        fs::create_directories(_root / "img/hand");
        fs::create_directories(_root / "img/bg");
        solidImage(580, 760)->saveToFile((_root / "img/hand/shou_1.png").string());
        solidImage(580, 760)->saveToFile((_root / "img/bg/xiangzao_1.png").string());
        solidImage(580, 760)->saveToFile((_root / "img/bg/xiangzao_2.png").string());
        eng::ResourceFiles::getInstance().setResourceRoot(_root.string() + "/");
        eng::ResourceFiles::getInstance().setWritableFolder(_root.string() + "/");
        _context = eng::HeadlessContext::create(768, 1280);
        _renderer = std::make_unique<eng::Renderer>(*_context);
        eng::Stage& stage = eng::Stage::getInstance();
        stage.setFrameSize({768, kFrameHeight});
        stage.setDesignSize(768, 1280, eng::ScalePolicy::FixedHeight);
        stage.setRenderer(_renderer.get());
        addFrame("youxijiemian_2.png", 384, 200);
        addFrame("youxijiemian_3.png", 384, 188);
        addFrame("xiangzao.png", 130, 110);
        addFrame("pengtou.png", 130, 130);
        addFrame("xiangzao_3.png", 150, 120);
        addFrame("pengtou_3.png", 170, 170);
        addFrame("baidian.png", 90, 90);
        addFrame("mouth.png", 40, 40);
        addFrame("tool_tips1.png", 90, 90);
        GameData::getInstance()->setPassLevel(1);
        stage.startWithScene(SceneManager::getInstance()->createScene("GameScene"));
        frame();
    }
    ~BenchStage() {
        eng::Stage::destroyInstance();
        _renderer.reset();
        _context.reset();
        std::error_code ignored;
        std::filesystem::remove_all(_root, ignored);
    }
    // One whole frame, drawn to completion so both kinds of frame are timed alike.
    void frame() {
        eng::Stage::getInstance().step(1.0f / 60.0f);
        glFinish();
    }
    void down(const eng::Vec2& p) { _input.touchDown(0, toFrame(p)); }
    void move(const eng::Vec2& p) { _input.touchMove(0, toFrame(p)); }
    void up(const eng::Vec2& p) { _input.touchUp(0, toFrame(p)); }
    // Picks the tool from the tray and brings it onto the hand's centre.
    void pick(float trayX) {
        const eng::Vec2 tray{trayX, 0.47f * 188.0f};
        down(tray);
        frame();
        move(kHandCentre);
        frame();
    }
    // Strokes across the hand, one stamp a frame, rows from the bottom.
    void paintRows(int rows) {
        for (int r = 0; r < rows; ++r) {
            const float y = kHandCentre.y - kHandH / 2 + kHandH * (r + 0.5f) / static_cast<float>(rows);
            for (float x = kHandCentre.x - kHandW / 2; x <= kHandCentre.x + kHandW / 2; x += 20.0f) {
                move({x, y});
                frame();
            }
        }
        move(kHandCentre);
        frame();
    }

private:
    static eng::Vec2 toFrame(const eng::Vec2& design) { return {design.x, kFrameHeight - design.y}; }

    std::filesystem::path _root;
    std::unique_ptr<eng::HeadlessContext> _context;
    std::unique_ptr<eng::Renderer> _renderer;
    eng::InputInjector _input;
};

void LevelOneFrameWithoutTool(benchmark::State& state) {
    BenchStage stage;
    for (auto _ : state) {
        stage.frame();
    }
}

// Soap (foam mode: one mask) or shower (rinse mode: two masks), after `range(0)` painted rows.
void LevelOneFrameWhileRubbing(benchmark::State& state, float trayX) {
    BenchStage stage;
    stage.pick(trayX);
    stage.paintRows(static_cast<int>(state.range(0)));
    float wiggle = 1.0f;
    for (auto _ : state) {
        stage.move(kHandCentre + eng::Vec2{wiggle, 0.0f});
        wiggle = -wiggle;
        stage.frame();
    }
}

void LevelOneFrameSoaping(benchmark::State& state) {
    LevelOneFrameWhileRubbing(state, 0.2f * 768.0f);
}

void LevelOneFrameRinsing(benchmark::State& state) {
    LevelOneFrameWhileRubbing(state, 0.4f * 768.0f);
}

} // namespace

BENCHMARK(LevelOneFrameWithoutTool)->Unit(benchmark::kMillisecond);
BENCHMARK(LevelOneFrameSoaping)->Arg(0)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(LevelOneFrameRinsing)->Arg(0)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond);

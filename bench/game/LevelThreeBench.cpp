// Frames of level three, headless at 768 x 1280: the close-up while polish is rubbed on (the argument is
// how many rows were painted over the nail beforehand: the stroke's cost must not grow with it), and the
// level with five decorated nails back on the hand.
#include "game/GameCatalog.h"
#include "game/hand/NailShape.h"
#include "game/level/GameScene.h"
#include "game/levels/FingerLayer2.h"
#include "game/levels/LevelThreeLayer.h"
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
// The close-up nail: 260 x 340, centred at (384, 823).
const eng::Vec2 kNailCentre{384.0f, 823.0f};
// With the centre above, the nail spans x 254 to 514 and y 653 to 993 in design units; the strokes
// below are laid out from these edges.
constexpr float kNailW = 260.0f;
constexpr float kNailH = 340.0f;

// Every byte is 200, at four bytes a pixel. The cast comes first so that the product is computed
// in size_t rather than int.
eng::Image* solidImage(int width, int height) {
    std::vector<uint8_t> pixels(static_cast<std::size_t>(width) * height * 4, 200);
    eng::Image* image = eng::Image::create();
    image->initWithRawData(pixels.data(), width, height, false);
    return image;
}

// The frame covers the whole texture. The atlas knows it by the bare name, while the texture
// store's key carries the "bench3:" prefix.
void addFrame(const std::string& name, int width, int height) {
    eng::Texture* texture =
        eng::TextureStore::getInstance().addImage(solidImage(width, height), "bench3:" + name);
    eng::FrameAtlas::getInstance().addFrame(
        eng::AtlasFrame::createWithTexture(
            texture, eng::Rect(0, 0, static_cast<float>(width), static_cast<float>(height))),
        name);
}

// A level-three stage with stand-in pictures of the shipped sizes.
class NailArtStage {
public:
    NailArtStage() {
        registerGameCatalog();
        namespace fs = std::filesystem;
        // The process id keeps the folders of benchmark programs running side by side apart.
        _root = fs::temp_directory_path() / ("nailspa_bench3_" + std::to_string(::getpid()));
        for (const char* folder : {"img/hand", "img/bg", "img/huawen", "img/tiepian"}) {
            fs::create_directories(_root / folder);
        }
        solidImage(580, 760)->writePng((_root / "img/hand/shou_1.png").string());
        solidImage(400, 1100)->writePng((_root / "img/bg/meijia_shouzhi_1.png").string());
        solidImage(260, 340)->writePng((_root / "img/huawen/meijia_bhw_2_3.png").string());
        solidImage(200, 200)->writePng((_root / "img/tiepian/meijia_qhw_2_2.png").string());
        eng::ResourceFiles::getInstance().setResourceRoot(_root.string() + "/");
        eng::ResourceFiles::getInstance().setWritableFolder(_root.string() + "/");
        _context = eng::HeadlessContext::create(768, 1280);
        _renderer = std::make_unique<eng::Renderer>(*_context);
        eng::Stage& stage = eng::Stage::getInstance();
        // Frame and design sizes are equal, so a touch needs no scaling, only the vertical flip in
        // toFrame().
        stage.setFrameSize({768, kFrameHeight});
        stage.setDesignSize(768, 1280, eng::ScalePolicy::FixedHeight);
        stage.setRenderer(_renderer.get());
        addFrame("youxijiemian_2.png", 384, 200);
        addFrame("youxijiemian_3.png", 384, 200);
        addFrame("mouth.png", 40, 40);
        addFrame("meijia_xuankuang_3.png", 740, 200);
        addFrame("meijia_xuankuang_2_6.png", 130, 150);
        addFrame("meijia_zs_2_1.png", 70, 70);
        // Shapes count from 1. Each gets three layers in two sizes, 260 x 340 as on the close-up
        // nail and 64 x 72, six frames in all.
        for (int shape = 1; shape <= kNailShapeCount; ++shape) {
            const std::string word = nailShapeWord(shape);
            for (const char* layer : {"_1.png", "_2.png", "_3.png"}) {
                addFrame("meijia_" + word + layer, 260, 340);
                addFrame("muzhi_" + word + layer, 64, 72);
            }
        }
        // Set before GameScene is created, so that the scene is built with level three selected.
        GameData::getInstance()->setPassLevel(3);
        stage.startWithScene(SceneManager::getInstance()->createScene("GameScene"));
        frame();
        // A scene or layer of another type leaves _level null, which ready() reports.
        auto* scene = dynamic_cast<GameScene*>(stage.getScene());
        _level = scene ? dynamic_cast<LevelThreeLayer*>(scene->getCurLayer()) : nullptr;
    }
    // The stage goes first because it holds a plain pointer to the renderer, and the renderer goes
    // before the context it was built on. The folder is removed last, and a failure there is
    // ignored.
    ~NailArtStage() {
        eng::Stage::destroyInstance();
        _renderer.reset();
        _context.reset();
        std::error_code ignored;
        std::filesystem::remove_all(_root, ignored);
    }
    // Must be true before open(), which uses _level unchecked.
    bool ready() const { return _level != nullptr; }
    // One whole frame, drawn to completion.
    void frame() {
        eng::Stage::getInstance().step(1.0f / 60.0f);
        // Waits until GL has finished, so the measured time includes the drawing and not just the
        // queuing of commands.
        glFinish();
    }
    void down(const eng::Vec2& p) { _input.touchDown(0, toFrame(p)); }
    void move(const eng::Vec2& p) { _input.touchMove(0, toFrame(p)); }
    void up(const eng::Vec2& p) { _input.touchUp(0, toFrame(p)); }

    // The close-up of a finger with the polish panel up and resting.
    FingerLayer2* open(int finger) {
        // The new close-up is fetched from the level straight after it is added. The panel's
        // movement advances only with frames, so the loop steps the stage until the layer is no
        // longer busy.
        _level->addFingerLayer(finger);
        FingerLayer2* closeUp = _level->getCloseUp();
        closeUp->popPropConatiner(FingerLayer2::kPolish, 12);
        while (closeUp->isBusy()) {
            frame();
        }
        return closeUp;
    }
    // Rows of rubbing across the nail, a move a frame.
    void paintRows(int rows) {
        // Each row is a separate touch through the middle of its band: two rows lie at y 738 and
        // 908. Steps of 16 from x 254 to 510 make 17 moves, hence 17 frames a row. Zero rows paint
        // nothing.
        for (int r = 0; r < rows; ++r) {
            const float y = kNailCentre.y - kNailH / 2 + kNailH * (r + 0.5f) / static_cast<float>(rows);
            down({kNailCentre.x - kNailW / 2, y});
            for (float x = kNailCentre.x - kNailW / 2; x <= kNailCentre.x + kNailW / 2; x += 16.0f) {
                move({x, y});
                frame();
            }
            up({kNailCentre.x + kNailW / 2, y});
        }
    }
    LevelThreeLayer* level() const { return _level; }

private:
    static eng::Vec2 toFrame(const eng::Vec2& design) { return {design.x, kFrameHeight - design.y}; }

    std::filesystem::path _root;
    std::unique_ptr<eng::HeadlessContext> _context;
    std::unique_ptr<eng::Renderer> _renderer;
    eng::InputInjector _input;
    // Borrowed from the running scene, so not to be used once the stage is destroyed.
    LevelThreeLayer* _level = nullptr;
};

// A stroke across the nail, after `range(0)` rows were painted: one frame per move.
void LevelThreeCloseUpPolishing(benchmark::State& state) {
    NailArtStage stage;
    if (!stage.ready()) {
        state.SkipWithError("no level three");
        return;
    }
    // Opening the close-up and painting the rows happen before the timed loop, so they are not
    // measured.
    stage.open(1);
    stage.paintRows(static_cast<int>(state.range(0)));
    // One touch stays down through the whole timed loop; it is lifted only after the last
    // iteration.
    stage.down(kNailCentre);
    // Offset from the nail's centre. The first timed move is at -106; steps of 24 lead to 134,
    // just past the edge at 130, and the next move jumps back to -130.
    float x = -kNailW / 2;
    for (auto _ : state) {
        // Keeps moving, so every frame lays a band of stamps.
        x = x > kNailW / 2 ? -kNailW / 2 : x + 24.0f;
        stage.move(kNailCentre + eng::Vec2{x, 0.0f});
        stage.frame();
    }
    stage.up(kNailCentre);
}

// The level with five nails polished, patterned, stickered and with an ornament, flattened on the hand.
void LevelThreeFrameFiveDecoratedNails(benchmark::State& state) {
    NailArtStage stage;
    if (!stage.ready()) {
        state.SkipWithError("no level three");
        return;
    }
    for (int finger = 1; finger <= 5; ++finger) {
        // Fetched anew for each finger, and not used again after hideOrDelSelf() below.
        FingerLayer2* closeUp = stage.open(finger);
        stage.paintRows(2);
        closeUp->render_figure(3);
        closeUp->render_paster(1);
        closeUp->popPropConatiner(FingerLayer2::kOrnament, 8);
        // Gives the ornament panel a fixed 20 frames, a third of a second of game time, before the
        // touch.
        for (int i = 0; i < 20; ++i) {
            stage.frame();
        }
        // The frame between press and release lets the stage step once with the touch held.
        stage.down(kNailCentre);
        stage.frame();
        stage.up(kNailCentre);
        closeUp->hideOrDelSelf();
        stage.frame();
    }
    // No touches are sent here, so this times the level at rest with the decorated nails.
    for (auto _ : state) {
        stage.frame();
    }
}

} // namespace

// The arguments are rows painted beforehand: 0, 8 and 32 rows mean 0, 136 and 544 untimed painting
// frames. Similar times for all three show that a stroke's cost does not grow with the painted
// area.
BENCHMARK(LevelThreeCloseUpPolishing)->Arg(0)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(LevelThreeFrameFiveDecoratedNails)->Unit(benchmark::kMillisecond);

#include "guilib/Classes/gui/kzuFlash.h"

#include "engine/actions/InstantActions.h"
#include "engine/base/RefCounted.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Stage.h"

#include <algorithm>

namespace {

constexpr int kFlashZ = 9999;
constexpr const char* kFlashKey = "flash";

// The toolkit's flash state: the kept callback and the one white layer.
struct FlashState {
    eng::RefPtr<eng::Call> callback;
    eng::RefPtr<eng::ColorLayer> layer;
    // Counts the flashes started, so a step can tell that its callback started the next one.
    unsigned started = 0;
};

FlashState& flashState() {
    static FlashState state;
    return state;
}

void flashStep(eng::ColorLayer* layer) {
    const int step = layer->getTag();
    const auto opacity = static_cast<uint8_t>(layer->getOpacity() - step); // wraps modulo 256
    layer->setOpacity(opacity);
    if (opacity >= 2 * step) {
        return;
    }
    FlashState& state = flashState();
    eng::RefPtr<eng::ColorLayer> keepLayer(layer);
    eng::RefPtr<eng::Call> callback = state.callback;
    const unsigned flash = state.started;
    if (callback) {
        callback->execute();
    }
    if (state.started != flash) {
        return; // the callback started a new flash on the same layer: leave it running
    }
    layer->unschedule(kFlashKey);
    layer->detach();
    // Only the callback of this flash; one kept by the callback itself (no scene to flash on) stays.
    if (state.callback == callback.get()) {
        state.callback = nullptr;
    }
}

} // namespace

void kzu_DoFlash(int step, eng::Call* callback) {
    FlashState& state = flashState();
    state.callback = callback; // retains the new one before releasing the old
    eng::Stage& stage = eng::Stage::getInstance();
    if (!state.layer) {
        state.layer = eng::ColorLayer::create(eng::Rgba(255, 255, 255, 255));
        // Engine objects must not outlive the stage that runs them.
        stage.addShutdownHook([] {
            FlashState& s = flashState();
            s.layer = nullptr;
            s.callback = nullptr;
        });
    }
    eng::Scene* scene = stage.getScene();
    if (scene == nullptr) {
        return;
    }
    ++state.started;
    eng::ColorLayer* layer = state.layer.get();
    layer->detach();
    layer->setTag(std::max(step, 1));
    layer->setOpacity(255);
    scene->addChild(layer, kFlashZ);
    layer->schedule([layer](float) { flashStep(layer); }, 0.0f, kFlashKey);
}

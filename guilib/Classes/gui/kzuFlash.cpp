#include "guilib/Classes/gui/kzuFlash.h"

#include "engine/actions/InstantActions.h"
#include "engine/base/Ref.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"

#include <algorithm>

namespace {

constexpr int kFlashZ = 9999;
constexpr const char* kFlashKey = "flash";

// The toolkit's flash state: the kept callback and the one white layer.
struct FlashState {
    eng::RefPtr<eng::CallFunc> callback;
    eng::RefPtr<eng::LayerColor> layer;
};

FlashState& flashState() {
    static FlashState state;
    return state;
}

void flashStep(eng::LayerColor* layer) {
    const int step = layer->getTag();
    const auto opacity = static_cast<uint8_t>(layer->getOpacity() - step); // wraps modulo 256
    layer->setOpacity(opacity);
    if (opacity >= 2 * step) {
        return;
    }
    FlashState& state = flashState();
    eng::RefPtr<eng::LayerColor> keepLayer(layer);
    eng::RefPtr<eng::CallFunc> callback = state.callback;
    if (callback) {
        callback->execute();
    }
    layer->unschedule(kFlashKey);
    layer->removeFromParent();
    // Only the callback of this flash; one set by the callback itself for a new flash stays.
    if (state.callback == callback.get()) {
        state.callback = nullptr;
    }
}

} // namespace

void kzu_DoFlash(int step, eng::CallFunc* callback) {
    FlashState& state = flashState();
    state.callback = callback; // retains the new one before releasing the old
    eng::Director& director = eng::Director::getInstance();
    if (!state.layer) {
        state.layer = eng::LayerColor::create(eng::Color4B(255, 255, 255, 255));
        // Engine objects must not outlive the director that runs them.
        director.addShutdownHook([] {
            FlashState& s = flashState();
            s.layer = nullptr;
            s.callback = nullptr;
        });
    }
    eng::Scene* scene = director.getRunningScene();
    if (scene == nullptr) {
        return;
    }
    eng::LayerColor* layer = state.layer.get();
    layer->removeFromParent();
    layer->setTag(std::max(step, 1));
    layer->setOpacity(255);
    scene->addChild(layer, kFlashZ);
    layer->schedule([layer](float) { flashStep(layer); }, 0.0f, kFlashKey);
}

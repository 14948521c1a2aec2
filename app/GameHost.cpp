#include "app/GameHost.h"

#ifdef __EMSCRIPTEN__
#include "engine/platform/WebPage.h"
#endif

#include "app/ResourceLocator.h"
#include "app/StateDescribers.h"

#include "game/GameCatalog.h"
#include "game/shell/Audio.h"
#include "game/shell/GameData.h"
#include "game/shell/GameStartup.h"
#include "game/shell/SceneManager.h"

#include "platform/bridge/CPlatformDelegate.h"
#include "platform/gate/CParentalGate.h"
#include "platform/promotion/CPromotionSwitch.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Device.h"
#include "engine/render/GLContext.h"
#include "engine/render/Renderer.h"
#include "engine/resources/ResourceFiles.h"
#include "engine/resources/SettingsStore.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Stage.h"

#include <filesystem>
#include <fstream>

namespace app {

namespace {

// Inside the writable folder: the pictures folder of a headless run (the game's own album is "album").
constexpr const char* kHeadlessPictures = "pictures";

nlohmann::json settingsJson() {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& entry : eng::SettingsStore::getInstance().getAllValues()) {
        // A named reference, not a structured binding: clang 14 (the web build's) cannot capture those.
        const auto& key = entry.first;
        // Each stored value is a variant; visit passes on the type it really holds, so the JSON
        // keeps that type.
        std::visit([&](const auto& v) { out[key] = v; }, entry.second);
    }
    return out;
}

// The parents' switches given on the command line are stored before anything reads them.
void applyParentsChoices(const AppOptions& options) {
    eng::SettingsStore& settings = eng::SettingsStore::getInstance();
    if (options.parentalGate)
        CParentalGate::setOn(*options.parentalGate);
    if (options.allLevels)
        GameData::getInstance()->setAllLevelsOpen(*options.allLevels);
    if (options.promotion)
        CPromotionSwitch::setOn(*options.promotion);
    if (options.music)
        settings.setBool(Audio::kMusicSettingKey, *options.music);
    if (options.sound)
        settings.setBool(Audio::kSoundSettingKey, *options.sound);
}

} // namespace

GameHost::GameHost() {
    addStandardDescribers(_dumper);
}

// The stage and the audio engine are singletons, not members, so member destruction alone could
// not place them between the game and the renderer. The explicit calls fix the order: game, stage,
// audio, renderer, context.
GameHost::~GameHost() {
    // The game's singletons and scenes go before the GL context they drew with.
    _game.reset();
    eng::Stage::destroyInstance();
    eng::AudioEngine::destroyInstance();
    _renderer.reset();
    _context.reset();
}

bool GameHost::start(const AppOptions& options, std::unique_ptr<eng::GLContext> context) {
    const std::string resources = locateResources(options.resourcesDir);
    if (resources.empty()) {
        eng::log("nailspa: no resource folder found%s%s", options.resourcesDir.empty() ? "" : " at ",
                 options.resourcesDir.c_str());
        return false;
    }
    std::string writable = options.writableDir;
    if (writable.empty())
#ifdef __EMSCRIPTEN__
        writable = eng::kPageWritableFolder;
#else
        writable = eng::defaultWritablePath("nailspa");
#endif
    std::error_code ec;
    std::filesystem::create_directories(writable, ec);
    if (writable.empty() || !std::filesystem::is_directory(writable, ec)) {
        eng::log("nailspa: cannot use writable folder '%s'", writable.c_str());
        return false;
    }
    eng::ResourceFiles& files = eng::ResourceFiles::getInstance();
    files.setResourceRoot(resources);
    files.setWritableFolder(std::filesystem::absolute(writable, ec).string());
    if (!options.language.empty())
        eng::Device::getInstance().setLanguageOverride(options.language);
    applyParentsChoices(options);
    if (options.headless) {
        // A headless run keeps to the folders it was given: its album is inside the writable folder.
        PlatformConfig platform = CPlatformDelegate::getInstance()->getConfig();
        platform.picturesFolder =
            (std::filesystem::path(files.getWritableFolder()) / kHeadlessPictures).string();
        CPlatformDelegate::getInstance()->setConfig(platform);
    }

    _context = std::move(context);
    _renderer = std::make_unique<eng::Renderer>(*_context);
    eng::Stage& stage = eng::Stage::getInstance();
    const eng::Size frameSize(static_cast<float>(_context->getFramebufferWidth()),
                              static_cast<float>(_context->getFramebufferHeight()));
    stage.setFrameSize(frameSize);
    stage.setRenderer(_renderer.get());

    registerGameCatalog();
    GameConfig config;
    if (!options.promotionUrl.empty())
        config.promotion.baseUrl = options.promotionUrl;
    _game = std::make_unique<GameStartup>(config);
    if (options.seed) {
        // After the start-up object, which seeds from the clock.
        eng::seedTwister(*options.seed);
        eng::seedRand48(static_cast<long>(*options.seed));
    }
    if (!_game->launch())
        return false;
    if (options.startLevel) {
        GameData::getInstance()->setPassLevel(*options.startLevel);
        GameData::getInstance()->setSelRole(1);
        SceneManager::getInstance()->replaceScene("GameScene");
    }
    return true;
}

void GameHost::frame(float dt) {
    eng::Stage::getInstance().step(dt);
}

bool GameHost::ended() const {
    return eng::Stage::getInstance().isEnded();
}

void GameHost::enterBackground() {
    if (!_game || _inBackground)
        return;
    // Set before the game and the listener are called, so a nested call from either one returns at
    // once.
    _inBackground = true;
    _game->enterBackground();
    if (_awayListener)
        _awayListener(true);
}

void GameHost::enterForeground() {
    if (!_game || !_inBackground)
        return;
    _inBackground = false;
    _game->enterForeground();
    if (_awayListener)
        _awayListener(false);
}

bool GameHost::loseContext() {
    if (!_context)
        return false;
    // Android takes the context only from an app it has sent away, and the game keeps its pictures
    // when it goes: one in front goes away and comes back around the loss.
    const bool inFront = !_inBackground;
    enterBackground();
    eng::Stage& stage = eng::Stage::getInstance();
    // The stage must drop its pointer before the renderer it points to is destroyed below.
    stage.setRenderer(nullptr);
    // The context goes first, with every GL name in it; the renderer then finds it gone and only lets
    // go, reading nothing back.
    const bool made = _context->recreate();
    _renderer.reset();
    // On failure the game stays in the background and the stage has no renderer, so the caller has
    // to end the run.
    if (!made) {
        eng::log("nailspa: cannot make a new GL context");
        return false;
    }
    _renderer = std::make_unique<eng::Renderer>(*_context);
    stage.setRenderer(_renderer.get());
    if (inFront)
        enterForeground();
    return true;
}

bool GameHost::saveShot(const std::string& path) const {
    return _context && _context->saveFramebufferPNG(path);
}

std::string GameHost::dumpText() const {
    const eng::Scene* scene = eng::Stage::getInstance().getScene();
    return _dumper.dump(scene, settingsJson()).dump(1);
}

bool GameHost::saveDump(const std::string& path) const {
    // If the file cannot be opened, the writes do nothing and the stream tests false at the end.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << dumpText() << '\n';
    return static_cast<bool>(out);
}

} // namespace app

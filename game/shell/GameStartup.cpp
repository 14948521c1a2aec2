#include "game/shell/GameStartup.h"

#include "game/shell/Audio.h"
#include "game/shell/BasicScene.h"
#include "game/shell/GameData.h"
#include "game/shell/MessageToast.h"
#include "game/shell/PhotoAlbum.h"
#include "game/shell/PicturesForWords.h"
#include "game/shell/SceneManager.h"

#include "guilib/Classes/gui/CSceneEx.h"
#include "guilib/Classes/gui/CStrinCfg.h"
#include "guilib/Classes/gui/kzuDataCrypto.h"
#include "guilib/Classes/gui/kzuPhoto.h"
#include "guilib/Classes/gui/kzuSound.h"

#include "platform/bridge/CPlatformDelegate.h"
#include "platform/promotion/CHttpServer.h"
#include "platform/promotion/CMyGamesManager.h"
#include "platform/promotion/CPromotionSwitch.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/platform/Device.h"
#include "engine/resources/ResourceFiles.h"
#include "engine/scene/Stage.h"
#include "engine/scheduler/Worker.h"

#include <ctime>

namespace {

// Ties the folders to the design size their pictures are used with, so one choice switches all of
// them together.
struct ResourceSet {
    const char* pictures;
    const char* chinese;
    const char* english;
    float width, height;
};
constexpr ResourceSet kLowSet{"img/low_rc", "chinese/low_platform", "english/low_platform", 480, 800};
constexpr ResourceSet kHighSet{"img/high_rc", "chinese/high_platform", "english/high_platform", 768, 1280};

} // namespace

GameStartup::GameStartup(GameConfig config)
    : m_config(config) {
    eng::seedRand48(static_cast<long>(std::time(nullptr)));
}

GameStartup::~GameStartup() {
    kzu_SetPhotoKeeper(nullptr);
    kzu_SetWorkerAlbumCopier(nullptr);
    CMyGamesManager::releaseInstance();
    CHttpServer::releaseInstance();
    eng::AudioEngine::destroyInstance();
    CStrinCfg::releaseInstance();
}

// For example, wp8 false and chinese true gives "img/high_rc", then "chinese/high_platform".
std::vector<std::string> GameStartup::launchSearchPaths(bool wp8, bool chinese) {
    const ResourceSet& set = wp8 ? kLowSet : kHighSet;
    return {set.pictures, chinese ? set.chinese : set.english};
}

void GameStartup::startPromotion() const {
    CHttpServer::getInstance()->setConfig(m_config.promotion);
    // Switched off by a parent: no request, and no asking the device which games it has.
    if (!CPromotionSwitch::isOn()) {
        return;
    }
    CMyGamesManager::addLanguage(eng::Language::Chinese);
    CMyGamesManager::addLanguage(eng::Language::English);
    CMyGamesManager* client = CMyGamesManager::getInstance();
    client->setFilterString("Quoraventile");
    client->doReauestRecommendGames();
}

void GameStartup::keepPhotosInAlbum() const {
    // Each photo also goes into the album of the writable folder of its time, on the worker.
    kzu_SetPhotoKeeper([] {
        const PhotoAlbum album = PhotoAlbum::inWritableFolder();
        return kzuPhotoKeeping{
            [album](const eng::Image& picture, const eng::Bytes& png) { album.keep(picture, png); }, nullptr};
    });
    const PhotoAlbum album = PhotoAlbum::inWritableFolder();
    eng::Stage::getInstance().getWorker().post([album] { album.tidy(); });
}

void GameStartup::registerResourceUnscrambling() const {
    eng::ResourceFiles& files = eng::ResourceFiles::getInstance();
    // Registered first at launch, so that png and jpg files loaded from then on can be decoded
    // with the configured key.
    files.setDataDecodeFun(kzu_DataDecodeFun);
    files.setEnableDataCrypto("png", m_config.scrambleKey);
    files.setEnableDataCrypto("jpg", m_config.scrambleKey);
}

bool GameStartup::launch() {
    registerResourceUnscrambling();
    startPromotion();
    // The banner sits at the top of the screen from launch on.
    CPlatformDelegate* platform = CPlatformDelegate::getInstance();
    platform->setBannerIsAtTop(true);
    platform->setBannerVisible(true);
    // The toolkit's photo saver copies into the album through the facade.
    kzu_SetAlbumCopier([](const std::string& fullPath, const std::string& fileName) {
        return CPlatformDelegate::getInstance()->doCopyPictureToPhoto(fullPath, fileName);
    });
    // Where that copy is plain file work (the desktop), it runs on the worker with the photo.
    kzu_SetWorkerAlbumCopier([] { return CPlatformDelegate::getInstance()->getThreadFreePictureCopy(); });
    // What a save killed half-way left; before any photo of this run.
    kzu_RemovePhotoLeftovers();
    keepPhotosInAlbum();
    CSceneEx::setEnableBgColor(false);
    // Messages in the game's own look, inside its window or page, never the system's box.
    eng::Device::getInstance().setMessagePresenter(&MessageToast::present);

    const bool wp8 = GameData::getInstance()->getIsWp8();
    const ResourceSet& set = wp8 ? kLowSet : kHighSet;
    const bool chinese = eng::Device::getInstance().getLanguage() == eng::Language::Chinese;
    eng::ResourceFiles& files = eng::ResourceFiles::getInstance();
    for (const std::string& path : launchSearchPaths(wp8, chinese)) {
        files.addLookupFolder(path);
    }
    // A Chinese text that is missing shows in English rather than as its key.
    CStrinCfg::setFallbackStringFile(chinese ? std::string(set.english) + "/config/strMap.xml"
                                             : std::string());
    eng::Stage& stage = eng::Stage::getInstance();
    stage.setDesignSize(set.width, set.height, eng::ScalePolicy::KeepHeight);
    // A wider frame (a landscape tablet, a maximised window) shows the design frame whole in the middle,
    // its backdrop going on at the sides: no button is laid out beside the frame.
    stage.setWidestLayout(set.width / set.height);
    MessageToast::preload();
    // The toolkit's dialogs (the rating prompt, the promotion, the gate) sound like the game's own.
    kzu_SetDialogCue(&playDialogCue);

    SceneManager::getInstance()->replaceScene("HomeScene");
    return true;
}

void GameStartup::enterBackground() {
    eng::Stage& stage = eng::Stage::getInstance();
    stage.pauseDrawing();
    // The cast gives null when no scene is running or the scene is not a BasicScene; the layers
    // are then skipped, but the music is still paused.
    if (auto* scene = dynamic_cast<BasicScene*>(stage.getScene())) {
        scene->applicationDidEnterBackground();
    }
    Audio::getInstance()->pauseBackgroundMusic();
}

void GameStartup::enterForeground() {
    eng::Stage& stage = eng::Stage::getInstance();
    // Drawing is back on before the layers hear of the return, so their handlers run with the
    // stage already active.
    stage.resumeDrawing();
    if (auto* scene = dynamic_cast<BasicScene*>(stage.getScene())) {
        scene->applicationWillEnterForeground();
    }
    Audio::getInstance()->resumeBackgroundMusic();
}

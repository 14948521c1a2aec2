/*
 * Prepares the process and its folders for the game tests. Two static initialisers choose SDL's
 * drivers and register the catalog before a test body runs. The rest are helpers a test calls: two
 * scope guards that change shared state in their constructor and undo it in their destructor, a
 * restart that drops the game's singletons, and a writer of silent sound files.
 */
#include "GameTestSupport.h"

#include "game/GameCatalog.h"
#include "game/level/LevelBaseLayer.h"
#include "game/level/LevelRegistry.h"
#include "game/shell/Audio.h"
#include "game/shell/GameData.h"
#include "game/shell/SceneManager.h"

#include "platform/gate/CParentalGate.h"
#include "platform/promotion/CAdPopView.h"
#include "platform/promotion/CHttpServer.h"
#include "platform/promotion/CMyGamesManager.h"

#include "engine/resources/ResourceFiles.h"
#include "engine/resources/SettingsStore.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>

namespace gametest {

namespace {
// Headless whichever way the binary is started: SDL's dummy drivers unless the caller chose others.
const bool kDummyDrivers = [] {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    return true;
}();
// Every test program of the game sees the whole catalog, as the app does.
const bool kCatalog = [] {
    registerGameCatalog();
    return true;
}();
} // namespace

namespace {

// A level with nothing in it: enough to enter, leave and finish.
class StandInLevel : public LevelBaseLayer {
public:
    static StandInLevel* create() { return eng::makeReleasedAtFrameEnd<StandInLevel>(); }
    void initUnFinishImg() override {}
    eng::RefPtr<eng::Image> getFinishImage() override { return nullptr; }
};

} // namespace

LevelsForTest::LevelsForTest(std::initializer_list<int> standIns, std::initializer_list<int> absent) {
    LevelRegistry& levels = LevelRegistry::getInstance();
    for (int number : standIns) {
        m_earlier.emplace_back(number, levels.levelFactory(number));
        levels.addLevel(number, [] { return StandInLevel::create(); });
    }
    for (int number : absent) {
        m_earlier.emplace_back(number, levels.levelFactory(number));
        levels.addLevel(number, nullptr);
    }
}

LevelsForTest::~LevelsForTest() {
    for (auto it = m_earlier.rbegin(); it != m_earlier.rend(); ++it) {
        LevelRegistry::getInstance().addLevel(it->first, it->second);
    }
}

void restartSingletons() {
    // The home screen's promotion button makes the client; it starts afresh too.
    CMyGamesManager::releaseInstance();
    CHttpServer::releaseInstance();
    CMyGamesManager::clearLanguages();
    CAdPopView::setEnableShowEvent(false);
    CParentalGate::forgetWait();
    GameData::destroyInstance();
    Audio::purgeInstance();
    SceneManager::destroyInstance();
    eng::SettingsStore::destroyInstance();
}

void useWritableFolder(const std::string& dir) {
    // The folder changes first, so that singletons made after the restart read from dir.
    eng::ResourceFiles::getInstance().setWritableFolder(dir);
    restartSingletons();
}

// parent_path drops just the trailing slash of a folder such as /tmp/t/ and gives /tmp/t; without
// that slash it would name the folder above.
RefusedWrites::RefusedWrites()
    : m_folder(std::filesystem::path(eng::ResourceFiles::getInstance().getWritableFolder()).parent_path())
    , m_aside(m_folder.string() + ".aside") {
    std::filesystem::rename(m_folder, m_aside);
    std::ofstream(m_folder) << "in the way";
}

RefusedWrites::~RefusedWrites() {
    // The file must go first, as a directory cannot be renamed onto a plain file.
    std::filesystem::remove(m_folder);
    std::filesystem::rename(m_aside, m_folder);
}

void writeSilentWav(const std::filesystem::path& file, float seconds) {
    std::filesystem::create_directories(file.parent_path());
    const uint32_t rate = 22050;
    const auto samples = static_cast<uint32_t>(seconds * rate);
    const uint32_t dataBytes = samples * 2;
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&out](uint32_t v) {
        out.write(reinterpret_cast<const char*>(&v), 4);
    };
    auto u16 = [&out](uint16_t v) {
        out.write(reinterpret_cast<const char*>(&v), 2);
    };
    out.write("RIFF", 4);
    // Counts what follows the first 8 bytes: 36 of header plus the samples. For 0.2 s that is 4410
    // samples, 8820 data bytes and 8856 here.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    const std::string silence(dataBytes, '\0');
    out.write(silence.data(), static_cast<std::streamsize>(silence.size()));
}

} // namespace gametest

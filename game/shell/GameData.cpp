#include "game/shell/GameData.h"

#include "game/shell/ExitTeardown.h"

#include "engine/resources/SettingsStore.h"

#include <string>

namespace {

constexpr const char* kTotalHeartKey = "_totalHeratNum";
constexpr int kDefaultHearts = 10;
constexpr const char* kAllLevelsOpenKey = "allLevelsOpen";

std::string lockKey(int level) {
    return "lockLevle_" + std::to_string(level);
}

GameData* s_instance = nullptr;

// Frees the game's singletons when the process ends: this store, then whatever registered itself.
struct ExitGuard {
    ~ExitGuard() {
        GameData::destroyInstance();
        runExitTeardown();
    }
};
ExitGuard s_exitGuard;

} // namespace

GameData* GameData::getInstance() {
    if (s_instance == nullptr) {
        s_instance = new GameData();
        s_instance->initData();
    }
    return s_instance;
}

void GameData::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

void GameData::initData() {
    m_passLevel = 1;
    m_isWp8 = false;
    m_selRole = 1;
    m_maxLevel = 4;
    m_maxRoleType = 3;
    m_totalHeartNum = eng::SettingsStore::getInstance().getInt(kTotalHeartKey, kDefaultHearts);
    updateLevelUnclock(1);
}

int GameData::getPassLevel() const {
    return m_passLevel;
}
void GameData::setPassLevel(int level) {
    m_passLevel = level;
}

int GameData::getTotalHeartNum() const {
    return m_totalHeartNum;
}
void GameData::setTotalHeartNum(int hearts) {
    m_totalHeartNum = hearts;
    eng::SettingsStore::getInstance().setInt(kTotalHeartKey, hearts);
}

bool GameData::getIsWp8() const {
    return m_isWp8;
}
void GameData::setIsWp8(bool wp8) {
    m_isWp8 = wp8;
}

int GameData::getSelRole() const {
    return m_selRole;
}
void GameData::setSelRole(int role) {
    m_selRole = role;
}

int GameData::getMaxLevel() const {
    return m_maxLevel;
}
void GameData::setMaxLevel(int maxLevel) {
    m_maxLevel = maxLevel;
}

int GameData::getMaxRoleType() const {
    return m_maxRoleType;
}
void GameData::setMaxRoleType(int maxRoleType) {
    m_maxRoleType = maxRoleType;
}

void GameData::updateLevelUnclock(int level) {
    eng::SettingsStore::getInstance().setBool(lockKey(level), true);
}

bool GameData::getLevelIsUnlocked(int level) const {
    return eng::SettingsStore::getInstance().getBool(lockKey(level), false);
}

int GameData::getNeedHeartNumByUnLock(int level) const {
    switch (level) {
    case 2:
        return 10;
    case 3:
        return 20;
    case 4:
        return 40;
    default:
        return 0;
    }
}

bool GameData::canUnLockLevel(int level) const {
    return m_totalHeartNum >= getNeedHeartNumByUnLock(level);
}

void GameData::subHeartUnlockNum(int hearts) {
    setTotalHeartNum(m_totalHeartNum - hearts);
}

bool GameData::getAllLevelsOpen() const {
    return eng::SettingsStore::getInstance().getBool(kAllLevelsOpenKey, false);
}

void GameData::setAllLevelsOpen(bool open) {
    eng::SettingsStore::getInstance().setBool(kAllLevelsOpenKey, open);
}

bool GameData::getLevelIsOpen(int level) const {
    return getAllLevelsOpen() || getLevelIsUnlocked(level);
}

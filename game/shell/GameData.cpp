/*
 * Keeps the player's hearts and level locks, with the hearts held in memory as a copy of the
 * stored total. Changes to the hearts go to the settings store first and reach the copy only when
 * the write succeeded, so the two agree. Locks and the all-levels switch have no copy and are read
 * from the store at each question. The usual order for a purchase is canUnLockLevel, then
 * unlockWithHearts.
 */
#include "game/shell/GameData.h"

#include "game/shell/ExitTeardown.h"

#include "engine/resources/SettingsStore.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

namespace {

constexpr const char* kTotalHeartKey = "_totalHeratNum";
constexpr int kDefaultHearts = 10;
constexpr const char* kAllLevelsOpenKey = "allLevelsOpen";

std::string lockKey(int level) {
    return "lockLevle_" + std::to_string(level);
}

GameData* s_instance = nullptr;

// Hearts never wrap round: a total at the limit stays there.
int clampedHearts(long long hearts) {
    // The sum arrives as a long long, so it can pass the int range before it is cut back:
    // 2147483647 + 5 comes out as 2147483647.
    return static_cast<int>(
        std::clamp<long long>(hearts, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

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
    // The result may be ignored: getLevelIsUnlocked answers true for level 1 without its key.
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
bool GameData::setTotalHeartNum(int hearts) {
    // Store first, memory second: the other way round, a failed write would leave hearts on show
    // that the next launch does not have.
    if (!eng::SettingsStore::getInstance().setAllOrNone({{kTotalHeartKey, int64_t{hearts}}})) {
        return false;
    }
    m_totalHeartNum = hearts;
    return true;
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

bool GameData::updateLevelUnclock(int level) {
    return eng::SettingsStore::getInstance().setAllOrNone({{lockKey(level), true}});
}

bool GameData::getLevelIsUnlocked(int level) const {
    // A folder that cannot be written must not lock the first level away.
    return level == 1 || eng::SettingsStore::getInstance().getBool(lockKey(level), false);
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
    // Levels without a listed price cost 0, so a total of 0 is enough for them.
    return m_totalHeartNum >= getNeedHeartNumByUnLock(level);
}

bool GameData::subHeartUnlockNum(int hearts) {
    // Nothing stops at zero here: taking 10 from 5 stores -5, which is why the price has to be
    // checked beforehand.
    return setTotalHeartNum(clampedHearts(static_cast<long long>(m_totalHeartNum) - hearts));
}

bool GameData::addHeartNum(int hearts) {
    if (hearts == 0) {
        return true;
    }
    return setTotalHeartNum(clampedHearts(static_cast<long long>(m_totalHeartNum) + hearts));
}

bool GameData::unlockWithHearts(int level) {
    // With 25 hearts, level 3 at a price of 20 leaves 5. The price is not checked against the
    // total here either.
    const int hearts =
        clampedHearts(static_cast<long long>(m_totalHeartNum) - getNeedHeartNumByUnLock(level));
    // One write for both: a kill in between must not spend the hearts and keep the lock.
    if (!eng::SettingsStore::getInstance().setAllOrNone(
            {{kTotalHeartKey, int64_t{hearts}}, {lockKey(level), true}})) {
        return false;
    }
    m_totalHeartNum = hearts;
    return true;
}

bool GameData::getAllLevelsOpen() const {
    return eng::SettingsStore::getInstance().getBool(kAllLevelsOpenKey, false);
}

void GameData::setAllLevelsOpen(bool open) {
    eng::SettingsStore::getInstance().setBool(kAllLevelsOpenKey, open);
}

bool GameData::getLevelIsOpen(int level) const {
    // The switch is only combined with the lock at reading time, so the stored locks stay as they
    // are.
    return getAllLevelsOpen() || getLevelIsUnlocked(level);
}

// GameData: the progress store. Hearts and unlocked levels live in the stored settings and are written at
// the moment they change; the level being played, the chosen role and the fixed limits live in memory.
//
// Stored keys (spelled as the shipped game stores them): "_totalHeratNum" (int, default 10) and
// "lockLevle_%d" (bool, true once that level is unlocked; default false). The parents' corner adds
// "allLevelsOpen" (bool, default false): while it is on every level is open without paying hearts, and
// nothing is written as unlocked, so switching it off gives back the player's own progress.
// A change the stored settings could not keep is not made at all (the operations say so), so the game
// never shows hearts or unlocks that a relaunch would take back. Hearts saturate at the int limits.
// A single instance, made on first use; a static guard deletes it (with SceneManager and Audio) at exit.
#pragma once

class GameData {
public:
    static GameData* getInstance();
    // Deletes the instance; the next getInstance reads the stored settings again (a fresh launch).
    static void destroyInstance();

    void initData();

    virtual int getPassLevel() const;
    virtual void setPassLevel(int level);
    virtual int getTotalHeartNum() const;
    // Stores the total at once; false (and the total unchanged) when it could not be stored.
    virtual bool setTotalHeartNum(int hearts);
    virtual bool getIsWp8() const;
    virtual void setIsWp8(bool wp8);
    virtual int getSelRole() const;
    virtual void setSelRole(int role);
    virtual int getMaxLevel() const;
    virtual void setMaxLevel(int maxLevel);
    virtual int getMaxRoleType() const;
    virtual void setMaxRoleType(int maxRoleType);

    // Marks the level unlocked in the stored settings; false when that could not be stored.
    bool updateLevelUnclock(int level);
    // Level 1 is always open, even when its key could not be written.
    bool getLevelIsUnlocked(int level) const;
    // Every level open, a parent's choice (stored at once).
    bool getAllLevelsOpen() const;
    void setAllLevelsOpen(bool open);
    // Unlocked, or every level open: the player may enter it without paying.
    bool getLevelIsOpen(int level) const;
    // Level 2: 10, level 3: 20, level 4: 40, any other number: 0.
    int getNeedHeartNumByUnLock(int level) const;
    bool canUnLockLevel(int level) const;
    // Takes n hearts from the total (stored at once). Callers check canUnLockLevel first.
    bool subHeartUnlockNum(int hearts);
    // Adds earned hearts to the total, stopping at the int limits; false (nothing added) when the total
    // could not be stored.
    bool addHeartNum(int hearts);
    // Pays the level's price and unlocks it in one write; false when the write failed, and then the
    // hearts and the lock are as they were.
    bool unlockWithHearts(int level);

    // Interval of the per-frame drawing timers of the hand and the nail close-up; 0 is every frame.
    static float getRenderSpeed() { return 0.0f; }
    void playBtnEffect() {}

    GameData(const GameData&) = delete;
    GameData& operator=(const GameData&) = delete;

protected:
    GameData() = default;
    virtual ~GameData() = default;

private:
    int m_passLevel = 0;
    int m_totalHeartNum = 0;
    bool m_isWp8 = false;
    int m_selRole = 0;
    int m_maxLevel = 0;
    int m_maxRoleType = 0;
};

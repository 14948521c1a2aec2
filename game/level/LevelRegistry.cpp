/*
 * Keeps the factories for levels and their end screens and runs one when a layer is asked for. A
 * missing factory gives a null layer rather than a call.
 */
#include "game/level/LevelRegistry.h"

LevelRegistry& LevelRegistry::getInstance() {
    static LevelRegistry registry;
    return registry;
}

void LevelRegistry::addLevel(int number, LevelFactory factory) {
    // A second factory for the same number replaces the first.
    m_levels[number] = std::move(factory);
}

bool LevelRegistry::hasLevel(int number) const {
    const auto found = m_levels.find(number);
    // A number stored with an empty function counts as no level, which keeps createLevel from
    // calling it; calling an empty std::function throws.
    return found != m_levels.end() && found->second;
}

LevelRegistry::LevelFactory LevelRegistry::levelFactory(int number) const {
    const auto found = m_levels.find(number);
    return found != m_levels.end() ? found->second : LevelFactory{};
}

LevelBaseLayer* LevelRegistry::createLevel(int number) const {
    return hasLevel(number) ? m_levels.at(number)() : nullptr;
}

FinishScreen LevelRegistry::createFinishScreen(FinishedLevel* level) const {
    return m_finish ? m_finish(level) : FinishScreen{};
}

BasicLayer* LevelRegistry::createCameraScreen(FinishedLevel* level) const {
    return m_camera ? m_camera(level) : nullptr;
}

BasicLayer* LevelRegistry::createAlbumScreen(std::function<void()> leave) const {
    return m_album ? m_album(std::move(leave)) : nullptr;
}

void LevelRegistry::clear() {
    m_levels.clear();
    m_finish = nullptr;
    m_camera = nullptr;
    m_album = nullptr;
}

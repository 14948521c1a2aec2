/*
 * Maps names to scene factories in one instance made on first use; create looks a name up and runs
 * its factory.
 */
#include "game/shell/SceneRegistry.h"

SceneRegistry& SceneRegistry::getInstance() {
    static SceneRegistry registry;
    return registry;
}

void SceneRegistry::add(const std::string& name, Factory factory) {
    m_factories[name] = std::move(factory);
}

bool SceneRegistry::has(const std::string& name) const {
    return m_factories.count(name) != 0;
}

eng::Scene* SceneRegistry::create(const std::string& name) const {
    const auto found = m_factories.find(name);
    // An empty function also gives nullptr instead of throwing when called, although has reports
    // its name as known.
    return found != m_factories.end() && found->second ? found->second() : nullptr;
}

void SceneRegistry::clear() {
    m_factories.clear();
}

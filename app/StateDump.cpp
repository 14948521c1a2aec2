/*
 * Builds the JSON picture of a running scene by walking its node tree depth first. dump wraps the
 * scene's name, the settings and the tree; describeTree fills the common fields of a node, lets
 * the registered describers add theirs, then calls itself for each child.
 */
#include "app/StateDump.h"

#include "engine/node/Node.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace app {

std::string StateDump::typeName(const eng::Node& node) {
    const char* mangled = typeid(node).name();
    int status = 0;
    // __cxa_demangle allocates with malloc, hence std::free as the deleter. If it fails, the
    // mangled name is used instead.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // Cuts after the last "::", so "app::ui::Button" becomes "Button".
    if (const auto colon = name.rfind("::"); colon != std::string::npos)
        name.erase(0, colon + 2);
    return name;
}

nlohmann::json StateDump::describeTree(const eng::Node& node) const {
    nlohmann::json out;
    out["type"] = typeName(node);
    out["name"] = node.getName();
    out["tag"] = node.getTag();
    out["z"] = node.getDrawOrder();
    out["visible"] = node.isVisible();
    out["opacity"] = node.getOpacity();
    out["position"] = {node.getPosition().x, node.getPosition().y};
    const eng::Rect local{{0, 0}, node.getContentSize()};
    const eng::Rect world = node.getLocalToWorld().applyToRect(local);
    out["world"] = {world.origin.x, world.origin.y, world.size.width, world.size.height};
    // Describers run in the order added, after the common fields, so one can overwrite what is
    // already there.
    for (const auto& describer : _describers)
        describer(node, out);
    nlohmann::json children = nlohmann::json::array();
    for (const eng::Node* child : node.getChildren())
        children.push_back(describeTree(*child));
    out["children"] = std::move(children);
    return out;
}

nlohmann::json StateDump::dump(const eng::Node* runningScene, const nlohmann::json& settings) const {
    nlohmann::json out;
    out["scene"] = runningScene ? typeName(*runningScene) : std::string();
    out["settings"] = settings.is_object() ? settings : nlohmann::json::object();
    // Without a scene the tree is null and the name above is empty.
    out["tree"] = runningScene ? describeTree(*runningScene) : nlohmann::json(nullptr);
    return out;
}

} // namespace app

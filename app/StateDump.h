// The inspector's JSON: the running scene's name, the stored settings and the node tree.
//
//   {"scene": NAME, "settings": {...}, "tree": NODE}
//   NODE = {"type", "name", "tag", "z", "visible", "opacity", "position": [x, y],
//           "world": [x, y, w, h], "frame"?, "text"?, "percentage"?, "children": [...]}
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace eng {
class Node;
}

namespace app {

// Adds the fields only some node types have ("frame", "text", "percentage").
using NodeDescriber = std::function<void(const eng::Node& node, nlohmann::json& out)>;

class StateDump {
public:
    void addDescriber(NodeDescriber describer) { _describers.push_back(std::move(describer)); }

    nlohmann::json describeTree(const eng::Node& node) const;
    nlohmann::json dump(const eng::Node* runningScene, const nlohmann::json& settings) const;

    // The class name without namespaces, as the dump's "type" and "scene".
    static std::string typeName(const eng::Node& node);

private:
    std::vector<NodeDescriber> _describers;
};

} // namespace app

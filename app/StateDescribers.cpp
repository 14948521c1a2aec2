#include "app/StateDescribers.h"

#include "engine/render/Texture2D.h"
#include "engine/sprites/Sprite.h"

namespace app {

void addStandardDescribers(StateDump& dumper) {
    dumper.addDescriber([](const eng::Node& node, nlohmann::json& out) {
        const auto* sprite = dynamic_cast<const eng::Sprite*>(&node);
        if (!sprite)
            return;
        const eng::Texture2D* texture = sprite->getTexture();
        out["frame"] = texture ? texture->getSourceFile() : std::string();
    });
}

} // namespace app

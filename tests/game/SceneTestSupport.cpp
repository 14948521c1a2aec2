#include "SceneTestSupport.h"

#include "engine/render/TextureCache.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/Image.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

namespace gametest {

namespace {
constexpr float kFrameHeight = 1280.0f;

eng::Vec2 toFrame(const eng::Vec2& design) {
    return {design.x, kFrameHeight - design.y};
}

eng::Image* solidImage(int width, int height) {
    std::vector<uint8_t> pixels(static_cast<std::size_t>(width) * height * 4, 200);
    eng::Image* image = eng::Image::create();
    image->initWithRawData(pixels.data(), width, height, false);
    return image;
}
} // namespace

void SceneFixture::SetUp() {
    eng::FileUtils::getInstance().setDefaultResourceRootPath(resources.str());
    useWritableFolder(writable.str());
    eng::Director& director = eng::Director::getInstance();
    director.setFrameSize({768, kFrameHeight});
    director.setDesignResolutionSize(768, 1280, eng::ResolutionPolicy::FixedHeight);
}

void SceneFixture::TearDown() {
    eng::Director::destroyInstance();
    restartSingletons();
}

void SceneFixture::frames(int n) {
    for (int i = 0; i < n; ++i) {
        eng::Director::getInstance().step(1.0f / 60.0f);
    }
}

void SceneFixture::touchDown(const eng::Vec2& design) {
    input.touchDown(0, toFrame(design));
}

void SceneFixture::touchMove(const eng::Vec2& design) {
    input.touchMove(0, toFrame(design));
}

void SceneFixture::touchUp(const eng::Vec2& design) {
    input.touchUp(0, toFrame(design));
}

void SceneFixture::tap(const eng::Vec2& design) {
    touchDown(design);
    frames();
    touchUp(design);
    frames();
}

void SceneFixture::key(eng::KeyCode keyCode) {
    input.key(keyCode);
}

void SceneFixture::runScene(eng::Scene* scene) {
    eng::Director& director = eng::Director::getInstance();
    if (director.getRunningScene()) {
        director.replaceScene(scene);
    } else {
        director.runWithScene(scene);
    }
    frames();
}

void SceneFixture::addFrame(const std::string& name, int width, int height) {
    eng::Texture2D* texture =
        eng::TextureCache::getInstance().addImage(solidImage(width, height), "/test-frames/" + name);
    eng::SpriteFrameCache::getInstance().addSpriteFrame(
        eng::SpriteFrame::createWithTexture(
            texture, eng::Rect(0, 0, static_cast<float>(width), static_cast<float>(height))),
        name);
}

void SceneFixture::writePicture(const std::string& relativePath, int width, int height) const {
    const std::filesystem::path file = resources.path() / relativePath;
    std::filesystem::create_directories(file.parent_path());
    solidImage(width, height)->saveToFile(file.string());
}

void SceneFixture::writeSheet(const std::string& plistPath, const std::vector<SheetFrame>& frames) const {
    const std::string texture = plistPath.substr(0, plistPath.find_last_of('.')) + ".png";
    int width = 0, height = 1;
    std::string entries;
    for (const SheetFrame& f : frames) {
        const std::string size = "{" + std::to_string(f.width) + "," + std::to_string(f.height) + "}";
        entries += "<key>" + f.name + "</key><dict><key>frame</key><string>{{" + std::to_string(width) +
                   ",0}," + size +
                   "}</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>" +
                   "<key>sourceSize</key><string>" + size + "</string></dict>";
        width += f.width;
        height = std::max(height, f.height);
    }
    writePicture(texture, std::max(width, 1), height);
    const std::string textureName = texture.substr(texture.find_last_of('/') + 1);
    std::ofstream(resources.path() / plistPath)
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>frames</key><dict>"
        << entries << "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
        << "<key>textureFileName</key><string>" << textureName << "</string></dict></dict></plist>";
}

} // namespace gametest

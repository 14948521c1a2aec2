#include "guilib/Classes/gui/kzuPhoto.h"

#include "guilib/Classes/gui/kzuText.h"

#include "engine/actions/InstantActions.h"
#include "engine/base/Log.h"
#include "engine/base/RefCounted.h"
#include "engine/node/Node.h"
#include "engine/platform/Device.h"
#include "engine/resources/Image.h"
#include "engine/resources/ResourceFiles.h"
#include "engine/resources/SettingsStore.h"
#include "engine/scene/Stage.h"
#include "engine/sprites/RenderTexture.h"

#include <cstdio>
#include <filesystem>
#include <regex>
#include <system_error>

namespace {

constexpr const char* kPhotoKey = "preSaveImageFile";

kzuAlbumCopier& albumCopier() {
    static kzuAlbumCopier copier;
    return copier;
}

std::function<eng::CalendarTime()>& photoClock() {
    static std::function<eng::CalendarTime()> clock;
    return clock;
}

eng::CalendarTime now() {
    return photoClock() ? photoClock()() : eng::currentCalendarTime();
}

// Relative, and never climbing out of the folder it is put in.
bool isSafeRelativePath(const std::string& path) {
    if (path.empty()) {
        return true;
    }
    const std::filesystem::path p(path);
    if (p.is_absolute() || p.has_root_name() || path.front() == '/' || path.front() == '\\') {
        return false;
    }
    for (const std::filesystem::path& part : p) {
        if (part == "..") {
            return false;
        }
    }
    return path.find('\\') == std::string::npos;
}

bool isPhotoName(const std::string& name) {
    static const std::regex pattern("[0-9]+_[0-9]+_[0-9]+_[0-9]+_[0-9]+_[0-9]+\\.png");
    return std::regex_match(name, pattern);
}

// The previous photo goes only if it is plainly one of ours.
void deletePreviousPhoto(const std::string& previous, const std::string& written) {
    if (previous.empty() || previous == written) {
        return;
    }
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path folder =
        fs::weakly_canonical(eng::ResourceFiles::getInstance().getWritableFolder(), error);
    if (error) {
        return;
    }
    const fs::path file = fs::weakly_canonical(previous, error);
    if (error || file == fs::weakly_canonical(written, error)) {
        return;
    }
    const fs::path relative = file.lexically_relative(folder);
    if (relative.empty() || *relative.begin() == ".." || relative.is_absolute()) {
        return;
    }
    if (!fs::is_regular_file(fs::symlink_status(previous, error)) || !isPhotoName(file.filename().string())) {
        return;
    }
    fs::remove(previous, error);
}

struct SaveRequest {
    eng::RefPtr<eng::Call> completion;
    bool copyToAlbum = false;
    bool showTip = false;
};

void finishSave(const SaveRequest& request, bool written, const std::string& fullPath) {
    eng::SettingsStore& settings = eng::SettingsStore::getInstance();
    bool inAlbum = false;
    if (written) {
        const std::string previous = settings.getString(kPhotoKey, "");
        deletePreviousPhoto(previous, fullPath);
        settings.setString(kPhotoKey, fullPath);
    }
    if (request.completion) {
        request.completion->execute();
    }
    if (written && request.copyToAlbum) {
        const std::string fileName = fullPath.substr(fullPath.find_last_of('/') + 1);
        inAlbum = albumCopier() && albumCopier()(fullPath, fileName);
    }
    const bool tell = request.showTip && (request.copyToAlbum || !written);
    if (tell) {
        eng::Device::getInstance().showMessageBox(getLocalString(inAlbum ? "saveTip" : "saveFaild"), "");
    }
}

void saveNode(eng::Node* node, SaveRequest request, const std::string& fileName, const std::string& prefix) {
    if (node == nullptr) {
        return;
    }
    if (!isSafeRelativePath(fileName) || !isSafeRelativePath(prefix)) {
        eng::log("kzu_SaveToFile: refused name %s%s", prefix.c_str(), fileName.c_str());
        finishSave(request, false, "");
        return;
    }
    const eng::Size size = node->getContentSize();
    const int width = static_cast<int>(size.width);
    const int height = static_cast<int>(size.height);
    eng::RefPtr<eng::RenderTexture> texture(
        width > 0 && height > 0 ? eng::RenderTexture::create(width, height) : nullptr);
    if (!texture) {
        finishSave(request, false, "");
        return;
    }
    texture->begin();
    texture->drawNode(node);
    texture->end();

    const std::string name = fileName.empty() ? kzu_PhotoFileName(now()) : fileName;
    const std::string fullPath = eng::ResourceFiles::getInstance().getWritableFolder() + prefix + name;
    eng::Stage::getInstance().addAfterDrawTask([texture, request = std::move(request), fullPath] {
        const eng::RefPtr<eng::Image> image = texture->copyToImage();
        const bool written = image && image->writePng(fullPath);
        if (!written) {
            eng::log("kzu_SaveToFile: cannot write %s", fullPath.c_str());
        }
        finishSave(request, written, fullPath);
    });
}

} // namespace

std::string kzu_PhotoFileName(const eng::CalendarTime& time) {
    char name[96];
    std::snprintf(name, sizeof name, "%d_%d_%d_%d_%d_%d.png", time.year, time.month, time.day, time.hour,
                  time.minute, time.second);
    return name;
}

void kzu_SetAlbumCopier(kzuAlbumCopier copier) {
    albumCopier() = std::move(copier);
}

void kzu_SetPhotoClock(std::function<eng::CalendarTime()> clock) {
    photoClock() = std::move(clock);
}

void kzu_SaveToFile(eng::Node* node, eng::Call* completion, const std::string& fileName, bool copyToAlbum,
                    bool showTip) {
    saveNode(node, SaveRequest{eng::RefPtr<eng::Call>(completion), copyToAlbum, showTip}, fileName, "");
}

void kzu_SaveToFile(eng::Node* node, const std::string& fileName, bool copyToAlbum, bool showTip,
                    const std::string& prefix) {
    saveNode(node, SaveRequest{nullptr, copyToAlbum, showTip}, fileName, prefix);
}

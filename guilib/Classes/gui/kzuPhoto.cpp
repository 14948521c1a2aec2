#include "guilib/Classes/gui/kzuPhoto.h"

#include "guilib/Classes/gui/kzuText.h"

#include "engine/actions/InstantActions.h"
#include "engine/base/Log.h"
#include "engine/base/RefCounted.h"
#include "engine/node/Node.h"
#include "engine/platform/Device.h"
#include "engine/resources/AtomicWrite.h"
#include "engine/resources/Image.h"
#include "engine/resources/ResourceFiles.h"
#include "engine/resources/SettingsStore.h"
#include "engine/scene/Stage.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/scheduler/Worker.h"
#include "engine/sprites/BandedCapture.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <regex>
#include <system_error>

namespace {

constexpr const char* kPhotoKey = "preSaveImageFile";
// A band of a photo drawn and read back per frame: a full-screen photo spreads over about sixteen frames.
constexpr int kBandPixels = 64 * 1024;

kzuAlbumCopier& albumCopier() {
    static kzuAlbumCopier copier;
    return copier;
}

std::function<kzuAlbumCopier()>& workerCopierMaker() {
    static std::function<kzuAlbumCopier()> maker;
    return maker;
}

kzuPhotoKeeper& photoKeeper() {
    static kzuPhotoKeeper keeper;
    return keeper;
}

std::function<eng::CalendarTime()>& photoClock() {
    static std::function<eng::CalendarTime()> clock;
    return clock;
}

eng::CalendarTime now() {
    // The hook is looked up on each call, so a newly set clock applies to the next photo.
    return photoClock() ? photoClock()() : eng::currentCalendarTime();
}

// Relative, and never climbing out of the folder it is put in.
bool isSafeRelativePath(const std::string& path) {
    // Empty is accepted because it is a normal argument: no prefix, or a request for the
    // time-stamped name.
    if (path.empty()) {
        return true;
    }
    const std::filesystem::path p(path);
    if (p.is_absolute() || p.has_root_name() || path.front() == '/' || path.front() == '\\') {
        return false;
    }
    for (const std::filesystem::path& part : p) {
        // Whole path parts are compared, so "a/../b" is refused while "a..b" passes.
        if (part == "..") {
            return false;
        }
    }
    // Where the backslash is no separator, the loop above sees "..\x" as one ordinary part, so any
    // backslash is refused.
    return path.find('\\') == std::string::npos;
}

bool isPhotoName(const std::string& name) {
    static const std::regex pattern("[0-9]+_[0-9]+_[0-9]+_[0-9]+_[0-9]+_[0-9]+\\.png");
    return std::regex_match(name, pattern);
}

bool isPhotoTemporaryName(const std::string& name) {
    // What an atomic write of a photo leaves when it is killed: ".NAME.tmp-XXXXXX".
    static const std::regex pattern(
        "\\.([0-9]+_[0-9]+_[0-9]+_[0-9]+_[0-9]+_[0-9]+\\.png)\\.tmp-[A-Za-z0-9]{6}");
    return std::regex_match(name, pattern);
}

// A regular file inside the writable folder, carrying a photo name: plainly one of ours.
bool isOurPhotoFile(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path folder =
        fs::weakly_canonical(eng::ResourceFiles::getInstance().getWritableFolder(), error);
    if (error) {
        return false;
    }
    const fs::path file = fs::weakly_canonical(path, error);
    if (error) {
        return false;
    }
    const fs::path relative = file.lexically_relative(folder);
    if (relative.empty() || *relative.begin() == ".." || relative.is_absolute()) {
        return false;
    }
    return fs::is_regular_file(fs::symlink_status(path, error)) && isPhotoName(file.filename().string());
}

bool isSameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    return a == b ||
           std::filesystem::weakly_canonical(a, error) == std::filesystem::weakly_canonical(b, error);
}

// The previous photo goes only if it is plainly one of ours.
void deletePreviousPhoto(const std::string& previous, const std::string& written) {
    if (previous.empty() || isSameFile(previous, written) || !isOurPhotoFile(previous)) {
        return;
    }
    std::error_code error;
    std::filesystem::remove(previous, error);
}

struct SaveRequest {
    eng::RefPtr<eng::Call> completion;
    bool copyToAlbum = false;
    bool showTip = false;
};

// The album copy made on the worker, when there was a copier for it.
struct AlbumCopyDone {
    bool tried = false;
    bool copied = false;
};

std::string fileNameOf(const std::string& fullPath) {
    return fullPath.substr(fullPath.find_last_of('/') + 1);
}

// The new photo becomes the last one. The key moves first: a kill before the old file goes leaves the
// key on the new one, and the next launch sweeps the old (kzu_RemovePhotoLeftovers). False, with the
// new file gone and the previous photo kept, when the key cannot be stored (an unnamed file would be
// swept at the next launch anyway). On the worker: the store is safe from any thread.
bool makeLastPhoto(const std::string& fullPath) {
    eng::SettingsStore& settings = eng::SettingsStore::getInstance();
    const std::string previous = settings.getString(kPhotoKey, "");
    if (settings.setString(kPhotoKey, fullPath)) {
        deletePreviousPhoto(previous, fullPath);
        return true;
    }
    eng::log("kzu_SaveToFile: cannot remember %s", fullPath.c_str());
    settings.setString(kPhotoKey, previous);
    if (!isSameFile(previous, fullPath)) {
        eng::ResourceFiles::getInstance().removeFile(fullPath);
    }
    return false;
}

// Main thread, once the file is whole (or could not be written).
void finishSave(const SaveRequest& request, bool written, const std::string& fullPath,
                AlbumCopyDone copied = {}) {
    if (request.completion) {
        request.completion->execute();
    }
    bool inAlbum = copied.copied;
    if (written && request.copyToAlbum && !copied.tried) {
        inAlbum = albumCopier() && albumCopier()(fullPath, fileNameOf(fullPath));
    }
    const bool tell = request.showTip && (request.copyToAlbum || !written);
    if (tell) {
        eng::Device::getInstance().showMessageBox(getLocalString(inAlbum ? "saveTip" : "saveFaild"), "");
    }
}

// The slow part, on the worker: the picture is the worker's alone until the answer.
struct PhotoWriting {
    // As read back, bottom row first; turned upright on the worker.
    std::unique_ptr<uint8_t[]> bottomUp;
    int width = 0;
    int height = 0;
    std::string fullPath;
    kzuPhotoKeeping keeping;
    kzuAlbumCopier copier; // for the worker; empty: the main thread copies
    bool written = false;
    AlbumCopyDone album;

    void write() {
        // Not through the frame pool: this runs on the worker.
        auto picture = eng::RefPtr<eng::Image>::adopt(new eng::Image());
        if (!picture->initFromBottomUpPixels(bottomUp.get(), width, height, true)) {
            picture = nullptr;
        }
        bottomUp.reset();
        const std::optional<eng::Bytes> png = picture ? picture->encodePNG() : std::nullopt;
        written = png && eng::ResourceFiles::getInstance().writeBytes(*png, fullPath);
        if (!written) {
            eng::log("kzu_SaveToFile: cannot write %s", fullPath.c_str());
        } else {
            written = makeLastPhoto(fullPath);
        }
        if (written && keeping.keep) {
            keeping.keep(*picture, *png);
        }
        if (written && copier) {
            album = {true, copier(fullPath, fileNameOf(fullPath))};
        }
    }
};

// A photo being made: stepped at the start of each frame, before the frame is drawn, so a band's read
// never waits for the frame's own drawing. The worker gets the pixels after the drawing, which keeps its
// answer in a later frame, so scripted runs replay exactly.
struct PhotoInMaking : eng::RefCounted {
    eng::RefPtr<eng::BandedCapture> capture;
    SaveRequest request;
    std::shared_ptr<PhotoWriting> writing;

    void start() {
        eng::RefPtr<PhotoInMaking> self(this);
        eng::Stage::getInstance().getScheduler().startUpdates([self](float) { self->step(); }, this, 0,
                                                              false);
    }

    void step() {
        capture->step();
        if (!capture->isComplete()) {
            return;
        }
        eng::Stage& stage = eng::Stage::getInstance();
        stage.getScheduler().stopUpdates(this);
        writing->width = capture->getWidth();
        writing->height = capture->getHeight();
        writing->bottomUp = capture->takeBottomUpPixels();
        capture = nullptr;
        if (photoKeeper()) {
            writing->keeping = photoKeeper()();
        }
        if (request.copyToAlbum && workerCopierMaker()) {
            writing->copier = workerCopierMaker()();
        }
        stage.addAfterDrawTask([writing = writing, request = request] {
            eng::Stage::getInstance().getWorker().post([writing] { writing->write(); },
                                                       [writing, request] {
                                                           if (writing->keeping.done) {
                                                               writing->keeping.done(writing->written);
                                                           }
                                                           finishSave(request, writing->written,
                                                                      writing->fullPath, writing->album);
                                                       });
        });
    }
};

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
    // Held as it stands now: the caller may show again what it hid for the photo right after this call.
    eng::RefPtr<eng::BandedCapture> capture =
        width > 0 && height > 0 ? eng::BandedCapture::create(*node, width, height, kBandPixels) : nullptr;
    if (!capture) {
        finishSave(request, false, "");
        return;
    }
    const std::string name = fileName.empty() ? kzu_PhotoFileName(now()) : fileName;
    auto writing = std::make_shared<PhotoWriting>();
    writing->fullPath = eng::ResourceFiles::getInstance().getWritableFolder() + prefix + name;
    auto making = eng::RefPtr<PhotoInMaking>::adopt(new PhotoInMaking());
    making->capture = std::move(capture);
    making->request = std::move(request);
    making->writing = std::move(writing);
    making->start();
}

} // namespace

std::string kzu_PhotoFileName(const eng::CalendarTime& time) {
    // Six 32-bit numbers of at most 11 characters, five underscores, ".png" and the final zero
    // need 76 bytes, so 96 suffice.
    char name[96];
    std::snprintf(name, sizeof name, "%d_%d_%d_%d_%d_%d.png", time.year, time.month, time.day, time.hour,
                  time.minute, time.second);
    return name;
}

void kzu_SetAlbumCopier(kzuAlbumCopier copier) {
    albumCopier() = std::move(copier);
}

void kzu_SetWorkerAlbumCopier(std::function<kzuAlbumCopier()> maker) {
    workerCopierMaker() = std::move(maker);
}

void kzu_SetPhotoKeeper(kzuPhotoKeeper keeper) {
    photoKeeper() = std::move(keeper);
}

void kzu_RemovePhotoLeftovers() {
    namespace fs = std::filesystem;
    const std::string folder = eng::ResourceFiles::getInstance().getWritableFolder();
    const std::string kept = eng::SettingsStore::getInstance().getString(kPhotoKey, "");
    std::vector<std::string> unnamed;
    std::vector<std::string> halfWritten;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (isPhotoName(name) && (kept.empty() || !isSameFile(it->path().string(), kept))) {
            unnamed.push_back(it->path().string());
        } else if (isPhotoTemporaryName(name)) {
            // ".NAME.tmp-XXXXXX" belongs to NAME.
            halfWritten.push_back(folder + name.substr(1, name.rfind(".tmp-") - 1));
        }
    }
    for (const std::string& photo : halfWritten) {
        eng::removeStaleTemporaryFiles(photo);
    }
    // A kill between a photo's rename and the key leaves a photo the key does not name.
    for (const std::string& photo : unnamed) {
        if (isOurPhotoFile(photo)) {
            fs::remove(photo, error);
            eng::log("kzu_SaveToFile: removed %s, a photo the stored key no longer names",
                     photo.substr(folder.size()).c_str());
        }
    }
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

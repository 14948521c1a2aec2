/*
 * Answers the bridge's static Java calls from a fixed table of handlers, matched by method name
 * and JNI signature. callStatic finds the entry, checks the arguments against the signature and
 * only then runs the handler, which may unpack them without checks of its own. Handlers either
 * log, return a fixed value, or call back into the library for links and pictures. Outside a web
 * page, both the album copy and sharing end in copyPictureInto, a free function that gets
 * everything it needs as parameters, so threadFreePictureCopy can hand it to another thread. In a
 * page the browser takes over those two jobs.
 */
#include "platform/desktop/DesktopFunctionLibrary.h"

#ifdef __EMSCRIPTEN__
#include "engine/platform/WebPage.h"
#endif

#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/resources/ResourceFiles.h"
#include "platform/bridge/LinkSchemes.h"
#include "platform/desktop/PicturesFolder.h"

#include <filesystem>
#include <functional>
#include <string_view>

namespace bridge {

using Args = std::vector<JavaArg>;

// One row of the method table. The handler gets the config as a parameter because the table's
// lambdas are not members and cannot read the library's private _config.
struct DesktopMethod {
    std::string_view name;
    std::string_view signature;
    std::function<JavaResult(DesktopFunctionLibrary&, const PlatformConfig&, const Args&)> handler;
};

namespace {
using Method = DesktopMethod;

// Reads argument i as a string, by reference into args. at() and std::get throw on a missing index
// or another type, so callStatic runs argsFit before any handler gets here. The same holds for
// number and flag.
const std::string& text(const Args& args, std::size_t i) {
    return std::get<std::string>(args.at(i));
}
int number(const Args& args, std::size_t i) {
    return std::get<int>(args.at(i));
}
bool flag(const Args& args, std::size_t i) {
    return std::get<bool>(args.at(i));
}

// Logs a call that has no desktop counterpart and gives the empty result of a "V" method. It
// returns JavaResult itself, so a lambda that only returns logged(...) needs no declared return
// type.
JavaResult logged(const char* what) {
    eng::logDebug("desktop: %s (nothing to do here)", what);
    return std::monostate();
}

// The same methods, names and signatures as the Android app's Java class.
const std::vector<Method>& methods() {
    // Built once, on the first call, and never changed afterwards, so the entry pointers
    // findMethod returns stay valid. A new method needs its exact JNI signature here: argsFit
    // derives the expected arguments from that text, and the handler's indexes must agree with it.
    static const std::vector<Method> table = {
        {"alert", "(Ljava/lang/String;)V",
         [](auto&, auto&, const Args& a) -> JavaResult {
             eng::Device::getInstance().showMessageBox(text(a, 0), "");
             return std::monostate();
         }},
        {"showAppWall", "()V",
         [](auto&, auto&, auto&) {
             return logged("app wall");
         }},
        {"doRate", "()V",
         [](DesktopFunctionLibrary& self, const PlatformConfig& config, auto&) -> JavaResult {
             if (config.ratePageUrl.empty()) {
                 return logged("rate: no store page set");
             }
             // The page comes from the config and not from the caller, so it is checked against
             // the config's own scheme list before it is opened.
             if (!isLinkAllowed(config.ratePageUrl, config.linkSchemes)) {
                 eng::log("desktop: rate page refused by the link allow-list");
                 return std::monostate();
             }
             self.openLink(config.ratePageUrl);
             return std::monostate();
         }},
        {"doShowFullAd", "(Z)V",
         [](auto&, auto&, auto&) {
             return logged("interstitial ad");
         }},
        {"doRequestFullAd", "()V",
         [](auto&, auto&, auto&) {
             return logged("interstitial ad request");
         }},
        {"isFullAdFinished", "()Z",
         [](auto&, auto&, auto&) -> JavaResult {
             // No interstitial is ever shown here, so it counts as finished at once and a caller
             // that waits for its end is not held up.
             return true;
         }},
        {"canShowVedioAd", "()Z",
         [](auto&, auto&, auto&) -> JavaResult {
             // Consistent with doShowVedioAd below, which only logs: no video is offered that
             // could not be played.
             return false;
         }},
        {"doShowVedioAd", "()V",
         [](auto&, auto&, auto&) {
             return logged("video ad");
         }},
        {"setBannerIsTop", "(Z)V",
         [](auto&, auto&, auto&) {
             return logged("banner position");
         }},
        {"setBannerVisible", "(Z)V",
         [](auto&, auto&, const Args& a) {
             return logged(flag(a, 0) ? "banner shown" : "banner hidden");
         }},
        {"setHalfBannerAdVisiable", "(Z)V",
         [](auto&, auto&, auto&) {
             return logged("half banner");
         }},
        {"getBannerHeight", "()F",
         [](auto&, auto&, auto&) -> JavaResult {
             // The f suffix makes this the float alternative of JavaResult, which is what the "F"
             // in the signature promises.
             return 0.0f;
         }},
        {"setHorizontalAlignment", "(I)V",
         [](auto&, auto&, auto&) {
             return logged("banner alignment");
         }},
        {"doEventByName", "(Ljava/lang/String;)V",
         [](auto&, auto&, const Args& a) -> JavaResult {
             eng::logDebug("event: %s", text(a, 0).c_str());
             return std::monostate();
         }},
        {"doEventVaule", "(Ljava/lang/String;I)V",
         [](auto&, auto&, const Args& a) -> JavaResult {
             eng::logDebug("event: %s = %d", text(a, 0).c_str(), number(a, 1));
             return std::monostate();
         }},
        {"doEventPageStart", "(Ljava/lang/String;)V",
         [](auto&, auto&, const Args& a) -> JavaResult {
             eng::logDebug("page start: %s", text(a, 0).c_str());
             return std::monostate();
         }},
        {"doEventPageEnd", "(Ljava/lang/String;)V",
         [](auto&, auto&, const Args& a) -> JavaResult {
             eng::logDebug("page end: %s", text(a, 0).c_str());
             return std::monostate();
         }},
        {"doOpenStoreUrl", "(Ljava/lang/String;)V",
         [](DesktopFunctionLibrary& self, auto&, const Args& a) -> JavaResult {
             self.openLink(text(a, 0));
             return std::monostate();
         }},
        {"doSendEmail", "()V",
         [](auto&, auto&, auto&) {
             return logged("mail");
         }},
        {"copyToPhoto", "(Ljava/lang/String;Ljava/lang/String;)Z",
         [](DesktopFunctionLibrary& self, auto&, const Args& a) -> JavaResult {
             // The bool becomes the "Z" result, so the caller learns whether the picture was
             // copied.
             return self.copyToAlbum(text(a, 0), text(a, 1));
         }},
        {"doShake", "(I)V",
         [](auto&, auto&, auto&) {
             return logged("vibration");
         }},
        {"doShareImage", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
         [](DesktopFunctionLibrary& self, auto&, const Args& a) -> JavaResult {
             // The signature returns nothing, so the success flag is dropped; failures show only
             // in the log. The third string is not used, but argsFit still demands it.
             self.sharePicture(text(a, 0), text(a, 1));
             return std::monostate();
         }},
        {"GetInstallApps", "()Ljava/lang/String;",
         [](auto&, auto&, auto&) -> JavaResult {
             // An explicit empty string, not monostate: the caller expects the string alternative
             // for this return type.
             return std::string();
         }},
        {"GetOnlineParam", "(Ljava/lang/String;)Ljava/lang/String;",
         [](auto&, auto&, auto&) -> JavaResult {
             return std::string();
         }},
        {"GetDeviceIdentify", "()Ljava/lang/String;",
         [](auto&, auto&, auto&) -> JavaResult {
             return std::string();
         }},
    };
    return table;
}

// Files only, so any thread: the picture at fullPath into the album folder (empty: there is none) as
// fileName, a plain name.
bool copyPictureInto(const std::string& albumFolder, bool albumNameIsPlain, const std::string& fullPath,
                     const std::string& fileName) {
    namespace fs = std::filesystem;
    // Both names are joined onto the pictures folder, so both must be plain: a fileName such as
    // "../a.png" has a "/" and is refused. The album name arrives already judged, because by now
    // it is only part of the albumFolder path.
    if (!isPlainFileName(fileName) || !albumNameIsPlain) {
        eng::log("copyToPhoto: refused the name \"%s\"", fileName.c_str());
        return false;
    }
    // With an error_code the file test reports a failure as false instead of throwing. Relative
    // paths are refused before the disk is asked, since they would depend on the working
    // directory.
    std::error_code error;
    if (!eng::ResourceFiles::isAbsolutePath(fullPath) || !fs::is_regular_file(fullPath, error)) {
        eng::log("copyToPhoto: no picture at %s", fullPath.c_str());
        return false;
    }
    // Must come before the folder is made: with an empty folder the join below would give just
    // fileName, a path relative to the working directory.
    if (albumFolder.empty()) {
        eng::log("copyToPhoto: no pictures folder");
        return false;
    }
    const eng::ResourceFiles& files = eng::ResourceFiles::getInstance();
    if (!files.createDirectory(albumFolder)) {
        eng::log("copyToPhoto: cannot make %s", albumFolder.c_str());
        return false;
    }
    // The whole picture is read into memory before anything is written, so an unreadable source
    // leaves no new file behind, though the album folder may already have been made.
    const auto picture = files.readBytes(fullPath);
    if (!picture || !files.writeBytes(*picture, (fs::path(albumFolder) / fileName).string())) {
        eng::log("copyToPhoto: cannot copy %s", fileName.c_str());
        return false;
    }
    return true;
}

// The argument kinds a signature asks for, in order: 'Z', 'I' or 'S' (string).
std::string argumentKinds(std::string_view signature) {
    std::string kinds;
    constexpr std::string_view kString = "Ljava/lang/String;";
    // Starts at 1 to skip "(" and stops at ")", so the return type is not counted. For
    // "(Ljava/lang/String;I)V" the 18-character string type at index 1 gives 'S', index 19 gives
    // 'I', and index 20 ends the loop: "SI".
    for (std::size_t i = 1; i < signature.size() && signature[i] != ')';) {
        if (signature.substr(i).starts_with(kString)) {
            kinds += 'S';
            i += kString.size();
        } else {
            // Any other character is taken as a kind of its own. One that is neither 'Z' nor 'I'
            // matches nothing in argsFit, so such a call is turned down.
            kinds += signature[i++];
        }
    }
    return kinds;
}

// True when args has exactly the count and types the signature asks for, in order. There is no
// conversion: an int given for a 'Z' does not fit. This is what lets the handlers unpack their
// arguments without checks.
bool argsFit(std::string_view signature, const Args& args) {
    const std::string kinds = argumentKinds(signature);
    // Also keeps kinds[i] in range in the loop below.
    if (kinds.size() != args.size()) {
        return false;
    }
    for (std::size_t i = 0; i < args.size(); ++i) {
        const bool fits = (kinds[i] == 'Z' && std::holds_alternative<bool>(args[i])) ||
                          (kinds[i] == 'I' && std::holds_alternative<int>(args[i])) ||
                          (kinds[i] == 'S' && std::holds_alternative<std::string>(args[i]));
        if (!fits) {
            return false;
        }
    }
    return true;
}
} // namespace

DesktopFunctionLibrary::DesktopFunctionLibrary(const PlatformConfig& config)
    : _config(config) {}

// Looks up the row for a method; null when the class, name or signature differs. The class path is
// compared with the current config, so after applyConfig changes it, calls under the old path find
// nothing. Name and signature must both match exactly, as JNI lookups do.
const DesktopMethod* DesktopFunctionLibrary::findMethod(const std::string& classPath,
                                                        const std::string& method,
                                                        const std::string& signature) const {
    if (classPath != _config.javaClassPath) {
        return nullptr;
    }
    for (const Method& entry : methods()) {
        if (entry.name == method && entry.signature == signature) {
            return &entry;
        }
    }
    return nullptr;
}

// An unknown method and arguments that do not fit both give nullopt, and no handler has run in
// either case. A "V" method that did run gives a JavaResult holding monostate, so callers can tell
// the two apart.
std::optional<JavaResult> DesktopFunctionLibrary::callStatic(const std::string& classPath,
                                                             const std::string& method,
                                                             const std::string& signature,
                                                             const std::vector<JavaArg>& args) {
    const DesktopMethod* entry = findMethod(classPath, method, signature);
    if (entry == nullptr || !argsFit(signature, args)) {
        return std::nullopt;
    }
    return entry->handler(*this, _config, args);
}

// Uses the same lookup as callStatic but sees no arguments, so a true here does not rule out a
// nullopt from callStatic when the arguments do not fit.
bool DesktopFunctionLibrary::hasStaticMethod(const std::string& classPath, const std::string& method,
                                             const std::string& signature) {
    return findMethod(classPath, method, signature) != nullptr;
}

bool DesktopFunctionLibrary::openLink(const std::string& link) const {
    // The opener only ever gets web links; everything else (market:, file:, javascript:) stays here.
    return eng::Device::getInstance().openUrl(link);
}

bool DesktopFunctionLibrary::sharePicture(const std::string& fullPath, const std::string& fileName) const {
#ifdef __EMSCRIPTEN__
    // The page branch does not go through copyPictureInto, so the name and path checks are
    // repeated here.
    if (!isPlainFileName(fileName) || !eng::ResourceFiles::isAbsolutePath(fullPath)) {
        eng::log("doShareImage: refused the name \"%s\"", fileName.c_str());
        return false;
    }
    return eng::sharePicture(fullPath, fileName);
#else
    // A desktop shares through its files: the picture goes into the album copy's folder, shown.
    if (!copyToAlbum(fullPath, fileName)) {
        return false;
    }
    // True needs both steps. When the folder cannot be shown the result is false, yet the copy
    // stays in the album.
    return eng::Device::getInstance().openFolder(albumFolder());
#endif
}

// The first folder set wins: setPicturesFolder, then the config, then the user's own. With
// "/tmp/run" and the album name "NailSpa" the result is "/tmp/run/NailSpa". An empty pictures
// folder must stay empty, or the join would give the relative path "NailSpa"; copyPictureInto
// takes empty as no folder.
std::string DesktopFunctionLibrary::albumFolder() const {
    const std::string pictures = !_picturesFolder.empty()          ? _picturesFolder
                                 : !_config.picturesFolder.empty() ? _config.picturesFolder
                                                                   : userPicturesFolder();
    return pictures.empty() ? std::string()
                            : (std::filesystem::path(pictures) / _config.albumFolderName).string();
}

bool DesktopFunctionLibrary::copyToAlbum(const std::string& fullPath, const std::string& fileName) const {
#ifdef __EMSCRIPTEN__
    if (!isPlainFileName(fileName) || !eng::ResourceFiles::isAbsolutePath(fullPath)) {
        eng::log("copyToPhoto: refused the name \"%s\"", fileName.c_str());
        return false;
    }
    // A page has no album: the browser offers the picture as a download instead.
    return eng::offerDownload(fullPath, fileName);
#else
    // The folder is worked out anew for each copy, so a changed config or setPicturesFolder takes
    // effect at the next one.
    return copyPictureInto(albumFolder(), isPlainFileName(_config.albumFolderName), fullPath, fileName);
#endif
}

JavaBackend::PictureCopy DesktopFunctionLibrary::threadFreePictureCopy() const {
#ifdef __EMSCRIPTEN__
    // The download goes through the browser and is not plain file work, so the caller has to use
    // the bridge on the main thread.
    return nullptr;
#else
    // Captures values and not this, so the function touches no state of the library and may
    // outlive it. It also keeps the folder of this moment: after applyConfig or setPicturesFolder
    // a new one must be fetched. Fetch it on the main thread, since albumFolder reads the members.
    return [folder = albumFolder(), plain = isPlainFileName(_config.albumFolderName)](
               const std::string& fullPath, const std::string& fileName) {
        return copyPictureInto(folder, plain, fullPath, fileName);
    };
#endif
}

} // namespace bridge

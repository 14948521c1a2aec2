// DesktopFunctionLibrary: the game's own stand-in for the Java side on a desktop, answering the same
// static methods (by name and JNI signature) as the Android app's Java class.
//
// - Analytics events go to the log ("event: ...", "page start: ...", "page end: ...").
// - "doOpenStoreUrl" and "doRate" open the link with the desktop's opener, and only http and https
//   links (the rating page is PlatformConfig::ratePageUrl and also passes the link allow-list).
// - "copyToPhoto" copies the picture into the user's pictures folder, under the game's own folder
//   (PlatformConfig::albumFolderName), or under PlatformConfig::picturesFolder when that is set; the
//   file name given must be a plain name.
// - "doShareImage" (full path of a picture in the writable folder, its file name, a text it ignores)
//   copies the picture into that album folder as "copyToPhoto" does and shows the folder with the
//   desktop's opener; in a page it goes to the browser's share sheet, or is offered as a download.
// - "alert" shows the engine's message box. Advertisements, vibration and mail are logged and do
//   nothing; the banner is 0 high, no video is ever ready, no apps or parameters are known.
// Holds a copy of the config. Main thread only.
#pragma once

#include "platform/bridge/JavaBackend.h"
#include "platform/bridge/PlatformConfig.h"

#include <string>

namespace bridge {

struct DesktopMethod; // one answered method: name, signature, handler

class DesktopFunctionLibrary final : public JavaBackend {
public:
    explicit DesktopFunctionLibrary(const PlatformConfig& config);

    std::optional<JavaResult> callStatic(const std::string& classPath, const std::string& method,
                                         const std::string& signature,
                                         const std::vector<JavaArg>& args) override;
    bool hasStaticMethod(const std::string& classPath, const std::string& method,
                         const std::string& signature) override;
    void applyConfig(const PlatformConfig& config) override { _config = config; }

    // Where the game's album folder goes, before the config's; empty (the default) leaves it to the
    // config, then the XDG user dirs at each copy.
    void setPicturesFolder(const std::string& folder) { _picturesFolder = folder; }

    // True when the picture at fullPath (a regular file) was copied to the album folder as fileName.
    bool copyToAlbum(const std::string& fullPath, const std::string& fileName) const;
    // The same copy into the album folder of this moment, for any thread (a page: none, the download
    // is the browser's).
    PictureCopy threadFreePictureCopy() const override;
    // True when an opener was started for the link.
    bool openLink(const std::string& link) const;
    // True when the picture was copied to the album folder and the folder shown (the page: shared or
    // offered).
    bool sharePicture(const std::string& fullPath, const std::string& fileName) const;

private:
    // The game's folder in the pictures folder; empty when there is no pictures folder.
    std::string albumFolder() const;
    const DesktopMethod* findMethod(const std::string& classPath, const std::string& method,
                                    const std::string& signature) const;

    PlatformConfig _config;
    std::string _picturesFolder;
};

} // namespace bridge

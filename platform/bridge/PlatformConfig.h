// PlatformConfig: the bridge's built-in values as one named setting with their defaults. The facade
// starts from the defaults; start-up may hand it another (CPlatformDelegate::setConfig). Nothing here is
// stored.
#pragma once

#include <string>
#include <vector>

struct PlatformConfig {
    // The Java class every bridge call goes to, slash-separated.
    std::string javaClassPath = "cn/quilvane/toolkit/FunctionLibrary";
    // Schemes a link may have before it is handed out to be opened (store links, the rating page);
    // compared ignoring case.
    std::vector<std::string> linkSchemes = {"market", "https", "http"};

    // ---- Desktop stand-in for the Java side -------------------------------------------------------
    // The game's own folder inside the user's pictures folder, where album copies go.
    std::string albumFolderName = "NailSpa";
    // The pictures folder the album folder goes in; empty: the user's own (XDG user dirs). A headless
    // run points it into its writable folder, so it leaves nothing in the user's pictures.
    std::string picturesFolder;
    // The store page opened for rating; empty: rating opens nothing.
    std::string ratePageUrl;
};

// Opening a web link in the desktop's browser, or a folder in its file manager, without a shell in
// between.
#pragma once

#include <string>
#include <string_view>

namespace eng {

// http:// or https:// (scheme in any case), a host part, and no spaces or control bytes.
bool isOpenableUrl(std::string_view url);

// Runs program (looked up on PATH) with the URL as its only argument, detached: the call does not wait
// for the browser. False when the URL is not openable or the program cannot be started.
bool openUrlWith(const std::string& program, const std::string& url);

// An absolute path to an existing folder, with no control bytes.
bool isOpenableFolder(const std::string& folder);
// The same for a folder (the opener shows it); always false in a page.
bool openFolderWith(const std::string& program, const std::string& folder);

} // namespace eng

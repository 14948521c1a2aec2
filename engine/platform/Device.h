// Device: the services a game asks of the machine it runs on -- language, native message box and
// opening web links. Calendar time and the data folder are plain functions (CalendarTime.h,
// DataFolder.h).
//
// Main thread only. A message box is always written to the log and recorded, so tests can read what the
// player would have seen; a game that draws its own messages takes it through the presenter, otherwise a
// window shows the system's box and headless shows nothing. Holds (does not own) the window boxes belong to.
#pragma once

#include "engine/platform/Language.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct SDL_Window;

namespace eng {

class Device {
public:
    struct MessageBox {
        std::string text;
        std::string title;
    };
    // Shows a message in the game's own look; false leaves it to the system's box.
    using MessagePresenter = std::function<bool(const std::string& text, const std::string& title)>;

    static Device& getInstance();
    static void destroyInstance();

    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // ---- Language ---------------------------------------------------------------------------------
    // The override when one is set, else the system locale.
    Language getLanguage() const { return languageFromCode(getLanguageCode()); }
    std::string getLanguageCode() const;
    // A language code or locale name, as the system would give it ("zh", "en_GB").
    void setLanguageOverride(const std::string& code) { _languageOverride = code; }
    void clearLanguageOverride() { _languageOverride.reset(); }

    // ---- Message box ------------------------------------------------------------------------------
    // The presenter first; without one (or when it declines) a window shows the system's modal box.
    void showMessageBox(const std::string& text, const std::string& title);
    void setMessagePresenter(MessagePresenter presenter) { _messagePresenter = std::move(presenter); }
    bool hasMessagePresenter() const { return static_cast<bool>(_messagePresenter); }
    const std::vector<MessageBox>& getShownMessageBoxes() const { return _shownMessageBoxes; }
    void clearShownMessageBoxes() { _shownMessageBoxes.clear(); }
    // null: headless.
    void setWindow(SDL_Window* window) { _window = window; }
    SDL_Window* getWindow() const { return _window; }

    // ---- Web links --------------------------------------------------------------------------------
    // Only http and https links; the opener gets the link as its one argument, no shell involved.
    bool openUrl(const std::string& url) const;
    // Shows an existing folder (absolute path) with the same opener.
    bool openFolder(const std::string& folder) const;
    // Default "xdg-open".
    void setUrlOpener(const std::string& program) { _urlOpener = program; }
    const std::string& getUrlOpener() const { return _urlOpener; }

private:
    Device() = default;

    std::optional<std::string> _languageOverride;
    SDL_Window* _window = nullptr;
    std::vector<MessageBox> _shownMessageBoxes;
    MessagePresenter _messagePresenter;
    std::string _urlOpener = "xdg-open";
};

} // namespace eng

// sGamesInfo: one recommended game as the promotion client keeps it, and EGamesInfoType, the list
// kinds the server answers for. Plain values; the manager owns every record it makes.
#pragma once

#include <string>

// The request tag of a kind is its number in decimal. This game shows only the full-screen list.
enum EGamesInfoType {
    EGamesInfoType_LeftTop = 1,
    EGamesInfoType_FullScreen = 2,
    EGamesInfoType_Exit = 3,
    EGamesInfoType_More = 4,
};

struct sGamesInfo {
    std::string sn;       // "SN", sent with show and click events; may be empty
    std::string name;     // already reduced to the player's language
    std::string storeUrl; // opened by the install button; empty or a link the facade allows
    std::string iconUrl;  // base URL + "ImgUrlSmall"
    std::string iconPath; // writable folder + the client's own file name for the icon
};

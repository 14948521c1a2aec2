// CPromotionSwitch: the parent's choice whether the game recommends the maker's other games. On by
// default (the game as it always was); the stored setting "enablePromotion" (bool) switches it. While it
// is off the promotion client sends nothing (no list request at launch, no events, no icon downloads)
// and the views open no pop-up; the home screen then makes no promotion button.
#pragma once

class CPromotionSwitch {
public:
    static constexpr const char* kSettingKey = "enablePromotion";

    static bool isOn();
    static void setOn(bool on);
};

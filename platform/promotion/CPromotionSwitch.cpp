/*
 * Reads and writes one stored bool, which counts as true until something stores it.
 */
#include "platform/promotion/CPromotionSwitch.h"

#include "engine/resources/SettingsStore.h"

bool CPromotionSwitch::isOn() {
    return eng::SettingsStore::getInstance().getBool(kSettingKey, true);
}

void CPromotionSwitch::setOn(bool on) {
    eng::SettingsStore::getInstance().setBool(kSettingKey, on);
}

/*
 * Looks the text up at each call and passes it to the device's message box.
 */
#include "game/shell/SaveFailedNotice.h"

#include "guilib/Classes/gui/kzuText.h"

#include "engine/platform/Device.h"

void showProgressNotSaved() {
    eng::Device::getInstance().showMessageBox(getLocalString("progressNotSaved"), "");
}

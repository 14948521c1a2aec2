/*
 * Maps each native operation onto the CJavaHelper call whose parameter and result types fit the
 * Java method. Answers come back as plain values, with false, 0 or an empty string when the Java
 * method is missing. The Java names are literals looked up at run time, so a rename on one side
 * still compiles and shows only when the call is made; several differ from the C++ names.
 */
#include "platform/bridge/CAndroidIosDelegate.h"

#include "platform/bridge/CJavaHelper.h"

namespace {
CJavaHelper& java() {
    return *CJavaHelper::getInstance();
}
} // namespace

void CAndroidIosDelegate::doAlert(const std::string& message) {
    java().callStaticVoidStringFunction("alert", message);
}

void CAndroidIosDelegate::showAppWall() {
    java().callStaticVoidVoidFunction("showAppWall");
}

void CAndroidIosDelegate::doRate() {
    java().callStaticVoidVoidFunction("doRate");
}

// The Java method is "doShowFullAd" and takes a boolean, so the bool helper is used although this
// method has no parameter.
void CAndroidIosDelegate::doShowInterstitialAd() {
    java().callStaticVoidBoolFunction("doShowFullAd", true);
}

void CAndroidIosDelegate::doRequestFullAd() {
    java().callStaticVoidVoidFunction("doRequestFullAd");
}

bool CAndroidIosDelegate::isFullAdFinished() {
    return java().callStaticBoolVoidFunction("isFullAdFinished");
}

bool CAndroidIosDelegate::canShowVedioAd() {
    return java().callStaticBoolVoidFunction("canShowVedioAd");
}

void CAndroidIosDelegate::doShowVedioAd() {
    java().callStaticVoidVoidFunction("doShowVedioAd");
}

// The Java name is "setBannerIsTop", without the "At".
void CAndroidIosDelegate::setBannerIsAtTop(bool atTop) {
    java().callStaticVoidBoolFunction("setBannerIsTop", atTop);
}

void CAndroidIosDelegate::setBannerVisible(bool visible) {
    java().callStaticVoidBoolFunction("setBannerVisible", visible);
}

void CAndroidIosDelegate::setHalfBannerAdVisiable(bool visible) {
    java().callStaticVoidBoolFunction("setHalfBannerAdVisiable", visible);
}

float CAndroidIosDelegate::getBannerHeight() {
    return java().callStaticFloatVoidFunction("getBannerHeight");
}

// Goes through the int helper, so a missing Java method brings up the message box; the same holds
// for doEventVaule and doShake.
void CAndroidIosDelegate::doHorizontalAlignment(int alignment) {
    java().callStaticVoidIntFunction("setHorizontalAlignment", alignment);
}

void CAndroidIosDelegate::doEventByName(const std::string& name) {
    java().callStaticVoidStringFunction("doEventByName", name);
}

void CAndroidIosDelegate::doEventVaule(const std::string& name, int value) {
    java().callStaticVoidString_IntFunction("doEventVaule", name, value);
}

void CAndroidIosDelegate::doEventPageStart(const std::string& page) {
    java().callStaticVoidStringFunction("doEventPageStart", page);
}

void CAndroidIosDelegate::doEventPageEnd(const std::string& page) {
    java().callStaticVoidStringFunction("doEventPageEnd", page);
}

void CAndroidIosDelegate::doOpenStoreUrl(const std::string& link) {
    java().callStaticVoidStringFunction("doOpenStoreUrl", link);
}

void CAndroidIosDelegate::doSendEmail() {
    java().callStaticVoidVoidFunction("doSendEmail");
}

bool CAndroidIosDelegate::doCopyPictureToPhoto(const std::string& fullPath, const std::string& fileName) {
    // No typed helper takes two strings and returns a boolean, so the signature is spelled out:
    // two String arguments, then Z for the boolean result.
    const auto copied = java().callStaticMethod("copyToPhoto", "(Ljava/lang/String;Ljava/lang/String;)Z",
                                                {fullPath, fileName});
    // Three cases give false: no such method, a result that is not a bool, and a Java false. The
    // type test comes before std::get, which throws on any other alternative.
    return copied && std::holds_alternative<bool>(*copied) && std::get<bool>(*copied);
}

void CAndroidIosDelegate::doShake(int value) {
    java().callStaticVoidIntFunction("doShake", value);
}

void CAndroidIosDelegate::doShareImage(const std::string& first, const std::string& second,
                                       const std::string& third) {
    java().callStaticVoidString3Function("doShareImage", first, second, third);
}

std::string CAndroidIosDelegate::doGetInstalledGames() {
    return java().callStaticStringVoidFunction("GetInstallApps");
}

// An empty result can mean a missing method or an empty Java answer; callers cannot tell the two
// apart.
std::string CAndroidIosDelegate::getOnlineParam(const std::string& name) {
    return java().callStaticString_StringFunction("GetOnlineParam", name);
}

std::string CAndroidIosDelegate::getDeviceIdentify() {
    return java().callStaticStringVoidFunction("GetDeviceIdentify");
}

// CAndroidIosDelegate: one native operation per Java method of the game's Java class. Each fixes the
// Java method's name and signature and converts the arguments; all go through CJavaHelper, so the class
// path set there applies. Holds no state. A CSingleton; main thread only.
#pragma once

#include "guilib/Classes/gui/CSingleton.h"

#include <string>

class CAndroidIosDelegate : public CSingleton<CAndroidIosDelegate> {
public:
    void doAlert(const std::string& message);
    void showAppWall();
    void doRate();
    // Always asks with true.
    void doShowInterstitialAd();
    void doRequestFullAd();
    bool isFullAdFinished();
    bool canShowVedioAd();
    void doShowVedioAd();
    void setBannerIsAtTop(bool atTop);
    void setBannerVisible(bool visible);
    void setHalfBannerAdVisiable(bool visible);
    float getBannerHeight();
    void doHorizontalAlignment(int alignment);
    void doEventByName(const std::string& name);
    void doEventVaule(const std::string& name, int value);
    void doEventPageStart(const std::string& page);
    void doEventPageEnd(const std::string& page);
    void doOpenStoreUrl(const std::string& link);
    void doSendEmail();
    // True when the picture reached the photo album; false also when the Java side lacks the method.
    bool doCopyPictureToPhoto(const std::string& fullPath, const std::string& fileName);
    void doShake(int value);
    void doShareImage(const std::string& first, const std::string& second, const std::string& third);
    std::string doGetInstalledGames();
    std::string getOnlineParam(const std::string& name);
    std::string getDeviceIdentify();

private:
    friend class CSingleton<CAndroidIosDelegate>;
    CAndroidIosDelegate() = default;
    ~CAndroidIosDelegate() = default;
};

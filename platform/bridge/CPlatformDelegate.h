// CPlatformDelegate: the platform facade the game calls for advertisements, analytics events, store
// pages, the photo album, sharing, vibration and device information. It keeps the banner state, the
// "EnableShake" switch and three callbacks, and handles the two notices the Java side sends back (the
// native exports post them to the main thread). Everything that takes the player out of the game (store
// pages, links, mail, the app wall, sharing) goes through the parental gate first (platform/gate).
//
// One instance, made on the first getInstance and kept to process exit. It holds one reference to each
// callback action it is given and owns the video end callback. Main thread only.
#pragma once

#include "engine/base/RefCounted.h"
#include "platform/bridge/PlatformConfig.h"

#include <functional>
#include <string>

namespace eng {
class Call; // a callback action (engine/actions)
} // namespace eng

// Alignment codes for doSetHorizontalAlignment; their meaning is the Java side's.
enum EHAligment {
    EHAligment_Left = 0,
    EHAligment_Center = 1,
    EHAligment_Right = 2,
};

class CPlatformDelegate : public eng::RefCounted {
public:
    static CPlatformDelegate* getInstance();

    ~CPlatformDelegate() override;
    // Retained; run once after each banner-shown notice. Null clears.
    virtual eng::Call* getBannerShowCall() const;
    virtual void setBannerShowCall(eng::Call* call);
    // Retained; run before the rating page opens. Null clears.
    virtual eng::Call* getRateTouchCallBack() const;
    virtual void setRateTouchCallBack(eng::Call* call);

    // Replaces the built-in values (Java class path, link schemes, desktop stand-in settings).
    void setConfig(const PlatformConfig& config);
    const PlatformConfig& getConfig() const { return m_config; }

    // ---- Banner and advertisements ----------------------------------------------------------------
    void setBannerIsAtTop(bool atTop);
    bool getBannerIsAtTop() const { return m_bannerAtTop; }
    void setBannerVisible(bool visible);
    bool getBannerIsVisible() const { return m_bannerVisible; }
    bool getIsBannerShow() const { return m_isBannerShow; }
    void setHalfBannerAdVisiable(bool visible);
    float getBannerHeight();
    void doSetHorizontalAlignment(EHAligment alignment);
    void doShowInterstitialAd();
    void doRequestFullAd();
    bool getCanPlayVedio();
    void doShowVedioAd();
    // Replaces the video end callback (empty clears).
    void setVedioPlayEnd_callBack(std::function<void()> callback);
    // Runs the video end callback if one is set; it stays set.
    void doVedioPlayCallBack();
    // The banner-shown notice: runs _BannerShowcCall once, 0.1 s later.
    void onBannerShow();

    // ---- Analytics, links, sharing ----------------------------------------------------------------
    void doEventByName(const std::string& name);
    void doEventVaule(const std::string& name, int value);
    void doEventPageStart(const std::string& page);
    void doEventPageEnd(const std::string& page);
    // Only links whose scheme is in the configured allow-list are handed out; others are logged.
    void doOpenStoreUrl(const std::string& link);
    // Runs the rate touch callback (if any), then asks for the game's store page.
    void doRate();
    // (These five wait for the parental gate's answer while it is on; unanswered, nothing happens.)
    void doSendEmail();
    void showAppWall();
    void doAlert(const std::string& text);
    // True when the picture reached the photo album.
    bool doCopyPictureToPhoto(const std::string& fullPath, const std::string& fileName);
    // The same copy as a function that may run on any thread, when behind the bridge it is plain file
    // work (the desktop); empty when it must be doCopyPictureToPhoto, on the main thread (Java).
    std::function<bool(const std::string& fullPath, const std::string& fileName)>
    getThreadFreePictureCopy() const;
    void doShareImage(const std::string& first, const std::string& second, const std::string& third);

    // ---- Vibration ----------------------------------------------------------------------------------
    // Reads the stored "EnableShake" (default false).
    bool getEnableShake() const;
    void setEnableShake(bool enable);
    // Vibrates only while the switch is on.
    void doShake(int value);

    // ---- Device -------------------------------------------------------------------------------------
    // The raw "GetInstallApps" string.
    std::string getInstallAppPackages();
    // The installed apps whose item contains filter (all when empty), each cut before the character
    // ahead of its ";", joined by ","; "null" when none is kept.
    std::string getInstalledGames(const std::string& filter);
    std::string getOnlineParam(const std::string& name);
    std::string getDeviceIdentify();

protected:
    // Protected so that a test can build a second instance, which reads the stored settings afresh as
    // a relaunch would.
    CPlatformDelegate();

private:
    void _BannerShowcCall(float dt);

    eng::RefPtr<eng::Call> m_bannerShowCall;
    eng::RefPtr<eng::Call> m_rateTouchCallBack;
    bool m_isBannerShow = false;
    bool m_bannerAtTop = true;
    bool m_bannerVisible = true;
    bool m_enableShake = false;
    bool m_bannerShowPending = false;
    std::function<void()> m_vedioEndCallBack;
    PlatformConfig m_config;
};

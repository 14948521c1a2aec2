#include "platform/bridge/CPlatformDelegate.h"

#include "engine/actions/InstantActions.h"
#include "engine/base/Log.h"
#include "engine/events/EventRouter.h"
#include "engine/resources/SettingsStore.h"
#include "engine/scene/Stage.h"
#include "engine/scheduler/Scheduler.h"
#include "platform/bridge/CAndroidIosDelegate.h"
#include "platform/bridge/CJavaHelper.h"
#include "platform/bridge/InstalledGames.h"
#include "platform/bridge/LinkSchemes.h"
#include "platform/gate/CParentalGate.h"

namespace {
constexpr const char* kEnableShakeKey = "EnableShake";
// Together with the delegate's pointer this key identifies the scheduled run, so schedule,
// isScheduled and both unschedule calls have to use the same pair.
constexpr const char* kBannerShowKey = "_BannerShowcCall";
constexpr float kBannerShowDelay = 0.1f;

CAndroidIosDelegate& native() {
    return *CAndroidIosDelegate::getInstance();
}
} // namespace

// The first call also sets the Java class path, so it belongs before any direct use of
// CAndroidIosDelegate; until then the path is empty unless other code has set it.
CPlatformDelegate* CPlatformDelegate::getInstance() {
    static CPlatformDelegate instance;
    return &instance;
}

CPlatformDelegate::CPlatformDelegate()
    : m_enableShake(eng::SettingsStore::getInstance().getBool(kEnableShakeKey, false)) {
    // Every bridge call looks its method up in this class, so it is set before any call is made.
    CJavaHelper::getInstance()->setClassPath(m_config.javaClassPath);
}

CPlatformDelegate::~CPlatformDelegate() {
    // The scheduled lambda holds a bare this, so a run still pending has to be removed before the
    // object goes. With none pending, the stage is not touched.
    if (m_bannerShowPending) {
        eng::Stage::getInstance().getScheduler().unschedule(kBannerShowKey, this);
    }
}

eng::Call* CPlatformDelegate::getBannerShowCall() const {
    return m_bannerShowCall.get();
}

void CPlatformDelegate::setBannerShowCall(eng::Call* call) {
    m_bannerShowCall = call;
}

eng::Call* CPlatformDelegate::getRateTouchCallBack() const {
    return m_rateTouchCallBack.get();
}

void CPlatformDelegate::setRateTouchCallBack(eng::Call* call) {
    m_rateTouchCallBack = call;
}

void CPlatformDelegate::setConfig(const PlatformConfig& config) {
    m_config = config;
    CJavaHelper::getInstance()->setClassPath(m_config.javaClassPath);
    // This reaches only the backend held now. One installed later through CJavaHelper::setBackend
    // does not receive the config from here.
    CJavaHelper::getInstance()->getBackend().applyConfig(m_config);
}

// ---- Banner and advertisements ------------------------------------------------------------------

void CPlatformDelegate::setBannerIsAtTop(bool atTop) {
    m_bannerAtTop = atTop;
    native().setBannerIsAtTop(atTop);
}

void CPlatformDelegate::setBannerVisible(bool visible) {
    m_bannerVisible = visible;
    native().setBannerVisible(visible);
}

void CPlatformDelegate::setHalfBannerAdVisiable(bool visible) {
    native().setHalfBannerAdVisiable(visible);
}

float CPlatformDelegate::getBannerHeight() {
    return native().getBannerHeight();
}

void CPlatformDelegate::doSetHorizontalAlignment(EHAligment alignment) {
    // The enum value travels as a number, for example EHAligment_Right as 2, so renumbering the
    // enum changes what Java receives.
    native().doHorizontalAlignment(static_cast<int>(alignment));
}

void CPlatformDelegate::doShowInterstitialAd() {
    native().doShowInterstitialAd();
}

void CPlatformDelegate::doRequestFullAd() {
    native().doRequestFullAd();
}

bool CPlatformDelegate::getCanPlayVedio() {
    // False also when the Java method is missing.
    return native().canShowVedioAd();
}

void CPlatformDelegate::doShowVedioAd() {
    native().doShowVedioAd();
}

void CPlatformDelegate::setVedioPlayEnd_callBack(std::function<void()> callback) {
    m_vedioEndCallBack = std::move(callback);
}

void CPlatformDelegate::doVedioPlayCallBack() {
    if (m_vedioEndCallBack) {
        // A copy, so a callback that replaces itself does not destroy the function it is running in.
        const std::function<void()> callback = m_vedioEndCallBack;
        callback();
    }
}

void CPlatformDelegate::onBannerShow() {
    // Records that a notice has arrived, not that the banner is on screen now:
    // setBannerVisible(false) leaves it true.
    m_isBannerShow = true;
    eng::Scheduler& scheduler = eng::Stage::getInstance().getScheduler();
    // Notices arriving within the delay share one run: a second one 0.05 s after the first neither
    // adds a run nor restarts the wait.
    if (scheduler.isScheduled(kBannerShowKey, this)) {
        return; // one run is already on its way
    }
    m_bannerShowPending = true;
    scheduler.schedule([this](float dt) { _BannerShowcCall(dt); }, this, kBannerShowKey, kBannerShowDelay,
                       false);
}

void CPlatformDelegate::_BannerShowcCall(float /*dt*/) {
    // Prints 0 when a callback is set and 1 when there is none.
    eng::logDebug("_BannerShowcCall:%d", m_bannerShowCall ? 0 : 1);
    // The entry is removed before the events and the callback run, so an onBannerShow made from
    // one of them can schedule a new run instead of returning early.
    eng::Stage::getInstance().getScheduler().unschedule(kBannerShowKey, this);
    m_bannerShowPending = false;
    eng::EventRouter& dispatcher = eng::Stage::getInstance().getEventRouter();
    dispatcher.sendNamedEvent("BannerShow");
    dispatcher.sendNamedEvent("BannerShow2");
    if (!m_bannerVisible) {
        // A banner that showed up after the game hid it is hidden again.
        native().setBannerVisible(false);
    }
    if (m_bannerShowCall) {
        eng::logDebug("m_bannerShowCall execute");
        // The extra reference keeps the action alive while it executes, even if it replaces or
        // clears m_bannerShowCall.
        const eng::RefPtr<eng::Call> call = m_bannerShowCall;
        call->execute();
    }
}

// ---- Analytics, links, sharing ------------------------------------------------------------------

void CPlatformDelegate::doEventByName(const std::string& name) {
    native().doEventByName(name);
}

void CPlatformDelegate::doEventVaule(const std::string& name, int value) {
    native().doEventVaule(name, value);
}

void CPlatformDelegate::doEventPageStart(const std::string& page) {
    native().doEventPageStart(page);
}

void CPlatformDelegate::doEventPageEnd(const std::string& page) {
    native().doEventPageEnd(page);
}

void CPlatformDelegate::doOpenStoreUrl(const std::string& link) {
    // The scheme is tested before the gate, so a refused link returns without asking the player
    // anything.
    if (!bridge::isLinkAllowed(link, m_config.linkSchemes)) {
        eng::log("doOpenStoreUrl: refused a link with scheme \"%s\"", bridge::linkScheme(link).c_str());
        return;
    }
    // The link is captured by value because the gate may answer after the caller's string is gone.
    CParentalGate::request([link] { native().doOpenStoreUrl(link); });
}

void CPlatformDelegate::doRate() {
    // The lambda may run later, so it holds a reference to the delegate. It reads
    // m_rateTouchCallBack only then, so a callback set while the gate waits is the one that runs,
    // and an unanswered gate runs neither the callback nor the Java call.
    const eng::RefPtr<CPlatformDelegate> self(this);
    CParentalGate::request([self] {
        if (self->m_rateTouchCallBack) {
            const eng::RefPtr<eng::Call> call = self->m_rateTouchCallBack;
            call->execute();
        }
        native().doRate();
    });
}

void CPlatformDelegate::doSendEmail() {
    CParentalGate::request([] { native().doSendEmail(); });
}

void CPlatformDelegate::showAppWall() {
    CParentalGate::request([] { native().showAppWall(); });
}

void CPlatformDelegate::doAlert(const std::string& text) {
    native().doAlert(text);
}

std::function<bool(const std::string&, const std::string&)>
CPlatformDelegate::getThreadFreePictureCopy() const {
    return CJavaHelper::getInstance()->getBackend().threadFreePictureCopy();
}

bool CPlatformDelegate::doCopyPictureToPhoto(const std::string& fullPath, const std::string& fileName) {
    return native().doCopyPictureToPhoto(fullPath, fileName);
}

void CPlatformDelegate::doShareImage(const std::string& first, const std::string& second,
                                     const std::string& third) {
    CParentalGate::request([first, second, third] { native().doShareImage(first, second, third); });
}

// ---- Vibration ----------------------------------------------------------------------------------

bool CPlatformDelegate::getEnableShake() const {
    return eng::SettingsStore::getInstance().getBool(kEnableShakeKey, false);
}

// doShake tests the member while getEnableShake reads the store, so both are written here to keep
// them in agreement.
void CPlatformDelegate::setEnableShake(bool enable) {
    m_enableShake = enable;
    eng::SettingsStore::getInstance().setBool(kEnableShakeKey, enable);
}

void CPlatformDelegate::doShake(int value) {
    if (m_enableShake) {
        native().doShake(value);
    }
}

// ---- Device -------------------------------------------------------------------------------------

std::string CPlatformDelegate::getInstallAppPackages() {
    return native().doGetInstalledGames();
}

std::string CPlatformDelegate::getInstalledGames(const std::string& filter) {
    // A missing Java method yields an empty list, which the filter turns into "null";
    // getInstallAppPackages returns the empty string as it is.
    return bridge::filterInstalledGames(native().doGetInstalledGames(), filter);
}

std::string CPlatformDelegate::getOnlineParam(const std::string& name) {
    return native().getOnlineParam(name);
}

std::string CPlatformDelegate::getDeviceIdentify() {
    return native().getDeviceIdentify();
}

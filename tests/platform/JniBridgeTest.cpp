// The JNI backend against a real JVM and the tests' own Java class (java/cn/quilvane/toolkit): every
// facade operation reaches the right Java method with the right arguments and brings its answer back,
// missing methods and Java exceptions are survived, and the Java side's two notices arrive on the main
// thread only when the engine steps.
#include "PlatformTestSupport.h"
#include "TestJavaVm.h"

#include "engine/actions/InstantActions.h"
#include "engine/events/EventRouter.h"
#include "engine/events/NamedEventListener.h"
#include "engine/platform/Device.h"
#include "engine/resources/SettingsStore.h"
#include "engine/scene/Stage.h"
#include "platform/bridge/CAndroidIosDelegate.h"
#include "platform/bridge/CJavaHelper.h"
#include "platform/bridge/CPlatformDelegate.h"
#include "platform/jni/JniBackend.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>

using platformtest::launchFacade;

namespace {
// JNI wants the class name with slashes and, inside a signature, a String as L, the slashed name
// and a semicolon.
const std::string kClass = "cn/quilvane/toolkit/FunctionLibrary";
const std::string kString = "Ljava/lang/String;";

// Two backends share one Java VM: the helper's, which the facade uses, and control, which scripts
// and reads the Java class directly. Control names the class itself, so it keeps working when a
// test points the helper at another class path.
class JniBridge : public ::testing::Test {
protected:
    void SetUp() override {
        JavaVM* vm = platformtest::testJavaVM();
        ASSERT_NE(vm, nullptr);
        platformtest::useWritableFolder(folder.path());
        CJavaHelper::getInstance()->setBackend(std::make_unique<bridge::JniBackend>(vm));
        control = std::make_unique<bridge::JniBackend>(vm);
        // The Java side keeps its record and its scripted answers in the VM, which outlives a
        // test, so what an earlier test left there has to go before the facade is launched.
        ASSERT_TRUE(control->callStatic(kClass, "reset", "()V", {}));
        eng::Device::getInstance().clearShownMessageBoxes();
        facade = launchFacade();
    }
    // The facade goes while the helper still has its backend; after that the helper lets go of the
    // backend, so the next test starts by setting its own.
    void TearDown() override {
        facade = nullptr;
        CJavaHelper::getInstance()->setBackend(nullptr);
    }

    // What the Java side recorded since the last look, calls joined by "|".
    std::string takeCalls() { return javaString("takeCalls", {}); }
    // The value holds for later calls of that Java method until the next reset. A bool method
    // without an answer gives false, which the rows with an empty answer list rely on.
    void answer(const std::string& method, const std::string& value) {
        ASSERT_TRUE(control->callStatic(kClass, "answer", "(" + kString + kString + ")V", {method, value}));
    }
    std::string javaString(const std::string& method, const std::vector<bridge::JavaArg>& args) {
        std::string signature = "(";
        for (std::size_t i = 0; i < args.size(); ++i) {
            signature += kString;
        }
        const auto result = control->callStatic(kClass, method, signature + ")" + kString, args);
        return result && std::holds_alternative<std::string>(*result) ? std::get<std::string>(*result)
                                                                      : "<none>";
    }

    platformtest::TempFolder folder;
    std::unique_ptr<bridge::JniBackend> control;
    eng::RefPtr<CPlatformDelegate> facade;
};

std::string text(bool value) {
    return value ? "true" : "false";
}
} // namespace

TEST_F(JniBridge, EachFacadeOperationCallsItsJavaMethodWithItsArguments) {
    struct Case {
        const char* operation;
        std::function<std::string(CPlatformDelegate&)> act; // the operation's result as text ("" for none)
        std::vector<std::pair<std::string, std::string>> answers;
        std::string expectedResult;
        std::string expectedCalls;
    };
    // The expected calls are what Java recorded, with the arguments as Java turned them into text,
    // so a swapped or lost argument shows up there. The banner height 50.25 has an exact float
    // value, so std::to_string prints it as 50.250000 without a rounding tail.
    const std::vector<Case> cases = {
        {"doAlert",
         [](auto& f) {
             f.doAlert("Hello");
             return "";
         },
         {},
         "",
         "alert(Hello)"},
        {"showAppWall",
         [](auto& f) {
             f.showAppWall();
             return "";
         },
         {},
         "",
         "showAppWall()"},
        {"doRate",
         [](auto& f) {
             f.doRate();
             return "";
         },
         {},
         "",
         "doRate()"},
        {"doShowInterstitialAd",
         [](auto& f) {
             f.doShowInterstitialAd();
             return "";
         },
         {},
         "",
         "doShowFullAd(true)"},
        {"doRequestFullAd",
         [](auto& f) {
             f.doRequestFullAd();
             return "";
         },
         {},
         "",
         "doRequestFullAd()"},
        {"getCanPlayVedio",
         [](auto& f) { return text(f.getCanPlayVedio()); },
         {{"canShowVedioAd", "true"}},
         "true",
         "canShowVedioAd()"},
        {"getCanPlayVedio, none ready",
         [](auto& f) { return text(f.getCanPlayVedio()); },
         {},
         "false",
         "canShowVedioAd()"},
        {"doShowVedioAd",
         [](auto& f) {
             f.doShowVedioAd();
             return "";
         },
         {},
         "",
         "doShowVedioAd()"},
        {"setBannerIsAtTop",
         [](auto& f) {
             f.setBannerIsAtTop(false);
             return text(f.getBannerIsAtTop());
         },
         {},
         "false",
         "setBannerIsTop(false)"},
        {"setBannerVisible",
         [](auto& f) {
             f.setBannerVisible(false);
             return text(f.getBannerIsVisible());
         },
         {},
         "false",
         "setBannerVisible(false)"},
        {"setHalfBannerAdVisiable",
         [](auto& f) {
             f.setHalfBannerAdVisiable(true);
             return "";
         },
         {},
         "",
         "setHalfBannerAdVisiable(true)"},
        {"getBannerHeight",
         [](auto& f) { return std::to_string(f.getBannerHeight()); },
         {{"getBannerHeight", "50.25"}},
         "50.250000",
         "getBannerHeight()"},
        {"doSetHorizontalAlignment",
         [](auto& f) {
             // The enum crosses as its int value, 2 for right, so renumbering the enum would
             // change what Java is told.
             f.doSetHorizontalAlignment(EHAligment_Right);
             return "";
         },
         {},
         "",
         "setHorizontalAlignment(2)"},
        {"doEventByName",
         [](auto& f) {
             f.doEventByName("rating-last");
             return "";
         },
         {},
         "",
         "doEventByName(rating-last)"},
        {"doEventVaule",
         [](auto& f) {
             f.doEventVaule("levelFinish", -3);
             return "";
         },
         {},
         "",
         "doEventVaule(levelFinish,-3)"},
        {"doEventPageStart",
         [](auto& f) {
             f.doEventPageStart("HomeScene");
             return "";
         },
         {},
         "",
         "doEventPageStart(HomeScene)"},
        {"doEventPageEnd",
         [](auto& f) {
             f.doEventPageEnd("HomeScene");
             return "";
         },
         {},
         "",
         "doEventPageEnd(HomeScene)"},
        {"doOpenStoreUrl",
         [](auto& f) {
             f.doOpenStoreUrl("market://details?id=cn.quilvane.x");
             return "";
         },
         {},
         "",
         "doOpenStoreUrl(market://details?id=cn.quilvane.x)"},
        {"doOpenStoreUrl, scheme not allowed",
         [](auto& f) {
             // The allow-list is applied before Java is asked, so the record stays empty instead
             // of showing a refused link.
             f.doOpenStoreUrl("javascript:alert(1)");
             return "";
         },
         {},
         "",
         ""},
        {"doSendEmail",
         [](auto& f) {
             f.doSendEmail();
             return "";
         },
         {},
         "",
         "doSendEmail()"},
        {"doCopyPictureToPhoto",
         [](auto& f) {
             return text(f.doCopyPictureToPhoto("/data/w/2015_1_3_9_5_7.png", "2015_1_3_9_5_7.png"));
         },
         {{"copyToPhoto", "true"}},
         "true",
         "copyToPhoto(/data/w/2015_1_3_9_5_7.png,2015_1_3_9_5_7.png)"},
        {"doCopyPictureToPhoto, refused",
         [](auto& f) { return text(f.doCopyPictureToPhoto("/w/a.png", "a.png")); },
         {},
         "false",
         "copyToPhoto(/w/a.png,a.png)"},
        {"doShareImage",
         [](auto& f) {
             f.doShareImage("one", "two", "three");
             return "";
         },
         {},
         "",
         "doShareImage(one,two,three)"},
        {"getInstallAppPackages",
         [](auto& f) { return f.getInstallAppPackages(); },
         {{"GetInstallApps", "a.game1;1,"}},
         "a.game1;1,",
         "GetInstallApps()"},
        {"getInstalledGames",
         [](auto& f) { return f.getInstalledGames("game"); },
         {{"GetInstallApps", "a.game1;1,other;2,b.game2;7,"}},
         "a.game,b.game",
         "GetInstallApps()"},
        {"getInstalledGames, none kept",
         [](auto& f) { return f.getInstalledGames("quilvane"); },
         {{"GetInstallApps", "other;2,"}},
         "null",
         "GetInstallApps()"},
        {"getOnlineParam",
         [](auto& f) { return f.getOnlineParam("adRate"); },
         {{"GetOnlineParam", "0.5"}},
         "0.5",
         "GetOnlineParam(adRate)"},
        {"getDeviceIdentify",
         [](auto& f) { return f.getDeviceIdentify(); },
         {{"GetDeviceIdentify", "dev-42"}},
         "dev-42",
         "GetDeviceIdentify()"},
        {"isFullAdFinished (bridge only)",
         [](auto&) { return text(CAndroidIosDelegate::getInstance()->isFullAdFinished()); },
         {{"isFullAdFinished", "true"}},
         "true",
         "isFullAdFinished()"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        // Clears the last row's record and answers. Without it the "true" scripted for
        // getCanPlayVedio would still stand in the "none ready" row after it.
        ASSERT_TRUE(control->callStatic(kClass, "reset", "()V", {}));
        for (const auto& [method, value] : c.answers) {
            answer(method, value);
        }
        EXPECT_EQ(c.act(*facade), c.expectedResult);
        EXPECT_EQ(takeCalls(), c.expectedCalls);
    }
    // The int calls show a message box when their Java method is not found, so no boxes means that
    // doEventVaule and setHorizontalAlignment were found with the right signatures.
    EXPECT_TRUE(eng::Device::getInstance().getShownMessageBoxes().empty());
}

TEST_F(JniBridge, StringsCrossAsUtf16WithIllFormedBytesReplaced) {
    struct Case {
        const char* what;
        std::string utf8;
        std::string codePoints; // as Java sees them
    };
    // A well-formed start that breaks off becomes one U+FFFD: e4 b8 followed by z gives fffd 7a.
    // Bytes that cannot belong together are replaced one by one, so the three bytes of an encoded
    // surrogate give three and f4 90 80 80 gives four. A four-byte character is two UTF-16 units
    // in Java but still counts as one code point.
    const std::vector<Case> toJava = {
        {"ascii", "a", "61"},
        {"two, three and four bytes", "\xc3\xbc\xe4\xb8\xad\xf0\x9f\x98\x80", "fc 4e2d 1f600"},
        {"stray continuation byte", "a\x80z", "61 fffd 7a"},
        {"byte never in UTF-8", "a\xffz", "61 fffd 7a"},
        {"truncated sequence", "\xe4\xb8z", "fffd 7a"},
        {"overlong slash", "\xc0\xaf", "fffd fffd"},
        {"encoded surrogate", "\xed\xa0\x80", "fffd fffd fffd"},
        {"above U+10FFFF", "\xf4\x90\x80\x80", "fffd fffd fffd fffd"},
        {"embedded NUL", std::string("a\0b", 3), "61 0 62"},
    };
    for (const Case& c : toJava) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(javaString("codePoints", {c.utf8}), c.codePoints);
    }
    // The expected text is 4 + 3 + 1 + 1 = 9 bytes. The length has to be given because the text
    // holds a NUL, at which a plain C string would end.
    EXPECT_EQ(javaString("fromCodePoints", {std::string("1f600 4e2d 0 41")}),
              std::string("\xf0\x9f\x98\x80\xe4\xb8\xad\0A", 9));
    // Half a surrogate pair has no UTF-8 form, so it comes back as U+FFFD, the bytes ef bf bd. The
    // literal is split because b is a hex digit and would otherwise be read as part of the \xbd
    // escape.
    EXPECT_EQ(javaString("loneSurrogate", {}), "a\xef\xbf\xbd"
                                               "b");

    // A whole facade call with text outside the basic plane.
    facade->doEventByName("\xf0\x9f\x92\x85 nails");
    // JNI's own modified UTF-8 spells such a character as two three-byte halves. The text has to
    // arrive as a surrogate pair and come back in the standard four-byte form.
    EXPECT_EQ(takeCalls(), "doEventByName(\xf0\x9f\x92\x85 nails)");
}

// A failed JNI lookup leaves a Java error pending, and most JNI calls are not allowed until it is
// cleared. The calls below therefore run one after another on the same thread: an error left by
// one would spoil the next.
TEST_F(JniBridge, MissingMethodsGiveZeroAndTheIntCallsSayFunctionNotExist) {
    CJavaHelper& helper = *CJavaHelper::getInstance();
    // Runs the helper's call shapes against a class path where none of the methods exist. The
    // bool, string and float calls must give false, "" and 0, and the void ones must simply
    // return.
    const auto missingEverywhere = [&](const std::string& classPath) {
        SCOPED_TRACE(classPath);
        helper.setClassPath(classPath);
        // The lambda runs twice, and the box count below has to cover one run.
        eng::Device::getInstance().clearShownMessageBoxes();
        helper.callStaticVoidVoidFunction("doRate");
        EXPECT_FALSE(helper.callStaticBoolVoidFunction("canShowVedioAd"));
        EXPECT_EQ(helper.callStaticStringVoidFunction("GetDeviceIdentify"), "");
        EXPECT_EQ(helper.callStaticFloatVoidFunction("getBannerHeight"), 0.0f);
        helper.callStaticVoidBoolFunction("setBannerVisible", true);
        helper.callStaticVoidIntFunction("doShake", 3);
        helper.callStaticVoidStringFunction("doEventByName", "x");
        helper.callStaticVoidString_IntFunction("doEventVaule", "x", 1);
        helper.callStaticVoidString3Function("doShareImage", "a", "b", "c");
        {
            // The capture lives in its own block, so the sink that was there before is back when
            // the remaining calls run.
            platformtest::LogCapture log;
            EXPECT_EQ(helper.callStaticString_StringFunction("GetOnlineParam", "x"), "");
            EXPECT_FALSE(log.contains("callStaticString_StringFunction")) << "logged only for a found method";
        }
        // This call goes through the bridge class, which uses the same helper and so the same
        // wrong class path.
        EXPECT_FALSE(CAndroidIosDelegate::getInstance()->doCopyPictureToPhoto("/w/a.png", "a.png"));
        const auto& boxes = eng::Device::getInstance().getShownMessageBoxes();
        // Two of the calls above take an int, doShake and doEventVaule, so there are two boxes in
        // that order, titled with the method's name. The size is asserted before the boxes are
        // indexed.
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(boxes[0].text, "function not exist!");
        EXPECT_EQ(boxes[0].title, "doShake");
        EXPECT_EQ(boxes[1].text, "function not exist!");
        EXPECT_EQ(boxes[1].title, "doEventVaule");
    };
    missingEverywhere("java/lang/Object");         // the class is there, the methods are not
    missingEverywhere("cn/quilvane/toolkit/None"); // no such class

    // Right name, wrong signature is missing too.
    helper.setClassPath(kClass);
    // JNI looks a method up by name and signature together: doRate exists without parameters, so
    // asking for one with an int finds nothing and Java records no call.
    helper.callStaticVoidIntFunction("doRate", 1);
    EXPECT_EQ(takeCalls(), "");

    // Nothing was left pending: the real class answers again at once.
    answer("canShowVedioAd", "true");
    EXPECT_TRUE(facade->getCanPlayVedio());
    answer("GetOnlineParam", "7");
    platformtest::LogCapture log;
    EXPECT_EQ(facade->getOnlineParam("adRate"), "7");
    // The line that was absent for the missing method is there now that GetOnlineParam was found.
    EXPECT_TRUE(log.contains("callStaticString_StringFunction"));
    EXPECT_EQ(takeCalls(), "canShowVedioAd()|GetOnlineParam(adRate)");
}

// Each failNextCall makes a single Java call throw. The answers are scripted beforehand and stay
// in force, so the false and "" can come only from the exception, and the same calls give the real
// values afterwards.
TEST_F(JniBridge, AJavaExceptionIsClearedAndGivesZero) {
    answer("canShowVedioAd", "true");
    answer("GetDeviceIdentify", "dev-42");
    ASSERT_TRUE(control->callStatic(kClass, "failNextCall", "()V", {}));
    EXPECT_FALSE(facade->getCanPlayVedio());
    ASSERT_TRUE(control->callStatic(kClass, "failNextCall", "()V", {}));
    EXPECT_EQ(facade->getDeviceIdentify(), "");
    ASSERT_TRUE(control->callStatic(kClass, "failNextCall", "()V", {}));
    facade->doEventByName("thrown");
    // The calls did reach Java, and the next ones work.
    EXPECT_TRUE(facade->getCanPlayVedio());
    EXPECT_EQ(facade->getDeviceIdentify(), "dev-42");
    // Five entries: the three calls that threw were recorded too, followed by the two that
    // succeeded.
    EXPECT_EQ(takeCalls(), "canShowVedioAd()|GetDeviceIdentify()|doEventByName(thrown)|canShowVedioAd()|"
                           "GetDeviceIdentify()");
}

TEST_F(JniBridge, ShakeReachesJavaOnlyWhileSwitchedOnAlsoAfterARelaunch) {
    // A new folder holds no stored switch, and the switch is off by default.
    EXPECT_FALSE(facade->getEnableShake());
    facade->doShake(3);
    EXPECT_EQ(takeCalls(), "");

    facade->setEnableShake(true);
    facade->doShake(3);
    EXPECT_EQ(takeCalls(), "doShake(3)");

    // A relaunch: the settings are read from disk again by a new facade.
    facade = nullptr;
    // The folder is the same one; it is set again because that drops the settings already in
    // memory. Without this the new facade could read the switch from there and the test would
    // prove nothing about the file.
    platformtest::useWritableFolder(folder.path());
    facade = launchFacade();
    EXPECT_TRUE(facade->getEnableShake());
    facade->doShake(3);
    EXPECT_EQ(takeCalls(), "doShake(3)");

    facade->setEnableShake(false);
    // Switching off works at once, without a relaunch.
    facade->doShake(3);
    EXPECT_EQ(takeCalls(), "");
}

TEST_F(JniBridge, RateRunsTheTouchCallbackBeforeAskingJava) {
    std::string seenByCallback = "<not run>";
    // The callback takes Java's record at the moment it runs. An empty record means that doRate
    // had not reached Java yet, while "<not run>" would mean that the callback was skipped.
    facade->setRateTouchCallBack(eng::Call::create([&] { seenByCallback = takeCalls(); }));
    facade->doRate();
    EXPECT_EQ(seenByCallback, "");
    EXPECT_EQ(takeCalls(), "doRate()");
    // The callback refers to a local of this test, and the facade lives on until TearDown, so it
    // is taken out first.
    facade->setRateTouchCallBack(nullptr);
}

// ---- Java to native -------------------------------------------------------------------------------

class JniNotices : public JniBridge {
protected:
    void SetUp() override {
        JniBridge::SetUp();
        // The exports reach the game's one facade; start it the way the launch does.
        CPlatformDelegate::getInstance()->setBannerIsAtTop(true);
        CPlatformDelegate::getInstance()->setBannerVisible(true);
        // The two setters above reached Java as well; their entries are dropped so that a test
        // starts from an empty record.
        takeCalls();
    }
    // The game's facade is a singleton that outlives the test, while the callbacks refer to the
    // test's locals. They are removed before the base class takes the backend away.
    void TearDown() override {
        CPlatformDelegate::getInstance()->setBannerShowCall(nullptr);
        CPlatformDelegate::getInstance()->setVedioPlayEnd_callBack(nullptr);
        JniBridge::TearDown();
    }
    // Java raises the notice on a thread of its own. The tests step the engine straight
    // afterwards, so they count on the notice having been handed in by the time this call returns.
    void notice(const std::string& which) {
        ASSERT_TRUE(control->callStatic(kClass, "noticeFromThread", "(" + kString + ")V", {which}));
    }
    static void step(float dt) { eng::Stage::getInstance().step(dt); }
};

TEST_F(JniNotices, VideoEndRunsTheCallbackOnTheMainThreadWhenTheEngineSteps) {
    const std::thread::id mainThread = std::this_thread::get_id();
    int runs = 0;
    std::thread::id ranOn;
    // The counter is a plain int without a lock, which is enough because the callback must run on
    // the thread that steps.
    CPlatformDelegate::getInstance()->setVedioPlayEnd_callBack([&] {
        ++runs;
        ranOn = std::this_thread::get_id();
    });

    notice("video");
    EXPECT_EQ(runs, 0) << "the notice must wait for the main thread";
    step(0.016f);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(ranOn, mainThread);

    // The callback stays set for the next video.
    notice("video");
    step(0.016f);
    EXPECT_EQ(runs, 2);

    // Without a callback the notice does nothing.
    CPlatformDelegate::getInstance()->setVedioPlayEnd_callBack(nullptr);
    notice("video");
    step(0.016f);
    EXPECT_EQ(runs, 2);
}

TEST_F(JniNotices, ANoticeFromJavasThreadCreatesNothingAndWaitsForTheStage) {
    int runs = 0;
    CPlatformDelegate::getInstance()->setVedioPlayEnd_callBack([&] { ++runs; });
    // With no stage in place, the notice has to be kept somewhere that does not need one. The next
    // step builds the stage and must still find the notice there.
    eng::Stage::destroyInstance();
    notice("video");
    EXPECT_FALSE(eng::Stage::hasInstance()) << "Java's thread must not build the stage";
    EXPECT_EQ(runs, 0);
    step(0.016f); // the stage comes up on the main thread and runs the notice
    EXPECT_EQ(runs, 1);
}

TEST_F(JniNotices, BannerShownPostsTheNotificationsOnceAfterATenthOfASecond) {
    CPlatformDelegate& facade = *CPlatformDelegate::getInstance();
    std::vector<std::string> posted;
    // The router belongs to the stage, so this reference is good only as long as the stage is not
    // destroyed during the test.
    eng::EventRouter& dispatcher = eng::Stage::getInstance().getEventRouter();
    auto* first =
        dispatcher.addNamedListener("BannerShow", [&](eng::NamedEvent*) { posted.push_back("BannerShow"); });
    auto* second = dispatcher.addNamedListener("BannerShow2",
                                               [&](eng::NamedEvent*) { posted.push_back("BannerShow2"); });
    int callRuns = 0;
    facade.setBannerShowCall(eng::Call::create([&] { ++callRuns; }));

    // Two notices within 0.1 s.
    platformtest::LogCapture log;
    notice("banner");
    notice("banner");
    EXPECT_FALSE(facade.getIsBannerShow()) << "nothing happens off the main thread";
    // A step of no length hands both waiting notices over on the main thread. It sets the shown
    // flag and starts the delay, but lets none of the 0.1 s pass.
    step(0.0f);
    EXPECT_TRUE(facade.getIsBannerShow());
    step(0.05f);
    EXPECT_TRUE(posted.empty());
    // The steps add up to 0.05 + 0.06 = 0.11 s, just past the delay, after 0.05 s alone had posted
    // nothing. The order of the two names matters as well.
    step(0.06f);
    EXPECT_EQ(posted, (std::vector<std::string>{"BannerShow", "BannerShow2"}));
    EXPECT_EQ(callRuns, 1);
    // The number in the line is 0 with a call set and 1 without one, as the last part of the test
    // shows.
    EXPECT_TRUE(log.contains("_BannerShowcCall:0"));
    EXPECT_TRUE(log.contains("m_bannerShowCall execute"));
    // Half a second more would bring out a second posting if the two notices had each kept a delay
    // of their own.
    for (int i = 0; i < 5; ++i) {
        step(0.1f);
    }
    EXPECT_EQ(posted.size(), 2u);
    EXPECT_EQ(callRuns, 1);
    EXPECT_EQ(takeCalls(), "") << "a visible banner is left alone";

    // The game hid the banner; one that shows up late is hidden again. The call stays set.
    facade.setBannerVisible(false);
    // Taking the record here removes the entry made by the game's own call, so the same text
    // further down must come from the late banner.
    EXPECT_EQ(takeCalls(), "setBannerVisible(false)");
    notice("banner");
    step(0.0f);
    step(0.1f);
    // The extra 0.02 s takes the sum clearly past 0.1 s, so a rounding error in the float steps
    // cannot decide the outcome.
    step(0.02f);
    EXPECT_EQ(takeCalls(), "setBannerVisible(false)");
    // Two postings so far with two names each.
    EXPECT_EQ(posted.size(), 4u);
    EXPECT_EQ(callRuns, 2);

    // Without a call the notifications still go out.
    facade.setBannerShowCall(nullptr);
    facade.setBannerVisible(true);
    // Showing the banner again was recorded too. It is dropped so that the empty record at the end
    // means that the notice itself sent nothing to Java.
    takeCalls();
    notice("banner");
    step(0.0f);
    step(0.1f);
    step(0.02f);
    EXPECT_TRUE(log.contains("_BannerShowcCall:1"));
    EXPECT_EQ(posted.size(), 6u);
    EXPECT_EQ(callRuns, 2);
    EXPECT_EQ(takeCalls(), "");

    // The listeners refer to the local list and would outlive it if they stayed with the router.
    dispatcher.removeEventListener(first);
    dispatcher.removeEventListener(second);
}

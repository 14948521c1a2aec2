// The promotion pop-up and the home screen's promotion button, against the local promotion server:
// opening once on the first ready list, close and install through the facade (behind the parental gate
// when it is on), an unreadable icon, and the requests a touch or a ready list sends.
#include "ScreenTestSupport.h"

#include "game/menus/HomeLayer.h"
#include "game/menus/HomeScene.h"
#include "game/shell/NodePosition.h"
#include "game/shell/SceneManager.h"

#include "platform/bridge/CJavaHelper.h"
#include "platform/gate/CParentalGate.h"
#include "platform/gate/CParentalGateDialog.h"
#include "platform/promotion/CAdMenuButton.h"
#include "platform/promotion/CAdPopView.h"
#include "platform/promotion/CHttpServer.h"
#include "platform/promotion/CMyGamesManager.h"

#include "guilib/Classes/gui/kzuUIButton.h"
#include "guilib/Classes/gui/kzuUISpriteEx.h"

#include "tests/support/PromotionServer.h"
#include "tests/support/RecordingJava.h"
#include "tests/support/StepUntil.h"

#include "engine/actions/InstantActions.h"
#include "engine/network/HttpClient.h"
#include "engine/platform/Device.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Stage.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/NineSliceSprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {

using testsupport::stepUntil;

// Sets up the home screen with generated pictures, a local promotion server and a recording Java
// backend, so a test can follow a promotion from request to pop-up to store link. launchHome
// starts the server and points the client at it before the home screen is built; openFirstPopup
// then asks for a list and steps until the pop-up appears. settle lets requests and animations run
// out before anything is counted. Tests judge the result by the scene, the recorded calls, the log
// and the number of requests the server received.
class PromotionViews : public gametest::ScreenFixture {
protected:
    void SetUp() override {
        // The base fixture goes first, because the pictures and sounds below are written into its
        // resource folder.
        gametest::ScreenFixture::SetUp();
        writeSheet("img/homeScene.plist", {{"kaishi_1.png", 300, 120},
                                           {"kaishi_5.png", 200, 90},
                                           {"kaishi_2_1.png", 60, 60},
                                           {"kaishi_2_2.png", 60, 62},
                                           {"kaishi_4.png", 90, 70},
                                           {"kaishi_3.png", 80, 80}});
        writePicture("img/bg/kaishi_.jpg", 768, 1280);
        // The width of 718 matters: the pop-up's base scale is checked against it.
        writePicture("english/ad_bg.png", 718, 740);
        writePicture("english/ad_title.png", 420, 90);
        writePicture("english/ad_install.png", 300, 100);
        writePicture("english/ad_closeBtn.png", 60, 60);
        gametest::writeSilentWav(resources.path() / "audio/game.wav", 1.0f);
        gametest::writeSilentWav(resources.path() / "audio/sub_button.wav", 0.2f);
        // The backend writes into javaCalls, a member of this fixture, so TearDown must take it
        // out again before the fixture is destroyed.
        CJavaHelper::getInstance()->setBackend(std::make_unique<testsupport::RecordingJava>(javaCalls));
        // A fixed language keeps the result independent of the machine the tests run on; the
        // pop-up pictures above are written under english.
        eng::Device::getInstance().setLanguageOverride("en");
    }
    // The promotion manager, its server client and the HTTP client are released while the local
    // server still runs, since the server member is destroyed only after TearDown. The base
    // fixture is torn down last, in the reverse order of SetUp.
    void TearDown() override {
        CMyGamesManager::releaseInstance();
        CHttpServer::releaseInstance();
        eng::HttpClient::destroyInstance();
        CJavaHelper::getInstance()->setBackend(nullptr);
        eng::Device::getInstance().clearLanguageOverride();
        gametest::ScreenFixture::TearDown();
    }

    // The server and the client as launch sets them up, then the home screen.
    HomeLayer* launchHome(const std::string& scenario) {
        server = std::make_unique<testsupport::PromotionServer>(scenario);
        PromotionConfig config;
        config.baseUrl = server->baseUrl();
        // The address has to be in place before the home screen exists and before a test asks for
        // a list, so no request can go anywhere but the local server.
        CHttpServer::getInstance()->setConfig(config);
        CMyGamesManager::addLanguage(eng::Language::Chinese);
        CMyGamesManager::addLanguage(eng::Language::English);
        CMyGamesManager::getInstance()->setFilterString("Quoraventile");
        SceneManager::getInstance()->replaceScene("HomeScene");
        frames();
        auto* scene = dynamic_cast<HomeScene*>(eng::Stage::getInstance().getScene());
        // Null when the scene that came up is not a HomeScene, so a test that uses the layer can
        // check it first.
        return scene ? scene->getCurLayer() : nullptr;
    }

    // Nothing on its way (requests, downloads, their steps) for a few frames in a row.
    bool settle() {
        // One idle frame is not enough, as a finished request may start the next step a frame
        // later. The count falls back to 0 on any busy frame: idle, idle, busy, idle, idle, idle
        // gives 1, 2, 0, 1, 2, 3 and ends there.
        int quiet = 0;
        const bool done = stepUntil([&] {
            const bool idle = eng::HttpClient::getInstance().getPendingCount() == 0 &&
                              !CMyGamesManager::getInstance()->isBusy();
            quiet = idle ? quiet + 1 : 0;
            return quiet >= 3;
        });
        frames(15); // a hide animation, if any, is over
        // False when the stepping gave up before three quiet frames came in a row, which is why
        // tests assert on it.
        return done;
    }

    // Searches the whole scene rather than the home layer, because the pop-up is a child of the
    // scene itself.
    static std::vector<CAdPopView*> popups() {
        return findAll<CAdPopView>(eng::Stage::getInstance().getScene());
    }
    // Gives null unless exactly one pop-up turns up, so a second one opened at the same moment
    // counts as a failure too.
    CAdPopView* openFirstPopup() {
        CMyGamesManager::getInstance()->doReauestRecommendGames();
        return stepUntil([] { return popups().size() == 1; }) ? popups().front() : nullptr;
    }
    // Compares the whole entry, argument included: "doEventByName" alone would not match
    // "doEventByName:RecommentCancel".
    bool called(const std::string& call) const {
        return std::find(javaCalls.begin(), javaCalls.end(), call) != javaCalls.end();
    }

    std::vector<std::string> javaCalls;
    std::unique_ptr<testsupport::PromotionServer> server;
};
using promotionviews = PromotionViews;

} // namespace

TEST_F(promotionviews, TheFirstReadyListOpensThePopupOnce) {
    HomeLayer* home = launchHome("games");
    ASSERT_NE(home, nullptr);
    const std::vector<CAdMenuButton*> buttons = findAll<CAdMenuButton>(home);
    ASSERT_EQ(buttons.size(), 1u);
    CAdMenuButton* button = buttons.front();
    const eng::Size win = eng::Stage::getInstance().getScreenInDesign();
    EXPECT_EQ(button->getContentSize(), eng::Size(80, 80));
    EXPECT_EQ(button->getAnchorPoint(), eng::Vec2(1, 0));
    // Twice the screen size is added to the usual place, which puts the button far outside the
    // visible area.
    EXPECT_EQ(button->getPosition(),
              eng::Vec2(2 * win.width, 2 * win.height) + perVec2(0.897f, 0.056f, nullptr) - eng::Vec2(40, 40))
        << "off screen, beside the rating button's place";
    EXPECT_EQ(button->getDrawOrder(), 100);
    EXPECT_TRUE(button->getButton()->isZoomOnTouch()) << "no pressed picture";
    EXPECT_TRUE(popups().empty());

    CAdPopView* popup = openFirstPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getTag(), CAdMenuButton::kPopupTag);
    EXPECT_EQ(popup->getParent(), eng::Stage::getInstance().getScene());
    EXPECT_EQ(popup->getNameLabel()->getString(), "Nail Salon");
    // This size tells a loaded icon from a blank one, whose content size is 0 by 0.
    EXPECT_EQ(popup->getIcon()->getContentSize(), eng::Size(150, 150)) << "the downloaded icon";
    EXPECT_TRUE(popup->getIcon()->isVisible());
    // The background is scaled to 85% of the design width. With a width of 768, for example, that
    // is 652.8 / 718, about 0.909.
    EXPECT_FLOAT_EQ(popup->getBaseScale(), 0.85f * win.width / 718.0f);
    // The call that opens the pop-up is gone once it has been used, so a later list finds nothing
    // to run.
    EXPECT_EQ(CMyGamesManager::getInstance()->getDownFinishedCall(), nullptr);

    ASSERT_TRUE(settle());
    EXPECT_EQ(server->count("/api/MyAdShowEvent?sn=1001"), 1);
    // One request comes from openFirstPopup and the other from the pop-up opening; without settle
    // the second might not have arrived yet.
    EXPECT_EQ(server->count("/api/MyAdRequestEvent"), 2) << "opening asks for a fresh list";
    EXPECT_EQ(popups().size(), 1u) << "the fresh list does not open another";
}

TEST_F(promotionviews, CloseAndInstallGoThroughTheFacade) {
    HomeLayer* home = launchHome("games");
    CAdPopView* popup = openFirstPopup();
    ASSERT_NE(popup, nullptr);
    int closeCalls = 0;
    // The call counts into a local variable by reference, so it has to run before the test ends;
    // settle below gives it the time.
    popup->setCloseCall(eng::Call::create([&] { ++closeCalls; }));
    tap(centreOf(popup->getCloseBtn()));
    ASSERT_TRUE(settle());
    EXPECT_EQ(closeCalls, 1);
    EXPECT_TRUE(called("doEventByName:RecommentCancel"));
    EXPECT_TRUE(popups().empty()) << "closed";

    // Calls the button's handler directly, since the button stands off screen. The list is already
    // there, so the pop-up is expected at once, with no frames in between.
    findAll<CAdMenuButton>(home).front()->showAd(nullptr);
    ASSERT_EQ(popups().size(), 1u) << "a touch opens it again";
    // The first pop-up has been closed, so the old pointer must not be used any more and the new
    // one is fetched from the scene.
    popup = popups().front();
    int installCalls = 0;
    popup->setInstallCall(eng::Call::create([&] { ++installCalls; }));
    tap(centreOf(popup->getInstalBtn()));
    ASSERT_TRUE(settle());
    // An install with a link has five effects: the store opens, the event is logged, the click is
    // reported to the server, the install call runs and the pop-up closes.
    EXPECT_TRUE(called("doOpenStoreUrl:market://details?id=cn.quilvane.nailsalon"));
    EXPECT_TRUE(called("doEventByName:RecommentInstall"));
    EXPECT_EQ(server->count("/api/MyAdClickEvent?sn=1001"), 1);
    EXPECT_EQ(installCalls, 1);
    EXPECT_TRUE(popups().empty());
}

TEST_F(promotionviews, AnInstallWaitsForTheParentalGateWhileItIsOn) {
    writeGatePictures();
    HomeLayer* home = launchHome("games");
    ASSERT_NE(openFirstPopup(), nullptr);
    ASSERT_TRUE(settle());
    const std::string install = "doOpenStoreUrl:market://details?id=cn.quilvane.nailsalon";
    // Counts over the whole test, since the record is not cleared between cases; each case
    // therefore compares with its own starting count.
    const auto installs = [&] {
        return std::count(javaCalls.begin(), javaCalls.end(), install);
    };

    struct Case {
        const char* what;
        bool gateOn;
        bool rightAnswer;
    };
    // The wrong answer comes before the right one, so the last case also shows that an earlier
    // refusal does not block a later install.
    const Case cases[] = {
        {"gate off", false, false}, {"wrong answer", true, false}, {"right answer", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CParentalGate::setOn(c.gateOn);
        // An install that went through closes the pop-up, so it is reopened only when none is
        // left; otherwise the check for exactly one would fail.
        if (popups().empty()) {
            findAll<CAdMenuButton>(home).front()->showAd(nullptr);
        }
        ASSERT_EQ(popups().size(), 1u);
        const auto before = installs();
        tap(centreOf(popups().front()->getInstalBtn()));
        // A fixed number of frames lets the question appear, or, with the gate off, the store
        // open.
        frames(30);
        CParentalGateDialog* question = CParentalGate::getOpenQuestion();
        if (!c.gateOn) {
            EXPECT_EQ(question, nullptr);
            EXPECT_EQ(installs(), before + 1);
            continue;
        }
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(installs(), before) << "the store opened before the question was answered";
        answerGate(question, c.rightAnswer);
        ASSERT_TRUE(settle());
        EXPECT_EQ(CParentalGate::getOpenQuestion(), nullptr);
        // Only the right answer adds a store call; a wrong one closes the question and leaves the
        // count as it was.
        EXPECT_EQ(installs(), before + (c.rightAnswer ? 1 : 0));
        if (!c.rightAnswer) {
            // The gate waits after a wrong answer; the next case asks afresh.
            frames(static_cast<int>(CParentalGate::kWaitSeconds * 60) + 2);
        }
    }
}

TEST_F(promotionviews, AnInstallWithoutStoreLinkOnlyRunsTheInstallCall) {
    // bad-store: the links the facade refuses are left out, so "No link" (an empty link) comes first.
    launchHome("bad-store");
    CAdPopView* popup = openFirstPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getNameLabel()->getString(), "No link");
    int installCalls = 0;
    popup->setInstallCall(eng::Call::create([&] { ++installCalls; }));
    // Without a link the install call still runs, but nothing that belongs to leaving the game may
    // follow: no store, no event, no click report, and the pop-up does not close.
    tap(centreOf(popup->getInstalBtn()));
    ASSERT_TRUE(settle());
    EXPECT_EQ(installCalls, 1);
    // Looks for the start of the entry, so a store call with any link at all would be counted,
    // even an empty one.
    EXPECT_EQ(std::count_if(javaCalls.begin(), javaCalls.end(),
                            [](const std::string& call) { return call.rfind("doOpenStoreUrl", 0) == 0; }),
              0);
    EXPECT_FALSE(called("doEventByName:RecommentInstall"));
    EXPECT_EQ(server->count("/api/MyAdClickEvent"), 0);
    EXPECT_EQ(popups().size(), 1u) << "stays open";
}

// The download is kept whatever it contains, and the content is found to be no picture only when
// the pop-up loads it. The pop-up must open all the same, with its name and a blank icon, and the
// bad file must be gone from the writable folder.
TEST_F(promotionviews, AnUnreadableIconIsDeletedWhenShown) {
    launchHome("html-icon");
    const std::string icon = writable.file("htmlpage.png");
    CAdPopView* popup = openFirstPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(countLog("promotion: removing unreadable icon htmlpage.png"), 1)
        << "a 200 reply was saved as it is";
    EXPECT_FALSE(fs::exists(icon)) << "deleted, so the next reply fetches it again";
    EXPECT_EQ(popup->getIcon()->getContentSize(), eng::Size(0, 0)) << "the icon stays blank";
    EXPECT_EQ(popup->getNameLabel()->getString(), "Html");
}

TEST_F(promotionviews, ATouchBeforeAnyListAsksButOpensNothing) {
    HomeLayer* home = launchHome("stall");
    // No list has been asked for yet, so the touch has nothing to show and can only send a
    // request.
    findAll<CAdMenuButton>(home).front()->showAd(nullptr);
    EXPECT_TRUE(popups().empty());
    // The request leaves some frames after the touch, so the test steps until the server has seen
    // it, then checks once more that nothing opened.
    EXPECT_TRUE(stepUntil([&] { return server->count("/api/Promotion?type=2&sn=") == 1; }))
        << "the type request, show events being off before the recommend request";
    EXPECT_TRUE(popups().empty());
}

TEST_F(promotionviews, AReadyListWithNothingToShowAsksForNothingMore) {
    launchHome("empty");
    CMyGamesManager::getInstance()->doReauestRecommendGames();
    ASSERT_TRUE(settle());
    // Another 60 frames give an unwanted follow-up request time to show itself before the count.
    frames(60);
    EXPECT_EQ(countLog("all down finished"), 1);
    // The short path "/api/" takes in event reports as well as list requests, so the one request
    // made by this test must be the only one of any kind.
    EXPECT_EQ(server->count("/api/"), 1) << "an empty reply is not answered with a new request";
    EXPECT_TRUE(popups().empty());
}

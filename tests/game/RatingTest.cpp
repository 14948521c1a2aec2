// The rating button and dialog: opening, closing on a touch, and the rate action through the facade;
// with the parental gate on, the question in front of every way out of the game.
#include "ScreenTestSupport.h"

#include "platform/bridge/CJavaHelper.h"
#include "platform/bridge/CPlatformDelegate.h"
#include "platform/gate/CParentalGate.h"
#include "platform/gate/CParentalGateDialog.h"
#include "platform/rate/CRateButton.h"
#include "platform/rate/CRateDialog.h"

#include "guilib/Classes/gui/CStrinCfg.h"
#include "guilib/Classes/gui/kzuUISpriteEx.h"

#include "engine/actions/InstantActions.h"
#include "engine/resources/SettingsStore.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Stage.h"
#include "engine/ui/NineSliceSprite.h"

#include "tests/support/RecordingJava.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>

namespace {

using testsupport::RecordingJava;

// Puts a rating button on a bare screen and follows a touch from the button to the dialog to the
// calls that leave the game. The Java backend and the rate callback both write into one list, so a
// test can check their order as well as their number. The button hangs on a screen node inside the
// scene, which lets a test hide the screen without touching the button, while dialogs are looked
// for in the whole scene. The fixture below adds the parental gate to the same setup.
class RatingFixture : public gametest::ScreenFixture {
protected:
    void SetUp() override {
        gametest::ScreenFixture::SetUp();
        writePicture("kaishi_4.png", 100, 80);
        writePicture("gave_1.png", 500, 400);
        writePicture("gave_2.png", 200, 120);
        CJavaHelper::getInstance()->setBackend(std::make_unique<RecordingJava>(calls));
        // Writes into the same list as the backend, which is how the order of callback and rate
        // action becomes visible.
        CPlatformDelegate::getInstance()->setRateTouchCallBack(
            eng::Call::create([this] { calls.push_back("rate touch callback"); }));
        scene = eng::Scene::create();
        screen = eng::Node::create();
        scene->addChild(screen);
        button = CRateButton::create("kaishi_4.png", "kaishi_4.png");
        button->setPosition({600, 100});
        screen->addChild(button, 100);
        runScene(scene);
    }
    void TearDown() override {
        // The callback holds this fixture's address and the backend its list, so both are removed
        // before the fixture goes away.
        CPlatformDelegate::getInstance()->setRateTouchCallBack(nullptr);
        CJavaHelper::getInstance()->setBackend(nullptr);
        gametest::ScreenFixture::TearDown();
    }
    // Touches the button as a player would and gives null unless exactly one dialog is open
    // afterwards.
    CRateDialog* openDialog() {
        tap(centreOf(button->getRateBtn()));
        auto dialogs = findAll<CRateDialog>(scene);
        return dialogs.size() == 1 ? dialogs[0] : nullptr;
    }
    int callCount(const std::string& call) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
    // Reads the store itself rather than the dialog, so it also answers after a restart; a missing
    // key counts as false.
    static bool noShowAgain() { return eng::SettingsStore::getInstance().getBool("noShowAgain", false); }

    std::vector<std::string> calls;
    eng::Scene* scene = nullptr;
    eng::Node* screen = nullptr;
    CRateButton* button = nullptr;
};
using rating = RatingFixture;

} // namespace

TEST_F(rating, ButtonOfAHiddenScreenOpensNothing) {
    EXPECT_EQ(button->getBtnAniImg(), nullptr);
    // The button's own flag is still visible here and only its parent is hidden, so checking the
    // button alone would not be enough. The second half hides the button under a visible parent.
    screen->setVisible(false);
    // The handler is called directly, so it is the handler's own check that is tested and not
    // whether a hidden button receives touches.
    button->onRateBtn();
    frames();
    EXPECT_TRUE(findAll<CRateDialog>(scene).empty());
    screen->setVisible(true);
    button->setVisible(false);
    button->onRateBtn();
    frames();
    EXPECT_TRUE(findAll<CRateDialog>(scene).empty());
}

TEST_F(rating, TouchBesideTheRatePictureClosesWithoutRating) {
    CRateDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getParent(), scene);
    // On the dialog's background, well away from the rate picture.
    const eng::Vec2 corner = dialog->getBackground()->toWorld({20, 20});
    tap(corner);
    // Gives the dialog time to close before the scene is searched.
    frames(20);
    EXPECT_TRUE(findAll<CRateDialog>(scene).empty());
    EXPECT_EQ(callCount("doRate"), 0);
    EXPECT_EQ(callCount("doEventByName:rating-last"), 0);
    EXPECT_EQ(callCount("rate touch callback"), 0);
    EXPECT_FALSE(noShowAgain());
}

TEST_F(rating, RatePictureRatesOnceAndRemembersIt) {
    CRateDialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    // The position is taken once, up front, because the first touch may already start closing the
    // dialog.
    const eng::Vec2 at = centreOf(dialog->getRateButton());
    // Two full touches follow with no frames between them, as from a quick double tap; the list
    // below must still hold each call once.
    touchDown(at);
    touchUp(at);
    touchDown(at);
    touchUp(at);
    frames(20);
    EXPECT_TRUE(findAll<CRateDialog>(scene).empty());
    // Comparing the whole list checks the order, the number of calls and that nothing else was
    // called.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"rate touch callback", "doRate", "doEventByName:rating-last"}));
    EXPECT_TRUE(noShowAgain());
    // After the restart the flag can only come from what was stored.
    gametest::restartSingletons();
    EXPECT_TRUE(noShowAgain());
}

// ---- With the parental gate on ------------------------------------------------------------------

namespace {

// Turns the gate on over the rating setup, after writing the pictures its dialog needs. Tests here
// open a question, answer it through answerGate and then check which calls got out.
class GateFixture : public RatingFixture {
protected:
    void SetUp() override {
        RatingFixture::SetUp();
        writeGatePictures();
        CParentalGate::setOn(true);
    }
    // Finds the open question in the scene and checks that CParentalGate names the same one, or
    // none. A mismatch is reported without stopping the test; the return value is the dialog found
    // in the scene.
    CParentalGateDialog* question() const {
        auto open = findAll<CParentalGateDialog>(scene);
        EXPECT_LE(open.size(), 1u);
        EXPECT_EQ(open.empty() ? nullptr : open[0], CParentalGate::getOpenQuestion());
        return open.empty() ? nullptr : open[0];
    }
    // Types the answer (right) or another number (!right) on the pad.
    void answer(CParentalGateDialog* dialog, bool right) { answerGate(dialog, right); }
    // Lets the wait after a wrong answer run out.
    void waitOutTheGate() { frames(static_cast<int>(CParentalGate::kWaitSeconds * 60) + 2); }
    // Keeps only the calls that take the player out of the game, in their order, so event reports
    // and the rate callback do not disturb the comparison. Entries are matched by their start,
    // because a store call carries its link after a colon.
    std::vector<std::string> leavingCalls() const {
        std::vector<std::string> out;
        for (const std::string& call : calls) {
            if (call.rfind("doRate", 0) == 0 || call.rfind("doOpenStoreUrl", 0) == 0 ||
                call.rfind("doSendEmail", 0) == 0 || call.rfind("showAppWall", 0) == 0) {
                out.push_back(call);
            }
        }
        return out;
    }
};
using parentalGate = GateFixture;

} // namespace

TEST_F(parentalGate, IsOffUntilSwitchedOnAndRemembered) {
    // The fixture has switched the gate on, so it is switched off first. Both values are then read
    // back after a restart: whichever is the default, the other one must have come from the store.
    CParentalGate::setOn(false);
    gametest::restartSingletons();
    EXPECT_FALSE(CParentalGate::isOn());
    // Off: links go straight out, as the game always did.
    CPlatformDelegate::getInstance()->doOpenStoreUrl("https://store.example/app");
    EXPECT_EQ(leavingCalls(), std::vector<std::string>{"doOpenStoreUrl:https://store.example/app"});
    CParentalGate::setOn(true);
    gametest::restartSingletons();
    EXPECT_TRUE(CParentalGate::isOn());
}

TEST_F(parentalGate, RatingButtonAsksAndOnlyTheRightAnswerRates) {
    tap(centreOf(button->getRateBtn()));
    frames(30);
    CParentalGateDialog* dialog = question();
    ASSERT_NE(dialog, nullptr);
    // The question stands in front of the rate dialog, not behind it, so neither the dialog nor
    // any call may appear yet.
    EXPECT_TRUE(findAll<CRateDialog>(scene).empty());
    EXPECT_TRUE(calls.empty());

    answer(dialog, false);
    EXPECT_EQ(question(), nullptr);
    EXPECT_TRUE(calls.empty()) << "a wrong answer let the player out";
    EXPECT_FALSE(noShowAgain());

    // Within the wait the next try shows the time left and no question; once it is over the same
    // dialog asks.
    tap(centreOf(button->getRateBtn()));
    frames(30);
    dialog = question();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isWaiting());
    EXPECT_TRUE(dialog->getQuestion().empty());
    // While the wait runs there is no number pad, so no answer can be typed.
    EXPECT_EQ(dialog->getKey(1), nullptr);
    waitOutTheGate();
    // The waiting dialog turns into the question itself instead of being replaced, which is why
    // the same pointer can be used for the answer below.
    ASSERT_EQ(question(), dialog);
    EXPECT_FALSE(dialog->isWaiting());
    EXPECT_TRUE(calls.empty());
    answer(dialog, true);
    EXPECT_EQ(question(), nullptr);
    // The answer stands for the rate dialog: the rate action runs once, not asked about again.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"rate touch callback", "doRate", "doEventByName:rating-last"}));
    EXPECT_TRUE(noShowAgain());
}

TEST_F(parentalGate, EveryWayOutWaitsForTheAnswer) {
    CPlatformDelegate* platform = CPlatformDelegate::getInstance();
    // Each case pairs a way out with the exact entry it must leave in the list once the question
    // is answered.
    struct Case {
        const char* name;
        std::function<void()> leave;
        std::string call;
    };
    const Case cases[] = {
        {"store link", [platform] { platform->doOpenStoreUrl("https://store.example/other"); },
         "doOpenStoreUrl:https://store.example/other"},
        {"rate", [platform] { platform->doRate(); }, "doRate"},
        {"mail", [platform] { platform->doSendEmail(); }, "doSendEmail"},
        {"app wall", [platform] { platform->showAppWall(); }, "showAppWall"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts every case with an empty list, as the call let out by the case before would still
        // be in it.
        calls.clear();
        c.leave();
        frames(30);
        CParentalGateDialog* dialog = question();
        ASSERT_NE(dialog, nullptr);
        // A second request while the question is open is dropped, not queued.
        c.leave();
        frames();
        EXPECT_EQ(findAll<CParentalGateDialog>(scene).size(), 1u);
        // A touch beside the panel closes the question; nothing leaves.
        tap(dialog->getBackground()->toWorld({-20, -20}));
        frames(30);
        EXPECT_EQ(question(), nullptr);
        EXPECT_TRUE(leavingCalls().empty());

        // Closing the question is not a wrong answer: the next request can be answered straight
        // away, without running out a wait first.
        c.leave();
        frames(30);
        dialog = question();
        ASSERT_NE(dialog, nullptr);
        answer(dialog, true);
        // Exactly one entry: the dropped request must not come back once the right answer is
        // given.
        EXPECT_EQ(leavingCalls(), std::vector<std::string>{c.call});
    }
}

TEST_F(parentalGate, QuestionIsASumOfTwoDigitNumbersInWordsWithATwoDigitAnswer) {
    struct Case {
        std::string language;
        std::string items; // the string table's number words and question
    };
    // The tens begin at twenty because ten to nineteen have a list of their own. With these tables
    // 42 reads "forty-two" in English and 肆拾贰 in Chinese, where the join puts nothing between the
    // parts.
    const Case cases[] = {
        {"english",
         "<item key=\"gateQuestion\" value=\"What is %s plus %s?\"/>"
         "<item key=\"gateNumbers\" value=\"zero,one,two,three,four,five,six,seven,eight,nine\"/>"
         "<item key=\"gateTeens\" value=\"ten,eleven,twelve,thirteen,fourteen,fifteen,sixteen,seventeen,"
         "eighteen,nineteen\"/>"
         "<item key=\"gateTens\" value=\"twenty,thirty,forty,fifty,sixty,seventy,eighty,ninety\"/>"
         "<item key=\"gateTensJoin\" value=\"%s-%s\"/>"},
        {"chinese", "<item key=\"gateQuestion\" value=\"%s加%s等于几？\"/>"
                    "<item key=\"gateNumbers\" value=\"零,壹,贰,叁,肆,伍,陆,柒,捌,玖\"/>"
                    "<item key=\"gateTeens\" value=\"拾,拾壹,拾贰,拾叁,拾肆,拾伍,拾陆,拾柒,拾捌,拾玖\"/>"
                    "<item key=\"gateTens\" value=\"贰拾,叁拾,肆拾,伍拾,陆拾,柒拾,捌拾,玖拾\"/>"
                    "<item key=\"gateTensJoin\" value=\"%s%s\"/>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        std::filesystem::create_directories(resources.path() / "config");
        std::ofstream(resources.path() / "config/strMap.xml") << "<string>" << c.items << "</string>";
        // Releasing the string table makes the next use load the file just written; otherwise the
        // second language would be tested with the words of the first.
        CStrinCfg::releaseInstance();
        // The numbers differ from one dialog to the next, so a single question would prove little;
        // 20 are drawn for each language.
        for (int round = 0; round < 20; ++round) {
            // The dialog is never added to a scene, so the RefPtr is what keeps it alive during
            // the checks.
            eng::RefPtr<CParentalGateDialog> dialog(CParentalGateDialog::create([] {}));
            ASSERT_TRUE(dialog);
            const std::string& text = dialog->getQuestion();
            EXPECT_EQ(text.find_first_of("0123456789"), std::string::npos) << text;
            // A "%s" left in the text would mean a number was not filled in.
            EXPECT_EQ(text.find("%s"), std::string::npos) << text;
            EXPECT_GE(dialog->getAnswer(), 10) << text;
            // The upper limit also restricts the two numbers: 50 plus 50 gives 100 and must not be
            // asked.
            EXPECT_LE(dialog->getAnswer(), 99) << text;
            for (int key = 0; key < CParentalGateDialog::kKeyCount; ++key) {
                EXPECT_NE(dialog->getKey(key), nullptr) << key;
            }
        }
    }
    // Drops the test's strings so that later tests do not go on using them.
    CStrinCfg::releaseInstance();
}

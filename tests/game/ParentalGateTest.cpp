// The parental gate's question and pad: numbers in words, two digits that decide once, the odds of
// random tapping, the wait after a wrong answer, and touches between keys or beside the panel.
#include "ScreenTestSupport.h"

#include "platform/gate/CParentalGate.h"
#include "platform/gate/CParentalGateDialog.h"
#include "platform/gate/GateQuestion.h"

#include "guilib/Classes/gui/kzuUISpriteEx.h"

#include "engine/base/Random.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "engine/ui/NineSliceSprite.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

GateNumberWords englishWords() {
    return {{"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"},
            {"ten", "eleven", "twelve", "thirteen", "fourteen", "fifteen", "sixteen", "seventeen", "eighteen",
             "nineteen"},
            {"twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"},
            "%s-%s"};
}

GateNumberWords chineseWords() {
    return {{"零", "壹", "贰", "叁", "肆", "伍", "陆", "柒", "捌", "玖"},
            {"拾", "拾壹", "拾贰", "拾叁", "拾肆", "拾伍", "拾陆", "拾柒", "拾捌", "拾玖"},
            {"贰拾", "叁拾", "肆拾", "伍拾", "陆拾", "柒拾", "捌拾", "玖拾"},
            "%s%s"};
}

class GateFixture : public gametest::ScreenFixture {
protected:
    void SetUp() override {
        gametest::ScreenFixture::SetUp();
        writeGatePictures();
        CParentalGate::setOn(true);
        scene = eng::Scene::create();
        runScene(scene);
        frames();
    }
    // Asks with an action that counts how often it ran.
    CParentalGateDialog* ask() {
        CParentalGate::request([this] { ++wentOn; });
        frames(30);
        return CParentalGate::getOpenQuestion();
    }
    void waitOut() { frames(static_cast<int>(CParentalGate::kWaitSeconds * 60) + 2); }

    eng::Scene* scene = nullptr;
    int wentOn = 0;
};
using parentalGatePad = GateFixture;

} // namespace

TEST(gateQuestion, NumbersAreWrittenInWordsInBothLanguages) {
    struct Case {
        int n;
        const char* english;
        const char* chinese;
    };
    const Case cases[] = {
        {7, "seven", "柒"},
        {10, "ten", "拾"},
        {13, "thirteen", "拾叁"},
        {20, "twenty", "贰拾"},
        {47, "forty-seven", "肆拾柒"},
        {90, "ninety", "玖拾"},
        {98, "ninety-eight", "玖拾捌"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(englishWords().say(c.n), c.english);
        EXPECT_EQ(chineseWords().say(c.n), c.chinese);
    }
    // A table too short to say a number gives its digits rather than a wrong word.
    GateNumberWords shortTable = englishWords();
    shortTable.tens.resize(2);
    EXPECT_EQ(shortTable.say(47), "47");
    EXPECT_EQ(GateQuestion(34, 12).say("What is %s plus %s?", englishWords()),
              "What is thirty-four plus twelve?");
}

TEST(gateQuestion, EveryQuestionHasATwoDigitAnswerAndOnlyItPasses) {
    eng::seedTwister(11);
    for (int round = 0; round < 40; ++round) {
        const GateQuestion question = GateQuestion::pick();
        SCOPED_TRACE(question.getFirst());
        EXPECT_GE(question.getAnswer(), 10);
        EXPECT_LE(question.getAnswer(), 99);
        int passes = 0;
        for (int entry = 0; entry < 100; ++entry) {
            GateQuestion typing = question;
            EXPECT_EQ(typing.type(entry / 10), GateQuestion::Entry::Typing);
            const GateQuestion::Entry decided = typing.type(entry % 10);
            EXPECT_NE(decided, GateQuestion::Entry::Typing);
            passes += decided == GateQuestion::Entry::Right;
            // Decided once: more digits change nothing.
            EXPECT_EQ(typing.type(question.getAnswer() / 10), decided);
            typing.erase();
            EXPECT_EQ(typing.getEntry(), decided);
        }
        EXPECT_EQ(passes, 1);
    }
}

TEST(gateQuestion, RandomTappingPassesAtMostAboutOneTryInNinety) {
    // A child tapping the eleven keys at random, erase included, until the pad decides.
    eng::seedTwister(5);
    std::mt19937 child(2024);
    std::uniform_int_distribution<int> key(0, CParentalGateDialog::kKeyCount - 1);
    const int tries = 20000;
    int passed = 0;
    for (int i = 0; i < tries; ++i) {
        GateQuestion question = GateQuestion::pick();
        while (question.getEntry() == GateQuestion::Entry::Typing) {
            const int k = key(child);
            if (k == CParentalGateDialog::kEraseKey) {
                question.erase();
            } else {
                question.type(k);
            }
        }
        passed += question.getEntry() == GateQuestion::Entry::Right;
    }
    EXPECT_LE(passed, tries / 90);
    EXPECT_GT(passed, 0) << "the right answer must be reachable";
}

TEST_F(parentalGatePad, ErasingTakesBackADigitBeforeThePadDecides) {
    CParentalGateDialog* question = ask();
    ASSERT_NE(question, nullptr);
    const int answer = question->getAnswer();
    // A wrong first digit, taken back, then the answer.
    const int wrongFirst = (answer / 10 + 1) % 10;
    tap(centreOf(question->getKey(wrongFirst)));
    EXPECT_EQ(question->getTyped(), std::to_string(wrongFirst));
    tap(centreOf(question->getKey(CParentalGateDialog::kEraseKey)));
    EXPECT_EQ(question->getTyped(), "");
    typeOnGatePad(question, answer);
    EXPECT_EQ(wentOn, 1);
    EXPECT_EQ(CParentalGate::getOpenQuestion(), nullptr);
    EXPECT_EQ(CParentalGate::getWaitLeft(), 0.0);
}

TEST_F(parentalGatePad, AWrongAnswerMakesTheGateWaitAndShowTheTimeLeft) {
    CParentalGateDialog* question = ask();
    ASSERT_NE(question, nullptr);
    answerGate(question, false);
    EXPECT_EQ(wentOn, 0);
    EXPECT_EQ(CParentalGate::getOpenQuestion(), nullptr);
    EXPECT_GT(CParentalGate::getWaitLeft(), CParentalGate::kWaitSeconds - 1.0);

    // Tried again at once: no question, no keys, the seconds left.
    CParentalGateDialog* waiting = ask();
    ASSERT_NE(waiting, nullptr);
    EXPECT_TRUE(waiting->isWaiting());
    EXPECT_TRUE(waiting->getQuestion().empty());
    for (int key = 0; key < CParentalGateDialog::kKeyCount; ++key) {
        EXPECT_EQ(waiting->getKey(key), nullptr);
    }
    EXPECT_TRUE(findAll<kzuUISpriteEx>(waiting).empty()) << "nothing to tap while waiting";
    auto secondsShown = [&] {
        for (eng::Label* label : findAll<eng::Label>(waiting)) {
            if (label->getName() == "gateSecondsLeft") {
                return std::stoi(label->getString());
            }
        }
        return -1;
    };
    // About a second of the wait went on answering and asking again.
    const int first = secondsShown();
    EXPECT_GE(first, 13);
    EXPECT_LE(first, 15);
    frames(5 * 60);
    EXPECT_NEAR(secondsShown(), first - 5, 1) << "the seconds count down while shown";
    EXPECT_EQ(wentOn, 0);
    // Closing and trying again does not restart the wait.
    tap(waiting->getBackground()->toWorld({-20, -20}));
    frames(30);
    waiting = ask();
    ASSERT_NE(waiting, nullptr);
    EXPECT_TRUE(waiting->isWaiting());
    EXPECT_LE(secondsShown(), first - 4);

    // Once the wait is over the open dialog asks, and the right answer goes on.
    waitOut();
    ASSERT_EQ(CParentalGate::getOpenQuestion(), waiting);
    EXPECT_FALSE(waiting->isWaiting());
    EXPECT_FALSE(waiting->getQuestion().empty());
    answerGate(waiting, true);
    EXPECT_EQ(wentOn, 1);
}

TEST_F(parentalGatePad, OnlyATouchBesideThePanelCloses) {
    CParentalGateDialog* question = ask();
    ASSERT_NE(question, nullptr);
    // Between two keys, on the panel: the question and what was typed stay.
    tap(centreOf(question->getKey(1)));
    const eng::Vec2 one = centreOf(question->getKey(1));
    const eng::Vec2 two = centreOf(question->getKey(2));
    tap((one + two) * 0.5f);
    frames(30);
    EXPECT_EQ(CParentalGate::getOpenQuestion(), question);
    EXPECT_EQ(question->getTyped(), "1");
    // Beside the panel: closed, nothing goes on, and no wait (it was no answer).
    tap(question->getBackground()->toWorld({-20, -20}));
    frames(30);
    EXPECT_EQ(CParentalGate::getOpenQuestion(), nullptr);
    EXPECT_EQ(wentOn, 0);
    EXPECT_EQ(CParentalGate::getWaitLeft(), 0.0);
}

TEST_F(parentalGatePad, TheCornersRequestAsksEvenWithTheGateOff) {
    CParentalGate::setOn(false);
    int opened = 0;
    CParentalGate::request([&] { ++opened; });
    EXPECT_EQ(opened, 1) << "with the gate off, ways out go straight on";
    CParentalGate::requestAlways([&] { ++opened; });
    frames(30);
    CParentalGateDialog* question = CParentalGate::getOpenQuestion();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(opened, 1);
    answerGate(question, true);
    EXPECT_EQ(opened, 2);
}

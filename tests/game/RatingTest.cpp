// The rating button and dialog: opening, closing on a touch, and the rate action through the facade.
#include "ScreenTestSupport.h"

#include "platform/bridge/CJavaHelper.h"
#include "platform/bridge/CPlatformDelegate.h"
#include "platform/rate/CRateButton.h"
#include "platform/rate/CRateDialog.h"

#include "guilib/Classes/gui/kzuUISpriteEx.h"

#include "engine/actions/InstantActions.h"
#include "engine/resources/SettingsStore.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Stage.h"
#include "engine/ui/NineSliceSprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// Stands for the Java side: records each static call ("method" or "method:text").
class RecordingJava : public bridge::JavaBackend {
public:
    explicit RecordingJava(std::vector<std::string>& calls)
        : m_calls(calls) {}
    std::optional<bridge::JavaResult> callStatic(const std::string&, const std::string& method,
                                                 const std::string& signature,
                                                 const std::vector<bridge::JavaArg>& args) override {
        std::string call = method;
        for (const bridge::JavaArg& arg : args) {
            if (const auto* text = std::get_if<std::string>(&arg)) {
                call += ":" + *text;
            }
        }
        m_calls.push_back(call);
        switch (signature.back()) {
        case 'Z':
            return bridge::JavaResult{false};
        case 'F':
            return bridge::JavaResult{0.0f};
        case 'V':
            return bridge::JavaResult{};
        default:
            return bridge::JavaResult{std::string()};
        }
    }
    bool hasStaticMethod(const std::string&, const std::string&, const std::string&) override { return true; }

private:
    std::vector<std::string>& m_calls;
};

class RatingFixture : public gametest::ScreenFixture {
protected:
    void SetUp() override {
        gametest::ScreenFixture::SetUp();
        writePicture("kaishi_4.png", 100, 80);
        writePicture("gave_1.png", 500, 400);
        writePicture("gave_2.png", 200, 120);
        CJavaHelper::getInstance()->setBackend(std::make_unique<RecordingJava>(calls));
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
        CPlatformDelegate::getInstance()->setRateTouchCallBack(nullptr);
        CJavaHelper::getInstance()->setBackend(nullptr);
        gametest::ScreenFixture::TearDown();
    }
    CRateDialog* openDialog() {
        tap(centreOf(button->getRateBtn()));
        auto dialogs = findAll<CRateDialog>(scene);
        return dialogs.size() == 1 ? dialogs[0] : nullptr;
    }
    int callCount(const std::string& call) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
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
    screen->setVisible(false);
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
    const eng::Vec2 at = centreOf(dialog->getRateButton());
    touchDown(at);
    touchUp(at);
    touchDown(at);
    touchUp(at);
    frames(20);
    EXPECT_TRUE(findAll<CRateDialog>(scene).empty());
    EXPECT_EQ(calls,
              (std::vector<std::string>{"rate touch callback", "doRate", "doEventByName:rating-last"}));
    EXPECT_TRUE(noShowAgain());
    gametest::restartSingletons();
    EXPECT_TRUE(noShowAgain());
}

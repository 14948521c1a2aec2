// The engine's message box drawn by the game: a card with the words and a picture that says the same,
// on the running scene, gone after a few seconds or a tap on it, never the system's box.
#include "SceneTestSupport.h"

#include "game/shell/MessageToast.h"

#include "engine/events/EventRouter.h"
#include "engine/events/TouchListener.h"
#include "engine/platform/Device.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Stage.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/Label.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class MessageToastFixture : public gametest::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        writePicture("img/tishi_1.png", 560, 150);
        for (const char* picture : {"img/tishi_2.png", "img/tishi_3.png", "img/tishi_4.png"}) {
            writePicture(picture, 110, 110);
        }
        scene = eng::Scene::create();
        runScene(scene);
        frames();
        eng::Device::getInstance().clearShownMessageBoxes();
        eng::Device::getInstance().setMessagePresenter(&MessageToast::present);
    }
    void TearDown() override {
        eng::Device::getInstance().setMessagePresenter(nullptr);
        SceneFixture::TearDown();
    }
    MessageToast* toast() const { return dynamic_cast<MessageToast*>(scene->getChildByName("messageToast")); }
    static std::string wordsOf(const MessageToast* shown) {
        for (const eng::Node* child : shown->getChildren()) {
            if (const auto* label = dynamic_cast<const eng::Label*>(child)) {
                return label->getString();
            }
        }
        return "";
    }
    static eng::Vec2 centreOf(const eng::Node* node) {
        const eng::Size size = node->getContentSize();
        return node->toWorld({size.width / 2.0f, size.height / 2.0f});
    }

    eng::Scene* scene = nullptr;
};
using messagetoast = MessageToastFixture;

} // namespace

TEST_F(messagetoast, ShowsTheWordsWithTheirPictureInTheGame) {
    struct Case {
        const char* text; // without a string table every key stands for its own text
        const char* picture;
    };
    const Case cases[] = {{"saveTip", "img/tishi_2.png"},
                          {"saveFaild", "img/tishi_3.png"},
                          {"function not exist!", "img/tishi_4.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        eng::Device::getInstance().showMessageBox(c.text, "");
        frames();
        MessageToast* shown = toast();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(wordsOf(shown), c.text);
        const auto* picture = dynamic_cast<const eng::Sprite*>(shown->getChildByName("picture"));
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(MessageToast::pictureFor(c.text), c.picture);
        EXPECT_GT(picture->getContentSize().width, 0.0f) << "the picture was found";
        // Still recorded and logged for whoever reads what the player saw.
        ASSERT_FALSE(eng::Device::getInstance().getShownMessageBoxes().empty());
        EXPECT_EQ(eng::Device::getInstance().getShownMessageBoxes().back().text, c.text);
    }
    // A new message replaced the one before it: one card at a time.
    int cards = 0;
    for (const eng::Node* child : scene->getChildren()) {
        cards += child->getName() == "messageToast" ? 1 : 0;
    }
    EXPECT_EQ(cards, 1);
}

TEST_F(messagetoast, GoesAfterAFewSecondsOrATapOnItButNotOnATapBeside) {
    // Something of the game under the whole screen, counting the touches that reach it.
    int reached = 0;
    eng::Node* game = eng::Node::create();
    eng::TouchListener* listener = eng::TouchListener::create();
    listener->onTouchBegan = [&reached](eng::Touch*, eng::Event*) {
        ++reached;
        return true;
    };
    eng::Stage::getInstance().getEventRouter().addListenerForNode(listener, game);
    scene->addChild(game);

    eng::Device::getInstance().showMessageBox("saveTip", "");
    frames(static_cast<int>(60.0f * (MessageToast::kShowSeconds - 0.5f)));
    ASSERT_NE(toast(), nullptr) << "still there to be seen";
    frames(60);
    EXPECT_EQ(toast(), nullptr) << "gone by itself";

    eng::Device::getInstance().showMessageBox("saveTip", "");
    frames(15);
    ASSERT_NE(toast(), nullptr);
    const eng::Vec2 card = centreOf(toast());
    tap({card.x, 100.0f});
    frames(5);
    EXPECT_EQ(reached, 1) << "a tap beside the card is the game's";
    ASSERT_NE(toast(), nullptr);
    tap(card);
    frames(30);
    EXPECT_EQ(toast(), nullptr) << "a tap on the card sends it away";
    EXPECT_EQ(reached, 1) << "and only the card had it";
}

// Toolkit dialogs: showing and hiding with their animations, touch blocking, and the message box.
#include "SceneTestSupport.h"

#include "game/shell/MySprite.h"

#include "guilib/Classes/gui/kzuNodeFrame.h"
#include "guilib/Classes/gui/kzuSound.h"
#include "guilib/Classes/gui/kzuUIButton.h"
#include "guilib/Classes/gui/kzuUIDialog.h"
#include "guilib/Classes/gui/kzuUIMessageBox.h"

#include "engine/actions/InstantActions.h"
#include "engine/actions/TransformActions.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Stage.h"
#include "engine/text/Label.h"
#include "engine/ui/NineSliceSprite.h"

#include <gtest/gtest.h>

namespace {

// Drives the toolkit's dialog, message box and node frame in a running scene and reads the outcome
// from the node tree: parent, draw order, scale, position. Animations advance with frames(), sixty
// to the second, so a value read straight after show() or hide() is the work of the call itself,
// and one read after frames(n) is the work of the action. Hiding takes a dialog off its parent and
// drops that reference, so tests that look at a hidden dialog hold it in a RefPtr.
class DialogFixture : public gametest::SceneFixture {
protected:
    // The scene has to be running before a test calls show(): without an argument the dialog goes
    // onto the running scene.
    void SetUp() override {
        gametest::SceneFixture::SetUp();
        addFrame("panel.png", 300, 200);
        addFrame("btn.png", 80, 40);
        scene = eng::Scene::create();
        runScene(scene);
    }
    eng::Scene* scene = nullptr;
};
using dialog = DialogFixture;

} // namespace

TEST_F(dialog, ShowPopsTheBackgroundAndHideShrinksItAway) {
    eng::RefPtr<kzuUIDialog> box(kzuUIDialog::create("panel.png"));
    ASSERT_NE(box->getBackground(), nullptr);
    EXPECT_EQ(box->getBackground()->getContentSize(), eng::Size(300, 200));
    const eng::Size win = eng::Stage::getInstance().getScreenInDesign();
    EXPECT_EQ(box->getPosition(), eng::Vec2(win.width / 2, win.height / 2)) << "the background's place";
    box->setPosition(100, 200);
    EXPECT_EQ(box->getBackground()->getPosition(), eng::Vec2(100, 200));
    EXPECT_EQ(box->getPosition(), eng::Vec2(100, 200));
    // The cast selects Node's own getPosition(). The dialog's version reports the background
    // instead, so the same object answers (100, 200) or (0, 0) depending on the pointer type it is
    // asked through.
    EXPECT_EQ(static_cast<eng::Node*>(box.get())->getPosition(), eng::Vec2(0, 0)) << "the layer stays";
    box->setPosition(win.width / 2, win.height / 2);
    box->show();
    EXPECT_EQ(box->getParent(), scene);
    EXPECT_EQ(box->getDrawOrder(), 500);
    // No frame has passed yet: show() itself puts the background at 0.95, and the action then
    // takes it over 1.05 back to 1.
    EXPECT_NEAR(box->getBackground()->getScale(), 0.95f, 1e-5);
    EXPECT_EQ(box->getRgba(), (eng::Rgba{0, 0, 0, 170}));
    frames(9); // 0.15 s up to 1.05
    EXPECT_NEAR(box->getBackground()->getScale(), 1.05f, 1e-3);
    frames(7);
    EXPECT_NEAR(box->getBackground()->getScale(), 1.0f, 1e-4);

    box->hide();
    // Six frames are 0.1 s, still inside the shrink; after fourteen it is over and the dialog has
    // left the scene. The final scale of 0.9 can still be read because the RefPtr keeps the dialog
    // alive.
    frames(6);
    EXPECT_EQ(box->getParent(), scene) << "the dialog stays while it shrinks";
    frames(8);
    EXPECT_EQ(box->getParent(), nullptr);
    EXPECT_NEAR(box->getBackground()->getScale(), 0.9f, 1e-4);
}

TEST_F(dialog, EveryShowPlaysTheDialogCueOnceAndNoneIsHarmless) {
    eng::RefPtr<kzuUIDialog> box(kzuUIDialog::create("panel.png"));
    box->show(); // no cue set yet: silent, and nothing breaks
    box->hide();
    // Twenty frames outlast the hide animation, so the next show() starts from a dialog that is
    // really gone and not from one still shrinking.
    frames(20);
    int cues = 0;
    // The cue outlives the dialog and captures a local by reference. It has to be cleared before
    // the test returns, or a later show() would write to a dead counter.
    kzu_SetDialogCue([&cues] { ++cues; });
    box->show();
    EXPECT_EQ(cues, 1);
    frames(20);
    box->hide();
    frames(20);
    EXPECT_EQ(cues, 1) << "hiding is quiet";
    eng::Node* elsewhere = eng::Node::create();
    scene->addChild(elsewhere);
    box->show(elsewhere);
    EXPECT_EQ(cues, 2);
    kzu_SetDialogCue(nullptr);
    // The dialog is still up under the other node, so this is a repeated show with the cue
    // cleared: the count stays at 2.
    box->show();
    EXPECT_EQ(cues, 2);
}

TEST_F(dialog, ShowingAgainMovesAndReplays) {
    eng::Node* other = eng::Node::create();
    scene->addChild(other);
    // Deliberately not in a RefPtr: once frames have passed, the parent's reference is what keeps
    // the dialog alive. An extra reference here would hide a dialog destroyed while it changes
    // parents.
    kzuUIDialog* box = kzuUIDialog::create("panel.png");
    box->show(scene);
    frames(20);
    box->show(other); // already shown: it must survive being taken off its parent
    EXPECT_EQ(box->getParent(), other);
    EXPECT_NEAR(box->getBackground()->getScale(), 0.95f, 1e-5);
    frames(20);
    EXPECT_NEAR(box->getBackground()->getScale(), 1.0f, 1e-4);

    // Shown again while hiding: the old shrink must not take it away afterwards.
    box->hide();
    // Three frames are 0.05 s, in the middle of the shrink. The 30 frames after the new show() are
    // longer than the whole hide, so a removal left over from it would have struck by then.
    frames(3);
    box->show(scene);
    frames(30);
    EXPECT_EQ(box->getParent(), scene);
}

TEST_F(dialog, WithoutAnimationHideRemovesAtOnce) {
    kzuUIDialog* box = kzuUIDialog::create("panel.png");
    box->setDefaultAnimation(false);
    box->show();
    EXPECT_EQ(box->getBackground()->getScale(), 1.0f);
    // Without an animation hide() detaches within the call, and the parent's reference goes with
    // it. The extra reference must therefore be taken before hide(), not after.
    eng::RefPtr<kzuUIDialog> held(box);
    box->hide();
    EXPECT_EQ(box->getParent(), nullptr);

    // A custom show action is copied, never run itself.
    eng::FiniteAction* custom = eng::ScaleTo::create(0.5f, 3.0f);
    // The default animation is still off: an action set by hand plays regardless of that switch.
    // Its 0.5 s are 30 frames, so the 40 below see it finished.
    box->setShowAct(custom);
    box->show();
    frames(40);
    EXPECT_NEAR(box->getBackground()->getScale(), 3.0f, 1e-4);
    EXPECT_EQ(custom->getTarget(), nullptr);

    // A custom hide action is played too, and the dialog goes when it ends.
    box->setHideAct(eng::ScaleTo::create(0.5f, 0.5f));
    box->hide();
    // Ten frames are a third of the 0.5 s action, so the dialog is still attached; 40 in total are
    // past its end. The background shrinks from the 3.0 the show action left.
    frames(10);
    EXPECT_EQ(box->getParent(), scene);
    frames(30);
    EXPECT_EQ(box->getParent(), nullptr);
    EXPECT_NEAR(box->getBackground()->getScale(), 0.5f, 1e-4);
}

TEST_F(dialog, BlocksTouchesAndClosesOnTouchWhenAsked) {
    int taps = 0;
    MySprite* below = MySprite::create("#btn.png", [&taps](MySprite*) { ++taps; });
    below->setEndablePlayDefaultSound(false);
    below->setPosition(100, 100);
    scene->addChild(below);
    eng::RefPtr<kzuUIDialog> box(kzuUIDialog::create("panel.png")); // outlives its own removal
    // With no animation the removal is complete as soon as the tap is handled, so the parent can
    // be checked without waiting.
    box->setDefaultAnimation(false);
    box->show();
    frames();
    tap({100, 100});
    EXPECT_EQ(taps, 0) << "nothing under the dialog gets the touch";
    EXPECT_EQ(box->getParent(), scene) << "close on touch is off";

    // The closing tap is used up by the dialog as well. Three taps land on the same spot: the
    // first is blocked, the second closes, and just the third reaches the sprite, so the count
    // ends at 1 and not 2.
    box->setCloseOnTouch(true);
    tap({100, 100});
    EXPECT_EQ(box->getParent(), nullptr);
    tap({100, 100});
    EXPECT_EQ(taps, 1);
}

TEST_F(dialog, MessageBoxLaysOutButtonsAndRunsTheirCallbacks) {
    // The button pictures belong to the class, not to one box, so they are set before the boxes
    // are created.
    kzuUIMessageBox::setLeftButtonStateImageWithEvent(kBtnNormalImage, "btn.png");
    kzuUIMessageBox::setRightButtonStateImageWithEvent(kBtnNormalImage, "btn.png");
    EXPECT_EQ(kzuUIMessageBox::createWithInputBox("text", 0), nullptr);

    kzuUIMessageBox* one = kzuUIMessageBox::createWithOneButton("panel.png", 400, 420);
    ASSERT_NE(one->getBtn(true), nullptr);
    EXPECT_EQ(one->getBtn(false), nullptr);
    EXPECT_EQ(one->getBackground()->getContentSize(), eng::Size(400, 420));
    // A single button sits at half the width and a quarter of the height: 400 / 2 = 200 and 420 /
    // 4 = 105.
    EXPECT_EQ(one->getBtn(true)->getPosition(), eng::Vec2(200, 105));
    EXPECT_EQ(one->getBtn(true)->getParent(), one->getBackground());

    kzuUIMessageBox* two = kzuUIMessageBox::createWithTwoButtons("panel.png", -1, -1);
    eng::RefPtr<kzuUIMessageBox> holdTwo(two); // outlives its own removal
    EXPECT_EQ(two->getBackground()->getContentSize(), eng::Size(300, 200)) << "-1 keeps the picture's size";
    two->setBtnSpaceY(10);
    // Two buttons sit at one and three quarters of the width, 75 and 225 of 300. The height is a
    // quarter plus the extra space: 200 / 4 + 10 = 60.
    EXPECT_EQ(two->getBtn(true)->getPosition(), eng::Vec2(75, 60));
    EXPECT_EQ(two->getBtn(false)->getPosition(), eng::Vec2(225, 60));
    EXPECT_FLOAT_EQ(two->getBtn(true)->getScale(), 1.3f);
    EXPECT_EQ(two->getBtn(false)->getTag(), 1);

    two->setTitle("Save your photo?");
    auto* title = dynamic_cast<eng::Label*>(two->getTitle());
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getTextColor(), (eng::Rgba{255, 255, 255, 255}));
    EXPECT_FLOAT_EQ(title->getFontSize(), 25.0f);
    // The title wraps at nine tenths of the background's width: 0.9 x 300 = 270.
    EXPECT_FLOAT_EQ(title->getMaxLineWidth(), 270.0f);
    two->setTitelSpaceY(6);
    EXPECT_EQ(title->getPosition(), eng::Vec2(150, 200 * 0.67f + 6));

    std::vector<std::string> calls;
    // The callback receives the box as its node, not the button that was touched. The captured
    // pointer stays valid because holdTwo keeps the box.
    two->setLeftBtnTouchCallback(eng::CallWithNode::create([&calls, two](eng::Node* target) {
        calls.push_back(target == two ? "left on box" : "left elsewhere");
    }));
    // Set but not expected to run: the single entry in calls shows that the left button does not
    // trigger the right one's callback.
    two->setRightBtnTouchCallback(
        eng::CallWithNode::create([&calls](eng::Node*) { calls.push_back("right"); }));
    two->setDefaultAnimation(false);
    two->show();
    frames();
    // The box's background is centred: its left button sits at (W/2 - 150 + 75, 640 - 100 + 60).
    const float left = eng::Stage::getInstance().getScreenInDesign().width / 2 - 150;
    tap({left + 75, 600});
    EXPECT_EQ(calls, (std::vector<std::string>{"left on box"}));
    EXPECT_EQ(two->getParent(), nullptr) << "a button hides the box";
}

TEST_F(dialog, ShowMessageBoxAndNodeFrame) {
    addFrame("lb_piece05.png", 100, 100);
    kzuUIMessageBox* box = kzuShowMessageBox("Hello");
    EXPECT_EQ(box->getParent(), scene);
    // The 100 x 100 picture is stretched to the box's default size.
    EXPECT_EQ(box->getBackground()->getContentSize(), eng::Size(400, 420));
    ASSERT_NE(dynamic_cast<eng::Label*>(box->getTitle()), nullptr);
    EXPECT_EQ(static_cast<eng::Label*>(box->getTitle())->getString(), "Hello");

    kzuNodeFrame* frame = kzuNodeFrame::create({200, 120}, "panel.png", "btn.png");
    EXPECT_EQ(frame->getContentSize(), eng::Size(200, 120));
    ASSERT_EQ(frame->getChildrenCount(), 2u);
    std::vector<int> zs;
    for (eng::Node* child : frame->getChildren()) {
        zs.push_back(child->getDrawOrder());
        EXPECT_EQ(child->getContentSize(), eng::Size(200, 120));
    }
    // The first picture goes behind the frame's content at -10 and the second in front of it at
    // 100, both stretched to the frame's size.
    EXPECT_EQ(zs, (std::vector<int>{-10, 100}));
    EXPECT_EQ(kzuNodeFrame::create({50, 50}, "panel.png", "")->getChildrenCount(), 1u);
}

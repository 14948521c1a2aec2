// The tray button: places it remembers and the things it holds.
#include "SceneTestSupport.h"

#include "game/shell/PButton.h"

#include <gtest/gtest.h>

namespace {

// Counts its own lifetime.
class Probe : public eng::Node {
public:
    // The counter belongs to the test and must outlive the probe, whose destructor writes to it.
    // The probe starts with only the frame pool's reference, so it dies when the pool is cleared
    // unless something else has retained it.
    static Probe* create(int* alive) {
        auto* probe = eng::makeReleasedAtFrameEnd<Probe>();
        probe->m_alive = alive;
        ++*alive;
        return probe;
    }
    ~Probe() override {
        if (m_alive) {
            --*m_alive;
        }
    }

private:
    int* m_alive = nullptr;
};

using tray_button = gametest::SceneFixture;

// Clearing this pool drops the references left over from creation; whatever is still alive
// afterwards is held by the button.
eng::FramePool& pool() {
    return eng::FramePool::current();
}

} // namespace

TEST_F(tray_button, TrayPlaceSurvivesADrag) {
    addFrame("tool.png", 40, 50);
    PButton* button =
        PButton::create("tool.png", "tool.png", "tool.png", eng::ui::Widget::PictureSource::Atlas);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getContentSize(), eng::Size(40, 50));
    ASSERT_NE(button->getButtonNormalRenderer(), nullptr);
    ASSERT_NE(button->getButtonClickedRenderer(), nullptr);
    ASSERT_NE(button->getButtonDisableRenderer(), nullptr);
    EXPECT_EQ(button->getPerPosition(), eng::Vec2(0, 0));
    // Sets the current and the remembered place together, whereas setPosition() below moves only
    // the current one.
    button->setCurAndPrePosition({120, 80});
    EXPECT_EQ(button->getPosition(), eng::Vec2(120, 80));
    EXPECT_EQ(button->getPerPosition(), eng::Vec2(120, 80));
    button->setPosition(300, 300); // dragged away; the per position stays
    EXPECT_EQ(button->getPerPosition(), eng::Vec2(120, 80));
    EXPECT_EQ(button->getChildPosition("tip"), eng::Vec2(0, 0)) << "an unknown child sits at the origin";
}

TEST_F(tray_button, HeldObjectsAreRetainedReplacedAndReleased) {
    int alive = 0;
    // The reference held here keeps the button itself alive through the pool clears.
    eng::RefPtr<PButton> button(PButton::create("a.png", "", "", eng::ui::Widget::PictureSource::File));
    ASSERT_TRUE(button);
    Probe* first = Probe::create(&alive);
    button->setExtraNode(first);
    button->setExtraNode(first);   // the same node again must not drop it
    button->setExtraNode(nullptr); // ignored
    pool().clear();
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(button->getExtraNode(), first);

    Probe* second = Probe::create(&alive);
    button->setExtraNode(second);
    pool().clear();
    EXPECT_EQ(alive, 1) << "the replaced node is released";
    button->clearExtraNode();
    // No pool clear comes before this check: the button held the last reference, so clearing it
    // destroys the probe at once.
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(button->getExtraNode(), nullptr);

    button->setExtranObj(Probe::create(&alive));
    // Setting the object already held must not release it on the way.
    button->setExtranObj(button->getExtranObj());
    button->setExtraNode(Probe::create(&alive));
    int info = 7;
    button->setExtraInfo(&info);
    pool().clear();
    // Object and node have separate places, so neither replaces the other.
    EXPECT_EQ(alive, 2);
    EXPECT_EQ(button->getExtraInfo(), &info);
    // Drops the test's own reference; the probes must go with the button.
    button.reset();
    pool().clear();
    EXPECT_EQ(alive, 0) << "destruction releases both";
}

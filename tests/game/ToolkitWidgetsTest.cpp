// The toolkit's progress bar, table view and page points.
#include "SceneTestSupport.h"

#include "guilib/Classes/gui/CPagePoint.h"
#include "guilib/Classes/gui/kzuNodeFrame.h"
#include "guilib/Classes/gui/kzuUIProgressBar.h"
#include "guilib/Classes/gui/kzuUITableView.h"

#include "engine/actions/InstantActions.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/FrameAtlas.h"
#include "engine/sprites/Sprite.h"

#include <gtest/gtest.h>

#include <algorithm>

using eng::Rect;
using eng::Size;
using eng::Vec2;

namespace {

// Checks the toolkit widgets by what they draw and report. The fixture puts an empty scene on
// stage before a test; the bar tests and the cell test add their widget to it so that actions,
// callbacks and touches can run, while the frame and page point tests inspect a widget they never
// add. Bars are judged by the quads they build, and table cells by what the two registered
// callbacks record. Atlas frames are registered with addFrame before the widget that names them is
// created.
class ToolkitWidgets : public gametest::SceneFixture {
protected:
    void SetUp() override {
        gametest::SceneFixture::SetUp();
        scene = eng::Scene::create();
        runScene(scene);
        frames();
    }
    eng::Scene* scene = nullptr;
};
using toolkitwidgets = ToolkitWidgets;

// The part of the picture a bar shows, in its own coordinates.
Rect shownRect(const eng::FillSprite* display) {
    // A default rect stands for anything but exactly one quad, so a bar that draws nothing, or
    // several pieces, fails the comparison instead of being judged by its first quad.
    const std::vector<eng::Quad> quads = display->buildLocalQuads();
    if (quads.size() != 1) {
        return {};
    }
    const eng::Quad& q = quads.front();
    // The bottom left corner gives the origin and the top right one the extent: corners (100, 0)
    // and (200, 40) become {100, 0, 100, 40}.
    return {q.bl.x, q.bl.y, q.tr.x - q.bl.x, q.tr.y - q.bl.y};
}

bool shows(const eng::Sprite* sprite, const std::string& frame) {
    return sprite->showsFrame(eng::FrameAtlas::getInstance().findFrame(frame));
}

} // namespace

TEST_F(toolkitwidgets, ProgressBarFillsFromTheSideItsDirectionNames) {
    addFrame("bar.png", 200, 40);
    addFrame("bar_bg.png", 200, 40);
    kzuUIProgressBar* bar = kzuUIProgressBar::create("bar.png", "bar_bg.png");
    scene->addChild(bar);
    EXPECT_EQ(bar->getContentSize(), Size(200, 40));
    // Set once, before the direction changes, so the loop also shows that a new direction keeps
    // the percentage.
    bar->setPercentage(50);
    struct Case {
        eProgressDirection direction;
        Rect shown;
    };
    // Half of a 200 by 40 bar: left and right keep 100 of the width, top and bottom 20 of the
    // height. y grows upward, so the top half starts at 20.
    const std::vector<Case> cases = {
        {eProgressDirection_Left, {0, 0, 100, 40}},
        {eProgressDirection_Right, {100, 0, 100, 40}},
        {eProgressDirection_Top, {0, 20, 200, 20}},
        {eProgressDirection_Bottom, {0, 0, 200, 20}}, // the lower half
    };
    for (const Case& c : cases) {
        bar->setDirection(c.direction);
        EXPECT_EQ(shownRect(bar->getProgress()), c.shown) << c.direction;
        EXPECT_EQ(shownRect(bar->getProgressBg()), Rect(0, 0, 200, 40)) << "the background stays whole";
        // The full background looks the same from each side, so its origin has to be compared
        // directly.
        EXPECT_EQ(bar->getProgressBg()->getFillOrigin(), bar->getProgress()->getFillOrigin());
    }
    // The loop ended on Bottom, so the replaced picture must come up as the lower 20 of 40 without
    // another setDirection or setPercentage.
    bar->setProgress("bar.png");
    EXPECT_EQ(shownRect(bar->getProgress()), Rect(0, 0, 200, 20))
        << "a new bar keeps direction and percentage";
    EXPECT_EQ(bar->getProgress()->getShape(), eng::FillSprite::FillShape::Bar);

    bar->setAnchorPoint({0.5f, 0.5f});
    EXPECT_EQ(bar->getProgress()->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // The displays share the node's anchor, so they have to move to its centre, half of 200 by 40,
    // to keep covering it.
    EXPECT_EQ(bar->getProgress()->getPosition(), Vec2(100, 20)) << "both displays still cover the node";
}

TEST_F(toolkitwidgets, ProgressBarAnimatesAndStops) {
    addFrame("bar.png", 200, 40);
    kzuUIProgressBar* bar = kzuUIProgressBar::create("bar.png", "bar.png");
    scene->addChild(bar);
    int arrived = 0;
    bar->animFromValToVal(1.0f, 20, 100, eng::Call::create([&] { ++arrived; }));
    // The one second run is sampled midway and again a little past its end, at 65 frames in all,
    // so no check depends on the exact value of a single frame.
    frames(30);
    EXPECT_GT(bar->getPercentage(), 20.0f);
    EXPECT_LT(bar->getPercentage(), 100.0f);
    frames(35);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 100.0f);
    EXPECT_EQ(arrived, 1);

    bar->animToVal(1.0f, 0, nullptr);
    frames(30);
    // Left alone, the 60 frames below would carry the bar on to 0. An unchanged value above 0
    // shows that it was caught midway.
    bar->stopAllActions();
    const float stopped = bar->getPercentage();
    frames(60);
    EXPECT_FLOAT_EQ(bar->getPercentage(), stopped);
    EXPECT_GT(stopped, 0.0f);
}

TEST_F(toolkitwidgets, TableViewBuildsCellsThroughItsCallbacksAndReusesThem) {
    kzuUITableView* list = kzuUITableView::create({200, 200}, {200, 50}, true);
    EXPECT_EQ(list->getContentSize(), Size(200, 200));
    EXPECT_EQ(list->getAnchorPoint(), Vec2(0.5f, 0.5f));
    list->setPosition(384, 640); // the view spans y 540 to 740
    scene->addChild(list);

    int made = 0;
    int reused = 0;
    std::vector<long> built;
    // The table asks for a cell through this callback. With nothing to recycle the callback has to
    // call addCell, after which getCurrentCell gives the new cell.
    list->setCellProcessCallback(eng::CallWithNode::create([&](eng::Node* target) {
        EXPECT_EQ(target, list->getCurrentCell()) << "the recycled cell, or nothing";
        if (list->getCurrentCell() == nullptr) {
            list->addCell();
            EXPECT_EQ(list->getCurrentCell()->getContentSize(), list->getCellSize());
            ++made;
        } else {
            ++reused;
        }
        built.push_back(list->getBuildingIndex());
    }));
    std::vector<long> touched;
    list->setCellTouchCallback(eng::CallWithNode::create([&](eng::Node* target) {
        touched.push_back(static_cast<eng::ui::TableViewCell*>(target)->getRow());
    }));
    // The callbacks are in place before the count and the reload, so that the cells built from
    // here on pass through them.
    list->setCellCount(100);
    list->reloadData();
    eng::ui::TableView* table = list->getTableView();
    table->setContentOffset(table->lowestContainerOffset());
    // The content is 100 x 50 = 5000 high in a view of 200, so the offset climbs from -4800 to 0.
    // Steps of one cell height bring each row into view.
    for (float y = table->lowestContainerOffset().y; y <= 0.0f; y += 50.0f) {
        table->setContentOffset({0, y});
    }
    // Four cells of 50 fill the view, and a fifth allows for a row that enters while another
    // leaves.
    EXPECT_LE(made, 5) << "a screenful, then only recycled cells";
    EXPECT_GT(reused, 90);
    EXPECT_EQ(std::count(built.begin(), built.end(), 99), 1);

    // Back to the first rows. Row 0 then covers y 690 to 740 and row 1 covers 640 to 690, so a tap
    // at 665 hits the middle of row 1.
    table->setContentOffset(table->lowestContainerOffset());
    tap({384, 665}); // the second cell from the top
    EXPECT_EQ(touched, std::vector<long>{1});
    EXPECT_EQ(list->getTouchedIndex(), 1);

    const std::size_t before = built.size();
    // The valid rows are 0 to 99, so these two lie just outside either end and must not reach the
    // callback.
    list->updateCellAtIndex(100);
    list->updateCellAtIndex(-1);
    EXPECT_EQ(built.size(), before) << "an index beyond the count does nothing";
    // Row 0 is on screen, and its update has to run the callback once, without waiting for a
    // frame.
    list->updateCellAtIndex(0);
    EXPECT_EQ(built.size(), before + 1);
    EXPECT_EQ(built.back(), 0);

    list->removeCellAtIndex(0);
    EXPECT_EQ(list->getCellCount(), 99);

    // This callback takes and returns nothing; it hands the size over by calling setCellSize on
    // the list.
    list->setCellSizeCallback(eng::Call::create([&] { list->setCellSize({200, 60}); }));
    list->reloadData();
    EXPECT_EQ(table->offsetFromIndex(0).y - table->offsetFromIndex(1).y, 60.0f)
        << "the size the callback set";
}

TEST_F(toolkitwidgets, TableViewFrameIsMadeOnce) {
    writePicture("frame.png", 40, 40);
    kzuUITableView* list = kzuUITableView::create({200, 200}, {100, 50}, false);
    // Switching off a frame that was never made must not make one.
    list->setEnableFrame(false, "frame.png");
    EXPECT_EQ(list->getFrame(), nullptr);
    list->setEnableFrame(true, "frame.png");
    kzuNodeFrame* frame = list->getFrame();
    ASSERT_NE(frame, nullptr);
    list->setEnableFrame(true, "frame.png");
    EXPECT_EQ(list->getFrame(), frame);
    // The frame is 15 wider and 7.5 higher than the view. It sits at half its own size, shifted by
    // -7 and -2.5, which gives (100.5, 101.25).
    EXPECT_EQ(frame->getContentSize(), Size(215, 207.5f));
    EXPECT_EQ(frame->getPosition(), Vec2(107.5f - 7.0f, 103.75f - 2.5f));
    EXPECT_EQ(frame->getDrawOrder(), -10);
    EXPECT_EQ(list->getTableView()->getDirection(), eng::ui::ScrollView::Direction::HORIZONTAL);
}

TEST_F(toolkitwidgets, PagePointsCentreTheRowAndShowOneSelected) {
    addFrame("dot_on.png", 30, 30);
    addFrame("dot_off.png", 20, 20);
    CPagePoint* dots = CPagePoint::create("dot_on.png", "dot_off.png", 3, 1);
    const auto xs = [&] {
        std::vector<float> out;
        for (const eng::Sprite* dot : dots->getPoints()) {
            out.push_back(dot->getPosition().x);
        }
        return out;
    };
    const auto selected = [&] {
        std::vector<bool> out;
        for (const eng::Sprite* dot : dots->getPoints()) {
            out.push_back(shows(dot, "dot_on.png"));
        }
        return out;
    };
    // Three dots of 20 make a row of 60, so the first sits at -30. The selected dot is 30 wide,
    // but that does not count.
    EXPECT_EQ(xs(), (std::vector<float>{-30, -10, 10})) << "spaced by the normal dot";
    EXPECT_EQ(selected(), (std::vector<bool>{false, true, false}));
    dots->setShowIndex(2);
    EXPECT_EQ(selected(), (std::vector<bool>{false, false, true}));
    // No dot has index 7: the old selection is cleared, not kept.
    dots->setShowIndex(7);
    EXPECT_EQ(selected(), (std::vector<bool>{false, false, false}));
    // The 5 is a gap added to the dot width of 20. The halving drops the fraction; otherwise the
    // row would start at -37.5.
    dots->updatePosition(5);
    EXPECT_EQ(xs(), (std::vector<float>{-37, -12, 13})) << "trunc(3 x 25) / 2 = 37";
}

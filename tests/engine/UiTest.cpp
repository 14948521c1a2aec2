/*
 * Drives widgets, buttons, scroll views, tables and nine-slice sprites with injected touches and
 * reads the outcome from callbacks, node state and counted pixels. The fixture holds the injector
 * and a list of touch names that widget callbacks fill, with helpers to build a standard widget
 * and replay a finger path. Table cases get their rows from a small source that counts the cells
 * it creates. Picture cases first register solid-colour frames in the shared atlas, where the
 * nodes then find them by name, so a pixel count tells which picture is drawn and how large.
 */
#include "engine/events/EventRouter.h"
#include "engine/events/TouchListener.h"
#include "engine/render/Texture.h"
#include "engine/scene/InputInjector.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Stage.h"
#include "engine/sprites/AtlasFrame.h"
#include "engine/sprites/FrameAtlas.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/NineSliceGeometry.h"
#include "engine/ui/NineSliceSprite.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/SkinButton.h"
#include "engine/ui/TableView.h"
#include "engine/ui/Widget.h"

#include "tests/engine/HeadlessScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace eng;
using eng::ui::Widget;
using TouchType = Widget::TouchPhase;

namespace {
// Touches are injected in frame pixels; the default frame is the design size with y down.
Vec2 pixel(const Vec2& design) {
    // Only y is flipped and nothing is scaled, so this holds only while frame and design size are
    // the same. In a frame 640 high, design y 300 becomes pixel y 340.
    return {design.x, Stage::getInstance().getFrameSize().height - design.y};
}

// The expected lists in the cases compare with exactly these strings, including "canceled" with
// one l.
const char* name(TouchType type) {
    switch (type) {
    case TouchType::Began:
        return "began";
    case TouchType::Moved:
        return "moved";
    case TouchType::Ended:
        return "ended";
    case TouchType::Cancelled:
        return "canceled";
    }
    // Reached only by a value outside the enum. With no default label, compilers can warn when a
    // new phase is left out of the switch.
    return "?";
}
} // namespace

class ui : public HeadlessScene {
protected:
    void TearDown() override {
        // The pool is emptied before the base teardown, so that pooled objects go while what the
        // base class set up still exists.
        FramePool::current().clear();
        HeadlessScene::TearDown();
    }
    // A 100 x 50 touch widget centred at (200, 300).
    Widget* makeWidget(Node* parent) {
        // Covers x 150 to 250 and y 275 to 325; the touch points in the cases are chosen around
        // these edges.
        Widget* w = Widget::create();
        w->setContentSize({100, 50});
        w->setPosition(200, 300);
        w->setTouchEnabled(true);
        w->setTouchCallback([this](RefCounted*, TouchType type) { events.push_back(name(type)); });
        parent->addChild(w);
        return w;
    }
    // Presses at the first point, moves through the rest and releases at the last. The path must
    // not be empty. A path of two equal points still sends one move, which is why a plain tap is
    // expected to report "moved".
    void drag(const std::vector<Vec2>& path) {
        input.touchDown(0, pixel(path.front()));
        for (std::size_t i = 1; i < path.size(); ++i) {
            input.touchMove(0, pixel(path[i]));
        }
        input.touchUp(0, pixel(path.back()));
    }

    InputInjector input;
    std::vector<std::string> events;
};

TEST_F(ui, WidgetTouchRules) {
    struct Case {
        const char* what;
        std::function<void(Widget*, Node* parent)> setUp;
        std::vector<Vec2> path;
        std::vector<std::string> expected;
        bool belowGetsIt;
    };
    const Vec2 inside{210, 310}, inside2{180, 290}, outside{400, 300};
    // A widget that took the press keeps the touch: moves outside it are still reported, and only
    // the place of release decides between "ended" and "canceled". A touch that starts outside
    // never joins later. Turned by 90 degrees the widget covers x 175 to 225 and y 250 to 350, so
    // 200, 345 hits it, though the upright widget ends at y 325. At scale 0 even its centre can't
    // be hit.
    const std::vector<Case> cases = {
        {"tap", [](Widget*, Node*) {}, {inside, inside}, {"began", "moved", "ended"}, false},
        {"slide inside", [](Widget*, Node*) {}, {inside, inside2}, {"began", "moved", "ended"}, false},
        {"released outside", [](Widget*, Node*) {}, {inside, outside}, {"began", "moved", "canceled"}, false},
        {"back inside",
         [](Widget*, Node*) {},
         {inside, outside, inside},
         {"began", "moved", "moved", "ended"},
         false},
        {"starts outside", [](Widget*, Node*) {}, {outside, inside}, {}, true},
        {"disabled", [](Widget* w, Node*) { w->setEnabled(false); }, {inside, inside}, {}, true},
        {"touch off", [](Widget* w, Node*) { w->setTouchEnabled(false); }, {inside, inside}, {}, true},
        {"hidden parent", [](Widget*, Node* p) { p->setVisible(false); }, {inside, inside}, {}, true},
        {"scale 0", [](Widget* w, Node*) { w->setScale(0.0f); }, {{200, 300}, {200, 300}}, {}, true},
        {"rotated",
         [](Widget* w, Node*) { w->setRotation(90); },
         {{200, 345}, {200, 345}},
         {"began", "moved", "ended"},
         false},
    };
    for (const Case& c : cases) {
        // The previous round's listener refers to that round's belowGotIt, which no longer exists,
        // so its node has to leave the scene before the next touch.
        scene->clearChildren();
        FramePool::current().clear();
        events.clear();
        bool belowGotIt = false;
        auto* below = TouchListener::create();
        below->onTouchBegan = [&](Touch*, Event*) {
            // The assignment yields true, so this both records the touch and claims it.
            return belowGotIt = true;
        };
        Node* under = Node::create();
        // Lies beneath the widget's parent, so the listener hears of a touch only if the widget
        // let it pass.
        scene->addChild(under, -1);
        Stage::getInstance().getEventRouter().addListenerForNode(below, under);
        Node* parent = Node::create();
        scene->addChild(parent);
        Widget* w = makeWidget(parent);
        // Runs once the widget hangs in the scene, so a case can change the widget or its parent.
        c.setUp(w, parent);
        drag(c.path);
        EXPECT_EQ(events, c.expected) << c.what;
        EXPECT_EQ(belowGotIt, c.belowGetsIt) << c.what;
        // However the touch ended, and even if it never began, no highlight may remain.
        EXPECT_FALSE(w->isHighlighted()) << c.what;
    }
}

TEST_F(ui, WidgetHighlightFollowsTheFingerAndCallbackMayRemoveIt) {
    Widget* w = makeWidget(scene);
    input.touchDown(0, pixel({200, 300}));
    EXPECT_TRUE(w->isHighlighted());
    // x 500 is far past the right edge at 250. The highlight goes, but the widget still holds the
    // touch, so coming back lights it again.
    input.touchMove(0, pixel({500, 300}));
    EXPECT_FALSE(w->isHighlighted());
    input.touchMove(0, pixel({210, 300}));
    EXPECT_TRUE(w->isHighlighted());
    input.touchUp(0, pixel({210, 300}));
    EXPECT_FALSE(w->isHighlighted());

    // A handler that removes its own widget (a dialog's close button) must be safe.
    FramePool::current().clear();
    w->setTouchCallback([](RefCounted* sender, TouchType type) {
        if (type == TouchType::Began) {
            // With the pool emptied, the test leaves only the scene holding the widget, so
            // detaching may drop the last reference while the widget is still handling this touch.
            static_cast<Node*>(sender)->detach();
        }
    });
    input.touchDown(0, pixel({200, 300}));
    // The release arrives after the widget has gone from the scene and must find nothing stale to
    // call.
    input.touchUp(0, pixel({200, 300}));
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ui, ScrollViewOffsetDragAndContainer) {
    auto* view = eng::ui::ScrollView::create(Size{200, 100});
    view->setPosition(100, 100);
    view->setDirection(eng::ui::ScrollView::Direction::HORIZONTAL);
    view->setBounceEnabled(false);
    // With 600 of content in a view 200 wide, the lowest offset is 200 - 600 = -400.
    view->getContainer()->setContentSize({600, 100});
    scene->addChild(view);
    Node* item = Node::create();
    item->setName("item");
    view->addChild(item);
    // Children added to the view land in its container, and a lookup by name on the view has to
    // find them there.
    EXPECT_EQ(item->getParent(), view->getContainer());
    EXPECT_EQ(view->getChildByName("item"), item);

    // Code may place the content beyond either end.
    view->setContentOffset({150, 0});
    EXPECT_EQ(view->getContentOffset(), Vec2(150, 0));
    view->setContentOffset({-1000, 0});
    EXPECT_EQ(view->getContentOffset(), Vec2(-1000, 0));
    EXPECT_EQ(view->lowestContainerOffset(), Vec2(-400, 0));

    // Dragging left by 300 then 200 more stops at the end; the vertical part is ignored.
    view->setContentOffset({0, 0});
    // The moves are -100, -200 and -200, 500 in all, and the offset stops at -400 because bouncing
    // is off. The last two points lie outside the view, yet they still move the content, since the
    // touch began inside.
    drag({{290, 150}, {190, 170}, {-10, 190}, {-210, 190}});
    EXPECT_EQ(view->getContentOffset(), Vec2(-400, 0));
    EXPECT_TRUE(view->isTouchMoved());

    // Gliding after a fling is a scheduled callback: unscheduling everything stops it where it is.
    view->setContentOffset({-100, 0});
    // Starting from -100 leaves room to the right. From 0 the content would already be at its end,
    // and without bouncing there would be no glide to see.
    drag({{150, 150}, {160, 150}, {180, 150}});
    const Vec2 released = view->getContentOffset();
    Stage::getInstance().step(1.0f / 60.0f);
    const Vec2 glided = view->getContentOffset();
    EXPECT_GT(glided.x, released.x);
    view->stopAllTimers();
    Stage::getInstance().step(1.0f / 60.0f);
    EXPECT_EQ(view->getContentOffset(), glided);

    // With touch off the view leaves the touch to what lies below.
    view->setTouchEnabled(false);
    view->setContentOffset({0, 0});
    drag({{290, 150}, {190, 150}});
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
}

TEST_F(ui, ScrollViewBouncesBack) {
    auto* view = eng::ui::ScrollView::create(Size{200, 100});
    view->setDirection(eng::ui::ScrollView::Direction::VERTICAL);
    view->setContainerSize({200, 300});
    // 100 of view less 300 of content.
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -200)); // top-aligned

    // A clipping frame sized inner-first, then view (content and inner size equal): no offset.
    auto* frameView = eng::ui::ScrollView::create();
    frameView->setContainerSize({80, 60});
    frameView->setContentSize({80, 60});
    EXPECT_EQ(frameView->getContentOffset(), Vec2(0, 0));
    EXPECT_EQ(frameView->getContainerSize(), Size(80, 60));
    scene->addChild(view);
    drag({{100, 50}, {100, 40}, {100, 20}}); // pulls the top edge down, past the end
    // The finger went down by 30, which takes the content past its limit of -200, as bouncing was
    // not turned off here.
    EXPECT_LT(view->getContentOffset().y, -200.0f);
    // Two seconds of frames give the return time to finish; it must then rest exactly on the
    // limit, not just near it.
    for (int i = 0; i < 120; ++i) {
        Stage::getInstance().step(1.0f / 60.0f);
    }
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -200));
}

namespace {
// Row source and touch observer in one. The cells carry no content, as the cases look only at
// which rows exist, where they sit and how many cells were created.
struct Numbers : eng::ui::TableRowSource, eng::ui::TableObserver {
    // The cases change this directly and then tell the table through removeCellAtIndex or
    // reloadData.
    long count = 100;
    int made = 0;
    std::vector<long> touched;
    Size defaultCellSize(eng::ui::TableView*) override { return {200, 50}; }
    // Takes a spare cell if the table has one and creates one only otherwise, so made counts real
    // creations. The row argument goes unused: the table itself has to number the cell, since
    // getRow is read from it later.
    eng::ui::TableViewCell* cellAt(eng::ui::TableView* table, long) override {
        eng::ui::TableViewCell* cell = table->reuseCell();
        if (!cell) {
            cell = eng::ui::TableViewCell::create();
            cell->setContentSize({200, 50});
            ++made;
        }
        return cell;
    }
    long cellCount(eng::ui::TableView*) override { return count; }
    void onCellTouched(eng::ui::TableView*, eng::ui::TableViewCell* cell) override {
        touched.push_back(cell->getRow());
    }
};

// Row numbers of the cells now in the container. They are sorted because the order of the children
// need not follow the rows once cells are reused. The cast relies on the container holding nothing
// but cells.
std::vector<long> onScreen(eng::ui::TableView* table) {
    std::vector<long> out;
    for (Node* child : table->getContainer()->getChildren()) {
        out.push_back(static_cast<eng::ui::TableViewCell*>(child)->getRow());
    }
    std::sort(out.begin(), out.end());
    return out;
}
} // namespace

TEST_F(ui, TableViewReusesCellsAndFindsTappedOne) {
    Numbers numbers;
    auto* table = eng::ui::TableView::create(&numbers, Size{200, 200});
    table->setDelegate(&numbers);
    table->setRowOrder(eng::ui::TableView::RowOrder::TOP_DOWN);
    table->setContentOffset(table->lowestContainerOffset()); // show the top: cells 0 to 3
    scene->addChild(table);
    EXPECT_EQ(onScreen(table), (std::vector<long>{0, 1, 2, 3}));
    // Container y grows upwards, so with rows running top down row 0 is highest: 5000 - 50 = 4950.
    EXPECT_EQ(table->cellAtIndex(0)->getPosition(), Vec2(0, 100 * 50 - 50));

    // Scroll through the whole table a cell at a time: no more than a screenful (+1) is ever made.
    for (float y = table->lowestContainerOffset().y; y <= 0.0f; y += 25.0f) {
        // The offset goes from 200 - 5000 = -4800 up to 0 in steps of 25, half a cell. At every
        // other stop the view cuts through two rows and shows five, which is where the limit of 5
        // below comes from.
        table->setContentOffset({0, y});
        const auto cells = onScreen(table);
        ASSERT_FALSE(cells.empty());
        for (long idx : cells) {
            EXPECT_EQ(table->cellAtIndex(idx)->getPosition(), table->offsetFromIndex(idx));
        }
    }
    EXPECT_LE(numbers.made, 5);
    // The loop ends at offset 0, where the bottom of the container and so the last four rows are
    // in view.
    EXPECT_EQ(onScreen(table), (std::vector<long>{96, 97, 98, 99}));

    // A tap on the second cell from the top of the view.
    table->setContentOffset(table->lowestContainerOffset());
    // At offset -4800 the touch at y 120 falls on container y 4920, inside row 1, which spans 4900
    // to 4950. The finger shifts by only a pixel or two, and that still counts as a tap.
    drag({{100, 120}, {102, 121}});
    EXPECT_EQ(numbers.touched, (std::vector<long>{1}));
    // A drag is no tap.
    drag({{100, 120}, {100, 180}});
    EXPECT_EQ(numbers.touched.size(), 1u);

    // Removing a cell shifts the rest up; out-of-range updates do nothing.
    numbers.count = 99;
    table->setContentOffset(table->lowestContainerOffset());
    // The source already reports 99 rows when the table hears of the removal.
    table->removeCellAtIndex(0);
    EXPECT_EQ(onScreen(table), (std::vector<long>{0, 1, 2, 3}));
    // With 99 rows the last index is 98, so 99 and -1 are the nearest wrong values on either side.
    table->updateCellAtIndex(99);
    table->updateCellAtIndex(-1);
    EXPECT_EQ(onScreen(table), (std::vector<long>{0, 1, 2, 3}));
    numbers.count = 0;
    table->reloadData();
    EXPECT_TRUE(onScreen(table).empty());
    // Removing a row and reloading must reuse cells too, not create new ones.
    EXPECT_LE(numbers.made, 5);
}

TEST_F(ui, NineSlicePatchesStretchTheMiddleAndKeepCorners) {
    const Size picture{30, 30};
    // Insets 10 on every side stretched to 100 x 60.
    const auto patches = nineSlicePatches(picture, Rect{10, 10, 10, 10}, Size{100, 60});
    ASSERT_EQ(patches.size(), 9u);
    float area = 0.0f;
    for (const auto& p : patches) {
        area += p.destination.size.width * p.destination.size.height;
    }
    // The destination areas add up to the full 100 x 60, so no part of the target is left out or
    // covered twice.
    EXPECT_FLOAT_EQ(area, 6000.0f);
    // First patch: the picture's top-left corner at the node's top-left, unscaled.
    EXPECT_EQ(patches[0].source, Rect(0, 0, 10, 10));
    // Source rectangles count y down from the picture's top, destinations count it up from the
    // node's bottom. The top row is therefore at 0 in the source but at 60 - 10 = 50 in the node.
    EXPECT_EQ(patches[0].destination, Rect(0, 50, 10, 10));
    // The centre patch takes the rest.
    EXPECT_EQ(patches[4].source, Rect(10, 10, 10, 10));
    EXPECT_EQ(patches[4].destination, Rect(10, 10, 80, 40));
    // Bottom-right corner.
    EXPECT_EQ(patches[8].source, Rect(20, 20, 10, 10));
    EXPECT_EQ(patches[8].destination, Rect(90, 0, 10, 10));

    // Smaller than the caps: the caps shrink, the middle column goes.
    const auto squeezed = nineSlicePatches(picture, Rect{10, 10, 10, 10}, Size{10, 60});
    // Two caps of 10 don't fit into a width of 10, so each shrinks to 5 and nothing is left
    // between them. Three rows of two columns remain.
    EXPECT_EQ(squeezed.size(), 6u);
    // Only the width was short, so the cap keeps its height of 10.
    EXPECT_EQ(squeezed[0].destination, Rect(0, 50, 5, 10));

    // No insets: the middle third.
    EXPECT_EQ(effectiveCapInsets(Size{90, 60}, Rect{}), Rect(30, 20, 30, 20));
    // Insets beyond the picture are clamped into it.
    EXPECT_EQ(effectiveCapInsets(Size{30, 30}, Rect{20, 5, 50, 50}), Rect(20, 5, 10, 25));
    // A picture without size has nothing to cut, whatever the target size.
    EXPECT_TRUE(nineSlicePatches(Size{}, Rect{}, Size{10, 10}).empty());
}

TEST_F(ui, NineSliceKeepsBordersAtTwoSizes) {
    // 30 x 30: a 10-pixel red border around a green centre.
    Texture* texture = Texture::create();
    texture->initFromImage(picture(30, 30, [](int x, int y) {
        const bool border = x < 10 || x >= 20 || y < 10 || y >= 20;
        return border ? Rgba{255, 0, 0, 255} : Rgba{0, 255, 0, 255};
    }));
    // The counts below are exact, so the colours must not blend where stretched patches meet.
    texture->setPixelSampling();
    AtlasFrame* sheetFrame = AtlasFrame::createWithTexture(texture, Rect{0, 0, 30, 30});
    auto* nine = eng::ui::NineSliceSprite::createWithSpriteFrame(sheetFrame, Rect{10, 10, 10, 10});
    EXPECT_EQ(nine->getContentSize(), Size(30, 30));
    nine->setAnchorPoint({0, 0});
    nine->setPosition(4, 4);
    scene->addChild(nine);
    for (const Size size : {Size{60, 40}, Size{110, 90}}) {
        nine->setPreferredSize(size);
        Image* image = frame();
        const int w = static_cast<int>(size.width), h = static_cast<int>(size.height);
        // Two borders of 10 come off each side: 60 x 40 leaves 40 x 20 = 800 green pixels, and 110
        // x 90 leaves 90 x 70 = 6300.
        EXPECT_EQ(count(image, {0, 255, 0, 255}, 0, 0, kWidth, kHeight), (w - 20) * (h - 20)) << w;
        // The same count within the box where the centre should be, from 4 + 10 = 14 up to 10
        // short of the far edge. It shows that the green is in the right place, not just present
        // in the right amount.
        EXPECT_EQ(count(image, {0, 255, 0, 255}, 14, 14, 4 + w - 10, 4 + h - 10), (w - 20) * (h - 20)) << w;
        // Whatever isn't centre must be border: 2400 - 800 = 1600 red pixels at the first size.
        EXPECT_EQ(count(image, {255, 0, 0, 255}, 0, 0, kWidth, kHeight), w * h - (w - 20) * (h - 20)) << w;
    }
    // A frame that is missing gives an empty nine-slice, not a crash.
    auto* empty = eng::ui::NineSliceSprite::createWithSpriteFrameName("tankuang_2.png", Rect{1, 1, 1, 1});
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getTexture(), nullptr);
    empty->setPreferredSize({50, 50});
    scene->addChild(empty);
    // Nothing is counted here; drawing the empty node just has to work.
    frame();
}

namespace {
// A solid frame in the sprite-frame cache.
void addSolidFrame(HeadlessScene&, const std::string& name, int w, int h, const Rgba& colour) {
    // The cast comes first so that the whole product is computed as size_t and not as int.
    std::vector<uint8_t> pixels(static_cast<std::size_t>(w) * h * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = colour.r;
        pixels[i + 1] = colour.g;
        pixels[i + 2] = colour.b;
        pixels[i + 3] = colour.a;
    }
    Image* image = Image::create();
    image->initFromPixels(pixels.data(), w, h, false);
    Texture* texture = Texture::create();
    texture->initFromImage(image);
    // Buttons and sprites look the frame up by this name, so a case has to call this before
    // creating them.
    FrameAtlas::getInstance().addFrame(AtlasFrame::createWithTexture(texture, Rect(0, 0, w, h)), name);
}
constexpr Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255};
} // namespace

TEST_F(ui, ButtonShowsItsPictureByStateAndReportsTouches) {
    addSolidFrame(*this, "btn_n.png", 40, 20, kRed);
    addSolidFrame(*this, "btn_p.png", 40, 20, kGreen);
    addSolidFrame(*this, "btn_d.png", 40, 20, kBlue);
    auto* button =
        eng::ui::Button::create("btn_n.png", "btn_p.png", "btn_d.png", Widget::PictureSource::Atlas);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getContentSize(), Size(40, 20));
    EXPECT_NE(button->getNormalSprite(), button->getPressedSprite());
    button->setPosition(64, 64);
    button->setTouchCallback([this](RefCounted*, TouchType type) { events.push_back(name(type)); });
    scene->addChild(button);
    // The whole picture at its own size, 40 x 20 = 800 pixels.
    EXPECT_EQ(count(frame(), kRed, 0, 0, kWidth, kHeight), 800);

    input.touchDown(0, pixel({64, 64}));
    EXPECT_EQ(count(frame(), kGreen, 0, 0, kWidth, kHeight), 800);
    // The button ends at x 64 + 20 = 84, so 120 is clearly outside.
    input.touchMove(0, pixel({120, 64})); // slid off: normal again
    EXPECT_EQ(count(frame(), kRed, 0, 0, kWidth, kHeight), 800);
    input.touchUp(0, pixel({120, 64}));
    EXPECT_EQ(events, (std::vector<std::string>{"began", "moved", "canceled"}));

    // Zoom while pressed.
    button->setPressZoomEnabled(true);
    button->setPressZoom(0.5f);
    input.touchDown(0, pixel({64, 64}));
    // The zoom is added to the normal scale: 1 + 0.5 turns 40 x 20 into 60 x 30.
    EXPECT_EQ(count(frame(), kGreen, 0, 0, kWidth, kHeight), 60 * 30);
    input.touchUp(0, pixel({64, 64}));
    // The zoom sits on the shown picture, not on the button, and has to be gone after the release.
    EXPECT_EQ(button->getShownSprite()->getScale(), 1.0f);

    // Disabled: the disabled picture as it is, and no touches.
    events.clear();
    button->setEnabled(false);
    EXPECT_EQ(count(frame(), kBlue, 0, 0, kWidth, kHeight), 800);
    input.touchDown(0, pixel({64, 64}));
    input.touchUp(0, pixel({64, 64}));
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(count(frame(), kBlue, 0, 0, kWidth, kHeight), 800);

    // Reloading with one picture for all three states (a tray tool in use).
    button->setPictures("btn_n.png", "btn_n.png", "btn_n.png", Widget::PictureSource::Atlas);
    EXPECT_EQ(count(frame(), kRed, 0, 0, kWidth, kHeight), 800);
}

TEST_F(ui, ButtonChildrenDrawAboveOrBelowItsPicture) {
    addSolidFrame(*this, "btn_n.png", 40, 20, kRed);
    addSolidFrame(*this, "cover.png", 10, 10, kWhite);
    auto* button = eng::ui::Button::create("btn_n.png", "", "", Widget::PictureSource::Atlas);
    button->setPosition(64, 64);
    scene->addChild(button);
    Sprite* above = Sprite::createWithSpriteFrameName("cover.png");
    above->setPosition(10, 10); // over the picture's left part
    button->addChild(above, 10);
    Sprite* below = Sprite::createWithSpriteFrameName("cover.png");
    // Positions count from the button's lower left corner, which is at 44, 54 on screen. This
    // cover lies wholly behind the picture and must not show at all.
    below->setPosition(30, 10); // under its right part
    button->addChild(below, -1);
    Image* image = frame();
    EXPECT_EQ(count(image, kWhite, 0, 0, kWidth, kHeight), 100);
    // The left half of the button, where the upper cover sits; no white may turn up elsewhere.
    EXPECT_EQ(count(image, kWhite, 44, 54, 64, 74), 100);
    // 800 less the 100 pixels hidden by the upper cover.
    EXPECT_EQ(count(image, kRed, 0, 0, kWidth, kHeight), 700);

    // A missing picture gives an empty button that still takes its place.
    auto* empty = eng::ui::Button::create("missing.png", "", "", Widget::PictureSource::Atlas);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getContentSize(), Size(0, 0));
}

TEST_F(ui, ScrollViewClipsToItsBoxWhenAsked) {
    addSolidFrame(*this, "wide.png", 100, 100, kGreen);
    auto* view = eng::ui::ScrollView::create(Size{40, 30});
    view->setTouchEnabled(false);
    view->setPosition(20, 20);
    Sprite* content = Sprite::createWithSpriteFrameName("wide.png");
    // With its lower left corner at the container's origin, the picture fills the view's box and
    // sticks out at the top and right.
    content->setAnchorPoint({0, 0});
    view->addChild(content);
    scene->addChild(view);
    EXPECT_EQ(count(frame(), kGreen, 0, 0, kWidth, kHeight), 40 * 30);
    view->setClippingEnabled(false);
    EXPECT_EQ(count(frame(), kGreen, 0, 0, kWidth, kHeight), 100 * 100);
    // The clip follows the view when it moves.
    view->setClippingEnabled(true);
    view->setPosition(60, 70);
    // Counts only inside the view's new box, 60 to 100 by 70 to 100, which has to be completely
    // green.
    EXPECT_EQ(count(frame(), kGreen, 60, 70, 100, 100), 40 * 30);
}

TEST_F(ui, SkinButtonZoomsAndReportsTouchUpInside) {
    using eng::ui::SkinButton;
    addSolidFrame(*this, "ctl_n.png", 40, 20, kRed);
    addSolidFrame(*this, "ctl_h.png", 40, 20, kGreen);
    SkinButton* button = SkinButton::create(Sprite::createWithSpriteFrameName("ctl_n.png"),
                                            Sprite::createWithSpriteFrameName("ctl_h.png"));
    EXPECT_EQ(button->getContentSize(), Size(40, 20));
    button->setPosition(64, 64);
    scene->addChild(button);
    int tapped = 0;
    std::vector<SkinButton::EventType> seen;
    button->setReleasedInsideCallback([&](SkinButton*) { ++tapped; });
    button->setControlCallback([&](SkinButton*, SkinButton::EventType e) { seen.push_back(e); });

    input.touchDown(0, pixel({64, 64}));
    EXPECT_FLOAT_EQ(button->getScale(), 1.1f);
    // The whole button is scaled here, so the picture covers 40 * 1.1 by 20 * 1.1 pixels.
    EXPECT_EQ(count(frame(), kGreen, 0, 0, kWidth, kHeight), 44 * 22);
    input.touchUp(0, pixel({64, 64}));
    EXPECT_FLOAT_EQ(button->getScale(), 1.0f);
    EXPECT_EQ(tapped, 1);

    input.touchDown(0, pixel({64, 64}));
    input.touchMove(0, pixel({120, 120}));
    input.touchUp(0, pixel({120, 120}));
    EXPECT_EQ(tapped, 1);
    using E = SkinButton::EventType;
    // The first tap gives the first two events, the slide off the button the other three. Leaving
    // the button is reported before the release outside it.
    EXPECT_EQ(seen, (std::vector<E>{E::PRESSED, E::RELEASED_INSIDE, E::PRESSED, E::DRAG_OUTSIDE,
                                    E::RELEASED_OUTSIDE}));

    // Leaving the scene mid-press clears the highlight and the zoom.
    button->retain();
    // The extra reference taken just before keeps the button alive once detach takes it out of the
    // scene, so its state can still be read; the release below gives that reference back.
    input.touchDown(0, pixel({64, 64}));
    button->detach();
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_FLOAT_EQ(button->getScale(), 1.0f);
    // The finger goes up after the button has left the scene, and this must not count as a tap.
    input.touchUp(0, pixel({64, 64}));
    button->release();

    // Zoom off and disabled.
    SkinButton* plain = SkinButton::create(Sprite::createWithSpriteFrameName("ctl_n.png"));
    plain->setZoomOnTouchDown(false);
    plain->setPosition(64, 64);
    plain->setReleasedInsideCallback([&](SkinButton*) { ++tapped; });
    scene->addChild(plain);
    input.touchDown(0, pixel({64, 64}));
    EXPECT_FLOAT_EQ(plain->getScale(), 1.0f);
    EXPECT_EQ(count(frame(), kRed, 0, 0, kWidth, kHeight), 800); // no highlighted picture: the normal one
    input.touchUp(0, pixel({64, 64}));
    // One tap from the first button and one from this one. It also shows that the release after
    // detaching added none.
    EXPECT_EQ(tapped, 2);
    plain->setEnabled(false);
    input.touchDown(0, pixel({64, 64}));
    input.touchUp(0, pixel({64, 64}));
    EXPECT_EQ(tapped, 2);
}

TEST_F(ui, TableViewLayoutsPlaceCellsAlongTheirAxis) {
    using Table = eng::ui::TableView;
    struct Case {
        const char* what;
        Table::Direction direction;
        Table::RowOrder order;
        Vec2 cell2;       // where cell 2 sits
        Vec2 pointInCell; // a container point inside cell 2
    };
    // 10 cells of 200 x 50 in a 200 x 200 view (horizontal: 200 wide each, container 2000 x 200).
    const Case cases[] = {
        {"bottom-up", Table::Direction::VERTICAL, Table::RowOrder::BOTTOM_UP, {0, 100}, {10, 120}},
        {"top-down", Table::Direction::VERTICAL, Table::RowOrder::TOP_DOWN, {0, 350}, {10, 370}},
        {"horizontal", Table::Direction::HORIZONTAL, Table::RowOrder::TOP_DOWN, {400, 0}, {410, 10}},
    };
    for (const Case& c : cases) {
        Numbers numbers;
        numbers.count = 10;
        Table* table = Table::create(&numbers, Size{200, 200});
        table->setDirection(c.direction);
        table->setRowOrder(c.order);
        // Comes after both setters, so that the cells are laid out for the new direction and
        // order.
        table->reloadData();
        // Bottom up, two cells lie below: 2 * 50 = 100. Top down it is 500 - 3 * 50 = 350.
        // Horizontally it is 2 * 200 = 400, and the row order makes no difference.
        EXPECT_EQ(table->offsetFromIndex(2), c.cell2) << c.what;
        // The reverse lookup has to accept a point anywhere in the cell, not just its corner.
        EXPECT_EQ(table->indexFromOffset(c.pointInCell), 2) << c.what;
        // A point before the start of the container belongs to no cell and must not be rounded to
        // cell 0.
        EXPECT_EQ(table->indexFromOffset({-5, -5}), -1) << c.what;
    }
}

// The card carousel under a finger: where it comes to rest after a drag, a fast swipe or a tap, which card it
// reports and how often.
#include "SceneTestSupport.h"

#include "game/menus/CoverView.h"

#include "engine/scene/Scene.h"
#include "engine/sprites/Sprite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A box of 600 x 200 at (84, 500) with seven 100 x 100 cards 120 apart; card 2 starts in the middle, so
// cards 0 to 4 show and 5 and 6 lie beyond the box's right edge.
constexpr float kBoxX = 84.0f;
constexpr float kBoxY = 500.0f;
constexpr float kBoxWidth = 600.0f;
constexpr float kBoxHeight = 200.0f;
constexpr float kMiddleX = kBoxX + kBoxWidth / 2.0f;
constexpr float kRowY = kBoxY + kBoxHeight / 2.0f;
constexpr float kSpacing = 120.0f;
constexpr int kCards = 7;

class CarouselFixture : public gametest::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        addFrame("card.png", 100, 100);
        scene = eng::Scene::create();
        runScene(scene);
    }

    CoverView* makeView(float spacing = kSpacing, float scaleStep = 0.0f, int start = 2, int cards = kCards) {
        CoverView* view = CoverView::create({0.0f, 0.0f, kBoxWidth, kBoxHeight},
                                            {kBoxWidth * 3.0f, kBoxHeight}, spacing, scaleStep);
        view->setIsHorizontal(true);
        view->setPosition(kBoxX, kBoxY);
        for (int i = 0; i < cards; ++i) {
            eng::Sprite* card = eng::Sprite::createWithSpriteFrameName("card.png");
            view->addCard(card, 1, 10 + i + 1);
            card->setScale(1.0f);
        }
        view->startMiddleIndex(start);
        view->addCardListener(false);
        view->setCardSelectedCallback([this](eng::Node* card, int index) {
            rests.push_back(index);
            restCards.push_back(card);
        });
        scene->addChild(view);
        frames();
        return view;
    }

    static float cardX(const CoverView* view, int index) {
        const eng::Node* card = view->getCardByIndex(index);
        const eng::Size size = card->getContentSize();
        return card->toWorld({size.width / 2.0f, size.height / 2.0f}).x;
    }

    // A slow drag: the finger moves in steps of a frame each, rests, then lifts (no flick).
    void drag(float fromX, float dx, int steps = 6) {
        touchDown({fromX, kRowY});
        frames();
        for (int i = 1; i <= steps; ++i) {
            touchMove({fromX + dx * static_cast<float>(i) / static_cast<float>(steps), kRowY});
            frames();
        }
        frames(5);
        touchUp({fromX + dx, kRowY});
        frames(30);
    }

    eng::Scene* scene = nullptr;
    std::vector<int> rests;
    std::vector<eng::Node*> restCards;
};
using carousel = CarouselFixture;

} // namespace

TEST_F(carousel, DragRestsOnTheNearestCardExactlyInTheMiddle) {
    struct Case {
        float fromX;
        float dx;
        int expected;
    };
    // From card 2: the row moved by dx brings card 2 - dx / 120 nearest; past the ends the end cards.
    const float left = kBoxX + 10.0f;
    const float right = kBoxX + kBoxWidth - 10.0f;
    const Case cases[] = {{kMiddleX, -50.0f, 2}, {kMiddleX, -70.0f, 3}, {kMiddleX, -250.0f, 4},
                          {kMiddleX, 130.0f, 1}, {left, 580.0f, 0},     {right, -580.0f, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        rests.clear();
        restCards.clear();
        CoverView* view = makeView();
        drag(c.fromX, c.dx);
        EXPECT_EQ(view->getCurCardIndex(), c.expected);
        EXPECT_NEAR(cardX(view, c.expected), kMiddleX, 0.01f);
        ASSERT_EQ(rests.size(), 1u);
        EXPECT_EQ(rests[0], c.expected);
        EXPECT_EQ(restCards[0], view->getCardByIndex(c.expected));
        view->detach();
    }
}

TEST_F(carousel, TieGoesToTheEarlierCardOnWholeUnits) {
    struct Case {
        float spacing;
        float dx;
        int expected;
    };
    const Case cases[] = {
        {120.0f, -60.0f, 2}, // cards 2 and 3 both 60 away
        {120.0f, 60.0f, 1},  // cards 1 and 2 both 60 away
        // 60.8 and 60.2 away: the same whole number, so the earlier card wins though 3 is nearer.
        {121.0f, -60.8f, 2},
        {121.0f, -61.2f, 3}, // 61 against 59
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        rests.clear();
        CoverView* view = makeView(c.spacing);
        view->adjustScrollView({c.dx, 0.0f});
        view->adjusetEndScrollView();
        frames(30);
        EXPECT_EQ(view->getCurCardIndex(), c.expected);
        EXPECT_NEAR(cardX(view, c.expected), kMiddleX, 0.01f);
        EXPECT_EQ(rests, std::vector<int>{c.expected});
        view->detach();
    }
}

TEST_F(carousel, SnapFindsCardsFartherAwayThanThirtyTwoBits) {
    // Cards 3 x 2^30 units apart: whole-number parts beyond any 32-bit integer.
    const float spacing = 3.0f * 1073741824.0f;
    CoverView* view = makeView(spacing, 0.0f, 0, 3);
    view->adjustScrollView({-2147483648.0f, 0.0f});
    view->adjusetEndScrollView();
    frames(30);
    EXPECT_EQ(view->getCurCardIndex(), 1);
    EXPECT_EQ(rests, std::vector<int>{1});
    EXPECT_LT(std::fabs(cardX(view, 1) - kMiddleX), spacing * 1e-6f);
}

TEST_F(carousel, TapBringsTheCardToTheMiddle) {
    struct Case {
        int tapped;
    };
    // Card 2 is already in the middle: it stays and is reported again.
    const Case cases[] = {{0}, {1}, {2}, {3}, {4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tapped);
        rests.clear();
        CoverView* view = makeView();
        tap({cardX(view, c.tapped), kRowY});
        frames(30);
        EXPECT_EQ(view->getCurCardIndex(), c.tapped);
        EXPECT_NEAR(cardX(view, c.tapped), kMiddleX, 0.01f);
        EXPECT_EQ(rests, std::vector<int>{c.tapped});
        view->detach();
    }
}

TEST_F(carousel, TapRulesAroundTheFinger) {
    // A card the clip hides (card 5 lies right of the box) takes no tap.
    CoverView* view = makeView();
    const float hidden = cardX(view, 5);
    ASSERT_GT(hidden - 50.0f, kBoxX + kBoxWidth);
    tap({hidden, kRowY});
    frames(30);
    EXPECT_EQ(view->getCurCardIndex(), 2);
    EXPECT_TRUE(rests.empty());

    // A drag that ends 4 units from the last rest is still a tap on the card under the finger.
    const float card3 = cardX(view, 3);
    touchDown({card3, kRowY});
    frames();
    touchMove({card3 - 4.0f, kRowY});
    frames(5);
    touchUp({card3 - 4.0f, kRowY});
    frames(30);
    EXPECT_EQ(view->getCurCardIndex(), 3);
    EXPECT_EQ(rests, std::vector<int>{3});

    // 6 units is a drag: it snaps back to the nearest card, card 3.
    rests.clear();
    const float card4 = cardX(view, 4);
    touchDown({card4, kRowY});
    frames();
    touchMove({card4 - 6.0f, kRowY});
    frames(5);
    touchUp({card4 - 6.0f, kRowY});
    frames(30);
    EXPECT_EQ(view->getCurCardIndex(), 3);
    EXPECT_EQ(rests, std::vector<int>{3});
}

TEST_F(carousel, ReportsEachRestOnce) {
    CoverView* view = makeView();
    // A drag released, then caught again mid-snap and released: one rest.
    touchDown({kMiddleX, kRowY});
    frames();
    touchMove({kMiddleX - 100.0f, kRowY});
    frames(5);
    touchUp({kMiddleX - 100.0f, kRowY});
    frames(3);
    touchDown({kMiddleX, kRowY});
    frames();
    touchMove({kMiddleX - 30.0f, kRowY});
    frames(5);
    touchUp({kMiddleX - 30.0f, kRowY});
    frames(30);
    EXPECT_EQ(rests, std::vector<int>{3});

    // A tap during a short snap takes over that snap: one rest, on the tapped card.
    rests.clear();
    view->adjustScrollView({-3.0f, 0.0f});
    view->adjusetEndScrollView();
    frames();
    tap({cardX(view, 1), kRowY});
    frames(30);
    EXPECT_EQ(rests, std::vector<int>{1});

    // Drags and taps during a tap's slide are ignored.
    rests.clear();
    tap({cardX(view, 3), kRowY});
    tap({cardX(view, 0), kRowY});
    frames(30);
    EXPECT_EQ(rests, std::vector<int>{3});
}

TEST_F(carousel, FollowsTheFingerAndAFlickRestsOnTheNearestCard) {
    CoverView* view = makeView();
    const float start = cardX(view, 2);
    touchDown({kMiddleX, kRowY});
    frames();
    // Only the row's axis follows.
    touchMove({kMiddleX - 37.0f, kRowY + 40.0f});
    frames();
    EXPECT_NEAR(cardX(view, 2), start - 37.0f, 0.01f);
    const eng::Node* card = view->getCardByIndex(2);
    EXPECT_NEAR(card->toWorld({50.0f, 50.0f}).y, kRowY, 0.01f);
    frames(5);
    touchUp({kMiddleX - 37.0f, kRowY + 40.0f});
    frames(30);
    EXPECT_EQ(view->getCurCardIndex(), 2);

    // Fast swipes lift with the finger still moving: the row does not glide on, it rests on the card
    // nearest the middle where the finger let go, exactly there, reported once.
    struct Case {
        float dx;     // the whole swipe
        int frames;   // its length, one move a frame
        int expected; // from card 2
    };
    const Case cases[] = {{-300.0f, 6, 4}, {300.0f, 6, 0}, {-120.0f, 3, 3}, {-170.0f, 2, 3}, {-190.0f, 2, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        view->startMiddleIndex(2);
        frames();
        rests.clear();
        const float fromX = c.dx < 0.0f ? kMiddleX + 150.0f : kMiddleX - 150.0f;
        touchDown({fromX, kRowY});
        frames();
        for (int i = 1; i <= c.frames; ++i) {
            touchMove({fromX + c.dx * static_cast<float>(i) / static_cast<float>(c.frames), kRowY});
            frames();
        }
        touchUp({fromX + c.dx, kRowY});
        frames(60);
        EXPECT_EQ(view->getCurCardIndex(), c.expected);
        EXPECT_NEAR(cardX(view, c.expected), kMiddleX, 0.01f);
        EXPECT_EQ(rests, std::vector<int>{c.expected});
    }
}

TEST_F(carousel, StartIndexPutsThatCardInTheMiddle) {
    struct Case {
        int index;
        int expected; // outside the cards only the offset resets: card 2 stays in the middle
    };
    const Case cases[] = {{0, 0}, {3, 3}, {6, 6}, {-1, 2}, {7, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        CoverView* view = makeView();
        view->adjustScrollView({-55.0f, 0.0f});
        view->startMiddleIndex(c.index);
        EXPECT_EQ(view->getScrollView()->getContentOffset(), eng::Vec2(0.0f, 0.0f));
        EXPECT_EQ(view->getCurCardIndex(), c.expected);
        EXPECT_NEAR(cardX(view, c.expected), kMiddleX, 0.01f);
        view->detach();
    }
}

TEST_F(carousel, ScalesCardsOnlyForWholeScaleSteps) {
    struct Case {
        float scaleStep;
        float middleScale;
        float neighbourScale;
    };
    // Steps between -1 and 1 switch scaling off: the cards keep the scale their user gave them.
    const Case cases[] = {{0.2f, 1.0f, 1.0f}, {-0.5f, 1.0f, 1.0f}, {1.0f, 1.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scaleStep);
        CoverView* view = makeView(kSpacing, c.scaleStep);
        drag(kMiddleX, -kSpacing);
        EXPECT_EQ(view->getCurCardIndex(), 3);
        EXPECT_NEAR(view->getCardByIndex(3)->getScale(), c.middleScale, 1e-4f);
        EXPECT_NEAR(view->getCardByIndex(4)->getScale(), c.neighbourScale, 1e-4f);
        if (c.scaleStep >= 1.0f) {
            EXPECT_GT(view->getCardByIndex(3)->getDrawOrder(), view->getCardByIndex(4)->getDrawOrder());
        }
        view->detach();
    }
}

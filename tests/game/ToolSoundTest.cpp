// A tool's sound while it works on the hand: a soft repeat no more often than every 0.4 s, silence off
// the hand, and the sound stops when the tool goes home.
#include "LevelTestSupport.h"

#include "game/levels/LevelOneLayer.h"

#include "engine/audio/AudioEngine.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace gametest;

namespace {

constexpr int kSoap = 11;
constexpr double kRepeatSeconds = 0.4;
constexpr double kFrameSeconds = 1.0 / 60.0;

class toolsound : public LevelFixture {
protected:
    bool drawsFrames() const override { return false; }
    void SetUp() override {
        LevelFixture::SetUp();
        // Long enough that every play is still sounding when counted.
        writeSilentWav(resources.path() / "audio/tool_soap.wav", 3.0f);
        previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(resources.path());
        eng::AudioEngine::destroyInstance();
    }
    void TearDown() override {
        eng::AudioEngine::destroyInstance();
        std::filesystem::current_path(previousFolder);
        LevelFixture::TearDown();
    }
    std::size_t sounding() const { return eng::AudioEngine::getInstance().getActiveEffectCount(); }
    // Picks the soap and moves it along a row of the hand, one move a frame.
    void rubRow(float fy, int moves) {
        for (int i = 0; i <= moves; ++i) {
            touchMove(handPoint(0.2f + 0.6f * static_cast<float>(i) / static_cast<float>(moves), fy));
            frames();
        }
    }

    std::filesystem::path previousFolder;
};

} // namespace

TEST_F(toolsound, SoapSoundsSoftlyRepeatedWhileItRubsTheHandAndStopsAtHome) {
    ASSERT_NE(startLevelOne(), nullptr);
    ASSERT_TRUE(eng::AudioEngine::getInstance().isDeviceOpen());
    touchDown(trayPoint(kSoap));
    frames();
    // Over the bar, below the hand: the soap does not work yet.
    touchMove(trayPoint(kSoap) + eng::Vec2{0.0f, 20.0f});
    frames();
    EXPECT_EQ(sounding(), 0u);

    const int moves = 40;
    rubRow(0.5f, moves);
    const auto expected =
        static_cast<std::size_t>(1 + static_cast<int>(moves * kFrameSeconds / kRepeatSeconds));
    EXPECT_EQ(sounding(), expected) << "once on reaching the hand, then every 0.4 s, not every move";

    touchUp(handPoint(0.8f, 0.5f));
    frames();
    EXPECT_EQ(sounding(), 0u) << "sent home, the tool falls silent";
}

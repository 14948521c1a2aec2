/*
 * Spreads the capture of a node over frames with a small state machine driven by step. After the
 * two phases that make the GL objects, each step first reads the bands that are old enough, then
 * draws the next one. Two counters, m_drawnBands and m_readBands, carry the progress; reading
 * never passes drawing. The node and its hold are given up after the last draw, the texture after
 * the last read.
 */
#include "engine/sprites/BandedCapture.h"

#include "engine/node/Node.h"
#include "engine/render/Texture.h"
#include "engine/scene/Stage.h"
#include "engine/sprites/RenderTexture.h"

#include <algorithm>
#include <cstring>

namespace eng {

namespace {
// A band drawn in frame F is read in frame F + 2: by then the frame that drew it has ended.
constexpr uint64_t kReadAfterFrames = 2;
} // namespace

RefPtr<BandedCapture> BandedCapture::create(Node& node, int width, int height, int bandPixels) {
    if (width <= 0 || height <= 0) {
        return nullptr;
    }
    // With width 1920, height 1080 and bandPixels 500000 this gives 260 rows. The band count
    // rounds up to 5, and rowsOf cuts the last band to the 40 rows left. The clamp keeps at least
    // one row when bandPixels is smaller than the width.
    const int bandRows = std::clamp(std::max(bandPixels, 1) / width, 1, height);
    return RefPtr<BandedCapture>::adopt(new BandedCapture(node, width, height, bandRows));
}

BandedCapture::BandedCapture(Node& node, int width, int height, int bandRows)
    : m_node(&node)
    , m_hold(std::make_unique<SubtreeHold>(node))
    , m_width(width)
    , m_height(height)
    , m_bandRows(bandRows)
    , m_bandCount((height + bandRows - 1) / bandRows)
    , m_drawnInFrame(static_cast<std::size_t>(m_bandCount), 0)
    , m_lastStepFrame(Stage::getInstance().getTotalFrames()) {
    // Only the node; its GL objects come in the next frames.
    m_texture = RenderTexture::create(width, height);
}

BandedCapture::~BandedCapture() = default;

int BandedCapture::rowsOf(int band) const {
    return std::min(m_bandRows, m_height - firstRowOf(band));
}

void BandedCapture::step() {
    const uint64_t frame = Stage::getInstance().getTotalFrames();
    // m_lastStepFrame starts as the frame of creation, so a step in that same frame does nothing
    // and the first phase falls in a later one.
    if (frame == m_lastStepFrame || isComplete()) {
        return;
    }
    m_lastStepFrame = frame;
    switch (m_phase) {
    case Phase::MakeTexture:
        if (m_texture) {
            // The name itself is not needed; asking for it makes the texture in this frame.
            m_texture->getTexture()->getName();
        }
        m_phase = Phase::MakeFramebuffer;
        return;
    case Phase::MakeFramebuffer:
        if (m_texture) {
            // An empty begin and end pair makes the framebuffer without drawing the node yet.
            m_texture->begin();
            m_texture->end();
        }
        m_phase = Phase::Bands;
        return;
    case Phase::Bands:
        // With a step every frame, 5 bands drawn in frames 10 to 14 are read in frames 12 to 16.
        readDueBands(frame);
        if (!isDrawn()) {
            drawNextBand(frame);
        }
        if (isComplete()) {
            m_texture = nullptr;
        }
        return;
    }
}

void BandedCapture::drawNextBand(uint64_t frame) {
    const int band = m_drawnBands;
    if (m_texture) {
        m_hold->drawAsHeld([&] {
            m_texture->begin();
            m_texture->drawNodeInRows(m_node.get(), firstRowOf(band), rowsOf(band));
            m_texture->end();
        });
    }
    // Recorded even without a texture, so the capture still completes; readDueBands then fills the
    // rows with zeros.
    m_drawnInFrame[static_cast<std::size_t>(band)] = frame;
    if (++m_drawnBands == m_bandCount) {
        m_hold->release();
        m_node = nullptr;
    }
}

void BandedCapture::readDueBands(uint64_t frame) {
    const std::size_t rowBytes = static_cast<std::size_t>(m_width) * 4;
    if (!m_pixels) {
        m_pixels.reset(new uint8_t[rowBytes * static_cast<std::size_t>(m_height)]);
    }
    // Bands are read in the order drawn, so the first one too young ends the loop. After skipped
    // frames several may be due and are read in one step.
    while (m_readBands < m_drawnBands &&
           frame >= m_drawnInFrame[static_cast<std::size_t>(m_readBands)] + kReadAfterFrames) {
        const int band = m_readBands++;
        uint8_t* rows = m_pixels.get() + rowBytes * static_cast<std::size_t>(firstRowOf(band));
        if (!m_texture || !m_texture->readRows(firstRowOf(band), rowsOf(band), rows)) {
            std::memset(rows, 0, rowBytes * static_cast<std::size_t>(rowsOf(band)));
        }
    }
}

std::unique_ptr<uint8_t[]> BandedCapture::takeBottomUpPixels() {
    // Moving leaves m_pixels null, so a second call returns null as well.
    return isComplete() ? std::move(m_pixels) : nullptr;
}

} // namespace eng

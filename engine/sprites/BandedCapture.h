// BandedCapture: a picture of a node made over several frames, so that no frame draws or copies the
// whole picture. Making a full-screen render texture, drawing the node into it and reading it back in
// one go costs a frame as long as several ordinary ones.
//
// One step a frame: the texture is made in the first, its framebuffer in the next, then the node is
// drawn a band of rows a frame, and each band is read back two frames after it was drawn (where frames
// end on a fence, as headless, it is drawn by then; elsewhere the read only waits). The node is held
// still (SubtreeHold) from create until its last band is drawn, so every band shows it as it stood at
// create. step() may be called any number of times a frame; it does one frame's work once.
//
// The pixels come out as GL keeps them, bottom row first and premultiplied:
// Image::initFromBottomUpPixels turns them upright, on any thread. Bands are whole rows, at most
// bandPixels pixels each (at least one row).
// Ownership: owns the render texture, the hold and the pixels until they are taken.
#pragma once

#include "engine/base/RefCounted.h"
#include "engine/node/SubtreeHold.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace eng {

class Node;
class RenderTexture;

class BandedCapture : public RefCounted {
public:
    // A picture of width x height of node drawn with its own transform (as RenderTexture::drawNode).
    // Null for an empty size.
    static RefPtr<BandedCapture> create(Node& node, int width, int height, int bandPixels);
    ~BandedCapture() override;

    void step();
    // Every band drawn: the node is no longer held.
    bool isDrawn() const { return m_drawnBands == m_bandCount; }
    // Every band read back: the pixels are whole.
    bool isComplete() const { return m_readBands == m_bandCount; }
    int getBandCount() const { return m_bandCount; }
    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    // Once complete, width x height x 4 bytes (moved out); null before. Rows no renderer could give
    // are transparent.
    std::unique_ptr<uint8_t[]> takeBottomUpPixels();

private:
    enum class Phase { MakeTexture, MakeFramebuffer, Bands };

    BandedCapture(Node& node, int width, int height, int bandRows);
    void readDueBands(uint64_t frame);
    void drawNextBand(uint64_t frame);
    int firstRowOf(int band) const { return band * m_bandRows; }
    int rowsOf(int band) const;

    RefPtr<Node> m_node;
    RefPtr<RenderTexture> m_texture;
    std::unique_ptr<SubtreeHold> m_hold;
    int m_width = 0;
    int m_height = 0;
    int m_bandRows = 0;
    int m_bandCount = 0;
    int m_drawnBands = 0;
    int m_readBands = 0;
    Phase m_phase = Phase::MakeTexture;
    // The frame each band was drawn in.
    std::vector<uint64_t> m_drawnInFrame;
    uint64_t m_lastStepFrame = 0;
    // Left unfilled until each band is read: zeroing a full-screen picture in one frame costs too.
    std::unique_ptr<uint8_t[]> m_pixels;
};

} // namespace eng

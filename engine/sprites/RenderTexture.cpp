#include "engine/sprites/RenderTexture.h"

#include "engine/base/Log.h"
#include "engine/render/Framebuffer.h"
#include "engine/render/GLContext.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Image.h"
#include "engine/resources/ResourceFiles.h"
#include "engine/scene/Stage.h"

#include <vector>

namespace eng {

namespace {
// Callers give straight colours; the texture stores premultiplied ones.
RgbaF premultiplied(float r, float g, float b, float a) {
    return {r * a, g * a, b * a, a};
}
} // namespace

RenderTexture* RenderTexture::create(int width, int height) {
    auto* texture = new RenderTexture();
    if (!texture->initOfSize(width, height)) {
        delete texture;
        return nullptr;
    }
    texture->releaseAtFrameEnd();
    return texture;
}

RenderTexture::RenderTexture() = default;

RenderTexture::~RenderTexture() {
    if (_ownerRenderer) {
        _ownerRenderer->unregisterRenderTexture(this);
    }
    releaseFramebuffer();
}

bool RenderTexture::initOfSize(int width, int height) {
    if (!Node::init() || width <= 0 || height <= 0) {
        return false;
    }
    _width = width;
    _height = height;
    _texture = new Texture();
    _texture->release(); // the handle keeps the one reference
    _texture->initAsRenderTarget(width, height);
    _sprite = Sprite::createWithTexture(_texture.get());
    // Framebuffer rows run bottom-up while sprites map v = 0 to the top: flip to show it upright.
    _sprite->setFlippedY(true);
    _sprite->setPosition(width * 0.5f, height * 0.5f);
    setContentSize({static_cast<float>(width), static_cast<float>(height)});
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

void RenderTexture::adoptCurrentRenderer() {
    Renderer* renderer = Stage::getInstance().getRenderer();
    if (renderer == nullptr || renderer == _ownerRenderer) {
        return;
    }
    if (_ownerRenderer) {
        _ownerRenderer->unregisterRenderTexture(this);
    }
    _ownerRenderer = renderer;
    renderer->registerRenderTexture(this);
}

bool RenderTexture::ensureFramebuffer() {
    if (_framebuffer != 0 && _generation == GLContext::generation()) {
        // Same context: the framebuffer holds the contents, and they may change now.
        _texture->dropKeptContents();
        adoptCurrentRenderer();
        return true;
    }
    // A new context (or a first use): the old names, if any, died with the old context. The colour
    // texture makes itself again, transparent or with the contents kept for it.
    _framebuffer = 0;
    _depthStencil = 0;
    const GLuint colour = _texture->getName();
    if (colour == 0) {
        return false;
    }
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    FramebufferNames names;
    const GLenum status = createFramebufferWithDepthStencil(colour, _width, _height, names);
    _framebuffer = names.framebuffer;
    _depthStencil = names.depthStencil;
    _generation = GLContext::generation();
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        log("render texture: framebuffer incomplete (0x%x) for %dx%d", status, _width, _height);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
        releaseFramebuffer();
        return false;
    }
    // Only depth and stencil start empty; the colour is the texture's.
    glDisable(GL_SCISSOR_TEST);
    glStencilMask(0xff);
    glDepthMask(GL_TRUE);
    glClearStencil(0);
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    adoptCurrentRenderer();
    return true;
}

void RenderTexture::keepContents() {
    if (_framebuffer == 0 || _generation != GLContext::generation()) {
        // Nothing drawn in this context: what the texture kept (if anything) is still the latest.
        return;
    }
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    Bytes pixels(_texture->getByteSize());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    _texture->keepRenderTargetContents(std::move(pixels));
}

void RenderTexture::keepContentsAndForgetRenderer(Renderer* renderer) {
    if (renderer != _ownerRenderer) {
        return;
    }
    _ownerRenderer = nullptr;
    renderer->unregisterRenderTexture(this);
    keepContents();
}

void RenderTexture::forgetRenderer(Renderer* renderer) {
    if (renderer != _ownerRenderer) {
        return;
    }
    _ownerRenderer = nullptr;
    renderer->unregisterRenderTexture(this);
}

void RenderTexture::releaseFramebuffer() {
    if (_generation == GLContext::generation()) {
        if (_framebuffer) {
            glDeleteFramebuffers(1, &_framebuffer);
        }
        if (_depthStencil) {
            glDeleteRenderbuffers(1, &_depthStencil);
        }
    }
    _framebuffer = 0;
    _depthStencil = 0;
}

void RenderTexture::begin() {
    if (_drawing) {
        return;
    }
    Renderer* renderer = Stage::getInstance().getRenderer();
    if (renderer == nullptr || !ensureFramebuffer()) {
        return;
    }
    renderer->pushRenderTarget(_framebuffer, _width, _height,
                               Size(static_cast<float>(_width), static_cast<float>(_height)));
    _drawing = true;
    _drawingRenderer = renderer;
}

void RenderTexture::beginCleared(float r, float g, float b, float a) {
    begin();
    if (_drawing) {
        _drawingRenderer->clearCurrentTarget(premultiplied(r, g, b, a), true);
    }
}

void RenderTexture::end() {
    if (!_drawing) {
        return;
    }
    // Pops after executing everything queued for this texture.
    _drawingRenderer->popRenderTarget();
    _drawing = false;
    _drawingRenderer = nullptr;
    if (!Stage::getInstance().isDrawing()) {
        // Drawn while the app is away (input still handled): the context may go at any moment, and
        // the copy made on the way out no longer holds the latest.
        keepContents();
    }
}

void RenderTexture::clear(float r, float g, float b, float a) {
    if (_drawing) {
        _drawingRenderer->clearCurrentTarget(premultiplied(r, g, b, a), true);
        return;
    }
    beginCleared(r, g, b, a);
    end();
}

void RenderTexture::drawNode(Node* node) {
    if (node != nullptr && _drawing) {
        node->visit(*_drawingRenderer, Transform2D::identity());
    }
}

void RenderTexture::drawNodeInRows(Node* node, int firstRow, int rowCount) {
    if (node == nullptr || !_drawing || rowCount <= 0) {
        return;
    }
    _drawingRenderer->pushScissor(
        Rect(0.0f, static_cast<float>(firstRow), static_cast<float>(_width), static_cast<float>(rowCount)));
    node->visit(*_drawingRenderer, Transform2D::identity());
    _drawingRenderer->popScissor();
}

bool RenderTexture::readRows(int firstRow, int rowCount, uint8_t* bottomUp) {
    if (bottomUp == nullptr || firstRow < 0 || rowCount <= 0 || firstRow + rowCount > _height) {
        return false;
    }
    Renderer* renderer = _drawing ? _drawingRenderer : Stage::getInstance().getRenderer();
    if (renderer == nullptr || !ensureFramebuffer()) {
        return false;
    }
    if (_drawing) {
        renderer->flush();
    }
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, firstRow, _width, rowCount, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    return true;
}

RefPtr<Image> RenderTexture::copyToImage() {
    // Left transparent when nothing can be read (no renderer, no framebuffer).
    std::vector<uint8_t> bottomUp(static_cast<std::size_t>(_width) * _height * 4, 0);
    readRows(0, _height, bottomUp.data());
    auto image = RefPtr<Image>::adopt(new Image());
    image->initFromBottomUpPixels(bottomUp.data(), _width, _height, true);
    return image;
}

bool RenderTexture::writePng(const std::string& fileName, SaveCallback callback) {
    if (fileName.empty()) {
        return false;
    }
    const std::string fullPath = ResourceFiles::getInstance().getWritableFolder() + fileName;
    // Held until the save and its callback are done, even if only the frame pool owned it.
    RefPtr<RenderTexture> self(this);
    Stage::getInstance().addAfterDrawTask([self, fullPath, callback = std::move(callback)] {
        const RefPtr<Image> image = self->copyToImage();
        const bool written = image && image->writePng(fullPath);
        if (!written) {
            log("render texture: cannot save %s", fullPath.c_str());
            return;
        }
        if (callback) {
            callback(self.get(), fullPath);
        }
    });
    return true;
}

void RenderTexture::draw(Renderer& renderer, const Transform2D& transform) {
    if (_drawing) {
        // Drawing a texture into itself is undefined; skip it.
        return;
    }
    if (!ensureFramebuffer()) {
        return;
    }
    _sprite->visit(renderer, transform);
}

} // namespace eng

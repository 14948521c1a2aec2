/*
 * Measures how many target pixels the submitted quads cover after clipping, and charges them to
 * nodes. countQuads clips the two triangles of each quad and adds their area to an entry keyed by
 * the node's address; endFrame folds those entries into the running total and into a table keyed
 * by description text, then drops the addresses. Until endFrame runs, the current frame's work
 * shows in neither the total nor the contributors.
 */
#include "engine/sprites/PixelCounter.h"

#include "engine/node/Node.h"
#include "engine/sprites/RenderTexture.h"
#include "engine/sprites/Sprite.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace eng {

namespace {

constexpr int kAncestorsNamed = 2;

void add(PixelCounter::Work& work, PixelCounter::Kind kind, double pixels) {
    switch (kind) {
    case PixelCounter::Kind::Screen:
        work.screen += pixels;
        break;
    case PixelCounter::Kind::Offscreen:
        work.offscreen += pixels;
        break;
    case PixelCounter::Kind::Stencil:
        work.stencil += pixels;
        break;
    }
}

void addWork(PixelCounter::Work& into, const PixelCounter::Work& work) {
    into.screen += work.screen;
    into.offscreen += work.offscreen;
    into.stencil += work.stencil;
}

std::string className(const Node& node) {
    const char* mangled = typeid(node).name();
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, so the deleter must be std::free. When it fails,
    // the mangled name is used as it is.
    std::unique_ptr<char, decltype(&std::free)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                      &std::free);
    std::string name = status == 0 && plain ? plain.get() : mangled;
    // rfind from position 0 tests only the start of the name, so "eng::Sprite" becomes "Sprite"
    // while a namespace further inside is kept.
    if (name.rfind("eng::", 0) == 0) {
        name.erase(0, 5);
    }
    return name;
}

// One convex polygon clipped against one edge of the box (Sutherland-Hodgman), in place.
template <class Inside, class Cross>
void clipEdge(std::vector<Vec2>& polygon, Inside inside, Cross cross) {
    std::vector<Vec2> out;
    out.reserve(polygon.size() + 2);
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Vec2& a = polygon[i];
        const Vec2& b = polygon[(i + 1) % polygon.size()];
        const bool aIn = inside(a);
        const bool bIn = inside(b);
        if (aIn) {
            out.push_back(a);
        }
        // The crossing is computed only when the ends lie on different sides, so the divisor in
        // cross cannot be zero. Pushing it after a keeps the vertices in outline order, which the
        // area sum relies on.
        if (aIn != bIn) {
            out.push_back(cross(a, b));
        }
    }
    polygon.swap(out);
}

} // namespace

// An empty describer selects describe, so countQuads can call _describer without a check.
PixelCounter::PixelCounter(Describer describer)
    : _describer(describer ? std::move(describer) : Describer(&PixelCounter::describe)) {}

// Clips against the four sides in turn, each pass working on the polygon the last one left.
// Triangle (0,0), (4,0), (0,4) in a box from 0 to 2 on both axes becomes (0,0), (2,0), (2,2),
// (0,4) after x1, and after y1 the 2 x 2 square, area 4.
double PixelCounter::clippedTriangleArea(const Vec2& a, const Vec2& b, const Vec2& c, const PixelBox& box) {
    if (box.x1 <= box.x0 || box.y1 <= box.y0) {
        return 0.0;
    }
    std::vector<Vec2> p{a, b, c};
    auto atX = [](float x) {
        return [x](const Vec2& u, const Vec2& v) {
            const float t = (x - u.x) / (v.x - u.x);
            return Vec2{x, u.y + (v.y - u.y) * t};
        };
    };
    auto atY = [](float y) {
        return [y](const Vec2& u, const Vec2& v) {
            const float t = (y - u.y) / (v.y - u.y);
            return Vec2{u.x + (v.x - u.x) * t, y};
        };
    };
    clipEdge(
        p, [&](const Vec2& v) { return v.x >= box.x0; }, atX(box.x0));
    clipEdge(
        p, [&](const Vec2& v) { return v.x <= box.x1; }, atX(box.x1));
    clipEdge(
        p, [&](const Vec2& v) { return v.y >= box.y0; }, atY(box.y0));
    clipEdge(
        p, [&](const Vec2& v) { return v.y <= box.y1; }, atY(box.y1));
    // Shoelace sum over the outline, giving twice the signed area. The absolute value at the end
    // makes winding irrelevant, and a polygon clipped away entirely yields 0.
    double twice = 0.0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vec2& u = p[i];
        const Vec2& v = p[(i + 1) % p.size()];
        twice += static_cast<double>(u.x) * v.y - static_cast<double>(v.x) * u.y;
    }
    return std::abs(twice) / 2.0;
}

void PixelCounter::countQuads(const Quad* quads, std::size_t count, float scaleX, float scaleY,
                              const PixelBox& clip, Kind kind, const Node* source) {
    double pixels = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const Quad& q = quads[i];
        auto px = [&](const Vertex& v) {
            return Vec2{v.x * scaleX, v.y * scaleY};
        };
        const Vec2 bl = px(q.bl), br = px(q.br), tl = px(q.tl), tr = px(q.tr);
        // The two triangles the renderer draws.
        pixels += clippedTriangleArea(bl, br, tl, clip) + clippedTriangleArea(tl, br, tr, clip);
    }
    // The index stored for a new node is the size before the push, which is exactly where the push
    // puts its entry. The describer therefore runs once per node and frame, not once per call.
    auto [it, fresh] = _frameIndex.try_emplace(source, _frameWork.size());
    if (fresh) {
        _frameWork.push_back({source ? _describer(*source) : std::string("(no node)"), {}});
    }
    add(_frameWork[it->second].pixels, kind, pixels);
}

void PixelCounter::endFrame(int framePixels) {
    ++_frames;
    _framePixels = framePixels;
    for (const Contributor& c : _frameWork) {
        // Nodes with equal descriptions merge here, even within one frame.
        addWork(_byNode[c.node], c.pixels);
        addWork(_total, c.pixels);
    }
    // Addresses must not outlive the frame: a later node could be allocated at the same address
    // and inherit the wrong description.
    _frameWork.clear();
    _frameIndex.clear();
}

double PixelCounter::overdraw() const {
    return perFramePixels().screen;
}

PixelCounter::Work PixelCounter::perFramePixels() const {
    if (_frames == 0 || _framePixels <= 0.0) {
        return {};
    }
    // Uses the pixel count of the latest frame for all frames. For example, 3000 screen pixels
    // over 2 frames of 1000 pixels give 3000 / 2000 = 1.5.
    const double scale = 1.0 / (_frames * _framePixels);
    return {_total.screen * scale, _total.offscreen * scale, _total.stencil * scale};
}

std::vector<PixelCounter::Contributor> PixelCounter::contributors() const {
    std::vector<Contributor> list;
    list.reserve(_byNode.size());
    for (const auto& [node, work] : _byNode) {
        list.push_back({node, work});
    }
    std::sort(list.begin(), list.end(), [](const Contributor& a, const Contributor& b) {
        // Equal totals are ordered by text, so the result does not depend on the hash table's
        // order.
        return a.pixels.total() != b.pixels.total() ? a.pixels.total() > b.pixels.total() : a.node < b.node;
    });
    return list;
}

// Also discards work counted since the last endFrame. _framePixels may stay, because
// perFramePixels returns zeros while _frames is 0.
void PixelCounter::reset() {
    _frames = 0;
    _total = {};
    _frameIndex.clear();
    _frameWork.clear();
    _byNode.clear();
}

std::string PixelCounter::describe(const Node& node) {
    std::string text = className(node);
    if (!node.getName().empty()) {
        text += " \"" + node.getName() + "\"";
    }
    if (const auto* sprite = dynamic_cast<const Sprite*>(&node)) {
        std::string picture = sprite->getPictureName();
        // A sprite given a bare texture has no picture name, so the texture's source file stands
        // in.
        if (picture.empty() && sprite->getTexture()) {
            picture = sprite->getTexture()->getSourceFile();
        }
        if (!picture.empty()) {
            text += " " + picture;
        }
    } else if (const auto* texture = dynamic_cast<const RenderTexture*>(&node)) {
        text +=
            " " + std::to_string(texture->getPixelWidth()) + "x" + std::to_string(texture->getPixelHeight());
    }
    const Node* parent = node.getParent();
    // The walk goes from the nearest parent outwards and prepends, so the outermost comes first:
    // "A > B > Sprite" for a sprite in B in A.
    for (int i = 0; i < kAncestorsNamed && parent != nullptr; ++i, parent = parent->getParent()) {
        text = className(*parent) + " > " + text;
    }
    return text;
}

} // namespace eng

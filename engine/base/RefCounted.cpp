#include "engine/base/RefCounted.h"

#include <algorithm>
#include <cassert>

namespace eng {

RefCounted::~RefCounted() = default;

void RefCounted::retain() {
    assert(_referenceCount > 0 && "retain of a dead object");
    ++_referenceCount;
}

void RefCounted::release() {
    assert(_referenceCount > 0 && "release of a dead object");
    if (--_referenceCount == 0) {
        delete this;
    }
}

RefCounted* RefCounted::releaseAtFrameEnd() {
    FramePool::current().addObject(this);
    return this;
}

namespace {
std::vector<FramePool*>& poolStack() {
    // Never destroyed, so the process-long frame pool stays reachable through it (leak checkers) and pools
    // that die during static destruction still find it.
    static auto* stack = new std::vector<FramePool*>();
    return *stack;
}
} // namespace

FramePool::FramePool() {
    poolStack().push_back(this);
}

FramePool::~FramePool() {
    clear();
    auto& stack = poolStack();
    stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
}

void FramePool::addObject(RefCounted* object) {
    _objects.push_back(object);
}

void FramePool::clear() {
    if (_clearing) {
        return;
    }
    _clearing = true;
    // Releasing may releaseAtFrameEnd more objects (destructors creating temporaries); those wait for the
    // next drain.
    std::vector<RefCounted*> draining;
    draining.swap(_objects);
    for (RefCounted* object : draining) {
        object->release();
    }
    _clearing = false;
}

bool FramePool::contains(const RefCounted* object) const {
    return std::find(_objects.begin(), _objects.end(), object) != _objects.end();
}

FramePool& FramePool::current() {
    auto& stack = poolStack();
    if (stack.empty()) {
        // The frame pool lives for the whole process.
        static FramePool* framePool = new FramePool();
        (void)framePool;
    }
    return *stack.back();
}

} // namespace eng

#include "engine/base/Ref.h"

#include <algorithm>
#include <cassert>

namespace eng {

Ref::~Ref() = default;

void Ref::retain() {
    assert(_referenceCount > 0 && "retain of a dead object");
    ++_referenceCount;
}

void Ref::release() {
    assert(_referenceCount > 0 && "release of a dead object");
    if (--_referenceCount == 0) {
        delete this;
    }
}

Ref* Ref::autorelease() {
    AutoreleasePool::current().addObject(this);
    return this;
}

namespace {
std::vector<AutoreleasePool*>& poolStack() {
    // Never destroyed, so the process-long frame pool stays reachable through it (leak checkers) and pools
    // that die during static destruction still find it.
    static auto* stack = new std::vector<AutoreleasePool*>();
    return *stack;
}
} // namespace

AutoreleasePool::AutoreleasePool() {
    poolStack().push_back(this);
}

AutoreleasePool::~AutoreleasePool() {
    clear();
    auto& stack = poolStack();
    stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
}

void AutoreleasePool::addObject(Ref* object) {
    _objects.push_back(object);
}

void AutoreleasePool::clear() {
    if (_clearing) {
        return;
    }
    _clearing = true;
    // Releasing may autorelease more objects (destructors creating temporaries); those wait for the next
    // drain.
    std::vector<Ref*> draining;
    draining.swap(_objects);
    for (Ref* object : draining) {
        object->release();
    }
    _clearing = false;
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(_objects.begin(), _objects.end(), object) != _objects.end();
}

AutoreleasePool& AutoreleasePool::current() {
    auto& stack = poolStack();
    if (stack.empty()) {
        // The frame pool lives for the whole process.
        static AutoreleasePool* framePool = new AutoreleasePool();
        (void)framePool;
    }
    return *stack.back();
}

} // namespace eng

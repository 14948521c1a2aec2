// Intrusive reference counting, the frame pool and a retaining handle.
//
// Objects start with one reference owned by their creator. `releaseAtFrameEnd` hands that reference to the
// current pool, which releases it after the frame. The usual way to make an object is a static `create`
// that allocates, runs `init` and returns it released at frame end (see makeReleasedAtFrameEnd below).
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace eng {

class RefCounted {
public:
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;
    virtual ~RefCounted();

    void retain();
    // Deletes the object when the last reference goes.
    void release();
    // Hands one reference to the current frame pool; returns this.
    RefCounted* releaseAtFrameEnd();
    unsigned getReferenceCount() const { return _referenceCount; }

protected:
    RefCounted() = default;

private:
    unsigned _referenceCount = 1;
};

// Collects references and releases them all at once, after each frame.
class FramePool {
public:
    FramePool();
    ~FramePool();
    FramePool(const FramePool&) = delete;
    FramePool& operator=(const FramePool&) = delete;

    void addObject(RefCounted* object);
    // Releases every collected reference. Objects handed over while draining go into the next drain.
    void clear();
    bool contains(const RefCounted* object) const;
    std::size_t size() const { return _objects.size(); }

    // The innermost pool; there is always one (the frame pool).
    static FramePool& current();

private:
    std::vector<RefCounted*> _objects;
    bool _clearing = false;
};

// Keeps the object alive to the end of this frame: for a callback that removes the node it lives in.
inline void retainUntilFrameEnd(RefCounted* object) {
    if (object) {
        object->retain();
        object->releaseAtFrameEnd();
    }
}

// Allocates T, runs init(args...) and returns it released at frame end, or nullptr when init fails.
template <class T, class... Args>
T* makeReleasedAtFrameEnd(Args&&... args) {
    T* object = new T();
    if (!object->init(std::forward<Args>(args)...)) {
        delete object;
        return nullptr;
    }
    object->releaseAtFrameEnd();
    return object;
}

// Holds one reference to a RefCounted-derived object for as long as the handle lives.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* object)
        : _object(object) {
        retainObject();
    }
    RefPtr(const RefPtr& other)
        : _object(other._object) {
        retainObject();
    }
    RefPtr(RefPtr&& other) noexcept
        : _object(std::exchange(other._object, nullptr)) {}
    template <class U>
    RefPtr(const RefPtr<U>& other)
        : _object(other.get()) {
        retainObject();
    }
    ~RefPtr() { releaseObject(); }

    // Takes over a reference the caller already owns (a +1 result) without adding one.
    static RefPtr adopt(T* object) {
        RefPtr handle;
        handle._object = object;
        return handle;
    }

    RefPtr& operator=(T* object) {
        if (object != _object) {
            T* old = _object;
            _object = object;
            retainObject();
            if (old) {
                old->release();
            }
        }
        return *this;
    }
    RefPtr& operator=(const RefPtr& other) { return *this = other._object; }
    RefPtr& operator=(RefPtr&& other) noexcept {
        if (this != &other) {
            releaseObject();
            _object = std::exchange(other._object, nullptr);
        }
        return *this;
    }
    RefPtr& operator=(std::nullptr_t) {
        reset();
        return *this;
    }

    void reset() {
        T* old = std::exchange(_object, nullptr);
        if (old) {
            old->release();
        }
    }
    T* get() const { return _object; }
    T* operator->() const { return _object; }
    T& operator*() const { return *_object; }
    explicit operator bool() const { return _object != nullptr; }
    bool operator==(const T* object) const { return _object == object; }

private:
    void retainObject() {
        if (_object) {
            _object->retain();
        }
    }
    void releaseObject() {
        if (_object) {
            _object->release();
        }
    }
    T* _object = nullptr;
};

} // namespace eng

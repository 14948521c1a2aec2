// Intrusive reference counting, the autorelease pool and a retaining handle.
//
// Objects start with one reference owned by their creator. `autorelease` hands that reference to the
// current pool, which releases it after the frame. The usual way to make an object is a static `create`
// that allocates, runs `init` and returns it autoreleased (see makeAutoreleased below).
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace eng {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    // Deletes the object when the last reference goes.
    void release();
    // Hands one reference to the current autorelease pool; returns this.
    Ref* autorelease();
    unsigned getReferenceCount() const { return _referenceCount; }

protected:
    Ref() = default;

private:
    unsigned _referenceCount = 1;
};

// Collects references and releases them all at once, after each frame.
class AutoreleasePool {
public:
    AutoreleasePool();
    ~AutoreleasePool();
    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;

    void addObject(Ref* object);
    // Releases every collected reference. Objects autoreleased while draining go into the next drain.
    void clear();
    bool contains(const Ref* object) const;
    std::size_t size() const { return _objects.size(); }

    // The innermost pool; there is always one (the frame pool).
    static AutoreleasePool& current();

private:
    std::vector<Ref*> _objects;
    bool _clearing = false;
};

// Allocates T, runs init(args...) and returns it autoreleased, or nullptr when init fails.
template <class T, class... Args>
T* makeAutoreleased(Args&&... args) {
    T* object = new T();
    if (!object->init(std::forward<Args>(args)...)) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

// Holds one reference to a Ref-derived object for as long as the handle lives.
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

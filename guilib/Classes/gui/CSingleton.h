// CSingleton: one heap instance of T, made on the first getInstance and deleted by releaseInstance.
// The instance belongs to the class (static m_this); whoever ends the process calls releaseInstance.
// Main thread only.
#pragma once

#include <utility>

template <class T>
class CSingleton {
public:
    static T* getInstance() {
        if (m_this == nullptr) {
            m_this = new T();
        }
        return m_this;
    }
    // Deletes the instance (if any); the next getInstance makes a fresh one.
    static void releaseInstance() { delete std::exchange(m_this, nullptr); }
    static bool hasInstance() { return m_this != nullptr; }

    CSingleton(const CSingleton&) = delete;
    CSingleton& operator=(const CSingleton&) = delete;

protected:
    CSingleton() = default;
    ~CSingleton() = default;

    static inline T* m_this = nullptr;
};

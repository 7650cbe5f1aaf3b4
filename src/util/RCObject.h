#pragma once
// Intrusive, single-threaded reference counting for jointly owned objects.

#include <cstdint>

class RCObject {
public:
    virtual ~RCObject() = default;

    virtual void addRef() { ++mCount; }
    // Returns the remaining count while it is positive; at 0 or below the object deletes
    // itself (also when it was never held) and the result of deleteSelf is returned.
    virtual int release()
    {
        if (--mCount > 0)
            return mCount;
        return deleteSelf();
    }
    // Deletes the complete object; implemented by every concrete class.
    virtual int deleteSelf() = 0;

    int32_t refCount() const { return mCount; }

protected:
    RCObject() = default;
    RCObject(const RCObject&) : mCount(0) {}
    RCObject& operator=(const RCObject&) { return *this; }

private:
    int32_t mCount = 0;
};

// Implements deleteSelf for a concrete class T (deletes the whole object).
#define RCOBJECT_DELETE_SELF()        \
    int deleteSelf() override         \
    {                                 \
        delete this;                  \
        return 0;                     \
    }

template <class T>
class RCPtr {
public:
    RCPtr() = default;
    RCPtr(T* p) : mPtr(p) { acquire(); }
    RCPtr(const RCPtr& other) : mPtr(other.mPtr) { acquire(); }
    template <class U>
    RCPtr(const RCPtr<U>& other) : mPtr(other.get()) { acquire(); }
    ~RCPtr()
    {
        if (mPtr != nullptr)
            static_cast<RCObject*>(mPtr)->release();
    }

    RCPtr& operator=(const RCPtr& other)
    {
        if (mPtr != other.mPtr) {
            T* old = mPtr;
            mPtr = other.mPtr;
            acquire();
            if (old != nullptr)
                static_cast<RCObject*>(old)->release();
        }
        return *this;
    }

    // Takes the reference that a direct store into the pointer field did not take.
    void acquire()
    {
        if (mPtr != nullptr)
            static_cast<RCObject*>(mPtr)->addRef();
    }

    T* get() const { return mPtr; }
    T* operator->() const { return mPtr; }
    T& operator*() const { return *mPtr; }
    explicit operator bool() const { return mPtr != nullptr; }
    bool operator==(const RCPtr& other) const { return mPtr == other.mPtr; }

private:
    T* mPtr = nullptr;
};

#pragma once
// Lazily created process-wide managers, deleted in reverse order of creation at the
// normal end of the program.

#include <memory>
#include <vector>

class SingletonBase {
public:
    virtual ~SingletonBase() = default;

    static void registerInstance(SingletonBase* instance);
    // Deletes every registered manager, newest first.
    static void destroyAll();
};

template <class T>
class Singleton : public SingletonBase {
public:
    static T* instance()
    {
        if (sInstance == nullptr) {
            auto created = std::make_unique<T>(); // frees itself if the constructor throws
            SingletonBase* base = created.get();
            registerInstance(base);
            sInstance = created.release();
            sRegistered = base;
        }
        return sInstance;
    }

protected:
    Singleton() = default;
    // Forgets the instance, so that a getter called after the tear-down creates a new
    // manager instead of handing out a deleted one.
    ~Singleton() override
    {
        if (sRegistered == this) {
            sInstance = nullptr;
            sRegistered = nullptr;
        }
    }

private:
    static inline T* sInstance = nullptr;
    static inline const SingletonBase* sRegistered = nullptr;
};

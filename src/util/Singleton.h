#pragma once
// Lazily created process-wide managers, deleted in reverse order of creation at the
// normal end of the program.

#include <memory>
#include <vector>

class SingletonBase {
public:
    virtual ~SingletonBase() = default;

    static void registerInstance(SingletonBase* instance);
    // Deletes every registered manager, newest first. Instance getters must not be
    // called afterwards.
    static void destroyAll();
};

template <class T>
class Singleton : public SingletonBase {
public:
    static T* instance()
    {
        if (sInstance == nullptr) {
            auto created = std::make_unique<T>(); // frees itself if the constructor throws
            sInstance = created.release();
            registerInstance(sInstance);
        }
        return sInstance;
    }

protected:
    Singleton() = default;

private:
    static inline T* sInstance = nullptr;
};

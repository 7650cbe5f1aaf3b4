#pragma once
// Hands out small integer IDs for registered objects and maps them back. IDs run from
// the minimum up to the maximum, then wrap and search for the next free one.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "util/ErrorLog.h"

// A growable vector of pointers indexed by ID; null marks a free ID.
template <class ID, class T>
class IDVectorContainer {
public:
    T* lookup(ID id) const
    {
        if (id < 0 || static_cast<std::size_t>(id) >= mEntries.size())
            return nullptr;
        return mEntries[static_cast<std::size_t>(id)];
    }
    // Returns true when the ID was free before.
    bool insert(ID id, T* value)
    {
        const auto index = static_cast<std::size_t>(id);
        if (index >= mEntries.size())
            mEntries.resize(index + 1, nullptr);
        const bool wasFree = mEntries[index] == nullptr;
        mEntries[index] = value;
        return wasFree;
    }
    bool remove(ID id)
    {
        const auto index = static_cast<std::size_t>(static_cast<std::make_unsigned_t<ID>>(id));
        if (index >= mEntries.size() || mEntries[index] == nullptr)
            return false;
        mEntries[index] = nullptr;
        return true;
    }

private:
    std::vector<T*> mEntries;
};

// An ordered map from ID to pointer.
template <class ID, class T>
class IDMapContainer {
public:
    T* lookup(ID id) const
    {
        const auto found = mEntries.find(id);
        return found == mEntries.end() ? nullptr : found->second;
    }
    bool insert(ID id, T* value)
    {
        const bool wasFree = mEntries.find(id) == mEntries.end();
        mEntries[id] = value;
        return wasFree;
    }
    bool remove(ID id) { return mEntries.erase(id) != 0; }

private:
    std::map<ID, T*> mEntries;
};

template <class ID, class T, class Container = IDVectorContainer<ID, T>>
class IDManager {
public:
    // An ID that still has users although nothing is registered under it is held back.
    using HoldBack = bool (*)(ID id);

    IDManager(std::string name, ID minimum, ID maximum)
        : mName(std::move(name)), mMinimum(minimum), mLast(static_cast<ID>(minimum - 1)),
          mMaximum(maximum)
    {
    }

    void setHoldBack(HoldBack holdBack) { mHoldBack = holdBack; }

    // A free ID for the value, or minimum - 1 (nothing registered) when every ID is in use.
    ID tryCreate(T* value)
    {
        // Every ID of the range is tried once; counting the tries (rather than waiting for
        // the start ID to come round) also ends the search when the start lies outside it.
        const int32_t range = static_cast<int32_t>(mMaximum) - mMinimum + 1;
        for (int32_t tries = 0; tries < range; ++tries) {
            if (mLast < mMaximum) {
                ++mLast;
            } else {
                mLast = mMinimum;
                if (ErrorLog::isEnabled('e'))
                    ErrorLog::writeLine("IDManager(" + mName + ")::create: ID has wrapped from " +
                                        std::to_string(mMaximum) + " to " +
                                        std::to_string(mMinimum) + "; entering search mode");
            }
            if (isFree(mLast)) {
                insert(mLast, value);
                return mLast;
            }
        }
        return static_cast<ID>(mMinimum - 1);
    }

    // As tryCreate, for IDs that nothing outside the program can use up: a full space is fatal.
    ID create(T* value)
    {
        const ID id = tryCreate(value);
        if (id >= mMinimum)
            return id;
        fatalError("%s", ("IDManager(" + mName + ")::create: ID space (" +
                          std::to_string(mMinimum) + " to " + std::to_string(mMaximum) +
                          ") entirely consumed!!")
                             .c_str());
    }

    T* lookup(ID id) const { return mContainer.lookup(id); }
    // As lookup, for callers that know the ID is registered: an unregistered one is reported.
    T* find(ID id) const
    {
        T* found = mContainer.lookup(id);
        if (found == nullptr)
            ErrorLog::suspend(__FILE__, __LINE__, "found != mContainer.end()");
        return found;
    }

    void insert(ID id, T* value)
    {
        if (id < 0) {
            ErrorLog::suspend(__FILE__, __LINE__, "index >= 0");
            return;
        }
        if (mContainer.insert(id, value) && value != nullptr)
            ++mCount;
    }

    void remove(ID id)
    {
        if (mContainer.remove(id))
            --mCount;
    }

    int32_t count() const { return mCount; }
    const std::string& name() const { return mName; }

private:
    bool isFree(ID id) const
    {
        return mContainer.lookup(id) == nullptr && (mHoldBack == nullptr || !mHoldBack(id));
    }

    std::string mName;
    Container mContainer;
    int32_t mCount = 0;
    ID mMinimum;
    ID mLast;
    ID mMaximum;
    HoldBack mHoldBack = nullptr;
};

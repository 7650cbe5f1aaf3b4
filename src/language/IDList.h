#pragma once
// An intrusive doubly linked list whose nodes carry their own links. The list owns its
// nodes: it deletes every node still linked when it is cleared or destroyed.

#include <memory>

template <class T>
class IDList;

template <class T>
class IDListElement {
public:
    IDListElement() = default;
    IDListElement(const IDListElement&) = delete;
    IDListElement& operator=(const IDListElement&) = delete;
    virtual ~IDListElement() = default;

    T* getNext() const { return mNext; }
    T* getPrevious() const { return mPrevious; }

private:
    friend class IDList<T>;
    T* mPrevious = nullptr;
    T* mNext = nullptr;
};

template <class T>
class IDList {
public:
    IDList() = default;
    IDList(const IDList&) = delete;
    IDList& operator=(const IDList&) = delete;
    ~IDList() { clear(); }

    // Takes ownership and links the node at the tail.
    T* append(std::unique_ptr<T> node)
    {
        T* raw = node.release();
        IDListElement<T>* links = raw;
        links->mPrevious = mTail;
        links->mNext = nullptr;
        if (mTail != nullptr)
            static_cast<IDListElement<T>*>(mTail)->mNext = raw;
        else
            mHead = raw;
        mTail = raw;
        return raw;
    }

    // Unlinks and deletes every node.
    void clear()
    {
        T* node = mHead;
        mHead = mTail = nullptr;
        while (node != nullptr) {
            T* next = static_cast<IDListElement<T>*>(node)->mNext;
            std::unique_ptr<T> owned(node);
            node = next;
        }
    }

    T* head() const { return mHead; }
    T* tail() const { return mTail; }
    bool empty() const { return mHead == nullptr; }

private:
    T* mHead = nullptr;
    T* mTail = nullptr;
};

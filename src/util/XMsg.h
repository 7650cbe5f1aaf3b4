#pragma once
// Texts that the player reads, looked up by key in "text/english.txt". A text names its
// arguments between two "%": "Expected %expected% but found %found%.".

#include <map>
#include <ostream>
#include <string>
#include <vector>

// One named argument of a message: the caller's value (not owned; it must outlive the
// construction of the XMsg) and how to print it.
class XMsgArg {
public:
    explicit XMsgArg(const char* name) : name(name) {}
    virtual ~XMsgArg() = default;

    virtual void print(std::ostream& out) const = 0;

    std::string name;
};

template <class T>
class xargHelper : public XMsgArg {
public:
    xargHelper(const char* name, const T& value) : XMsgArg(name), mValue(&value) {}

    void print(std::ostream& out) const override { out << *mValue; }

private:
    const T* mValue;
};

class XMsg {
public:
    // Reads the message file once per process; false when it cannot be opened.
    static bool loadMessages();
    // Forgets the texts, so that the next loadMessages reads the file again.
    static void unloadMessages();
    static std::string argumentToString(const XMsgArg& argument);

    explicit XMsg(const char* key) { build(key, {}); }
    XMsg(const char* key, const XMsgArg& a1) { build(key, {&a1}); }
    XMsg(const char* key, const XMsgArg& a1, const XMsgArg& a2) { build(key, {&a1, &a2}); }
    XMsg(const char* key, const XMsgArg& a1, const XMsgArg& a2, const XMsgArg& a3) { build(key, {&a1, &a2, &a3}); }
    XMsg(const char* key, const XMsgArg& a1, const XMsgArg& a2, const XMsgArg& a3, const XMsgArg& a4)
    {
        build(key, {&a1, &a2, &a3, &a4});
    }
    XMsg(const char* key, const XMsgArg& a1, const XMsgArg& a2, const XMsgArg& a3, const XMsgArg& a4,
         const XMsgArg& a5, const XMsgArg& a6)
    {
        build(key, {&a1, &a2, &a3, &a4, &a5, &a6});
    }
    XMsg(const char* key, const XMsgArg& a1, const XMsgArg& a2, const XMsgArg& a3, const XMsgArg& a4,
         const XMsgArg& a5, const XMsgArg& a6, const XMsgArg& a7)
    {
        build(key, {&a1, &a2, &a3, &a4, &a5, &a6, &a7});
    }

    std::string str() const { return mText; }

private:
    void build(const char* key, const std::vector<const XMsgArg*>& arguments);

    std::string mText;
};

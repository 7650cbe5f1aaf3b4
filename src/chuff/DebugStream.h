#pragma once
// The chunk library's debug output: a wrapper around a replaceable target stream.
// It points at a null stream unless someone points it elsewhere.

#include <ostream>

class DebugStream {
public:
    DebugStream();

    void setTarget(std::ostream* target);
    std::ostream* target() const { return mTarget; }
    std::ostream& stream() { return *mTarget; }
    // Lets callers skip building text that nobody would see.
    bool isNull() const;

    template <class T>
    DebugStream& operator<<(const T& value)
    {
        if (!isNull())
            *mTarget << value;
        return *this;
    }
    DebugStream& operator<<(std::ostream& (*manipulator)(std::ostream&))
    {
        if (!isNull())
            *mTarget << manipulator;
        return *this;
    }

    static std::ostream& nullStream();

private:
    std::ostream* mTarget;
};

extern DebugStream debugstream;

// Points debugstream at another target for one scope.
class ScopedDebugTarget {
public:
    explicit ScopedDebugTarget(std::ostream* target) : mSaved(debugstream.target())
    {
        debugstream.setTarget(target);
    }
    ~ScopedDebugTarget() { debugstream.setTarget(mSaved); }
    ScopedDebugTarget(const ScopedDebugTarget&) = delete;
    ScopedDebugTarget& operator=(const ScopedDebugTarget&) = delete;

private:
    std::ostream* mSaved;
};

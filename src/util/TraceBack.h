#pragma once
// Trace frames: stack objects naming the operations in progress, printed newest first
// by an assertion report.

#include <ostream>

class TraceBack {
public:
    TraceBack();
    virtual ~TraceBack();
    TraceBack(const TraceBack&) = delete;
    TraceBack& operator=(const TraceBack&) = delete;

    virtual void print(std::ostream& out) const = 0;

    TraceBack* next() const { return mNext; }
    static TraceBack* head();

private:
    TraceBack* mNext;
};

class CallTrace : public TraceBack {
public:
    CallTrace(const char* label, const char* file, int line);
    void print(std::ostream& out) const override;

private:
    const char* mLabel;
    const char* mFile;
    int mLine;
};

// Prints every live frame, newest first.
std::ostream& printTraceBack(std::ostream& out);

#define CALL_TRACE_CONCAT2(a, b) a##b
#define CALL_TRACE_CONCAT(a, b) CALL_TRACE_CONCAT2(a, b)
// Places a frame for the rest of the enclosing scope.
#define CALL_TRACE(label) CallTrace CALL_TRACE_CONCAT(callTrace_, __LINE__)((label), __FILE__, __LINE__)

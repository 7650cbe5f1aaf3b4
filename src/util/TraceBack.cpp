/*
 * Chains the live frames through a file-level head pointer: construction pushes a frame, and
 * destruction makes its successor the head again. This holds only while frames end in reverse
 * order of creation. printTraceBack walks the chain from the head.
 */
#include "util/TraceBack.h"

namespace {
TraceBack* gChainHead = nullptr; // newest live frame; frames are strictly nested
}

TraceBack::TraceBack() : mNext(gChainHead)
{
    gChainHead = this;
}

TraceBack::~TraceBack()
{
    gChainHead = mNext;
}

TraceBack* TraceBack::head()
{
    return gChainHead;
}

// Label and file are kept as pointers, not copied, so they must outlive the frame.
CallTrace::CallTrace(const char* label, const char* file, int line)
    : mLabel(label), mFile(file), mLine(line)
{
}

void CallTrace::print(std::ostream& out) const
{
    out << "in " << (mLabel ? mLabel : "") << " in file " << (mFile ? mFile : "") << " at line "
        << mLine << '\n';
    out.flush();
}

std::ostream& printTraceBack(std::ostream& out)
{
    for (const TraceBack* frame = TraceBack::head(); frame != nullptr; frame = frame->next())
        frame->print(out);
    return out;
}

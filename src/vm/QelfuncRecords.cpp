// The record pieces of the script-call wrappers: they need the record marshalling, which
// builds on the machine.

#include "util/math/CoordFrame.h"
#include "vm/Qelfunc.h"
#include "vm/Qelsub.h"
#include "vm/StackOpsX.h"

math::Point popPointResult(StackOps& ops)
{
    return StackOpsX(ops).popPoint();
}

math::Vector popVectorResult(StackOps& ops)
{
    return StackOpsX(ops).popVector();
}

bool Qelsub::pushPosition(const CoordFrame& frame)
{
    const bool pushed = StackOpsX(getStackOps()).pushPosition(frame);
    argumentPushed();
    return pushed;
}

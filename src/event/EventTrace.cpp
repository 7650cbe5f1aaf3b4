/*
 * Prints the frame as "during Event <name>" and flushes the stream at once.
 */
#include "event/EventTrace.h"

#include <ostream>

#include "event/EventTypes.h"

namespace event {

void EventTrace::print(std::ostream& out) const
{
    out << "during Event " << eventName(mType) << "\n";
    out.flush();
}

} // namespace event

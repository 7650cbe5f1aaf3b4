#pragma once
// The general natives for output, the world's global properties, HUD messages and named
// data, which every scripted object may call.

class VirtualMachine;

namespace SystemGeneral {

// Adds the HUD message cleanup to the current world's cleanup handlers (again after a new
// world was made); adding it twice changes nothing.
void registerHudCleanup();
// What the cleanup does: every message's line leaves the HUD and every ID is forgotten.
void cleanupHudMessages();

void sys_display(VirtualMachine& machine);
void sys_printToLog(VirtualMachine& machine);
void sys_printFloatToLog(VirtualMachine& machine);
void sys_printIntToLog(VirtualMachine& machine);
void sys_getAllocatedHeapSize(VirtualMachine& machine);
void sys_getAllocatedPoolSize(VirtualMachine& machine);
void sys_getGlobalProperty(VirtualMachine& machine);
void sys_setGlobalProperty(VirtualMachine& machine);
void sys_displayString(VirtualMachine& machine);
void sys_getNamedData(VirtualMachine& machine);

} // namespace SystemGeneral

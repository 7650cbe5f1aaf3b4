#pragma once
// Handlers of the natives built so far, one function of the calling machine each.

class VirtualMachine;

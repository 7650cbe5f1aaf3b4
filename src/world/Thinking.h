#pragma once
// A world object that runs a script: it owns one virtual machine (by machine ID), loads its
// class file into it, and keeps the update handlers its script registered, which every
// physics tick invokes.

#include <string>

#include "vm/VmMachine.h"
#include "world/AbstractWorldObject.h"
#include "world/HandlerList.h"

class VirtualMachine;

class Thinking : public virtual AbstractWorldObject {
public:
    // The placeholder class every scripted object starts with.
    static constexpr const char* NULL_CLASS_FILE = "Vehicles/_Null.vmf";

    // Owns a machine with the placeholder class from the start.
    Thinking();
    // Copies nothing: the copy has no handlers and owns no machine (logged).
    Thinking(const Thinking& other);
    Thinking& operator=(const Thinking&) = delete;
    ~Thinking() override;

    // Replaces the machine by a new one with the class file loaded; false (logged) when the
    // file could not be loaded: the new, empty machine stays.
    virtual bool LoadVm(const std::string& fileName, const std::string& systemObjectName);
    virtual void resetVM();
    // Invokes the update handlers (the elapsed time is not passed on).
    virtual void tick(float elapsed);
    virtual void addUpdateHandler(const VmData& handler) { mUpdateHandlers.addHandler(handler); }
    virtual void removeUpdateHandler(const VmData& handler) { mUpdateHandlers.removeHandler(handler); }
    // Calls a method of the machine's own script object without arguments; true when it ran
    // to its end.
    virtual bool callMethod(const std::string& name);
    virtual void createVM();

    // The owned machine, or null (logged) when there is none.
    VirtualMachine* getVM();
    VmID getVmID() const { return mVmID; }
    HandlerList& getUpdateHandlers() { return mUpdateHandlers; }

protected:
    void setVmID(VmID id) { mVmID = id; }

private:
    VmID mVmID = 0;
    HandlerList mUpdateHandlers;
};

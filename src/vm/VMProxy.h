#pragma once
// A counted handle that owns one machine for one script class: the machine is made and the
// class loaded on the first request, and destroyed with the handle.

#include <memory>
#include <string>

#include "util/RCObject.h"
#include "vm/TempVm.h"
#include "vm/VirtualMachine.h"

class VMProxy : public RCObject {
public:
    explicit VMProxy(std::string className);
    VMProxy(std::string className, std::string systemObjectName);
    ~VMProxy() override;
    RCOBJECT_DELETE_SELF()

    // The machine, or null when its class could not be loaded (tried again next time).
    VirtualMachine* getVM();
    bool ensureLoaded();
    virtual VirtualMachine* instantiate();
    bool isLoaded() const { return mLoaded; }
    const std::string& getClassName() const { return mClassName; }
    const std::string& getSystemObjectName() const { return mSystemObjectName; }
    VmID getVmID() const { return mVmID; }

protected:
    // Keeps a machine made by a variant as the proxy's own.
    VirtualMachine* keep(std::unique_ptr<VirtualMachine> vm);
    bool load();

    bool mLoaded = false;
    std::string mClassName;
    std::string mSystemObjectName;
    VirtualMachine* mVM = nullptr;
    VmID mVmID = 0;
};

template <class T>
class VMProxyFor : public VMProxy {
public:
    using VMProxy::VMProxy;
    RCOBJECT_DELETE_SELF()
    VirtualMachine* instantiate() override { return keep(std::make_unique<T>()); }
};

// For saved vehicles and chassis: the class file decides which kind of machine is made.
class VMVehicleOrChassisProxy : public VMProxy {
public:
    using VMProxy::VMProxy;
    RCOBJECT_DELETE_SELF()
    VirtualMachine* instantiate() override;
};

#pragma once
// A brick of a component class: it reads the class's catalogue data from the script into
// its own component proxy, from which placed components are copied.

#include "consoleox/HoloBoxBrick.h"

class ComponentBrick : public HoloBoxBrick {
public:
    ComponentBrick(const std::string& path, const std::string& systemObjectName)
        : HoloBoxBrick(path, systemObjectName)
    {
    }
    explicit ComponentBrick(const RCPtr<VMProxy>& proxy) : HoloBoxBrick(proxy) {}

    // The brick's catalogue proxy.
    virtual ComponentProxy& getProxy() = 0;

protected:
    void readTextureName(ComponentProxy& proxy);
    void readPropertyStrings(ComponentProxy& proxy);
    void readEventNames(ComponentProxy& proxy);
    void readPointCostAndPriority(ComponentProxy& proxy);
    // A string method's answer; false when the machine or the call fails.
    bool callString(const char* reader, const char* method, std::string& out);
    // The selection events: ComponentSelected at once, then HelpSelection queued.
    void sendSelection(int32_t pointCost, int32_t weight);
};

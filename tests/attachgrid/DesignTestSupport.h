/*
 * FakeCatalogue owns its proxies in two maps keyed by class name and answers every lookup from
 * them. DesignTest points the global ProxyFinder at the catalogue in SetUp and clears it in
 * TearDown, so design code sees this catalogue only while a test runs. engineProxy and timerProxy
 * copy a catalogue entry and give the copy a name and a fresh id. listText renders a record as
 * list text, and roundTrip pushes a record through a temporary file to check that it reads back.
 */
#pragma once
// A fake component catalogue for the design-model tests: a physical "Engine" and a
// logical "Timer", installed as the process's proxy finder while a fixture lives.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

#include "attachgrid/LogicalProxy.h"
#include "attachgrid/PhysicalProxy.h"
#include "attachgrid/ProxyFinder.h"

namespace designtest {

class FakeCatalogue : public ProxyFinder {
public:
    FakeCatalogue()
    {
        auto engine = std::make_unique<PhysicalProxy>();
        engine->setClassName("Engine");
        engine->setDescription("An engine");
        engine->setTextureName("engine.tga");
        engine->setPointCost(10);
        engine->setPriority(3);
        // Each property string gives name, type letter, controller letter and then values; the
        // property tests show how these strings are parsed.
        engine->setPropertiesFromString("speed/f/s/0/0/5 fire/n/n label/s/t/hello");
        engine->setEventsFromString("start stop");
        // With cells of 0.05, this set spans 2 x 1 cells around the origin.
        engine->setAttachPointSet(AttachPointSet(0.1f, 0.05f, math::Point()));
        engine->setWeight(30);
        engine->setModelName("engine.cob");
        mPhysical["Engine"] = std::move(engine);

        auto timer = std::make_unique<LogicalProxy>();
        timer->setClassName("Timer");
        timer->setDescription("A timer");
        timer->setPointCost(2);
        timer->setPropertiesFromString("a/i/s/1/0/10 b/i/s/2/0/10 c/i/s/3/0/10");
        timer->setEventsFromString("tick alarm");
        mLogical["Timer"] = std::move(timer);
    }

    // Physical entries are searched first, then logical ones; an unknown name answers nullptr.
    const ComponentProxy* findProxy(const std::string& className) override
    {
        if (auto it = mPhysical.find(className); it != mPhysical.end())
            return it->second.get();
        auto it = mLogical.find(className);
        return it == mLogical.end() ? nullptr : it->second.get();
    }
    const PhysicalProxy* findPhysicalProxy(const std::string& className) override
    {
        auto it = mPhysical.find(className);
        return it == mPhysical.end() ? nullptr : it->second.get();
    }

    // These hand out the catalogue's own entries, so a change made through them shows in every
    // later lookup.
    PhysicalProxy& engine() { return *mPhysical["Engine"]; }
    LogicalProxy& timer() { return *mLogical["Timer"]; }
    // After this, both finders answer nullptr for the name.
    void remove(const std::string& className)
    {
        mPhysical.erase(className);
        mLogical.erase(className);
    }

private:
    std::map<std::string, std::unique_ptr<PhysicalProxy>> mPhysical;
    std::map<std::string, std::unique_ptr<LogicalProxy>> mLogical;
};

class DesignTest : public ::testing::Test {
protected:
    void SetUp() override { ProxyFinder::setInstance(&catalogue); }
    void TearDown() override { ProxyFinder::setInstance(nullptr); }

    // A design proxy of the catalogue's engine.
    PhysicalProxy engineProxy(const std::string& name = "engine1") const
    {
        // The const_cast is needed because this helper is const while engine() is not; the proxy
        // is copied from the catalogue entry.
        PhysicalProxy proxy(const_cast<FakeCatalogue&>(catalogue).engine());
        proxy.setName(name);
        // A fresh id keeps each copy apart from the catalogue entry and from the other copies.
        proxy.assignNewId();
        return proxy;
    }
    LogicalProxy timerProxy(const std::string& name = "timer1") const
    {
        LogicalProxy proxy(const_cast<FakeCatalogue&>(catalogue).timer());
        proxy.setName(name);
        proxy.assignNewId();
        return proxy;
    }

    FakeCatalogue catalogue;
};

// List text of a record.
inline std::string listText(const Zumbrelo::List& list)
{
    std::ostringstream out;
    list.print(out);
    return out.str();
}

// Prints the record as list text, reads it back from a file and answers the read list.
inline Zumbrelo::List roundTrip(const Zumbrelo::List& list)
{
    // The process id in the file name keeps test processes that run at the same time from sharing
    // a file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("ombrix-design-" + std::to_string(::getpid()) + ".wst");
    {
        std::ofstream out(file);
        list.print(out);
    }
    Zumbrelo::List read;
    std::ostringstream messages;
    const bool ok = read.readFile(file.string(), messages);
    std::filesystem::remove(file);
    // A failed read fails the test and shows the reader's messages, but the list read so far is
    // still returned.
    EXPECT_TRUE(ok) << messages.str();
    return read;
}

} // namespace designtest

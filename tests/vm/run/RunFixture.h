#pragma once
// Hand-assembled classes for machine tests: a code object with classes, methods, fields and
// constants built in memory, and helpers to run them.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "vm/Opcode.h"
#include "vm/VirtualMachine.h"
#include "vm/VmClass.h"
#include "vm/VmCode.h"
#include "vm/VmMethod.h"
#include "vm/loading/LoadingTestSupport.h"

// Two-byte operand, low byte first.
inline uint8_t lo(int32_t v)
{
    return static_cast<uint8_t>(v & 0xff);
}
inline uint8_t hi(int32_t v)
{
    return static_cast<uint8_t>((v >> 8) & 0xff);
}

class CodeBuilder {
public:
    explicit CodeBuilder(const std::string& name = "tests/Hand.vmf") : mCode(new VmCode(name)) {}

    VmClass& addClass(const std::string& name, const VmClass* parent = nullptr)
    {
        mPending.push_back(std::make_unique<VmClass>(mCode.get()));
        VmClass& cls = *mPending.back();
        cls.setName(name);
        if (parent != nullptr)
            cls.setParent(parent->getID());
        return cls;
    }

    int32_t addMethod(VmClass& cls, const std::string& name, std::initializer_list<uint8_t> bytes)
    {
        return addMethod(cls, name, std::vector<uint8_t>(bytes));
    }
    int32_t addMethod(VmClass& cls, const std::string& name, const std::vector<uint8_t>& bytes)
    {
        const auto offset = static_cast<int32_t>(mCode->getBytes().size());
        mCode->getBytes().insert(mCode->getBytes().end(), bytes.begin(), bytes.end());
        VmMethod method(CodeAddress{RCPtr<VmCode>(mCode.get()), offset});
        method.setName(name);
        const int32_t index = cls.getMethods().Count();
        cls.getMethods().add(index, name, method);
        return index;
    }

    int32_t addField(VmClass& cls, const std::string& name, int16_t type)
    {
        const int32_t index = cls.getFieldCount();
        cls.addField(index, name, VmField(type, VMUNKNOWN));
        return index;
    }

    // A frame class as compiled code has them: THIS, then fields of these types.
    VmClass& addFrameClass(const std::string& name, std::initializer_list<int16_t> types)
    {
        VmClass& frame = addClass(name);
        addField(frame, "THIS", VMUNKNOWN);
        for (const int16_t type : types)
            addField(frame, "f" + std::to_string(frame.getFieldCount()), type);
        return frame;
    }

    // Hands the classes to the code (class number = order of creation) and returns it.
    VmCode* finish()
    {
        for (auto& cls : mPending) {
            const std::string name = cls->getName();
            const VmClassID id = cls->getID();
            mCode->adoptClass(std::move(cls));
            mCode->getClassTable().add(mCode->getClassTable().Count(), name, id);
        }
        mPending.clear();
        return mCode.get();
    }

    VmCode& code() { return *mCode; }

private:
    RCPtr<VmCode> mCode;
    std::vector<std::unique_ptr<VmClass>> mPending;
};

// Counts the abort callback's calls and keeps the last text.
struct AbortCount {
    static int& count()
    {
        static int calls = 0;
        return calls;
    }
    static std::string& lastText()
    {
        static std::string text;
        return text;
    }
    static void callback(const std::string& text)
    {
        ++count();
        lastText() = text;
    }
};

class RunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Settings and game files of a temporary program directory, before anything looks
        // for a class file.
        vmtest::programDirectory();
        AbortCount::count() = 0;
        VirtualMachine::setAbortCallback(&AbortCount::callback);
        mLiveMachines = VmMachine::liveCount();
    }
    void TearDown() override
    {
        VirtualMachine::setAbortCallback(nullptr);
        EXPECT_EQ(VmMachine::liveCount(), mLiveMachines) << "machines left behind";
    }

    // A machine whose this-object is a new object of the class (no init call).
    std::unique_ptr<VirtualMachine> machineFor(VmClass& cls)
    {
        auto vm = std::make_unique<VirtualMachine>();
        EXPECT_TRUE(vm->instantiateLoadedClass(&cls, ""));
        return vm;
    }

    // A class "Prog" whose method 0 is the given code; the machine is set up and ready.
    std::unique_ptr<VirtualMachine> program(std::initializer_list<uint8_t> bytes)
    {
        VmClass& cls = mBuilder.addClass("Prog");
        mBuilder.addMethod(cls, "main", bytes);
        mBuilder.finish();
        return machineFor(cls);
    }

    CodeBuilder mBuilder;
    int32_t mLiveMachines = 0;
};

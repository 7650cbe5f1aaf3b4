#pragma once
// A hand-assembled script class for the machine's benchmarks: methods added as raw bytes into
// one code object, and a machine running an object of the class with no tick limit.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "vm/Opcode.h"
#include "vm/VirtualMachine.h"
#include "vm/VmClass.h"
#include "vm/VmCode.h"
#include "vm/VmMethod.h"

namespace vmbench {

// Two-byte operand, low byte first.
inline uint8_t lo(int32_t v)
{
    return static_cast<uint8_t>(v & 0xff);
}
inline uint8_t hi(int32_t v)
{
    return static_cast<uint8_t>((v >> 8) & 0xff);
}

// Method bytes with named jump targets: a jump's offset counts from the byte after its operand.
class Asm {
public:
    Asm& operator()(std::initializer_list<uint8_t> bytes)
    {
        mBytes.insert(mBytes.end(), bytes.begin(), bytes.end());
        return *this;
    }
    Asm& label(const std::string& name)
    {
        mLabels.push_back({name, static_cast<int32_t>(mBytes.size())});
        return *this;
    }
    Asm& jump(uint8_t opcode, const std::string& target)
    {
        mBytes.push_back(opcode);
        mFixups.push_back({target, static_cast<int32_t>(mBytes.size())});
        mBytes.push_back(0);
        mBytes.push_back(0);
        return *this;
    }
    // The bytes with every jump resolved; an unknown label aborts the benchmark.
    std::vector<uint8_t> bytes() const
    {
        std::vector<uint8_t> out = mBytes;
        for (const auto& [name, at] : mFixups) {
            int32_t target = -1;
            for (const auto& [label, offset] : mLabels)
                if (label == name)
                    target = offset;
            if (target < 0)
                std::abort();
            const int32_t offset = target - (at + 2);
            out[static_cast<std::size_t>(at)] = lo(offset);
            out[static_cast<std::size_t>(at) + 1] = hi(offset);
        }
        return out;
    }

private:
    std::vector<uint8_t> mBytes;
    std::vector<std::pair<std::string, int32_t>> mLabels;
    std::vector<std::pair<std::string, int32_t>> mFixups;
};

class BenchClass {
public:
    explicit BenchClass(const std::string& path)
    {
        // Settings are read from a folder of our own, never the user's.
        const std::string settings = (std::filesystem::temp_directory_path() / "ombrix-bench").string();
        std::filesystem::create_directories(settings);
        ::setenv("OMBRIX_SETTINGS_DIR", settings.c_str(), 1);
        mCode = RCPtr<VmCode>(new VmCode(path));
        mClass = std::make_unique<VmClass>(mCode.get());
        mClass->setName("Bench");
    }

    VmCode& code() { return *mCode; }
    VmClass& cls() { return mClass ? *mClass : *mAdopted; }

    int32_t add(const std::string& name, std::initializer_list<uint8_t> bytes)
    {
        return add(name, std::vector<uint8_t>(bytes));
    }
    int32_t add(const std::string& name, const Asm& code) { return add(name, code.bytes()); }
    int32_t add(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        const auto offset = static_cast<int32_t>(mCode->getBytes().size());
        mCode->getBytes().insert(mCode->getBytes().end(), bytes.begin(), bytes.end());
        VmMethod method(CodeAddress{RCPtr<VmCode>(mCode.get()), offset});
        method.setName(name);
        const int32_t index = cls().getMethods().Count();
        cls().getMethods().add(index, name, method);
        return index;
    }

    int32_t addField(const std::string& name, int16_t type)
    {
        const int32_t index = cls().getFieldCount();
        cls().addField(index, name, VmField(type, VMUNKNOWN));
        return index;
    }

    // Another class of the code (a frame class of compiled code) with fields of the given
    // types; answers its class number (1, 2, ...).
    int32_t addFrameClass(const std::string& name, std::initializer_list<int16_t> fieldTypes)
    {
        auto frame = std::make_unique<VmClass>(mCode.get());
        frame->setName(name);
        int32_t field = 0;
        for (int16_t type : fieldTypes) {
            std::string name = "f";
            name += std::to_string(field);
            frame->addField(field, name, VmField(type, VMUNKNOWN));
            ++field;
        }
        const VmClassID id = frame->getID();
        mCode->adoptClass(std::move(frame));
        const int32_t number = ++mFrameClasses;
        mCode->getClassTable().add(number, name, id);
        return number;
    }

    // Hands the class to its code (class number 0) and makes a machine whose object it is.
    std::unique_ptr<VirtualMachine> machine()
    {
        mAdopted = &mCode->adoptClass(std::move(mClass));
        mCode->getClassTable().add(0, "Bench", mAdopted->getID());
        auto vm = std::make_unique<VirtualMachine>();
        vm->instantiateLoadedClass(mAdopted, "");
        vm->setMaxTicks(0xffffffffu);
        return vm;
    }

private:
    RCPtr<VmCode> mCode;
    std::unique_ptr<VmClass> mClass;
    VmClass* mAdopted = nullptr;
    int32_t mFrameClasses = 0;
};

} // namespace vmbench

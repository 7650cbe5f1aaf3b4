#pragma once
// The arguments of the script harness's native calls: each parameter type of a native's
// signature text ("objectID as integer, pos as Position") gets a value chosen by the input
// from edge values, the IDs that matter in a running scenario and the results of earlier
// calls, pushed on the calling machine's stack as compiled code pushes them.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "vm/StackOpsX.h"
#include "vm/VirtualMachine.h"
#include "vm/VmException.h"

namespace scriptfuzz {

// One parameter of a signature: its type name ("integer", "Point", ...).
inline std::vector<std::string> parameterTypes(const char* signature)
{
    std::vector<std::string> types;
    const std::string text = signature;
    std::size_t at = 0;
    while ((at = text.find(" as ", at)) != std::string::npos) {
        at += 4;
        const std::size_t end = text.find(',', at);
        types.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
    }
    return types;
}

// What the values are drawn from besides the fixed edge values.
struct Pools {
    std::vector<int32_t> ids;           // the arena, a dead object, an unused ID, the callers
    std::vector<int32_t> results;       // integers earlier calls answered (newest last)
    std::vector<VmData> objects;        // objects earlier calls answered
    std::vector<std::string> words;     // game paths, class names, descriptions, event names
    std::vector<VmData> handlerTargets; // script objects whose methods become handlers
};

class Arguments {
public:
    Arguments(fuzz::ByteReader& in, Pools& pools, VirtualMachine& machine)
        : mIn(in), mPools(pools), mMachine(machine), mStack(machine.getStackOps())
    {
    }

    // Pushes one value of the type; a record that cannot be made is pushed as null.
    void push(const std::string& type)
    {
        const uint32_t height = mStack.size();
        if (type == "integer")
            mStack.pushInt(integer());
        else if (type == "float")
            mStack.pushFloat(real());
        else if (type == "boolean")
            mStack.pushBool(mIn.byte() & 1);
        else if (type == "string")
            mStack.pushString(string());
        else if (type == "handler")
            mStack.pushData(handler());
        else if (mIn.byte() % 8 == 0)
            mStack.pushData(VmData()); // a null object
        else
            pushObject(type);
        if (mStack.size() == height)
            mStack.pushData(VmData());
    }

private:
    int32_t integer()
    {
        static const int32_t edges[] = {0, -1, 1, 2, 3, 7, 100, 1000, std::numeric_limits<int32_t>::max(),
                                        std::numeric_limits<int32_t>::min(), 65535, 32000};
        const uint8_t pick = mIn.byte();
        switch (pick % 4) {
        case 0: return edges[(pick / 4) % std::size(edges)];
        case 1: return mPools.ids.empty() ? 0 : mPools.ids[pick / 4 % mPools.ids.size()];
        case 2: return newest(mPools.results, pick / 4);
        default: return static_cast<int32_t>(mIn.u32());
        }
    }

    float real()
    {
        static const float edges[] = {0.0f,
                                      -0.0f,
                                      1.0f,
                                      -1.0f,
                                      0.5f,
                                      3.0f,
                                      90.0f,
                                      360.0f,
                                      1e9f,
                                      -1e9f,
                                      std::numeric_limits<float>::max(),
                                      -std::numeric_limits<float>::max(),
                                      std::numeric_limits<float>::denorm_min(),
                                      std::numeric_limits<float>::quiet_NaN(),
                                      std::numeric_limits<float>::infinity(),
                                      -std::numeric_limits<float>::infinity()};
        const uint8_t pick = mIn.byte();
        if (pick < 224)
            return edges[pick % std::size(edges)];
        const uint32_t bits = mIn.u32();
        float value = 0.0f;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

    std::string string()
    {
        const uint8_t pick = mIn.byte();
        switch (pick % 4) {
        case 0: return pick / 4 % 2 == 0 ? std::string() : std::string(10000, 'x');
        case 1:
        case 2: {
            const uint32_t index = mIn.byte() | static_cast<uint32_t>(mIn.byte()) << 8;
            return mPools.words.empty() ? std::string() : mPools.words[index % mPools.words.size()];
        }
        default: return std::string(mIn.take(mIn.byte() % 48));
        }
    }

    VmData handler()
    {
        const uint8_t pick = mIn.byte();
        if (pick % 8 == 0 || mPools.handlerTargets.empty())
            return VmData();
        const VmData& target = mPools.handlerTargets[pick % mPools.handlerTargets.size()];
        VmClass* cls = target.getClass();
        VirtualMachine* owner = dynamic_cast<VirtualMachine*>(target.findVM());
        if (cls == nullptr || owner == nullptr || cls->getMethods().Count() == 0)
            return VmData();
        const int32_t index = mIn.byte() % cls->getMethods().Count();
        if (cls->getMethods().nameAt(index).empty())
            return VmData();
        return VmData(*owner, target, index);
    }

    math::Point point()
    {
        const float x = real();
        const float y = real();
        return math::Point(x, y, real());
    }

    void pushObject(const std::string& type)
    {
        StackOpsX ops(mStack);
        if (type == "Point") {
            ops.pushPoint(point());
        } else if (type == "Vector") {
            const math::Point p = point();
            ops.pushVector(math::Vector(p.x, p.y, p.z));
        } else if (type == "Position") {
            const math::Point at = point();
            const math::Point f = point();
            const math::Point u = point();
            ops.pushPosition(CoordFrame(at, math::Vector(f.x, f.y, f.z), math::Vector(u.x, u.y, u.z)));
        } else if (type == "Cone") {
            record("Cone", {'f', 'f', 'f', 'i'});
        } else if (type == "Line") {
            record("Line", {'p', 'p', 'i'});
        } else if (type == "Box") {
            record("Box", {'p', 'p'});
        } else if (type == "VisualProperties") {
            record("VisualProperties", {'n', 'n', 'i', 'f'});
        } else if (type == "EventBinding") {
            record("EventBinding", {'s', 's', 's', 's', 's', 'i', 'f', 'i', 'i'});
        } else if (type == "SlowProjectile") {
            record("SlowProjectile", {'s', 's', 'v', 'i', 'f', 'p', 's', 'f'});
        } else {
            // Components and other script objects: one an earlier call answered, when it is
            // of the class (the compiler lets no other through).
            const std::size_t n = mPools.objects.size();
            for (std::size_t tries = 0, start = mIn.byte(); tries < n; ++tries) {
                const VmData& candidate = mPools.objects[(start + tries) % n];
                if (mMachine.isInstanceOf(candidate, type)) {
                    mStack.pushData(candidate);
                    return;
                }
            }
        }
    }

    // A new object of the class with its members set by kind: f float, i integer, s string,
    // p Point, v Vector, n left as made. False when it cannot be made (nothing pushed).
    bool record(const char* className, std::initializer_list<char> members)
    {
        if (!mStack.pushNewObject(className))
            return false;
        int32_t index = 0;
        for (const char kind : members) {
            VmData value;
            switch (kind) {
            case 'f': value.setFloat(real()); break;
            case 'i': value = VmData(integer()); break;
            case 's':
                mStack.pushString(string());
                mStack.popData(value);
                break;
            case 'p':
            case 'v': {
                const math::Point p = point();
                StackOpsX ops(mStack);
                if (kind == 'p' ? ops.pushPoint(p) : ops.pushVector(math::Vector(p.x, p.y, p.z)))
                    mStack.popData(value);
                break;
            }
            default: ++index; continue;
            }
            try {
                VmData object = mStack.top();
                object[index++] = value;
            } catch (const VmException&) {
                break; // a class with fewer members than the list: the rest stay as made
            }
        }
        return true;
    }

    // The result `back` places before the newest, round the list.
    static int32_t newest(const std::vector<int32_t>& results, uint32_t back)
    {
        return results.empty() ? 0 : results[results.size() - 1 - back % results.size()];
    }

    fuzz::ByteReader& mIn;
    Pools& mPools;
    VirtualMachine& mMachine;
    StackOps& mStack;
};

} // namespace scriptfuzz

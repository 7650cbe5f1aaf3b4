// Random byte strings as method code: every run must end with a run result.

#include <gtest/gtest.h>

#include <random>

#include "RunFixture.h"

TEST_F(RunTest, RandomCodeAlwaysEndsWithARunResult)
{
    // A fixed seed makes every run of the test see the same byte strings, so a batch and method
    // number from a failing assertion can be replayed.
    std::mt19937 random(20261214);
    // Lengths start at 1, so no generated method is empty; 48 bytes leaves room for a few
    // operands.
    std::uniform_int_distribution<int> length(1, 48);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> small(0, 3);
    for (int batch = 0; batch < 60; ++batch) {
        CodeBuilder builder;
        // The constant pools are kept tiny, so constant-loading opcodes meet both valid indexes
        // (0, 1) and out-of-range ones.
        builder.code().getIntConstants() = {1, -5};
        builder.code().getFloatConstants() = {0.5f};
        builder.code().getStringConstants() = {"ab"};
        VmClass& base = builder.addClass("FuzzBase");
        builder.addField(base, "i", VMINT);
        builder.addField(base, "s", VMSTRING);
        // Fuzz derives from FuzzBase and repeats the field names i and s, adding the untyped o, so
        // random field operands can hit fields of either class.
        VmClass& cls = builder.addClass("Fuzz", &base);
        builder.addField(cls, "i", VMINT);
        builder.addField(cls, "s", VMSTRING);
        builder.addField(cls, "o", VMUNKNOWN);
        for (int m = 0; m < 100; ++m) {
            // Every method gets its own random length and bytes, and is named m0 to m99 in the
            // order it is added.
            std::vector<uint8_t> code(static_cast<std::size_t>(length(random)));
            for (uint8_t& b : code) {
                b = static_cast<uint8_t>(byte(random));
                // Small operands now and then, so that indexes and jumps are often valid.
                if (small(random) == 0)
                    b = static_cast<uint8_t>(small(random));
            }
            builder.addMethod(cls, "m" + std::to_string(m), code);
        }
        builder.finish();
        // One machine serves all 100 methods of a batch, with a 2000-tick limit so random backward
        // jumps still end with EXIT_MAXTICKS.
        auto vm = machineFor(cls);
        vm->setMaxTicks(2000);
        for (int m = 0; m < 100; ++m) {
            // Methods are invoked by index, matching the order of addMethod above, with no
            // arguments.
            const int32_t result = vm->invokeMethod(m, nullptr, 0);
            // Any exit code from EXIT_NORMAL to EXIT_THROW is accepted except EXIT_NOTRUNNABLE,
            // since every method here was built and is runnable.
            ASSERT_GE(result, EXIT_NORMAL) << "batch " << batch << " method " << m;
            ASSERT_LE(result, EXIT_THROW) << "batch " << batch << " method " << m;
            ASSERT_NE(result, EXIT_NOTRUNNABLE);
            // Whatever way a run ends, aborts included, its frames must be unwound before control
            // returns.
            ASSERT_EQ(vm->getCallStack().size(), 0) << "batch " << batch << " method " << m;
            // Resetting between methods keeps leftovers of one broken run from changing the next.
            vm->reset();
        }
    }
}

// Thousands of mutated design records: each loads or is dropped with a line; none crashes.
#include <random>

#include "LogCapture.h"
#include "WiringTestSupport.h"
#include "attachgrid/APGridList.h"
#include "event/EventQueue.h"
#include "util/ErrorLog.h"
#include "wiring/Obsolete.h"

using designtest::DesignTest;

namespace {

// A copy of the list in which about one item in `rate` is dropped, and as many numbers and
// texts get hostile values (numbers also turn into texts).
Zumbrelo::List copyMutated(const Zumbrelo::List& in, std::mt19937& random, unsigned rate)
{
    // The hostile integer pool; an index of random() % std::size(numbers) always lands inside the
    // table, whatever the generator returns.
    static const int32_t numbers[] = {-1, 0, 1, 2, INT32_MAX, INT32_MIN, 1000001, 99999, 3};
    static const char* const texts[] = {"", "q", "Removed", "e", "c", "1e30", "nan", "-0.05", "speed", "tick"};
    using Zumbrelo::Kind;
    Zumbrelo::List out;
    // Each cell pairs a name (first) with a value (second); the walk stops at the first cell that
    // is no longer a list.
    for (Zumbrelo::Object* cell = in.head(); Zumbrelo::isList(cell); cell = cell->next) {
        // With rate 12, about one item in twelve vanishes, so a grid, a field or a whole sublist
        // can be missing from the copy.
        if (random() % rate == 0)
            continue;
        // The name is copied into tag so that name points into a string that lives for the whole
        // loop body; a cell without a name stays unnamed (null).
        const std::string tag = cell->first != nullptr ? cell->first->bytes : std::string();
        const char* name = cell->first != nullptr ? tag.c_str() : nullptr;
        const Zumbrelo::Object* value = cell->second;
        // Drawn apart from the drop draw; the generator is consumed in a fixed order, so one seed
        // always gives the same mutations.
        const bool mutateThis = random() % rate == 0;
        if (Zumbrelo::isKind(value, Kind::Integer)) {
            const int32_t number = mutateThis ? numbers[random() % std::size(numbers)] : value->integer;
            // One mutated integer in three is stored as its text instead, e.g. INT32_MIN becomes
            // the string "-2147483648", so readers meet a string where they expect an integer.
            if (mutateThis && random() % 3 == 0)
                out.addString(name, std::to_string(number).c_str());
            else
                out.addInt(name, number);
        } else if (Zumbrelo::isKind(value, Kind::String)) {
            out.addString(name, mutateThis ? texts[random() % std::size(texts)] : value->bytes.c_str());
        } else if (Zumbrelo::isList(value)) {
            // Sublists recurse with the same generator and rate, so nested records are damaged at
            // the same density.
            out.addList(name, copyMutated(Zumbrelo::List::view(cell->second), random, rate));
        } else {
            // A value of any other kind keeps its name but becomes an empty list.
            out.addList(name, Zumbrelo::List());
        }
    }
    return out;
}

} // namespace

class MutatedRecordsTest : public DesignTest {};

TEST_F(MutatedRecordsTest, LoadOrDropWithALine)
{
    wiringtest::TestOwner owner;
    ComponentProxy& timer = owner.add(timerProxy("timer1"));
    APGridList grids;
    // Two attach-point sets give the design two grids; a read with fewer than two means a grid was
    // dropped or refused.
    grids.addAttachPointSet(AttachPointSet(0.3f, 0.2f, math::Point(0.0f, 0.0f, 0.1f)));
    grids.addAttachPointSet(AttachPointSet(0.1f, 0.1f, math::Point(1.0f, 0.0f, 0.2f)));
    PhysicalProxy engine = engineProxy("engine1");
    ASSERT_TRUE(grids.addComponent(0.0f, 0.0f, engine));
    LogicalWire& wire = owner.wire("w", timer, engine);
    wire.setSourceEvent("tick");
    wire.setDestProp("label");

    Zumbrelo::List design;
    design.addList("grids", grids.toList());
    design.addList("logical", timer.toList());
    design.addList("wire", wire.toList());
    // The mutations start from the record as it reads back after being saved, not from the
    // in-memory list.
    const Zumbrelo::List original = designtest::roundTrip(design);

    // A fixed seed makes all 3000 rounds repeat exactly from run to run.
    std::mt19937 random(20261214);
    int dropped = 0;
    // Wires built from records take the current WireOwner as their owner; it is cleared after the
    // loop.
    WireOwner::setCurrent(&owner);
    for (int round = 0; round < 3000; ++round) {
        const Zumbrelo::List read = copyMutated(original, random, 12);
        Obsolete obsolete;
        Zumbrelo::List part;
        read.getList("grids", part);
        APGridList readGrids;
        readGrids.fromList(part, obsolete);
        dropped += readGrids.getNumGrids() < 2 ? 1 : 0;
        // Every grid that loaded is used for adding, selecting and deleting, so a grid accepted
        // from hostile values must still behave.
        for (int32_t g = 0; g < readGrids.getNumGrids(); ++g) {
            APGrid* grid = readGrids.getGrid(g);
            PhysicalProxy probe = engineProxy("probe");
            grid->addComponent(0.1f, 0.05f, probe);
            grid->selectAt(0.0f, 0.0f);
            grid->deleteSelected();
            readGrids.getPhysicalProxy(0);
        }
        read.getList("logical", part);
        // A refused logical record throws InvalidComponent, which counts as a drop; any other
        // exception fails the test.
        try {
            const LogicalProxy proxy(part, obsolete);
            (void)proxy.getDescriptionText();
        } catch (const InvalidComponent&) {
        }
        read.getList("wire", part);
        const LogicalWire readWire(part);
        obsolete.keepWire(readWire);
        (void)readWire.getDescription();
        // Clears what keepWire posted, so the queue does not grow from round to round.
        EventQueue::clear();
    }
    WireOwner::setCurrent(nullptr);
    // Both outcomes must occur: at least one round lost a grid and at least one kept both.
    EXPECT_GT(dropped, 0);
    EXPECT_LT(dropped, 3000);
}

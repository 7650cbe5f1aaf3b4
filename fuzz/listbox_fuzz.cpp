// Drives a list box or radio menu with the orders, keys and clicks that layout scripts and
// players send (item texts and keys come from scripts): the sanitizers catch bad accesses,
// items and text rows must stay paired one to one, and the selection must stay a row of
// the list.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "FuzzSupport.h"
#include "consoleui/Console2D.h"
#include "consoleui/ListBox.h"
#include "consoleui/RadioMenu.h"
#include "event/EventQueue.h"
#include "event/EventTypes.h"
#include "platforms/FixedSizeDisplay.h"

namespace {

// Scan codes the list answers, and a few it does not.
constexpr int32_t kKeys[] = {199, 200, 201, 207, 208, 209, 28, 60, 42, 29, 30, 46, 59, 71, 73, 79, 81, 156};

std::string text(fuzz::ByteReader& in)
{
    return std::string(in.take(in.byte() % 12));
}

// Indices run from -3 to 20, so negative and past-the-end positions are tried.
int index(fuzz::ByteReader& in) { return static_cast<int>(in.byte() % 24) - 3; }

// With more than one row, text rows and items must match one to one; the selection must never be
// negative, and while items exist it must be below the item count unless the list has a single
// row.
void check(ListBox& list, bool singleRow)
{
    const int rows = list.getPeer().getRowCount();
    const int items = list.size();
    if (!singleRow && rows != items)
        std::abort();
    const int selected = list.getSelectedIndex();
    if (selected < 0 || (items > 0 && selected >= items && !singleRow))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::initialise();
    fuzz::nextInput();
    static FixedSizeDisplay display(800, 600);
    setConsoleDisplay(&display);
    event::EventQueue::clear();

    fuzz::ByteReader in(data, size);
    // The shape byte sets the layout: 1 + shape % 6 gives the rows, bit 0x40 picks a radio menu
    // and bit 0x80 gives focus. For 0xC3, 195 % 6 is 3, so 4 rows, radio, focused.
    const uint8_t shape = in.byte();
    const int rows = 1 + shape % 6;
    const bool radio = (shape & 0x40) != 0;
    RCPtr<ListBox> list(radio ? new RadioMenu(2000.0f, 150.0f * static_cast<float>(rows), 20, rows)
                              : new ListBox(2000.0f, 150.0f * static_cast<float>(rows), 20, rows));
    list->setName("List");
    // The name matches the "List" target of the events below.
    list->setParentName("Screen");
    if ((shape & 0x80) != 0)
        list->takeFocus();

    for (int step = 0; in.remaining() > 0 && step < 300; ++step) {
        // Each step starts as Nop; the cases that call the list directly leave it so, and only
        // cases that build an event reach handleEvent.
        event::Event e(event::Nop, "", "List");
        switch (in.byte() % 16) {
        case 0:
            e.type = event::DoAddItem;
            e.s = text(in);
            break;
        case 1: {
            const std::string key = text(in);
            list->addItem(key, text(in));
            break;
        }
        case 2:
            e.type = event::DoDeleteItem;
            e.i = index(in);
            break;
        case 3:
            // Clearing happens only on one byte in eight, so lists usually grow.
            if (in.byte() % 8 == 0)
                e.type = event::DoClear;
            break;
        case 4:
            list->setItemSelectable(index(in), (in.byte() & 1) != 0);
            break;
        case 5:
            list->setItemColor(index(in), in.byte());
            break;
        case 6:
            e.type = event::KeyPress;
            e.i = kKeys[in.byte() % (sizeof(kKeys) / sizeof(kKeys[0]))];
            // Only the modifier bits in 0x19 can be set, and the text is cut to at most one
            // character.
            e.mod = in.byte() & 0x19;
            e.s = text(in).substr(0, 1);
            break;
        case 7:
            e.type = event::MouseDownLeft;
            e.x = in.byte();
            e.y = in.byte();
            break;
        case 8:
            e.type = event::DoSelectItem;
            e.x = static_cast<int>(in.byte() % 3) - 1;
            e.s = text(in);
            break;
        case 9: {
            e.type = event::MajorChange;
            const uint8_t b = in.byte();
            // The fraction runs from -0.1 up to 1.175, just past both ends of 0 to 1; byte 255
            // gives NaN.
            e.f = b == 255 ? std::numeric_limits<float>::quiet_NaN() : static_cast<float>(b) / 200.0f - 0.1f;
            break;
        }
        case 10:
            list->selectItemWithText(text(in));
            break;
        case 11:
            list->selectItemWithKey(text(in));
            break;
        case 12:
            e.type = event::MouseDownLeft;
            e.target = "List.vertical";
            // The press goes to the child target named "List.vertical", at x from 190 to 199 and y
            // from 0 to 99.
            e.x = 190 + in.byte() % 10;
            e.y = in.byte() % 100;
            break;
        case 13:
            e.type = event::MouseMove;
            e.target = "";
            e.x = in.byte();
            e.y = in.byte();
            break;
        case 14:
            (void)list->getItemText(index(in));
            break;
        default:
            // The width runs from 500 to 5600 and the height from 0 to 1050, so zero height is
            // tried.
            list->setSize(500.0f + 20.0f * in.byte(), 150.0f * static_cast<float>(in.byte() % 8));
            break;
        }
        if (e.type != event::Nop)
            list->handleEvent(e);
        // A single-row list is checked under the looser rules.
        check(*list, rows == 1);
        if (step % 64 == 63)
            event::EventQueue::clear();
    }
    event::EventQueue::clear();
    return 0;
}

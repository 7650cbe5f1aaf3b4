// Drives the console's text widgets with what layout scripts and players send them: a list
// box or radio menu gets orders, keys and clicks (item texts and keys come from scripts);
// an edit field or edit box gets the text commands, keys and mouse drags with script
// coordinates of any size; both are drawn now and then on the null GL table (with no font
// files). The sanitizers catch bad accesses and overflows; list items and text rows must
// stay paired one to one with the selection on a row of the list, and an edit cursor must
// stay inside its text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "ConsoleFuzz.h"
#include "consoleui/Alphabet.h"
#include "consoleui/Console2D.h"
#include "consoleui/EditField.h"
#include "consoleui/ListBox.h"
#include "consoleui/RadioMenu.h"
#include "event/EventQueue.h"
#include "event/EventTypes.h"

namespace {

// Scan codes the widgets answer (editing keys, arrows, Enter, Backspace, Delete, letters),
// a few they do not, and the posted-only 4110.
constexpr int32_t kKeys[] = {199, 200, 201, 203, 205, 207, 208, 209, 210, 211, 28,  14, 60,
                             42,  29,  30,  45,  46,  47,  59,  71,  73,  79,  81, 156, 4110};

// Gives EditComponent's constructors a concrete class with RCOBJECT_DELETE_SELF, so the entry
// point can build a multi-row edit box and hold it in an RCPtr.
class EditBox : public EditComponent {
public:
    RCOBJECT_DELETE_SELF()
    using EditComponent::EditComponent;
};

// Script text read from the input, with the 12 passed on to fuzz::text as its bound.
std::string text(fuzz::ByteReader& in) { return fuzz::text(in, 12); }

// Item index from -3 (byte 0) to 20 (byte 23), so negative and past-the-end indices are tried as
// well as real ones.
int index(fuzz::ByteReader& in) { return static_cast<int>(in.byte() % 24) - 3; }

using fuzz::coordinate;

// Fills a key press from the input: a scan code picked from the 26 entries of kKeys by the byte's
// remainder, a modifier from bits 0x19 of the next byte, and at most one character of script text.
void keyPress(fuzz::ByteReader& in, event::Event& e)
{
    e.type = event::KeyPress;
    e.i = kKeys[in.byte() % (sizeof(kKeys) / sizeof(kKeys[0]))];
    e.mod = in.byte() & 0x19;
    e.s = text(in).substr(0, 1);
}

// Aborts when the list breaks its pairing: each item needs its own text row, except in a one-row
// list, where the row count need not match the item count. The selection is never negative, and
// while items exist it stays below their count unless the list has one row.
void checkList(ListBox& list, bool singleRow)
{
    const int rows = list.getPeer().getRowCount();
    const int items = list.size();
    if (!singleRow && rows != items)
        std::abort();
    const int selected = list.getSelectedIndex();
    if (selected < 0 || (items > 0 && selected >= items && !singleRow))
        std::abort();
}

// Aborts when the cursor leaves the text. The row may be at most the row count. In a box, but not
// in a field, the column may not pass that row's length.
void checkEdit(EditComponent& edit, bool field)
{
    const TextBoxPeer& peer = edit.getPeer();
    int row = 0;
    int column = 0;
    peer.getCursor(&row, &column);
    if (row < 0 || column < 0 || row > peer.getRowCount())
        std::abort();
    // A field emptied by setText keeps its cursor where it was, as specified.
    if (!field && column > peer.getRowLength(row))
        std::abort();
}

// Runs at most 300 steps while input remains. Each step either calls the list directly or builds
// one event, which is handled only if its type is no longer Nop. The invariants are then checked
// after every step.
void driveList(ListBox& list, fuzz::ByteReader& in, bool singleRow)
{
    for (int step = 0; in.remaining() > 0 && step < 300; ++step) {
        event::Event e(event::Nop, "", "List");
        // Sixteen choices; 15 falls through to the default resize.
        switch (in.byte() % 16) {
        case 0:
            e.type = event::DoAddItem;
            e.s = text(in);
            break;
        case 1: {
            const std::string key = text(in);
            list.addItem(key, text(in));
            break;
        }
        case 2:
            e.type = event::DoDeleteItem;
            e.i = index(in);
            break;
        case 3:
            // Only one byte in eight clears the list, so lists can grow before they are emptied.
            if (in.byte() % 8 == 0)
                e.type = event::DoClear;
            break;
        case 4:
            list.setItemSelectable(index(in), (in.byte() & 1) != 0);
            break;
        case 5:
            list.setItemColor(index(in), in.byte());
            break;
        case 6:
            keyPress(in, e);
            break;
        case 7:
            e.type = event::MouseDownLeft;
            e.x = coordinate(in);
            e.y = coordinate(in);
            break;
        case 8:
            e.type = event::DoSelectItem;
            // e.x is -1, 0 or 1, from the byte's remainder by 3.
            e.x = static_cast<int>(in.byte() % 3) - 1;
            e.s = text(in);
            break;
        case 9: {
            e.type = event::MajorChange;
            const uint8_t b = in.byte();
            // Runs from -0.1 (byte 0) to 1.17 (byte 254), so values just outside 0 to 1 occur;
            // byte 255 sends NaN.
            e.f = b == 255 ? std::numeric_limits<float>::quiet_NaN() : static_cast<float>(b) / 200.0f - 0.1f;
            break;
        }
        case 10:
            list.selectItemWithText(text(in));
            break;
        case 11:
            list.selectItemWithKey(text(in));
            break;
        case 12:
            e.type = event::MouseDownLeft;
            // Clicks on the vertical bar's target, at x 190 to 199 and y 0 to 99.
            e.target = "List.vertical";
            e.x = 190 + in.byte() % 10;
            e.y = in.byte() % 100;
            break;
        case 13:
            e.type = event::MouseMove;
            // An empty target instead of the "List" the event was built with.
            e.target = "";
            e.x = coordinate(in);
            e.y = coordinate(in);
            break;
        case 14:
            if ((in.byte() & 1) != 0) {
                list.drawSelf();
                Alphabet::getInstance().flush();
            } else {
                (void)list.getItemText(index(in));
            }
            break;
        default:
            // Width 500 to 5600 and height 0 to 1050 in steps of 150, so a list of zero height is
            // also tried.
            list.setSize(500.0f + 20.0f * in.byte(), 150.0f * static_cast<float>(in.byte() % 8));
            break;
        }
        if (e.type != event::Nop)
            list.handleEvent(e);
        checkList(list, singleRow);
        // Every 64th step (63, 127, ...) empties the event queue so that posted events do not pile
        // up over the 300 steps.
        if (step % 64 == 63)
            event::EventQueue::clear();
    }
}

// Same loop as driveList, for an edit component. field is non-null only for a one-row EditField:
// it enables case 12 and tells checkEdit to skip the column limit.
void driveEdit(EditComponent& edit, EditField* field, fuzz::ByteReader& in)
{
    for (int step = 0; in.remaining() > 0 && step < 300; ++step) {
        event::Event e(event::Nop, "", "Edit");
        // Fourteen choices: key presses get two of them (6 and 7), and 13 falls through to the
        // default resize.
        switch (in.byte() % 14) {
        case 0:
            e.type = event::DoSetText;
            e.s = text(in);
            break;
        case 1:
            e.type = event::DoSetCursor;
            e.x = coordinate(in);
            e.y = coordinate(in);
            e.i = in.byte() & 1;
            break;
        case 2:
            e.type = event::DoSelectText;
            e.i = in.byte() & 1;
            break;
        case 3:
            e.type = event::DoReplaceSel;
            e.s = text(in);
            break;
        case 4:
            e.type = event::DoAppendText;
            e.i = coordinate(in);
            e.s = text(in);
            break;
        case 5:
            e.type = event::DoDeleteText;
            e.i = in.byte() & 1;
            break;
        case 6:
        case 7:
            keyPress(in, e);
            break;
        case 8:
            e.type = event::MouseDownLeft;
            e.mod = in.byte() & 1;
            e.x = coordinate(in);
            e.y = coordinate(in);
            break;
        case 9:
            e.type = (in.byte() & 1) != 0 ? event::MouseMove : event::MouseUpLeft;
            e.x = coordinate(in);
            e.y = coordinate(in);
            break;
        case 10:
            edit.setEditable((in.byte() & 1) != 0);
            break;
        case 11:
            if ((in.byte() & 1) != 0)
                edit.takeFocus();
            else
                edit.loseFocus();
            break;
        case 12:
            // Only an EditField is drawn or focus-locked here; for a box this step does nothing.
            if (field == nullptr)
                break;
            if ((in.byte() & 1) != 0) {
                field->drawSelf();
                Alphabet::getInstance().flush();
            } else {
                field->setFocusLocked((in.byte() & 1) != 0);
            }
            break;
        default:
            edit.setSize(500.0f + 20.0f * in.byte(), 150.0f * static_cast<float>(in.byte() % 8));
            break;
        }
        if (e.type != event::Nop)
            edit.handleEvent(e);
        checkEdit(edit, field != nullptr);
        if (step % 64 == 63)
            event::EventQueue::clear();
    }
}

} // namespace

// Two header bytes choose the widget: the row count, 1 to 6, comes from the first and the flags
// from the second. The rest of the input drives the widget.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::prepareConsoleInput();

    fuzz::ByteReader in(data, size);
    const int rows = 1 + in.byte() % 6;
    const uint8_t flags = in.byte();
    const float height = 150.0f * static_cast<float>(rows);
    // Flag 4 picks an edit widget, 16 makes it read-only, 8 goes to EditBox's last argument and 1
    // gives it focus first. Without flag 4, flag 2 picks a RadioMenu over a ListBox.
    if ((flags & 4) != 0) {
        const bool editable = (flags & 16) == 0;
        RCPtr<EditComponent> edit;
        EditField* field = nullptr;
        // One row makes an EditField, which is kept in field for the draw and focus-lock steps;
        // more rows make an EditBox.
        if (rows == 1) {
            field = new EditField(2000.0f, height, 20, text(in), editable);
            edit = RCPtr<EditComponent>(field);
        } else {
            edit = RCPtr<EditComponent>(new EditBox(2000.0f, height, 20, rows, text(in), editable, (flags & 8) != 0));
        }
        // The name matches the "Edit" that driveEdit builds its events with.
        edit->setName("Edit");
        edit->setParentName("Screen");
        if ((flags & 1) != 0)
            edit->takeFocus();
        driveEdit(*edit, field, in);
    } else {
        RCPtr<ListBox> list((flags & 2) != 0 ? new RadioMenu(2000.0f, height, 20, rows)
                                             : new ListBox(2000.0f, height, 20, rows));
        list->setName("List");
        list->setParentName("Screen");
        if ((flags & 1) != 0)
            list->takeFocus();
        // A one-row list is checked under the looser row rule.
        driveList(*list, in, rows == 1);
    }
    // Drops whatever the run posted, so the next input starts with an empty queue.
    event::EventQueue::clear();
    return 0;
}

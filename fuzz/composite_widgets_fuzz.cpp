// Drives the composite widgets and the specialised value controls with what layout
// scripts, other components and players send them: the drop-down list and the command
// console get orders, keys, clicks, focus changes and console texts (lines confirmed
// with Enter are not run: commands may write files); the slider, multi-state button,
// angle dial and angular range get presses, drags, releases and values of any size, and
// sizes that leave no room. All are drawn now and then on the null GL table. The
// sanitizers catch bad accesses, overflows and divisions; the console's results must stay
// within their 200 kept rows and a drop-down's height must be its open or closed height.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "ConsoleFuzz.h"
#include "consoleui/AngleDial.h"
#include "consoleui/Alphabet.h"
#include "consoleui/CommandConsole.h"
#include "consoleui/DropdownList.h"
#include "consoleui/Slider.h"
#include "consoleui/StateButton.h"
#include "event/EventQueue.h"
#include "event/EventTypes.h"

namespace {

// Keys the widgets answer (Escape, Tab, Space, arrows, pages, Backspace, letters) and a few
// they do not; never Enter, which would run the console's line.
constexpr int32_t kKeys[] = {1, 15, 57, 200, 201, 203, 205, 208, 209, 14, 30, 45, 59, 199, 207};

std::string text(fuzz::ByteReader& in) { return fuzz::text(in, 16); }

using fuzz::coordinate;

float number(fuzz::ByteReader& in)
{
    switch (in.byte() % 8) {
    case 0:
        return std::numeric_limits<float>::infinity();
    case 1:
        return std::numeric_limits<float>::quiet_NaN();
    case 2:
        return 1.0e30f * static_cast<float>(in.byte() % 3 - 1);
    default:
        return static_cast<float>(static_cast<int8_t>(in.byte())) * 3.0f;
    }
}

// Events common to the composites, addressed to the composite or one of its parts.
void compositeEvent(fuzz::ByteReader& in, event::Event& e, const std::string& name)
{
    static const char* const parts[] = {"", ".button", ".editfield", ".listbox", ".results", ".results.vertical"};
    const std::string part = name + parts[in.byte() % 6];
    switch (in.byte() % 10) {
    case 0:
        e.type = event::KeyPress;
        e.i = kKeys[in.byte() % (sizeof(kKeys) / sizeof(kKeys[0]))];
        e.s = text(in).substr(0, 1);
        break;
    case 1:
        e.type = event::MouseDownLeft;
        e.target = part;
        e.x = coordinate(in);
        e.y = coordinate(in);
        break;
    case 2:
        e.type = event::DoForceClick;
        e.target = name + ".button";
        break;
    case 3:
        e.type = event::GotFocus;
        e.sender = (in.byte() & 1) != 0 ? part : "Elsewhere";
        break;
    case 4:
        e.type = event::MajorChange;
        e.sender = part;
        e.i = in.byte() % 2;
        e.f = number(in);
        break;
    case 5:
        e.type = event::MinorChange;
        e.sender = part;
        e.f = number(in);
        break;
    case 6:
        e.type = event::DoAddItem;
        e.s = text(in);
        break;
    case 7:
        e.type = static_cast<int32_t>(event::DoDeleteItem + in.byte() % 6);
        e.i = coordinate(in);
        e.s = text(in);
        break;
    case 8:
        e.type = event::DoLoseFocus;
        break;
    default:
        e.type = event::DoDisplayConsoleString;
        e.i = coordinate(in);
        e.s = (in.byte() % 4 == 0) ? std::string("!") : text(in) + "\n" + text(in) + "\r\r" + text(in);
        break;
    }
}

void driveComposite(ConsoleComponent& c, fuzz::ByteReader& in, DropdownList* dropdown, CommandConsole* console)
{
    for (int step = 0; in.remaining() > 0 && step < 300; ++step) {
        event::Event e(event::Nop, "", c.getName());
        const uint8_t what = in.byte() % 12;
        if (what < 9) {
            compositeEvent(in, e, c.getName());
        } else if (what == 9) {
            c.draw();
            Alphabet::getInstance().flush();
        } else if (what == 10) {
            // Deliver what the widgets sent to themselves (the component tree's job).
            event::EventQueue::processDueEvents();
        } else if (dropdown != nullptr) {
            if ((in.byte() & 1) != 0)
                dropdown->selectItemWithText(text(in));
            else
                dropdown->select(coordinate(in));
        } else if (console != nullptr) {
            if ((in.byte() & 1) != 0)
                console->open();
            else
                console->close();
        }
        if (e.type != event::Nop)
            c.handleEvent(e);
        if (dropdown != nullptr && dropdown->getHeight() != 150.0f && dropdown->getHeight() != 900.0f)
            std::abort();
        if (console != nullptr && console->getResults()->getPeer().getRowCount() > 2 * 200 + 40)
            std::abort();
    }
}

void driveControl(ValueControl& c, fuzz::ByteReader& in)
{
    for (int step = 0; in.remaining() > 0 && step < 300; ++step) {
        event::Event e(event::Nop, "", "Ctl");
        switch (in.byte() % 10) {
        case 0:
        case 1:
            e.type = (in.byte() & 1) != 0 ? event::MouseDownLeft : event::MouseDownRight;
            e.x = coordinate(in);
            e.y = coordinate(in);
            break;
        case 2:
            e.type = event::MouseMove;
            e.target.clear();
            e.x = coordinate(in);
            e.y = coordinate(in);
            break;
        case 3:
            e.type = (in.byte() & 1) != 0 ? event::MouseUpLeft : event::MouseUpRightNotify;
            e.s = text(in);
            break;
        case 4:
            e.type = event::MouseDragLeftStart;
            break;
        case 5:
            e.type = event::DoSetValue;
            e.f = number(in);
            break;
        case 6:
            e.type = event::DoForceClick;
            e.i = in.byte() % 5;
            break;
        case 7:
            c.setSize(static_cast<float>(in.byte()) * 40.0f, static_cast<float>(in.byte()) * 10.0f);
            break;
        case 8:
            if ((in.byte() & 1) != 0)
                c.setMin(number(in));
            else
                c.setMax(number(in));
            break;
        default:
            c.draw();
            Alphabet::getInstance().flush();
            break;
        }
        if (e.type != event::Nop)
            c.handleEvent(e);
        if (step % 64 == 63)
            event::EventQueue::clear();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::prepareConsoleInput();

    fuzz::ByteReader in(data, size);
    const uint8_t kind = in.byte() % 6;
    if (kind == 0) {
        RCPtr<DropdownList> d(new DropdownList(3000.0f, 900.0f, 150.0f, 150.0f, 20, 5));
        d->setName("DD");
        d->setParentName("Screen");
        d->setAlpha(1.0f);
        driveComposite(*d, in, d.get(), nullptr);
    } else if (kind == 1) {
        RCPtr<CommandConsole> c(new CommandConsole(3000.0f, 1500.0f, 150.0f, 150.0f, 30, 8));
        c->setName("Con");
        c->setParentName("Screen");
        c->setAlpha(1.0f);
        c->setSize(3000.0f, 150.0f);
        driveComposite(*c, in, nullptr, c.get());
    } else {
        const float lo = number(in);
        const float hi = number(in);
        const float start = number(in);
        const float big = static_cast<float>(in.byte() % 20);
        const float small = static_cast<float>(in.byte() % 4) / 2.0f;
        RCPtr<ValueControl> control;
        if (kind == 2)
            control = RCPtr<ValueControl>(new vcSlider(lo, hi, start, big, small));
        else if (kind == 3)
            control = RCPtr<ValueControl>(new vcButton((in.byte() & 1) != 0, coordinate(in), coordinate(in),
                                                       coordinate(in), static_cast<int>(big)));
        else if (kind == 4)
            control = RCPtr<ValueControl>(new vcAngle((in.byte() & 1) != 0, lo, hi, start, big, small));
        else
            control = RCPtr<ValueControl>(new vcRange(lo, hi, start, big, small));
        control->setName("Ctl");
        control->setParentName("Screen");
        control->setAlpha(1.0f);
        control->setSize(static_cast<float>(in.byte()) * 40.0f, static_cast<float>(in.byte()) * 10.0f);
        if (kind == 3)
            static_cast<vcButton*>(control.get())->setStateTexture(coordinate(in), "txbs_button_on.tga");
        driveControl(*control, in);
    }
    event::EventQueue::clear();
    return 0;
}

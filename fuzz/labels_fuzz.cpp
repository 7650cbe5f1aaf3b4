// Drives the labels, the ornament and the colour picker with what layout scripts send
// them: texts, colour codes and alignments of any kind, boxes of any size, ornament lines
// and rectangles at any coordinates, pickers of small and odd cell counts pressed, dragged
// and released anywhere; all drawn on the null GL table (with no font files). The
// sanitizers catch bad accesses and overflows; a picker's value must stay one of its cells.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "FuzzSupport.h"
#include "consoleui/Alphabet.h"
#include "consoleui/ColorPicker.h"
#include "consoleui/Console2D.h"
#include "consoleui/Decorations.h"
#include "consoleui/Label.h"
#include "event/EventQueue.h"
#include "event/EventTypes.h"
#include "platforms/FixedSizeDisplay.h"
#include "platforms/NullGL.h"

namespace {

// Length comes from one byte mod 24, so texts are 0 to 23 bytes long.
std::string text(fuzz::ByteReader& in) { return std::string(in.take(in.byte() % 24)); }

// Script integers: small values mostly, now and then the ends of the int range.
float scriptValue(fuzz::ByteReader& in)
{
    const uint8_t b = in.byte();
    // Byte 255 gives the largest int as a float, 254 the smallest, and 253 gives NaN.
    if (b == 255)
        return static_cast<float>(std::numeric_limits<int32_t>::max());
    if (b == 254)
        return static_cast<float>(std::numeric_limits<int32_t>::min());
    if (b == 253)
        return std::numeric_limits<float>::quiet_NaN();
    // Other bytes step by 50 around zero: 0 gives -3000, 60 gives 0, 252 gives 9600.
    return (static_cast<float>(b) - 60.0f) * 50.0f;
}

// Each byte of the word becomes one Color argument, lowest byte first: 0x80FF0010 gives 16, 0,
// 255, 128.
Color color(fuzz::ByteReader& in)
{
    const uint32_t v = in.u32();
    return Color(static_cast<int>(v & 0xff), static_cast<int>((v >> 8) & 0xff), static_cast<int>((v >> 16) & 0xff),
                 static_cast<int>(v >> 24));
}

void draw(ConsoleComponent& c)
{
    // Alphabet is flushed after every draw so text queued by that draw is handled inside the same
    // step.
    c.draw();
    Alphabet::getInstance().flush();
}

void driveLabel(fuzz::ByteReader& in)
{
    RCPtr<Label> label(new Label(text(in), in.byte(), color(in)));
    // A byte over 200 gives an alpha above 1, so values out of the usual range are tried.
    label->setAlpha(static_cast<float>(in.byte()) / 200.0f);
    // Each driver stops at its step limit or when the input runs out, whichever comes first.
    for (int step = 0; in.remaining() > 0 && step < 100; ++step) {
        switch (in.byte() % 7) {
        case 0:
            label->setSize(scriptValue(in), scriptValue(in));
            break;
        case 1:
            label->setText(text(in));
            break;
        case 2: {
            // The first text is read into a local so the two texts always take bytes in the same
            // order; the order in which call arguments are evaluated is unspecified.
            const std::string t = text(in);
            label->setColoredText(t, text(in));
            break;
        }
        case 3:
            label->setColor(color(in));
            break;
        case 4:
            label->setEnabled((in.byte() & 1) != 0);
            break;
        case 5:
            label->padColorCodes();
            break;
        default:
            draw(*label);
            break;
        }
        // A coloured label must hold at least one colour code for each character of its text.
        if (label->isColored() && label->getColorCodes().size() < label->getText().size())
            std::abort();
    }
}

void driveOrnament(fuzz::ByteReader& in)
{
    RCPtr<Ornamentation> orn(new Ornamentation());
    orn->setAlpha(1.0f);
    for (int step = 0; in.remaining() > 0 && step < 60; ++step) {
        switch (in.byte() % 3) {
        case 0:
            // The fifth value is divided by 50, so each byte step moves it by one: byte 62 gives
            // 2.
            orn->addLine(scriptValue(in), scriptValue(in), scriptValue(in), scriptValue(in), scriptValue(in) / 50.0f,
                         color(in));
            break;
        case 1:
            // The last two values are divided by 1000, so they move in steps of 0.05, from -3.0 to
            // 9.6.
            orn->addRect(scriptValue(in), scriptValue(in), scriptValue(in), scriptValue(in), color(in), nullptr,
                         scriptValue(in) / 1000.0f, scriptValue(in) / 1000.0f);
            break;
        default:
            draw(*orn);
            break;
        }
    }
}

void drivePicker(fuzz::ByteReader& in)
{
    // The cell count runs from -4 to 35, so zero and negative counts are tried as well.
    const int n = static_cast<int>(in.byte() % 40) - 4;
    RCPtr<vcColor> picker(new vcColor(n));
    // The name matches the target of the DoSetValue events built below, so the picker takes them
    // as its own.
    picker->setName("Pick");
    picker->setParentName("Screen");
    picker->setAlpha(1.0f);
    for (int step = 0; in.remaining() > 0 && step < 100; ++step) {
        switch (in.byte() % 6) {
        case 0:
            picker->setSize(scriptValue(in), scriptValue(in));
            break;
        case 1:
            picker->mousePressed(true, scriptValue(in), scriptValue(in));
            break;
        case 2:
            picker->mouseDragged(scriptValue(in), scriptValue(in));
            break;
        case 3:
            picker->mouseReleased(true);
            break;
        case 4: {
            event::Event e(event::DoSetValue, "", "Pick");
            e.f = scriptValue(in) / 1000.0f;
            picker->handleEvent(e);
            break;
        }
        default:
            draw(*picker);
            break;
        }
        const float v = picker->getValue();
        // The test is written as a negation so that a NaN value fails it too.
        if (!(v >= picker->getMin() && v <= picker->getMax()))
            std::abort();
        // The queue is cleared every 32 steps so events the picker posts do not pile up.
        if (step % 32 == 31)
            event::EventQueue::clear();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::initialise();
    fuzz::nextInput();
    static FixedSizeDisplay display(800, 600);
    setConsoleDisplay(&display);
    // The null GL table lets every draw call run without a real GL context.
    installGLTable(&nullGLTable());
    event::EventQueue::clear();

    fuzz::ByteReader in(data, size);
    // The first byte picks the driver; every later byte is that driver's script.
    switch (in.byte() % 3) {
    case 0:
        driveLabel(in);
        break;
    case 1:
        driveOrnament(in);
        break;
    default:
        drivePicker(in);
        break;
    }
    event::EventQueue::clear();
    return 0;
}

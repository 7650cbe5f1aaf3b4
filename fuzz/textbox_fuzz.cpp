// Drives a text box of each kind with operations read from the bytes (texts from scripts
// and the console reach setText and insertText); the sanitizers catch bad accesses and
// every window row must keep the window's width.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "TextBox/TextBoxPeer.h"

namespace {

// Yields the input bytes in order. Past the end it returns 0, so an operation cut short still gets
// arguments.
class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : mData(data), mSize(size) {}
    bool more() const { return mPos < mSize; }
    int next() { return mPos < mSize ? mData[mPos++] : 0; }
    // Zero and negative values are included so that coordinates, widths and row counts below one
    // are exercised. For example, byte 3 gives 3 % 24 - 4 = -1.
    int small() { return next() % 24 - 4; } // -4 to 19
    // The length is the first byte mod 32, and the string stops early at the end of input. Bytes
    // 0x22 'a' 'b' give 34 % 32 = 2 and so "ab". Any byte value, including line ends and zero, can
    // land in the text.
    std::string text()
    {
        std::string s;
        for (int n = next() % 32; n > 0 && more(); --n)
            s += static_cast<char>(next());
        return s;
    }

private:
    const uint8_t* mData;
    size_t mSize;
    size_t mPos = 0;
};

// Checks each row from 0 through getVisibleRows(): both its characters and its colours must be
// exactly as long as the expected width. A negative width counts as 0.
void checkWindow(const TextBoxPeer& peer, int columns)
{
    const std::size_t width = static_cast<std::size_t>(columns > 0 ? columns : 0);
    for (int s = 0; s <= peer.getVisibleRows(); ++s) {
        if (peer.getScreenRow(s).size() != width || peer.getScreenRowColors(s).size() != width)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ByteReader in(data, size);
    // One byte picks the starting width (shape % 7), the kind (shape / 7 % 4) and the flag (the
    // top bit). For example, 0x89 = 137 gives width 4, kind 19 % 4 = 3 and the flag set. Only kind
    // 1 is treated as a field.
    const int shape = in.next();
    int columns = shape % 7;
    const bool field = shape / 7 % 4 == 1;
    TextBoxPeer peer(shape / 7 % 4, columns, (shape & 0x80) != 0);
    // At most 400 operations are run, and the window is checked after each one.
    for (int steps = 0; in.more() && steps < 400; ++steps) {
        // Byte values 0 to 18 pick an operation; 19 falls to the default, which only reads the
        // text back.
        switch (in.next() % 20) {
        case 0: peer.insertChar(static_cast<char>(in.next())); break;
        case 1: peer.insertText(in.text()); break;
        case 2: peer.setText(in.text()); break;
        case 3: peer.deleteChar((in.next() & 1) != 0); break;
        case 4: peer.deleteSelection(); break;
        case 5: peer.setCursor(in.small(), in.small()); break;
        case 6: peer.moveCursor(in.small(), in.small()); break;
        case 7: peer.cursorLeft(); break;
        case 8: peer.cursorRight(); break;
        case 9: peer.startSelection(); break;
        case 10: peer.clearSelection(); break;
        case 11: peer.setSelectionAnchor(in.small(), in.small()); break;
        case 12: {
            const int n = in.small();
            peer.setVisibleColumns(n);
            if (!field || n != 0) // the field ignores a width of 0
                columns = n;
            break;
        }
        case 13: peer.setVisibleRows(in.small()); break;
        case 14: peer.scrollRows(in.small()); peer.scrollColumns(in.small()); break;
        // The byte is scaled to a fraction from 0 to 1, so 255 gives 1.0.
        case 15: peer.setVerticalScroll(static_cast<float>(in.next()) / 255.0f); break;
        case 16: peer.setHorizontalScroll(static_cast<float>(in.next()) / 255.0f); break;
        case 17: peer.rewrap(in.small(), in.small()); break;
        case 18: peer.setColor(static_cast<char>(in.next() % 16)); break;
        default: (void)peer.getSelectedText(); (void)peer.getText(); break;
        }
        checkWindow(peer, columns);
    }
    return 0;
}

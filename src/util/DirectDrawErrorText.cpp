/*
 * Turns a DirectDraw or Direct3D result code into a fixed message by scanning a constant table.
 * Each entry pairs one code with a string literal, and directDrawErrorText returns the text of the
 * first matching entry. A code with no entry gets a generic "Unrecognized error value." text, so
 * the function never returns null. The table's size is pinned at compile time, so adding or
 * removing an entry means updating that check too.
 */
#include "util/ErrorLog.h"

#include <iterator>

namespace {

// One table row: a 32-bit result code and the message shown for it.
struct ResultText {
    uint32_t code;
    // Points at a string literal, so the text returned lives for the whole program and must not be
    // freed or modified by callers.
    const char* text;
};

// DirectDraw and Direct3D results are 0x88760000 plus a small number.
constexpr uint32_t dd(uint32_t n)
{
    // For example, dd(5) is 0x88760005, dd(380) is 0x8876017C and dd(700) is 0x887602BC. Being
    // constexpr, these sums are computed at compile time inside the table initializer.
    return 0x88760000u + n;
}

// The table is not sorted by code, since dd(380) sits among the 0x8007 codes. The lookup must
// therefore stay a linear scan unless the entries are reordered. Code 0 maps to "No error.", and
// two different codes, 0x8007000E and dd(380), share one text. The Direct3D groups return
// constant-like names rather than sentences; callers get those strings unchanged.
constexpr ResultText resultTexts[] = {
    {0, "No error."},
    {0x80004001u, "Action not supported."},
    {0x80004005u, "Generic failure."},
    {0x8007000Eu, "DirectDraw does not have enough memory to perform the operation."},
    {dd(380), "DirectDraw does not have enough memory to perform the operation."},
    {0x80070057u, "One or more of the parameters passed to the function are incorrect."},

    // DirectDraw
    {dd(5), "This object is already initialized."},
    {dd(10), "This surface cannot be attached to the requested surface."},
    {dd(20), "This surface cannot be detached from the requested surface."},
    {dd(40), "Support is currently not available."},
    {dd(55), "An exception was encountered while performing the requested operation."},
    {dd(90), "Height of rectangle provided is not a multiple of the required alignment."},
    {dd(95), "Unable to match the primary surface creation request with the existing primary surface."},
    {dd(100), "One or more of the capability bits passed to the callback are incorrect."},
    {dd(110), "DirectDraw does not support the provided clip list."},
    {dd(120), "DirectDraw does not support the requested mode."},
    {dd(130), "DirectDraw received a pointer that was an invalid DirectDraw object."},
    {dd(145), "The pixel format was invalid as specified."},
    {dd(150), "Rectangle provided was invalid."},
    {dd(160), "Operation could not be carried out because one or more surfaces are locked."},
    {dd(170), "There is no 3D present."},
    {dd(180), "Operation could not be carried out because there is no alpha acceleration hardware present or available."},
    {dd(205), "No clip list available."},
    {dd(210), "Operation could not be carried out because there is no color conversion hardware present or available."},
    {dd(212), "Create function called without the cooperative level being set."},
    {dd(215), "Surface doesn't currently have a color key"},
    {dd(220), "Operation could not be carried out because there is no hardware support of the destination color key."},
    {dd(225), "No DirectDraw support is possible with the current display driver."},
    {dd(230), "Operation requires the application to have exclusive mode but the application does not have exclusive mode."},
    {dd(240), "Flipping visible surfaces is not supported."},
    {dd(250), "There is no GDI present."},
    {dd(255), "Operation could not be carried out because there is no hardware present or available for mirroring."},
    {dd(260), "Requested item was not found."},
    {dd(280), "Operation could not be carried out because there is no overlay hardware present or available."},
    {dd(290), "Operation could not be carried out because there is no appropriate raster operation hardware present or available."},
    {dd(310), "Operation could not be carried out because there is no hardware support for stretching."},
    {dd(316), "DirectDraw surface is not in 4 bit color palette and the requested operation requires 4 bit color palette."},
    {dd(317), "DirectDraw surface is not in 4 bit color index palette and the requested operation requires 4 bit color index palette."},
    {dd(320), "DirectDraw surface is not in 8 bit color mode and the requested operation requires 8 bit color."},
    {dd(330), "Operation could not be carried out because there is no texture mapping hardware present or available."},
    {dd(335), "Operation could not be carried out because there is no hardware support for vertical blank synchronized operations."},
    {dd(340), "Operation could not be carried out because there is no hardware support for the Z buffer."},
    {dd(350), "Overlay surfaces could not be Z layered based on their Z order because the hardware does not support it."},
    {dd(360), "The hardware needed for the requested operation has already been allocated."},
    {dd(382), "DirectDraw does not have enough video memory to perform the operation."},
    {dd(384), "The hardware does not support clipped overlays."},
    {dd(387), "Only one color key can be active on an overlay at a time."},
    {dd(400), "Access to this palette is being refused because the palette is already locked by another thread."},
    {dd(410), "No source color key was specified for this operation."},
    {dd(420), "This surface is already attached to the surface it is being attached to."},
    {dd(430), "This surface is already a dependency of the surface it is being made a dependency of."},
    {dd(440), "Access to this surface is being refused because the surface is already locked by another thread."},
    {dd(450), "Access to this surface is being refused because no driver exists which can supply a pointer to the surface."},
    {dd(460), "Access to this surface is being refused because the surface is obscured."},
    {dd(470), "Access to this surface is being refused because the surface memory is gone."},
    {dd(480), "The requested surface is not attached."},
    {dd(490), "Height requested by DirectDraw is too large."},
    {dd(510), "Width requested by DirectDraw is too large."},
    {dd(520), "FOURCC format requested is not supported by DirectDraw."},
    {dd(537), "Vertical blank is in progress."},
    {dd(540), "The previous blit operation that is transferring information to or from this surface is incomplete."},
    {dd(560), "Rectangle provided was not horizontally aligned on the required boundary."},
    {dd(561), "The GUID passed to DirectDrawCreate is not a valid DirectDraw driver identifier."},
    {dd(562), "A DirectDraw object representing this driver has already been created for this process."},
    {dd(563), "A hardware-only DirectDraw object creation was attempted but the driver did not support any hardware."},
    {dd(564), "This process has already created a primary surface."},
    {dd(565), "Software emulation is not available."},
    {dd(566), "The region passed to the clipper is too small."},
    {dd(567), "An attempt was made to set a clip list for a clipper object that is already monitoring a window."},
    {dd(568), "No clipper object is attached to the surface object."},
    {dd(569), "Clipper notification requires a window handle, or no window handle has been previously set as the cooperative level window handle."},
    {dd(570), "The window handle used by DirectDraw has been subclassed by another process."},
    {dd(571), "The cooperative level window handle has already been set and cannot be reset while surfaces or palettes exist."},
    {dd(572), "No palette object is attached to this surface."},
    {dd(573), "There is no hardware support for 16 or 256 color palettes."},
    {dd(574), "A fast blit cannot be used because a clipper is attached to the destination surface."},
    {dd(575), "There is no blitter hardware present."},
    {dd(576), "There is no raster operation hardware present."},
    {dd(577), "The overlay is not visible, so its position cannot be obtained."},
    {dd(578), "The overlay position was requested before a destination was set with UpdateOverlay."},
    {dd(579), "The position of the overlay on the destination is no longer legal."},
    {dd(580), "An overlay operation was performed on a surface that is not an overlay surface."},
    {dd(581), "An attempt was made to set the cooperative level when it was already set to exclusive."},
    {dd(582), "An attempt was made to flip a surface that is not flippable."},
    {dd(583), "Cannot duplicate primary, 3D or implicitly created surfaces."},
    {dd(584), "An attempt was made to unlock a surface that was not locked."},
    {dd(585), "A device context could not be created for this surface."},
    {dd(586), "No device context exists for this surface."},
    {dd(587), "This surface cannot be restored because it was created in a different display mode."},
    {dd(588), "This surface cannot be restored because it is an implicitly created surface."},
    {dd(589), "The surface being used is not a palette-based surface."},

    // Direct3D
    {dd(700), "D3DERR_BADMAJORVERSION"},
    {dd(701), "D3DERR_BADMINORVERSION"},
    {dd(710), "D3DERR_EXECUTE_CREATE_FAILED"},
    {dd(711), "D3DERR_EXECUTE_DESTROY_FAILED"},
    {dd(712), "D3DERR_EXECUTE_LOCK_FAILED"},
    {dd(713), "D3DERR_EXECUTE_UNLOCK_FAILED"},
    {dd(714), "D3DERR_EXECUTE_LOCKED"},
    {dd(715), "D3DERR_EXECUTE_NOT_LOCKED"},
    {dd(716), "D3DERR_EXECUTE_FAILED"},
    {dd(717), "D3DERR_EXECUTE_CLIPPED_FAILED"},
    {dd(720), "D3DERR_TEXTURE_NO_SUPPORT"},
    {dd(721), "D3DERR_TEXTURE_CREATE_FAILED"},
    {dd(722), "D3DERR_TEXTURE_DESTROY_FAILED"},
    {dd(723), "D3DERR_TEXTURE_LOCK_FAILED"},
    {dd(724), "D3DERR_TEXTURE_UNLOCK_FAILED"},
    {dd(725), "D3DERR_TEXTURE_LOAD_FAILED"},
    {dd(727), "D3DERR_TEXTURE_LOCKED"},
    {dd(728), "D3DERR_TEXTURE_NOT_LOCKED"},
    {dd(730), "D3DERR_MATRIX_CREATE_FAILED"},
    {dd(731), "D3DERR_MATRIX_DESTROY_FAILED"},
    {dd(732), "D3DERR_MATRIX_SETDATA_FAILED"},
    {dd(734), "D3DERR_SETVIEWPORTDATA_FAILED"},
    {dd(740), "D3DERR_MATERIAL_CREATE_FAILED"},
    {dd(741), "D3DERR_MATERIAL_DESTROY_FAILED"},
    {dd(742), "D3DERR_MATERIAL_SETDATA_FAILED"},
    {dd(750), "D3DERR_LIGHT_SET_FAILED"},

    // Direct3D retained mode
    {dd(781), "D3DRMERR_BADOBJECT"},
    {dd(782), "D3DRMERR_BADTYPE"},
    {dd(783), "D3DRMERR_BADALLOC"},
    {dd(784), "D3DRMERR_FACEUSED"},
    {dd(785), "D3DRMERR_NOTFOUND"},
    {dd(786), "D3DRMERR_NOTDONEYET"},
    {dd(787), "The file was not found."},
    {dd(788), "D3DRMERR_BADFILE"},
    {dd(789), "D3DRMERR_BADDEVICE"},
    {dd(790), "D3DRMERR_BADVALUE"},
    {dd(791), "D3DRMERR_BADMAJORVERSION"},
    {dd(792), "D3DRMERR_BADMINORVERSION"},
    {dd(793), "D3DRMERR_UNABLETOEXECUTE"},
};

// Compilation fails whenever the number of rows differs from 130, so any edit to the table must
// also change this number.
static_assert(std::size(resultTexts) == 130);

} // namespace

// Has no state and allocates nothing, so concurrent calls do not interfere. The cost grows with
// the table, up to 130 comparisons for a code that is missing.
const char* directDrawErrorText(uint32_t code)
{
    // The first equal code wins; if a code ever appeared twice, the later row would never be
    // returned.
    for (const ResultText& entry : resultTexts)
        if (entry.code == code)
            return entry.text;
    // Returned for any code not in the table, including other HRESULTs and codes just beside
    // listed ones, such as dd(6).
    return "Unrecognized error value.";
}

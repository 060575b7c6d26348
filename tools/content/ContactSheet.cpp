// The contact sheet: every picture in a cell of a grid, scaled to fit, with its id under it
// and its cel grid outlined, on the night-blue of the game's look.
#include "tools/content/Bundle.h"

#include "tools/content/Canvas.h"

#include <algorithm>
#include <cmath>

namespace Veze::Content
{

// Lays pictures out on a grid in reading order, shrinking large ones but never enlarging small
// ones, and writes the result as one PNG. WritePictureSheet feeds it from PNG files: it loads them
// into entries named after their files and passes them on with a fixed cell size and column count.
// The cell must be wider than the 8 pixels of margin, and columns must be at least 1 because it is
// a divisor.
bool WriteContactSheet(const std::vector<SheetEntry>& entries, const std::string& path, int cell, int columns)
{
    const int kCell = cell;
    constexpr int kLabel = 16;
    const int kColumns = columns;
    // Rounds up: 17 entries in 8 columns give (17 + 7) / 8 = 3 rows. No entries give 0, which the
    // canvas height raises to 1.
    const int rows = (int(entries.size()) + kColumns - 1) / kColumns;
    // With a cell of 264, a picture of 1280 by 720 gets 256 / 1280 = 0.2 and is drawn 256 by 144.
    const auto scaleOf = [kCell](const SheetEntry& e)
    { return std::min(1.0, double(kCell - 8) / std::max(e.mWidth, e.mHeight)); };
    // A row is as tall as its tallest picture: under wide pictures (a sheet of screens) each label
    // stays against its own picture rather than nearer the row below.
    double tallest = 0;
    for (const SheetEntry& e : entries)
        tallest = std::max(tallest, std::ceil(e.mHeight * scaleOf(e)));
    const int kRow = int(tallest) + 8;
    Canvas canvas(kColumns * kCell, std::max(1, rows) * (kRow + kLabel));
    cairo_t* cr = canvas.Cr();
    SetRgb(cr, RgbOf(0x1B1F4A));
    cairo_paint(cr);
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const SheetEntry& e = entries[i];
        // Whole-number division picks the row: entry 10 of 8 columns goes to column 2, row 1.
        const double x = double(i % kColumns) * kCell, y = double(i / kColumns) * (kRow + kLabel);
        // A checker under the picture shows its transparency.
        for (int cy = 0; cy < kRow - 8; cy += 8)
            for (int cx = 0; cx < kCell - 8; cx += 8)
            {
                cairo_rectangle(cr, x + 4 + cx, y + 4 + cy, 8, 8);
                // The sum of the square's column and row decides its shade, so neighbours differ.
                SetRgb(cr, ((cx + cy) / 8) % 2 ? Rgb{0.22, 0.24, 0.36} : Rgb{0.18, 0.2, 0.3});
                cairo_fill(cr);
            }
        cairo_surface_t* picture = PictureSurface(e.mPixels, e.mWidth, e.mHeight);
        const double scale = scaleOf(e);
        cairo_save(cr);
        // Moving before scaling keeps the 4 pixel margin at full size.
        cairo_translate(cr, x + 4, y + 4);
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, picture, 0, 0);
        cairo_paint(cr);
        if (e.mRows * e.mCols > 1)
        {
            for (int c = 1; c < e.mCols; ++c)
                cairo_move_to(cr, c * e.mWidth / e.mCols, 0),
                    cairo_line_to(cr, c * e.mWidth / e.mCols, e.mHeight);
            for (int r = 1; r < e.mRows; ++r)
                cairo_move_to(cr, 0, r * e.mHeight / e.mRows),
                    cairo_line_to(cr, e.mWidth, r * e.mHeight / e.mRows);
            // The pen is scaled too, so at scale 0.2 a width of 5 comes out as one pixel.
            cairo_set_line_width(cr, 1 / scale);
            SetRgb(cr, RgbOf(0xFF6F59), 0.7);
            cairo_stroke(cr);
        }
        // Back to unscaled sheet coordinates, which the label and the next cell rely on.
        cairo_restore(cr);
        cairo_surface_destroy(picture);
        const std::string label = e.mId.compare(0, 6, "IMAGE_") == 0 ? e.mId.substr(6) : e.mId;
        Text(cr, label, x + kCell / 2.0, y + kRow + kLabel / 2.0 - 2, 10, Rgb{1, 1, 1}, false, 0, kCell - 6);
    }
    return canvas.WritePng(path);
}

// One unreadable file ends the call before any sheet is written. On failure error must not be
// null.
bool WritePictureSheet(const std::vector<std::string>& pictures, const std::string& path, std::string* error)
{
    std::vector<SheetEntry> entries;
    for (const std::string& picture : pictures)
    {
        cairo_surface_t* surface = cairo_image_surface_create_from_png(picture.c_str());
        // Cairo reports a failed load through the surface's status, not a null pointer, and the
        // failed surface is still released.
        if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
        {
            cairo_surface_destroy(surface);
            *error = "cannot read " + picture;
            return false;
        }
        cairo_surface_flush(surface);
        SheetEntry entry;
        const size_t slash = picture.find_last_of('/');
        // "shots/intro.png" becomes "intro"; a file called just ".png" keeps its name.
        entry.mId = picture.substr(slash == std::string::npos ? 0 : slash + 1);
        if (entry.mId.size() > 4 && entry.mId.compare(entry.mId.size() - 4, 4, ".png") == 0)
            entry.mId.resize(entry.mId.size() - 4);
        entry.mWidth = cairo_image_surface_get_width(surface);
        entry.mHeight = cairo_image_surface_get_height(surface);
        // Rows are found by the stride, which may be larger than width * 4.
        const int stride = cairo_image_surface_get_stride(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        for (int y = 0; y < entry.mHeight; ++y)
            for (int x = 0; x < entry.mWidth; ++x)
            {
                // Cairo's premultiplied 0xAARRGGBB to straight RGBA; the tour's pictures are opaque.
                const uint32_t v = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
                // Swaps red and blue and forces full alpha: 0xFF112233 becomes 0xFF332211. Cairo
                // leaves the top byte of a picture without alpha undefined, so it is not read.
                entry.mPixels.push_back(0xFF000000u | (v & 0xFF) << 16 | (v & 0xFF00) | (v >> 16 & 0xFF));
            }
        cairo_surface_destroy(surface);
        entries.push_back(std::move(entry));
    }
    if (!WriteContactSheet(entries, path, 264, 8))
    {
        *error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace Veze::Content

// The launch picture: the loading screen's scene at rest (its sky, its hills and the title where
// the loading screen lets it settle), so that the loading screen takes over from it without a
// jump. The scene is laid out for the landscape window; the picture is portrait, as the shell
// shows a frame, the scene turned a quarter clockwise so that the window held in landscape 3
// shows it upright.
#include "tools/content/LaunchArt.h"

#include "tools/content/Canvas.h"
#include "tools/content/ImageArt.h"
#include "tools/content/ImageRecipes.h"


namespace Veze::Content
{
namespace
{

constexpr int kLandscapeWidth = 1024;
constexpr int kLandscapeHeight = 768;
// Where the loading screen rests the title on a display 768 pixels high: 170 and 140 of its
// 600 units, the first beside its left margin of 26.
constexpr double kTitleX = 170 * 768 / 600.0 + 26;
constexpr double kTitleY = 140 * 768 / 600.0;

// Draws the picture of the image spec ID with its top left corner at (x, y).
void Place(cairo_t* cr, const char* id, double x, double y)
{
    const ImageSpec& spec = ImageSpecOf(id);
    cairo_surface_t* picture = PictureSurface(PaintImage(spec), spec.mWidth, spec.mHeight);
    cairo_set_source_surface(cr, picture, x, y);
    cairo_paint(cr);
    cairo_surface_destroy(picture);
}

} // namespace

bool WriteLaunchPicture(const std::string& path)
{
    Canvas canvas(kLandscapeHeight, kLandscapeWidth);
    cairo_t* cr = canvas.Cr();
    // The landscape point (u, v) lands on the portrait point (768 - v, u).
    cairo_matrix_t turn;
    cairo_matrix_init(&turn, 0, 1, -1, 0, kLandscapeHeight, 0);
    cairo_set_matrix(cr, &turn);
    Place(cr, "IMAGE_LOAD_BACK", 0, 0);
    const ImageSpec* hill = FindImageSpec("IMAGE_LOAD_HILL");
    Place(cr, "IMAGE_LOAD_HILL", 0, kLandscapeHeight - (hill != nullptr ? hill->mHeight : 0));
    Place(cr, "IMAGE_LOAD_LOGO", static_cast<int>(kTitleX), static_cast<int>(kTitleY));
    return canvas.WritePng(path);
}

} // namespace Veze::Content

// The pickers' shared pieces.
#include "game/screens/PickerCommon.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/WidgetManager.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/ThumbnailDialog.h"
#include "game/kit/ZozuvaCommon.h"

namespace Veze
{

void DrawPickerBackdrop(Graphics* g, const Widget& area, int margin)
{
    // Colorizing is switched on only for this box and off again at the end, so that later images
    // on the same context are not tinted black.
    g->SetColorizeImages(true);
    g->SetColor(Color(0, 0, 0, 127));
    MyDrawImageBox(
        g,
        TRect<int>(area.mX - margin, area.mY - margin, area.mWidth + 2 * margin, area.mHeight + 2 * margin),
        IMAGE_DLG_TEXTRECT);
    g->SetColorizeImages(false);
}

void ShowDetailsPanel(Widget& screen, ThumbnailDialog& panel)
{
    // Half the difference goes to each side: a screen 1000 wide and a panel 800 wide give x = 500
    // - 400 = 100.
    panel.Resize(screen.mWidth / 2 - SCREEN_WIDTH / 2, screen.mHeight / 2 - SCREEN_HEIGHT / 2, SCREEN_WIDTH,
                 SCREEN_HEIGHT);
    if (screen.mWidgetManager != nullptr)
        screen.mWidgetManager->AddWidget(&panel);
    panel.SetVisible(true);
    panel.Show();
}

bool IsDetailsPanelShown(const ThumbnailDialog& panel)
{
    // Membership in a widget manager is the only record of the panel being open.
    return panel.mWidgetManager != nullptr;
}

void RemoveDetailsPanel(ThumbnailDialog& panel)
{
    // Takes the panel off the screen without deleting it; a panel that is not shown is left alone.
    if (panel.mWidgetManager != nullptr)
        panel.mWidgetManager->RemoveWidget(&panel);
}

void MoveIntoScreen(TRect<int>* rect, const Widget& area, const Widget& grid)
{
    // The grid's offset counts only vertically; its x is not added.
    rect->mX += area.mX;
    rect->mY += area.mY + grid.mY;
}

std::unique_ptr<Graphics> BeginSelectedPicture(MemoryImage** picture, int* width, int* height)
{
    // Without the sheet the size falls back to 1 by 1, so the picture can still be created.
    Image* sheet = IMAGE_LS_THUMBNAILS_GORVEL;
    *width = sheet != nullptr ? sheet->GetCelWidth() : 1;
    *height = sheet != nullptr ? sheet->GetCelHeight() : 1;
    if (*picture == nullptr)
    {
        *picture = new MemoryImage();
        // Falls back to RGBA 8888 where 16-bit targets cannot be rendered into.
        (*picture)->Create(*width, *height, PixelFormat_RGB565);
    }
    std::unique_ptr<Graphics> g((*picture)->GetGraphics());
    // The picture is reused, so it is painted black to cover the previous selection.
    g->SetColor(Color(0, 0, 0));
    g->FillRect(0, 0, *width, *height);
    return g;
}

} // namespace Veze

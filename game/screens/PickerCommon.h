// What the level and challenge pickers share: the dark backdrop around their scroll area, the
// details panel's opening over the whole screen and its removal, the selected thumbnail's
// rectangle moved into the screen, and the selected item's big picture, one render target made
// once and drawn into again for each new selection.
#pragma once

#include "framework/graphics/TRect.h"

#include <memory>

namespace Veze
{

class Graphics;
class MemoryImage;
class ThumbnailDialog;
class Widget;

// IMAGE_DLG_TEXTRECT tinted black at half opacity around AREA, MARGIN wider on every side.
void DrawPickerBackdrop(Graphics* g, const Widget& area, int margin);

// The panel covers the screen, centred on SCREEN, over it in SCREEN's widget manager, and
// starts turning over out of the selected thumbnail.
void ShowDetailsPanel(Widget& screen, ThumbnailDialog& panel);
bool IsDetailsPanelShown(const ThumbnailDialog& panel);
void RemoveDetailsPanel(ThumbnailDialog& panel);

// RECT, in the coordinates of GRID inside the scroll area AREA, moved into the screen's.
void MoveIntoScreen(TRect<int>* rect, const Widget& area, const Widget& grid);

// A drawing context on the big picture, made on first use as large as a level thumbnail (a cel of
// IMAGE_LS_THUMBNAILS_GORVEL) in RGB 565; its size in WIDTH and HEIGHT.
std::unique_ptr<Graphics> BeginSelectedPicture(MemoryImage** picture, int* width, int* height);

} // namespace Veze

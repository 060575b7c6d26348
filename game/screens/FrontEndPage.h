// Pieces shared by the full-screen text pages around the main menu (credits, more games, update
// notice): their orange back button and the dark frame around their scroll area.
#pragma once

#include "framework/util/StringUtil.h"
#include "game/kit/DialogIds.h"

namespace Veze
{

class AppServices;
class ButtonListener;
class Graphics;
class Widget;
class ZozuvaButton;

// The page id of the full-screen text pages.
constexpr int kFrontEndPageId = DialogId::kFrontEndPage;

// A button of IMAGE_BUTTON_ORANGE with LABEL: its upper half normally and highlighted, its lower
// half while pressed; APP plays its sounds.
ZozuvaButton* MakeOrangeButton(AppServices* app, int id, ButtonListener* listener, const VezeString& label);
// IMAGE_DLG_TEXTRECT tinted half-transparent black around AREA, kScrollAreaFrameReach points wider
// on every side.
constexpr int kScrollAreaFrameReach = 6;
void DrawScrollAreaFrame(Graphics* g, const Widget& area);

} // namespace Veze

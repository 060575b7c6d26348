#include "game/screens/FrontEndPage.h"

#include "framework/graphics/Graphics.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/ZozuvaButton.h"
#include "game/kit/ZozuvaCommon.h"

namespace Veze
{

ZozuvaButton* MakeOrangeButton(AppServices* app, int id, ButtonListener* listener, const VezeString& label)
{
    // The half button brings the label's font: a button with a label and no font draws nothing.
    Image* image = IMAGE_BUTTON_ORANGE;
    ZozuvaButton* button = MakeHalfButton(app, image, nullptr, id, listener, label);
    button->mButtonImage = image;
    button->mComponentImage = image;
    return button;
}

void DrawScrollAreaFrame(Graphics* g, const Widget& area)
{
    if (IMAGE_DLG_TEXTRECT == nullptr)
        return;
    TRect<int> frame(area.mX, area.mY, area.mWidth, area.mHeight);
    frame.Inflate(kScrollAreaFrameReach, kScrollAreaFrameReach);
    g->SetColorizeImages(true);
    g->SetColor(Color(0, 0, 0, 127));
    MyDrawImageBox(g, frame, IMAGE_DLG_TEXTRECT);
    g->SetColorizeImages(false);
}

} // namespace Veze

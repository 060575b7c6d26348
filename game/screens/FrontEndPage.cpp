#include "game/screens/FrontEndPage.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/app/ResourceIds.h"
#include "game/app/ZozuvaButton.h"
#include "game/app/ZozuvaCommon.h"

namespace Veze
{

ZozuvaButton* MakeOrangeButton(int id, ButtonListener* listener, const VezeString& label)
{
    Image* image = IMAGE_BUTTON_ORANGE;
    auto* button = new ZozuvaButton(image, id, listener);
    button->mLabel = label;
    button->mButtonImage = image;
    button->mComponentImage = image;
    if (image == nullptr)
        return button;
    const int w = image->GetWidth();
    const int h = image->GetHeight() / 2;
    button->Resize(button->mX, button->mY, w, h);
    button->mNormalRect = TRect<int>(0, 0, w, h);
    button->mOverRect = button->mNormalRect;
    button->mDownRect = TRect<int>(0, h, w, h);
    return button;
}

void DrawScrollAreaFrame(Graphics* g, const Widget& area)
{
    if (IMAGE_DLG_TEXTRECT == nullptr)
        return;
    TRect<int> frame(area.mX, area.mY, area.mWidth, area.mHeight);
    frame.Inflate(6, 6);
    g->SetColorizeImages(true);
    g->SetColor(Color(0, 0, 0, 127));
    MyDrawImageBox(g, frame, IMAGE_DLG_TEXTRECT);
    g->SetColorizeImages(false);
}

} // namespace Veze

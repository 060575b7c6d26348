// A dialog's button: a push button drawn from one component image as a stretchable 3x3 box (or a
// slice of it per state), with a centred label that moves while the button is down.
#pragma once

#include "framework/widgets/ButtonWidget.h"

namespace Veze
{

extern int gDialogButtonColors[6][3];

class DialogButton : public ButtonWidget
{
public:
    DialogButton(Image* componentImage, int id, ButtonListener* listener);

    void Draw(Graphics* g) override;

    Image* mComponentImage;
    int mTranslateX = 1;
    int mTranslateY = 1;
    int mTextOffsetX = 0;
    int mTextOffsetY = 0;

private:
    void DrawSlice(Graphics* g, bool down);
};

} // namespace Veze

// A button that looks like a link: its label centred and underlined, in one colour or another
// depending on whether the finger is over it.
#pragma once

#include "framework/widgets/ButtonWidget.h"

namespace Veze
{

class HyperlinkWidget : public ButtonWidget
{
public:
    HyperlinkWidget(int id, ButtonListener* listener);

    void Draw(Graphics* g) override;
    void MouseEnter() override;
    void MouseLeave() override;

    Color mColor = Color(255, 255, 255);
    Color mOverColor = Color(255, 255, 255);
    int mUnderlineSize = 1;
    int mUnderlineOffset = 3;
};

} // namespace Veze

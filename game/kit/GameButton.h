// A push button drawn from one image of two faces, the normal face and a lit one. While the
// button is up the lit face pulses over the normal face, fading in over a second and out over the
// next; while it is pressed the lit face shows whole. The level picker switches between the two
// editions with a pair of them.
#pragma once

#include "framework/widgets/ButtonWidget.h"

namespace Veze
{

class GameButton : public ButtonWidget
{
public:
    // VERTICAL: the faces are the top and bottom halves of IMAGE, else its left and right halves.
    GameButton(Image* image, int id, ButtonListener* listener, bool vertical);
    ~GameButton() override;

    // The base's update, then one step of the pulse.
    void Update() override;
    void Draw(Graphics* g) override;

    Image* mImage; // not owned
    bool mVertical;
    TRect<int> mNormalRect;
    TRect<int> mGlowRect;
    float mGlowAlpha = 0.0f;
    bool mGlowRising = true;
};

} // namespace Veze

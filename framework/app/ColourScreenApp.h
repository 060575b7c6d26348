// A small framework application: one widget that clears the whole screen to a colour. The
// program runs it until the game's application takes its place.
#pragma once

#include "framework/app/VezeAppBase.h"
#include "framework/widgets/Widget.h"

#include <memory>

namespace Veze
{

// Clears the screen to its colour (red, green, blue, alpha in 0..1).
class ColourScreenWidget : public Widget
{
public:
    ColourScreenWidget(float red, float green, float blue) : mRed(red), mGreen(green), mBlue(blue) {}

    void Draw(Graphics* g) override;

    float mRed;
    float mGreen;
    float mBlue;
};

class ColourScreenApp : public VezeAppBase
{
public:
    ColourScreenApp();
    ~ColourScreenApp() override;

    void InitHook() override;

    std::unique_ptr<ColourScreenWidget> mScreen;
};

} // namespace Veze

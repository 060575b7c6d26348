// Stand-in for the progress page, not built yet: a plain full-screen page of its own colour, so
// that the screen flow can be driven and seen end to end. The page's own work replaces it.
#include "framework/graphics/Color.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/Widget.h"
#include "game/app/Pages.h"

namespace Veze
{
namespace
{

class StandInPage : public Widget
{
public:
    StandInPage(Color color, int value) : mColor(color), mValue(value) {}

    void Draw(Graphics* g) override
    {
        g->SetColor(mColor);
        g->FillRect(0, 0, mWidth, mHeight);
    }

    Color mColor;
    int mValue;
};

} // namespace

Widget* NewProgressScreen(DaraduvovApp*, int closeTo)
{
    return new StandInPage(Color(120, 200, 90), closeTo);
}

int GetProgressCloseTo(Widget* progressScreen)
{
    auto* page = dynamic_cast<StandInPage*>(progressScreen);
    return page != nullptr ? page->mValue : 0;
}

} // namespace Veze

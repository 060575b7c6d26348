// Stand-in for the game's circle-image and player-name helpers (see the header).
#include "game/effects/GameHelpersStandIn.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/data/PlayerFiles.h"

namespace Veze
{

// Draws an image as a circle of a given radius around a point, and swaps the default player names
// for their localized form; the two functions are independent and keep no state.
void DrawCircle(Graphics* g, float x, float y, float radius, Image* image, TRect<int>* src, int radiusAdjust)
{
    const TRect<int> source = src != nullptr ? *src : TRect<int>(0, 0, image->GetWidth(), image->GetHeight());
    const float r = radius + static_cast<float>(radiusAdjust);
    const float side = 2 * r;
    // A 32 by 32 source with radius 15 and adjustment 1 has side 32 and keeps its fractional
    // position; other sizes go through a rectangle cut to whole pixels.
    if (static_cast<float>(source.mWidth) == side && static_cast<float>(source.mHeight) == side)
    {
        g->DrawImageF(image, x - static_cast<float>(source.mWidth / 2),
                      y - static_cast<float>(source.mHeight / 2), source);
        return;
    }
    g->DrawImage(image,
                 TRect<int>(static_cast<int>(x - r), static_cast<int>(y - r), static_cast<int>(side),
                            static_cast<int>(side)),
                 source);
}

VezeString GetLocalizedPlayerName(const VezeString& name)
{
    static const struct
    {
        int mId;
        const wchar_t* mName;
    } kNames[] = {
        {476, L"Computer"}, {477, L"Player2"}, {478, L"Player 2"}, {479, L"Player1"}, {480, L"Player 1"}};
    for (const auto& entry : kNames)
    {
        // The match is exact, including case and spaces, so "player 1" comes back unchanged.
        if (name == entry.mName)
            return GetPlayerLocString(entry.mId, entry.mName);
    }
    return name;
}

} // namespace Veze

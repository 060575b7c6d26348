// A screen that names the pictures it lays out side by side (characters, bubbles, ribbons, a sun),
// so that a check can tell whether any two of them run into each other, and the foreground it
// draws over them, so that a check can tell whether it hides a character.
#pragma once

#include "framework/graphics/TRect.h"

#include <string>
#include <vector>

namespace Veze
{

class Image;

struct PlacedPicture
{
    // How the check names it, after the screen's class ("sun", "rate_bubble").
    std::string mName;
    // Null for a picture of unknown pixels: its whole rectangle counts as drawn.
    Image* mImage = nullptr;
    // The part of the picture drawn (a cel), and its top left corner on the screen.
    TRect<int> mSource;
    int mX = 0;
    int mY = 0;
    // A character: none of the screen's buttons may lie over what it draws, nor a foreground
    // drawn after it.
    bool mCharacter = false;
    // A foreground (hills in front of the scene): meant to lie over what is drawn before it, so
    // it stands apart from nothing, but it leaves the characters drawn before it whole.
    bool mForeground = false;
};

class PlacedPictures
{
public:
    virtual ~PlacedPictures() = default;
    // The pictures on show now that stand apart by design and the foregrounds over them, in the
    // order they are drawn; backdrops and glows are left out.
    virtual std::vector<PlacedPicture> Pictures() const = 0;
};

} // namespace Veze

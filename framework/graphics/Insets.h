// The four margins of a widget.
#pragma once

namespace Veze
{

class Insets
{
public:
    Insets() : mLeft(0), mTop(0), mRight(0), mBottom(0) {}
    Insets(int left, int top, int right, int bottom) : mLeft(left), mTop(top), mRight(right), mBottom(bottom)
    {
    }

    int mLeft;
    int mTop;
    int mRight;
    int mBottom;
};

} // namespace Veze

// The two choices of the options dialog that the application commits to the player and the
// board: the colour-blind and the left-handed check boxes. The options dialog implements it.
#pragma once

namespace Veze
{

class OptionsChoices
{
public:
    virtual ~OptionsChoices() = default;
    virtual bool IsColorblindChecked() = 0;
    virtual bool IsLeftHandedChecked() = 0;
};

} // namespace Veze

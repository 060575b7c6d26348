// The application class between the framework's application base and the game's application:
// it adds no behaviour of its own, so the game's object keeps the framework's operations.
#pragma once

#include "framework/app/VezeAppBase.h"

namespace Veze
{

class VezeApp : public VezeAppBase
{
public:
    VezeApp() = default;
    ~VezeApp() override = default;
};

} // namespace Veze

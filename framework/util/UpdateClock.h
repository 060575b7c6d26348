// The application's update count, the clock of its fixed-step frame loop: it grows by one every
// 10 ms update tick. The application implements it; a piece that animates by it is handed it by
// its owner.
#pragma once

namespace Veze
{

class UpdateClock
{
public:
    virtual int GetUpdateCount() const = 0;

protected:
    ~UpdateClock() = default;
};

} // namespace Veze

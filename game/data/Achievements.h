// The role of the application that reaches the achievements service and the rate prompt.
#pragma once

namespace Veze
{

class Achievements
{
public:
    virtual void SyncGameCenterAchievements() = 0;
    virtual bool IsGameCenterAchievementsLoaded() const = 0;
    virtual void ShowGameCenterLogin(bool force) = 0;
    virtual bool IsGameCenterAvailable() const = 0;
    virtual void ShowRateView() = 0;
    // Decides again whether the rating prompt is to be offered.
    virtual void CheckConditionsToRate() = 0;

protected:
    ~Achievements() = default;
};

} // namespace Veze

// The prompt that asks the player to rate the game: "Rate Now", "Rate Later" or "No Thanks",
// each answer passed to the launch and rating tracker. The screen behind dims over ten updates
// and stays dimmed until an answer hides the prompt; the application removes an answered prompt.
#pragma once

#include "framework/graphics/TRect.h"
#include "game/kit/DialogIds.h"
#include "game/kit/ZozuvaDialog.h"

#include <array>

namespace Veze
{
class Achievements;
class AppServices;
class ZozuvaButton;
} // namespace Veze

class RateViewController : public Veze::ZozuvaDialog
{
public:
    static constexpr int kDialogId = Veze::DialogId::kRateView;
    static constexpr int kRateNowId = 0;
    static constexpr int kRateLaterId = 1;
    static constexpr int kNoThanksId = 2;
    // Room between two buttons.
    static constexpr int kButtonGap = 10;

    // "No Thanks" asks ACHIEVEMENTS to decide again whether the prompt is offered; the texts come
    // from APP's string table.
    RateViewController(Veze::AppServices* app, Veze::Achievements& achievements);
    ~RateViewController() override;

    void AddedToManager(Veze::WidgetManager* manager) override;
    void RemovedFromManager(Veze::WidgetManager* manager) override;
    void Update() override;
    void Draw(Veze::Graphics* g) override;
    using Veze::ZozuvaDialog::Resize;
    void Resize(int x, int y, int width, int height) override;
    void ButtonDepress(int id) override;

    Veze::Achievements& mAchievements; // not owned
    Veze::VezeString mMessage;
    Veze::TRect<int> mTextRect;
    Veze::TRect<int> mBoxRect;
    bool mAnswered = false;
    float mDimAlpha = 0.0f;
    float mDimming = 1.0f;
    std::array<Veze::ZozuvaButton*, 3> mRateButtons{};

private:
    // Hides the prompt and takes it off the widget manager.
    void Dismiss();
};

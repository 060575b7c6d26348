// The second edition's progress page. For the current player it reveals, one after the other,
// the portraits of the characters reached since the last visit (a spotlight finds each, the
// portrait fades in and the character speaks), then unveils each newly won trophy with a drum
// roll, award sound, applause and the characters' praise; what was shown is written to the
// player's file at once. Then it idles: the characters chatter in speech bubbles, won trophies
// sparkle and glow under the finger, and one link leaves for where the caller asked.
#pragma once

#include "framework/graphics/VezeVector.h"
#include "framework/util/StringUtil.h"
#include "framework/widgets/Widget.h"
#include "game/curves/CurvedVal.h"
#include "game/effects/AreaParticleEffect.h"
#include "game/kit/SpeechBubble.h"
#include "game/screens/HelixEffect.h"
#include "game/screens/SpotlightEffect.h"

#include <array>
#include <utility>
#include <vector>

namespace Veze
{

class GameManagers;
class GameMusic;
struct GamePosition;
class HyperlinkWidget;
class PlayerInfo;
class ScreenFlow;
class VezeApp;

class ProgressScreen : public Widget, public ButtonListener
{
public:
    enum EState
    {
        STATE_NONE = 0,
        // A reveal sequence ended; the link shows after 20 ticks.
        STATE_DONE = 1,
        // Nothing was to be revealed.
        STATE_IDLE = 2,
        STATE_SEEK_PORTRAIT = 3,
        STATE_REVEAL_PORTRAIT = 4,
        STATE_SEEK_TROPHY = 5,
        STATE_REVEAL_TROPHY = 6,
    };

    // Where the link leads.
    enum ECloseTo
    {
        CLOSE_TO_STORY_DEFAULT = -1,
        CLOSE_TO_ADVENTURE = 0,
        CLOSE_TO_STORY = 1,
        CLOSE_TO_MAIN_MENU = 2,
        // Set by the page itself once a trophy reveal has begun.
        CLOSE_TO_MAIN_MENU_AFTER_TROPHY = 4,
    };

    static constexpr int kSlots = 11;
    static constexpr int kTrophies = 4;
    static constexpr int kMaxSparkles = 10;
    static constexpr int kSparkleLife = 60;
    static constexpr int kSparklePoints = 13;

    ProgressScreen(VezeApp& app, ScreenFlow& flow, GameMusic& music, GameManagers& managers,
                   GamePosition& position, ECloseTo closeTo);
    ~ProgressScreen() override;
    ProgressScreen(const ProgressScreen&) = delete;
    ProgressScreen& operator=(const ProgressScreen&) = delete;

    void Update() override;
    void Draw(Graphics* g) override;
    void DrawOverlay(Graphics*) override {}
    void KeyChar(wchar_t) override {}
    void MouseDown(int x, int y, int clickCount) override;
    void ButtonDepress(int id) override;

    void SetState(EState state);
    void DoSingleUpdate();
    // Aims the spotlight at the next trophy to unveil: a glide when SEEK, else a fresh search.
    void showNextTrophy(bool seek);
    // The number of portraits the player has earned (stage reached in the second edition - 11).
    int EarnedPortraits() const;

    // Speech.
    SpeechBubble* ShowSpeech(int slot, const VezeString& text, int expireTicks, int delayTicks);
    // The lines of every character about trophy T, in character order.
    static void getTrophyWinDialogue(GameManagers& managers, int trophy,
                                     std::vector<std::pair<int, VezeString>>& out);
    bool TryAddIdleSpeech();
    void SayTrophyWinDialogue(int trophy);
    void UpdateBubbles();
    void HideAllBubbles();

    // Drawing and sparkles.
    void DrawPortraitPost(Graphics* g, int slot, float alpha);
    void DrawTrophy(Graphics* g, int trophy, bool revealing);
    void DrawTrophySparkles(Graphics* g);
    void UpdateTrophySparkles();
    void CheckAddRandomTrophySparkle();

    // Layout lookups.
    static void GetPortraitCenterLoc(int slot, int& x, int& y, int* midX = nullptr, int* midY = nullptr,
                                     int* w = nullptr, int* h = nullptr, bool* flag = nullptr);
    static void GetTrophyCenterParticleData(int trophy, int& x, int& y, int* px = nullptr, int* py = nullptr,
                                            int* w = nullptr, int* h = nullptr);
    static void GetTrophyDrawLoc(int trophy, int& x, int& y, int* bx = nullptr, int* by = nullptr,
                                 int* w = nullptr, int* h = nullptr);
    static void GetPortraitSpeechInfo(int slot, int& x, int& y, SpeechBubble::EArrowPlacement& placement);
    // The sparkle points of every trophy, offsets from its draw position.
    static const std::array<std::array<TPoint<int>, kSparklePoints>, kTrophies>& SparkleCoords();

    // The adventure trophy's reveal at CLOCK of DURATION: the hole's and glow's scale, whether
    // the next frame shakes, and the input of the rise curve.
    struct AdventureReveal
    {
        float mScale;
        bool mShake;
        float mRiseInput;
    };
    static AdventureReveal GetAdventureReveal(int clock, int duration);

    struct Sparkle
    {
        VezeVector2 mPos;
        int mAge = 0;
    };

    VezeApp& mApp;
    ScreenFlow& mFlow;
    GameMusic& mMusic;
    GameManagers& mManagers;
    GamePosition& mPosition;
    HyperlinkWidget* mButton = nullptr; // a child
    bool mShake = false;
    std::vector<int> mIdleSpeakerDeck;
    std::array<std::vector<int>, kSlots> mIdleLineDecks;
    std::vector<std::pair<int, VezeString>> mTrophyLineDeck;
    int mTrophyLineDeckTrophy = -1;
    HelixEffect mHelix;
    int mShownTrophy = -1;
    int mStateDuration = 100;
    int mIdleCountdown = 0;
    std::vector<Sparkle> mSparkles;
    CurvedVal mSparkleScaleCurve;
    CurvedVal mSparkleAlphaCurve;
    EState mState = STATE_NONE;
    ECloseTo mCloseTo;
    CurvedVal mTrophyRiseCurve;
    float mTrophyGlow[kTrophies] = {0, 0, 0, 0};
    AreaParticleEffect mParticles;
    SpotlightEffect mSpotlight;
    std::array<SpeechBubble*, kSlots> mBubbles{}; // owned
    std::vector<SpeechBubble*> mHidingBubbles;    // owned
    // Set by the trophy reveal's rule for this step's helix update.
    bool mHelixActive = false;

private:
    PlayerInfo* Player() const;
    void SetUpParticles(int cx, int cy, int w, int h, const char* curve);
    void RunStateRule();
    void LeaveByCloseTo();
};

} // namespace Veze

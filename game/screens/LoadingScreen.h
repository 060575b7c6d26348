// The first screen of the game: a splash with the maker's logo, then the loading scene (sun or
// moon rising with the loading, the game logo jumping onto its hill, a bar of 25 lights driven by
// time and a loading phrase every 3 s), and once everything is loaded a flashing play button and,
// after 14 s, a ball that bounces off the logo and leaves a trail of sparks. A tap leads to the
// new-player certificate, the resumed game or the main menu with the update-available check.
#pragma once

#include "framework/graphics/VezeVector.h"
#include "framework/util/StringUtil.h"
#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/Widget.h"

#include <vector>

namespace Veze
{

class AppServices;
class GameMusic;
struct GamePosition;
struct GameSettings;
class GameStarts;
class PageResources;
class PlayerQuestions;
class ScreenFlow;
class VezeApp;
class ZozuvaButton;

// One spark of the ball's trail, in scene units (600 for the display height).
struct TrailParticle
{
    float mX = 0.0f;
    float mY = 0.0f;
    int mAlpha = 255;
    float mVX = 0.0f;
    float mVY = 0.0f;
    // Spawned with a positive row index: turns one way, the others the other way.
    bool mPositiveSide = false;
    // The ball's direction of motion when the spark was spawned, radians.
    float mHeading = 0.0f;
};

// The loading phrase INDEX (0 to 26) in the language of APP's texts (English without one); empty
// for any other index.
VezeString GetPhrase(const AppServices* app, int index);
// Solves a1 x + b1 y = c1, a2 x + b2 y = c2 by Cramer's rule in single precision; false with X
// and Y untouched when the determinant is 0.
bool Solve2Eq(float a1, float b1, float c1, float a2, float b2, float c2, float& x, float& y);

class LoadingScreen : public Widget, public ButtonListener
{
public:
    static constexpr int kNumPhrases = 27;
    static constexpr int kPhraseTicks = 300;
    static constexpr int kNumLights = 25;
    // The bar fills over this many milliseconds of loading.
    static constexpr float kFillMilliseconds = 9885.0f;
    // Ball states.
    static constexpr int kBallIdle = 0;
    static constexpr int kBallFalling = 1;
    static constexpr int kBallBounced = 2;
    static constexpr int kBallGone = 3;

    LoadingScreen(VezeApp& app, ScreenFlow& flow, PlayerQuestions& questions, GameStarts& starts,
                  GameMusic& music, PageResources& resources, GamePosition& position, GameSettings& settings);
    ~LoadingScreen() override;

    void Update() override;
    void Draw(Graphics* g) override;
    using Widget::DrawOverlay;
    void DrawOverlay(Graphics* g) override;
    void KeyChar(wchar_t c) override;
    using Widget::MouseDown;
    void MouseDown(int x, int y, int clickCount) override;
    using ButtonListener::ButtonPress;
    void ButtonPress(int id, int clickCount) override;
    void ButtonDepress(int id) override;

    void LoadNextPhrase();
    void PreflightNextImage(Graphics* g);
    void DrawLight(Graphics* g, int index);
    // Has the application look for newer content and records a newer version for the player.
    void CheckUpdateAvailible();

    // The ball and its trail.
    void DoBallBounce();
    void UpdateBall();
    void SpawnParticles();
    void UpdateParticles();
    void DrawParticles(Graphics* g);

    // The process-wide start of the bar's clock; 0 lets the next update start it again.
    static void ResetTickStart();

    VezeApp& mApp;
    ScreenFlow& mFlow;
    PlayerQuestions& mQuestions;
    GameStarts& mStarts;
    GameMusic& mMusic;
    PageResources& mResources;
    GamePosition& mPosition;
    GameSettings& mSettings;
    ZozuvaButton* mPlayButton = nullptr;
    float mProgress = 0.0f;
    float mGlowAngle = 0.0f;
    int mLoadedTicks = 0;
    int mLitLights = 0;
    int mLogoTicks = 0;
    VezeString mPhrase;
    int mPhraseOrder[kNumPhrases] = {};
    int mPhraseIndex = -1;
    int mPhraseTicks = 0;

    int mBallState = kBallIdle;
    int mBounceTicks = 0;
    VezeVector2 mBallPos;
    VezeVector2 mBallVel;
    std::vector<TrailParticle> mParticles;

private:
    void CompleteLoading(uint32_t elapsed);
    void BindMenuAtlases();
    void DrawScene(Graphics* g);
    void DrawSky(Graphics* g);
    void DrawLogo(Graphics* g, float y);
    void DrawRestingLogo(Graphics* g, int shake);
    void DrawHill(Graphics* g, int shake);
    void DrawPhrase(Graphics* g);
    bool VovozeSkin() const;
};

} // namespace Veze

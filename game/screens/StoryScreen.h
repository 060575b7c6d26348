// The adventure's story page: a header with the stage number, a title, the stage character and
// the stage's story text typed out letter by letter; once the text is complete a "NEXT" button
// slides in and starts the stage's board. The same screen is the adventure's ending page: the
// ending picture with scrolling credits, fireworks and a "Continue" link.
//
// In the second edition the page types two passages next to a framed portrait that turns into
// the stage's second character between them, in a wavy morph with sparkles around the frame.
#pragma once

#include "framework/graphics/TRect.h"
#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/Widget.h"
#include "game/curves/CurvedVal.h"
#include "game/effects/AreaParticleEffect.h"

#include <vector>

namespace Veze
{

class AppServices;
class GameManagers;
class GameMusic;
struct GamePosition;
struct GameSettings;
class HyperlinkWidget;
class MemoryImage;
class PageResources;
class ScreenFlow;
class ScrollWidget;
class StageInfo;
class VezeApp;
class TypingTextWidget;
class ZozuvaButton;

// A spark, a puff of rocket smoke or a streak of the ending page's fireworks.
struct Particle
{
    // Types.
    static constexpr int kBigSparkle = 0;
    static constexpr int kSmoke = 1;
    static constexpr int kStreak = 2;
    static constexpr int kFireStreak = 3;
    static constexpr int kShapeStreak = 4;

    void Update();

    float mPosX = 0;
    float mPosY = 0;
    float mVelX = 0;
    float mVelY = 0;
    int mAge = 0;
    int mDuration = 0;
    int mType = 0;
    int mColor = 0; // 0xRRGGBB
};

class StoryScreen : public Widget, public ButtonListener
{
public:
    StoryScreen(VezeApp& app, ScreenFlow& flow, GameMusic& music, PageResources& resources,
                GameManagers& managers, GamePosition& position, GameSettings& settings, bool ending);
    ~StoryScreen() override;

    void Update() override;
    void Draw(Graphics* g) override;
    void KeyChar(wchar_t) override {}
    void KeyDown(KeyCode) override {}
    using Widget::MouseDown;
    void MouseDown(int x, int y, int clickCount) override;
    void ButtonDepress(int id) override;

    void InitText();
    void DoUpdate();
    void StopTyping();
    void DrawCharacterPlusFrame(Graphics* g, int stagePos, int x, int y);
    void DrawNewCharacterPlusFrame(Graphics* g, int stagePos, int x, int y, bool wave);
    void StartDreamTransition();

    // The ending page.
    void UpdateWin();
    void DrawWin(Graphics* g);
    void SpawnFireworks();
    void UpdateParticles();
    void DrawFireworks(Graphics* g);
    // The credits list the ending page shows for the current player.
    int GetCreditsList();

    // The header text of the stage position, in the language of APP's texts (English without
    // one), and its baseline drop below the word form.
    static VezeString GetHeaderText(const AppServices* app, int stagePos);

    VezeApp& mApp;             // not owned
    ScreenFlow& mFlow;         // not owned
    GameMusic& mMusic;         // not owned
    PageResources& mResources; // not owned
    GameManagers& mManagers;   // not owned
    GamePosition& mPosition;   // not owned
    GameSettings& mSettings;   // not owned
    ZozuvaButton* mNextButton = nullptr;
    HyperlinkWidget* mContinueLink = nullptr;
    TypingTextWidget* mTypingText = nullptr;
    ScrollWidget* mScrollWidget = nullptr;
    StageInfo* mStageInfo = nullptr; // not owned
    int mStage = 0;
    int mNextButtonX = 0;
    int mNextButtonY = 0;
    bool mEnding = false;
    int mTextList = 0;
    bool mAutoScroll = true;
    bool mFireworksOn = true;
    float mRocketX = 0;
    float mRocketY = 0;
    float mRocketVelX = 0;
    float mRocketVelY = 0;
    int mRocketLife = -1;
    int mLaunchDelay = 200;
    std::vector<Particle*> mParticles; // owned
    bool mTypingDone = false;
    bool mForceEnding = false;
    int mPauseTicks = 0;
    float mCreditsScroll = 0;
    int mFadeTicks = 0;
    int mPhase = 0;
    CurvedVal mMorphAlpha;
    CurvedVal mMorphWave;
    CurvedVal mMorphShift;
    MemoryImage* mDreamImage = nullptr; // owned
    CurvedVal mDreamAlpha;
    CurvedVal mDreamWave;
    CurvedVal mDreamShift;
    bool mDreamMode = false;
    int mDreamStartTick = 0;
    AreaParticleEffect mAreaParticles;
    // The system's random numbers of the page's visual choices; tests put their own in place.
    long (*mRandom)() = nullptr;

private:
    int FirstStage() const;
    int LastStage() const;
    // The rectangle of the text's scroll area, or of the text when it has none.
    TRect<int> TextRect() const;
    void EndMorph();
    const VezeString& StoryText(int list) const;
};

} // namespace Veze

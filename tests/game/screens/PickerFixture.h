// The level and challenge pickers' test ground: the pickers' pictures as texture-less images of
// their own textures and fonts that write down what they draw, all on the recording GL, and a
// stage catalogue of both editions (stages 0 to 22, five levels "s<stage>l<level>" each) written
// by the test (PickerGround); with the application object without the shell and a challenge
// catalogue (PickerFixture).
#pragma once

#include "framework/graphics/Image.h"
#include "game/data/StageMgr.h"
#include "game/data/TrophyMgr.h"
#include "game/kit/Edition.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceIds.h"
#include "game/screens/LevelThumbnailsWidget.h"
#include "game/screens/TrophyScreen.h"
#include "tests/framework/graphics/RecordingFixture.h"
#include "tests/framework/widgets/FakeFont.h"
#include "tests/game/kit/UiKitFixture.h"
#include "tests/game/screens/ScreensFixture.h"
#include "tests/support/ConfigFile.h"

#include <string>
#include <vector>

namespace Veze::Test
{

// Records the boards the pickers start.
class PickerApp : public RecordingApp
{
public:
    void ShowBoard(BoardStart) override
    {
        mBoards.push_back({mGameMode, mCurStage, mCurLevel, mCurTrophyId});
    }

    struct BoardRequest
    {
        int mMode;
        int mStage;
        int mLevel;
        int mTrophyId;
    };
    std::vector<BoardRequest> mBoards;
};

// A font that also notes the right edge of the clip each text is drawn under.
class ClipNotingFont : public FakeFont
{
public:
    using FakeFont::FakeFont;
    Font* Duplicate() const override { return new ClipNotingFont(*this); }
    void DrawString(Graphics* g, int x, int y, const VezeString& text, const Color& color,
                    const TRect<int>& clipRect) override
    {
        FakeFont::DrawString(g, x, y, text, color, clipRect);
        if (mClipRights)
            mClipRights->push_back(clipRect.mX + clipRect.mWidth);
    }
    std::vector<int>* mClipRights = nullptr;
};

// Textures of the pictures, to find them among the drawn quads.
inline constexpr unsigned kBlueRibbonTexture = 31;
inline constexpr unsigned kAcedRibbonTexture = 32;
inline constexpr unsigned kLockTexture = 33;
inline constexpr unsigned kGroupRectTexture = 34;
inline constexpr unsigned kThumbnailsTexture = 35;
inline constexpr unsigned kQuestionMarkTexture = 36;
inline constexpr unsigned kGoldStarTexture = 37;

// The full width of the level grid in the picker: one column and the picker's scroll area.
inline constexpr int kViewWidth = 852;

class PickerGround : public AppFixture
{
protected:
    PickerGround()
    {
        ResetRenderer();
        SetScreenSize(1024, 768);
        SetMainFrameBuffer(7);
        mPrevious = SetGLDispatch(&mGL);
        InitGraphics();
        mGL.ClearRecord();
        gGameLevelPack = 0;
        const struct
        {
            Image* mImage;
            Image** mHandle;
            int mWidth;
            int mHeight;
            unsigned mTexture;
        } images[] = {
            {&mBlueRibbon, &IMAGE_TINYBLUERIBBON, 20, 12, kBlueRibbonTexture},
            {&mAcedRibbon, &IMAGE_TINYACEDRIBBON, 16, 12, kAcedRibbonTexture},
            {&mLock, &IMAGE_LS_LOCK_SMALL, 30, 40, kLockTexture},
            {&mGroupRect, &IMAGE_DLG_GROUPRECT, 30, 30, kGroupRectTexture},
            {&mQuestionMark, &IMAGE_DLG_QUESTIONMARK, 64, 64, kQuestionMarkTexture},
            {&mGoldStar, &IMAGE_DLG_LITTLE_GOLD_STAR, 14, 14, kGoldStarTexture},
            {&mTextRect, &IMAGE_DLG_TEXTRECT, 30, 30, 38},
        };
        for (const auto& i : images)
        {
            MakeTestImage(*i.mImage, i.mWidth, i.mHeight);
            i.mImage->mTexture = i.mTexture;
            *i.mHandle = i.mImage;
            mHandles.push_back(i.mHandle);
        }
        // Five cels a row, one row per stage.
        MakeTestImage(mThumbnails, 5 * 120, 11 * 90, 5, 11);
        mThumbnails.mTexture = kThumbnailsTexture;
        IMAGE_LS_THUMBNAILS_GORVEL = &mThumbnails;
        IMAGE_LS_THUMBNAILS_VOVOZE = &mThumbnails;
        mHandles.push_back(&IMAGE_LS_THUMBNAILS_GORVEL);
        mHandles.push_back(&IMAGE_LS_THUMBNAILS_VOVOZE);
        for (FakeFont* font : {static_cast<FakeFont*>(&mNamesFont), &mFont})
            font->mDraws = &mTexts;
        mNamesFont.mClipRights = &mClipRights;
        FONT_OVERLOAD10OUTLINE = &mNamesFont;
        for (Font** font : {&FONT_OVERLOAD10, &FONT_OVERLOAD12OUTLINE, &FONT_OVERLOAD16OUTLINE,
                            &FONT_OVERLOAD16, &FONT_CAPTION})
            *font = &mFont;
        ComputeLevelGridMetrics();
        ComputeChallengeGridMetrics();
    }
    ~PickerGround() override
    {
        for (Image** handle : mHandles)
            *handle = nullptr;
        for (Font** font : {&FONT_OVERLOAD10OUTLINE, &FONT_OVERLOAD10, &FONT_OVERLOAD12OUTLINE,
                            &FONT_OVERLOAD16OUTLINE, &FONT_OVERLOAD16, &FONT_CAPTION})
            *font = nullptr;
        gGameLevelPack = 0;
        SetGLDispatch(mPrevious);
        ResetRenderer();
    }

    // Stages 0 to STAGES - 1 (both editions with 23) of five levels "s<stage>l<level>" titled
    // "Level <stage>-<level>", with level files in the bundle, read into CATALOGUE; KEYS follow
    // the stages.
    void WriteStages(StageMgr& catalogue, int stages = 23, const std::wstring& keys = L"")
    {
        std::wstring text;
        for (int stage = 0; stage < stages; ++stage)
        {
            text += L"Stage S" + std::to_wstring(stage) + L" {\n";
            for (int level = 0; level < 5; ++level)
            {
                const std::wstring name = L"s" + std::to_wstring(stage) + L"l" + std::to_wstring(level);
                text += L"  Level: " + name + L", \"Level " + std::to_wstring(stage) + L"-" +
                        std::to_wstring(level) + L"\", " + std::to_wstring(100000 + 1000 * stage + level) +
                        L"\n";
                WriteConfigFile(mBundle.Path() + "/levels/" + std::string(name.begin(), name.end()) + ".dat",
                                L"x");
            }
            text += L"}\n";
        }
        const std::string path = mBundle.Path() + "/levels/stages.cfg";
        WriteConfigFile(path, text + keys);
        catalogue.ReadConfig(path);
    }

    // The quads drawn since the last call.
    std::vector<Quad> Drawn()
    {
        std::vector<Quad> quads = DrawnQuads(mGL);
        mGL.ClearRecord();
        mTexts.clear();
        return quads;
    }

    static std::vector<Quad> WithTexture(const std::vector<Quad>& quads, unsigned texture)
    {
        std::vector<Quad> found;
        for (const Quad& q : quads)
        {
            if (q.mTexture == texture)
                found.push_back(q);
        }
        return found;
    }

    RecordingGLDispatch mGL;
    GLDispatch* mPrevious = nullptr;
    Image mBlueRibbon;
    Image mAcedRibbon;
    Image mLock;
    Image mGroupRect;
    Image mQuestionMark;
    Image mGoldStar;
    Image mTextRect;
    Image mThumbnails;
    std::vector<Image**> mHandles;
    std::vector<std::string> mTexts;
    std::vector<int> mClipRights;
    FakeFont mFont{12, 16};
    ClipNotingFont mNamesFont{10, 14};
};

class PickerFixture : public PickerGround
{
protected:
    ~PickerFixture() override { mApp.Shutdown(); }

    void WriteStages(int stages = 23, const std::wstring& keys = L"")
    {
        PickerGround::WriteStages(mApp.Stages(), stages, keys);
    }

    void WriteTrophies(const std::wstring& text)
    {
        const std::string path = mBundle.Path() + "/levels/trophy.cfg";
        WriteConfigFile(path, text);
        mApp.Trophies().ReadConfig(path);
    }

    // A player whose furthest positions are (stage, level) in each edition.
    PlayerInfo* Player(int stage, int level, int stage2, int level2)
    {
        PlayerInfo* player = mApp.Profiles().AddProfile("Ann" + std::to_string(mPlayers++));
        player->mMaxStage[0] = stage;
        player->mMaxLevel[0] = level;
        player->mMaxStage[1] = stage2;
        player->mMaxLevel[1] = level2;
        mApp.mCurPlayer = player;
        return player;
    }

    PickerApp mApp;
    int mPlayers = 0;
};

} // namespace Veze::Test

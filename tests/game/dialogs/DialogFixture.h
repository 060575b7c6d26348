// The game dialogs' test ground: a recording renderer with the UI kit's shapes and fonts bound to
// the game's handles plus the pictures the dialogs draw (tiles of 100 x 80, portraits, help icons
// of 12 x 4 cels) and a recording dialog listener; and the framework's application with recording
// fakes of the roles a dialog takes (DialogFixture).
#pragma once

#include "framework/platform/host/HostServices.h"
#include "framework/platform/host/PreferencesStore.h"
#include "framework/widgets/Dialog.h"
#include "game/data/GamePosition.h"
#include "game/data/GameSettings.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/VezeApp.h"
#include "game/kit/ZozuvaDialog.h"
#include "tests/framework/graphics/RecordingFixture.h"
#include "tests/game/kit/UiKitFixture.h"
#include "tests/support/FakeRoles.h"
#include "tests/support/ScopedHome.h"

#include <memory>
#include <utility>
#include <vector>

namespace Veze::Test
{

class RecordingDialogListener : public DialogListener
{
public:
    void DialogButtonPress(int dialogId, int buttonId) override {}
    void DialogButtonDepress(int dialogId, int buttonId) override
    {
        mClicks.emplace_back(dialogId, buttonId);
    }
    std::vector<std::pair<int, int>> mClicks;
};

// The framework's application object, which notes the samples it is asked to play and the answers
// it is given (the dialogs that name no other listener report theirs to it); its messages are the
// kit's dialogs, as the game's are.
class RecordingVezeApp : public VezeApp
{
public:
    using VezeApp::PlaySample;
    void PlaySample(int id) override { mSamples.push_back(id); }
    void DialogButtonDepress(int dialogId, int buttonId) override
    {
        mAnswers.emplace_back(dialogId, buttonId);
    }
    Dialog* NewDialog(int id, bool modal, const VezeString& header, const VezeString& lines,
                      const VezeString& footer, int buttonMode) override
    {
        return new ZozuvaDialog(this, id, modal, header, lines, footer, buttonMode);
    }

    std::vector<int> mSamples;
    // (dialog id, button id)
    std::vector<std::pair<int, int>> mAnswers;
};

// The pictures, fonts, preferences and listener; the application is the derived fixture's.
class DialogGround : public RecordingFixture
{
protected:
    DialogGround()
    {
        ResetHost();
        GetHostServices().mPreferences = &mStore;
        MakeTestImage(mTiles, 1200, 80, 12, 1);
        MakeTestImage(mShadows, 1200, 80, 12, 1);
        MakeTestImage(mBlueButton, 180, 100);
        MakeTestImage(mIcons, 1440, 480, 12, 4);
        mIcons.mTexture = 9;
        MakeTestImage(mModeButton, 300, 200);
        MakeTestImage(mSmall, 40, 40);
        for (int i = 0; i < 12; ++i)
            MakeTestImage(mPortraits[i], 300 + i, 400);
        IMAGE_CHR_CHARACTERS = &mTiles;
        IMAGE_CHR_CHARACTERSHADOWS = &mShadows;
        IMAGE_MM_BUTTON_BLUE = &mBlueButton;
        IMAGE_HELP_ICONS = &mIcons;
        IMAGE_MM_VOVOZE_BUTTON_PURPLE = &mModeButton;
        for (Image** image : SmallImages())
            *image = &mSmall;
        Image** portraits[12] = {&IMAGE_CHARSEL_01_DROSK_LARGE,        &IMAGE_CHARSEL_02_PELKO_LARGE,
                                 &IMAGE_CHARSEL_03_SESKET_LARGE,       &IMAGE_CHARSEL_04_GRUMBO_LARGE,
                                 &IMAGE_CHARSEL_05_MORVE_LARGE,        &IMAGE_CHARSEL_06_QUILLARD_LARGE,
                                 &IMAGE_CHARSEL_07_VORA_LARGE,         &IMAGE_CHARSEL_08_HASKE_LARGE,
                                 &IMAGE_CHARSEL_09_GLIMMERSTOKE_LARGE, &IMAGE_CHARSEL_10_ZO_LARGE,
                                 &IMAGE_CHARSEL_11_SYLV_LARGE,         &IMAGE_CHARSEL_12_QUESTIONMARK};
        for (int i = 0; i < 12; ++i)
        {
            mPortraitSlots[i] = portraits[i];
            *portraits[i] = &mPortraits[i];
        }
        for (Font** font : {&FONT_OVERLOAD16OUTLINE, &FONT_OVERLOAD12OUTLINE, &FONT_OVERLOAD12,
                            &FONT_OVERLOAD24GRAD_PURPLE})
            *font = &mFont;
    }
    ~DialogGround() override
    {
        for (Image** image : SmallImages())
            *image = nullptr;
        for (Image** image : {&IMAGE_CHR_CHARACTERS, &IMAGE_CHR_CHARACTERSHADOWS, &IMAGE_MM_BUTTON_BLUE,
                              &IMAGE_HELP_ICONS, &IMAGE_MM_VOVOZE_BUTTON_PURPLE})
            *image = nullptr;
        for (Image** slot : mPortraitSlots)
            *slot = nullptr;
        for (Font** font : {&FONT_OVERLOAD16OUTLINE, &FONT_OVERLOAD12OUTLINE, &FONT_OVERLOAD12,
                            &FONT_OVERLOAD24GRAD_PURPLE})
            *font = nullptr;
        GetHostServices().mPreferences = nullptr;
    }

    static std::vector<Image**> SmallImages()
    {
        return {&IMAGE_CHARSEL_13_YELLOWFRAME, &IMAGE_CHARSEL_14_ONE,
                &IMAGE_CHARSEL_15_TWO,         &IMAGE_16_VS,
                &IMAGE_DLG_BLUEFRAME,          &IMAGE_DLG_TEXTRECT,
                &IMAGE_DLG_RIGHT_ARROW_BUTTON, &IMAGE_DLG_LEFT_ARROW_BUTTON,
                &IMAGE_PELKO_WANTS_YOU,        &IMAGE_RATE_SPEECH_BUBBLE};
    }

    KitResources mKit;
    ScopedHome mHome;
    PreferencesStore mStore{mHome.File("config/preferences")};
    Image mTiles;
    Image mShadows;
    Image mBlueButton;
    Image mIcons;
    Image mModeButton;
    Image mSmall;
    Image mPortraits[12];
    Image** mPortraitSlots[12] = {};
    FakeFont mFont{12, 16};
    RecordingDialogListener mListener;
};

// A dialog on the framework's application and fakes of the roles it takes, which write what the
// dialog asks of them to mLog; the position and the settings are the test's own.
class DialogFixture : public DialogGround
{
protected:
    RoleLog mLog;
    RecordingScreenFlow mFlow{mLog};
    RecordingPlayerQuestions mQuestions{mLog};
    RecordingGameMusic mMusic{mLog};
    RecordingPageResources mResources{mLog};
    RecordingReplays mReplays{mLog};
    RecordingAchievements mAchievements{mLog};
    GamePosition mPosition;
    GameSettings mSettings;
    RecordingVezeApp mApp;
    FakeGameManagers mManagers{mApp};
};

} // namespace Veze::Test

// The main menu: its buttons and layout, the mode locks, the welcome bubble, the update notice
// and the rate bubble.
#include "game/screens/MainMenu.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/ImageFont.h"
#include "framework/widgets/HyperlinkWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/data/Achievements.h"
#include "game/data/GameMusic.h"
#include "game/data/GamePosition.h"
#include "game/data/GameSettings.h"
#include "game/data/GameStarts.h"
#include "game/data/PageResources.h"
#include "game/data/PlayerFiles.h"
#include "game/data/PlayerInfo.h"
#include "game/data/PlayerQuestions.h"
#include "game/data/Replays.h"
#include "game/data/ScreenFlow.h"
#include "game/kit/Edition.h"
#include "game/kit/GameUtil.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/VezeApp.h"
#include "game/kit/ZozuvaButton.h"
#include "game/kit/ZozuvaCommon.h"
#include "game/kit/ZozuvaDialog.h"
#include "game/screens/MenuLayout.h"
#include "game/screens/SunLayout.h"

#include <algorithm>

namespace Veze
{
namespace
{

// The largest 32-bit signed value. Update adds 1 before taking the remainder, so the count runs up
// to 2147483646 and the next step gives 2147483647 % 2147483647 = 0, without signed overflow.
constexpr int kTickModulus = 2147483647;
constexpr int kLockedButtonMode = 3;
// Badge thresholds of the first edition: won challenges, then cleared levels.
constexpr size_t kBadgeChallenges = 40;
// Looked at only once the challenge threshold is met, so cleared levels alone never raise the
// badge.
constexpr size_t kBadgeClearedLevels = 55;
constexpr int kFirstVovozeStage = kFirstSecondEditionStage;
const Color kWelcomeColor(0x86, 0x06, 0x5D);

// Turns a scene measure into display pixels. The display height is read on each call, so Draw and
// Pictures get matching positions as long as both go through here.
int Scene(int v)
{
    return SunLayout::Scaled(v, gPhysicalDisplayHeight);
}

} // namespace

// The menu keeps references to the services it is given, so they must outlive it. The body runs in
// a fixed order: resources, then buttons, then Layout, which needs the buttons, and last
// SyncPlayerInfo, which may save the player.
MainMenu::MainMenu(VezeApp& app, ScreenFlow& flow, PlayerQuestions& questions, GameStarts& starts,
                   GameMusic& music, PageResources& resources, Replays& replays, Achievements& achievements,
                   GamePosition& position, const GameSettings& settings)
    : mApp(app), mFlow(flow), mQuestions(questions), mStarts(starts), mMusic(music), mResources(resources),
      mReplays(replays), mAchievements(achievements), mPosition(position), mSettings(settings)
{
    // The other screens' groups are released before the menu's own are loaded. The load has to
    // come before any button is made, because the calls below pass the IMAGE_ and FONT_ pointers
    // as they stand at that moment.
    mResources.UnloadGameResources();
    mResources.UnloadQuickplayResources();
    mResources.LoadMainMenuResources();
    mPelkoY = MAINMENU_UPDATE_PELKO_Y;

    mUpdateButton =
        MakeSimpleButton(&mApp, MAINMENU_UPDATE, this, IMAGE_UPDATE_TEXT,
                         MAINMENU_UPDATE_BUBBLE_TEXT_OFFSET_X, MAINMENU_UPDATE_BUBBLE_TEXT_OFFSET_Y);
    // Stays hidden until UpdatePelko finds a pending notice, which is also where the button gets
    // its place and size.
    mUpdateButton->SetVisible(false);
    mUpdateButton->mNormalColor = 0xFFFFFF;
    mUpdateButton->mOverColor = 0xFFFFFF;
    mUpdateButton->mDownColor = 0xEAB776;
    AddWidget(mUpdateButton);

    mAdventureButton = MakeModeButton(MAINMENU_ADVENTURE, 1000, L"ADVENTURE");
    mQuickPlayButton = MakeModeButton(MAINMENU_QUICKPLAY, 1001, L"QUICK PLAY");
    mChallengeButton = MakeModeButton(MAINMENU_CHALLENGE, 1002, L"CHALLENGE");
    mDuelButton = MakeModeButton(MAINMENU_DUEL, 1003, L"DUEL");
    mMoreGamesButton = MakeEmbeddedButton(
        &mApp, MAINMENU_MORE_GAMES, this,
        VovozeSkin() ? IMAGE_MM_VOVOZE_MOREGAMES_BUTTON : IMAGE_MM_MOREGAMES_BUTTON, false);
    mReplaysButton = MakeButton(&mApp, MAINMENU_REPLAYS, this, Localized(&mApp, 310, L"Replays"), nullptr);
    mTrophiesButton = MakeButton(&mApp, MAINMENU_TROPHIES, this, Localized(&mApp, 17, L"Trophies"), nullptr);
    mOptionsButton = MakeButton(&mApp, MAINMENU_OPTIONS, this, Localized(&mApp, 311, L"Options"), nullptr);
    mStatsButton = MakeButton(&mApp, MAINMENU_STATS, this, Localized(&mApp, 312, L"Stats"), nullptr);

    mChangeUserLink = new HyperlinkWidget(MAINMENU_CHANGE_USER, this);
    mChangeUserLink->SetFont(FONT_SMALL);
    mChangeUserLink->mColor = kWelcomeColor;
    mChangeUserLink->mOverColor = Color(0x00, 0x00, 0xFF);
    mChangeUserLink->mUnderlineSize = 1;
    mChangeUserLink->mUnderlineOffset = 1;
    mChangeUserLink->mLabel = Localized(&mApp, 313, L"Not You? Tap Here");
    // Measured after the label is set, since the localized text decides the width. Without the
    // font the width is 0 and the height is just the 8 pixels of extra room.
    const int linkWidth = FONT_SMALL != nullptr ? FONT_SMALL->StringWidth(mChangeUserLink->mLabel) : 0;
    const int linkHeight = (FONT_SMALL != nullptr ? FONT_SMALL->GetHeight() : 0) + 8;
    Image* bubble = VovozeSkin() ? IMAGE_MM_VOVOZE_SPEECHBUBBLE : IMAGE_MM_SPEECHBUBBLE;
    // DrawSpeechBubble and Pictures work out the same x with the same skin offset. A change in one
    // place must be made in all three, or the link slides off the bubble.
    const int bubbleX =
        MAINMENU_SPEECH_BUBBLE_POS_X + (VovozeSkin() ? MAINMENU_VOVOZE_SPEECH_BUBBLE_OFFSET_X : 0);
    const int bubbleWidth = bubble != nullptr ? bubble->GetWidth() : 0;
    const int linkY = MAINMENU_LINK_MENU_Y + (VovozeSkin() ? MAINMENU_VOVOZE_SPEECH_BUBBLE_OFFSET_Y : 0);
    // Centres the link under the bubble's width: with the bubble at 10 and 300 wide, a link of 120
    // starts at 10 + (300 - 120) / 2 = 100.
    mChangeUserLink->Resize(bubbleX + (bubbleWidth - linkWidth) / 2, linkY, linkWidth, linkHeight);
    mChangeUserLink->SetVisible(true);

    // The casts give the braced list a single element type. Without them the loop would not
    // compile, as buttons and the link are pointers to different classes.
    for (Widget* child : {static_cast<Widget*>(mAdventureButton), static_cast<Widget*>(mQuickPlayButton),
                          static_cast<Widget*>(mDuelButton), static_cast<Widget*>(mChallengeButton),
                          static_cast<Widget*>(mReplaysButton), static_cast<Widget*>(mOptionsButton),
                          static_cast<Widget*>(mStatsButton), static_cast<Widget*>(mMoreGamesButton),
                          static_cast<Widget*>(mTrophiesButton), static_cast<Widget*>(mChangeUserLink)})
        AddWidget(child);

    mMusic.PlayMenuMusic();
    // Layout uses the buttons without null checks and reads their heights, so it can run only
    // after all of them exist.
    Layout();
    SyncPlayerInfo();
}

// No current menu at all counts the same as this one being current: nobody else needs the groups,
// so they are unloaded here.
MainMenu::~MainMenu()
{
    // A menu that slid off after a new one came (a board that could not start) leaves the
    // groups to the new one.
    if (mFlow.CurrentMainMenu() == nullptr || mFlow.CurrentMainMenu() == this)
        mResources.UnloadMainMenuResources();
    RemoveAllWidgets(true, false);
}

// Read from the settings on every call, so the drawn scene follows a change at once. The button
// pictures are chosen once in the constructor and keep the skin the menu was built with.
bool MainMenu::VovozeSkin() const
{
    return mSettings.mVovozeSkin;
}

// Builds one button of the left column, with the English text handed to Localized beside its text
// id. The picture pointer is read here, so the menu's resources must already be loaded.
ZozuvaButton* MainMenu::MakeModeButton(int id, int textId, const wchar_t* text)
{
    Image* picture = VovozeSkin() ? IMAGE_MM_VOVOZE_BUTTON_PURPLE : IMAGE_MM_BUTTON_BLUE;
    ZozuvaButton* button = MakeHalfButton(&mApp, picture, nullptr, id, this, Localized(&mApp, textId, text));
    button->mButtonImage = picture;
    return button;
}

// Places everything from the buttons' present sizes and the skin. It keeps no state of its own, so
// calling it again gives the same result for the same sizes.
void MainMenu::Layout()
{
    const int h = mAdventureButton->mHeight;
    // The spacing is worked out for five buttons and six gaps although four are placed, which
    // leaves the last slot empty. With a screen of 600 and buttons of 60 the gap is (600 - 300) /
    // 6 = 50, the tops are 50, 160, 270 and 380, and 160 pixels stay free at the bottom. The
    // adventure button's height stands for the whole column.
    const int gap = (SCREEN_HEIGHT - 5 * h) / 6;
    ZozuvaButton* column[] = {mAdventureButton, mQuickPlayButton, mChallengeButton, mDuelButton};
    for (int k = 0; k < 4; ++k)
        column[k]->Resize(MAINMENU_VERTICAL_BUTTONS_X, gap + k * (h + gap), column[k]->mWidth,
                          column[k]->mHeight);

    const int bh = mStatsButton->mHeight;
    const int x0 = MAINMENU_HORIZONTAL_BUTTONS_X;
    // Room for two rows above the bottom margin: with a screen of 600, a height of 50 and a margin
    // of 10, the rows start at 490 and 540 and end at 590. The stats button's height is used for
    // all four.
    const int y0 = SCREEN_HEIGHT - 2 * bh - MenuLayout::kBottomButtonsMargin;
    // The two columns' rectangles overlap: the buttons' picture leaves its sides clear, so the
    // buttons drawn stand apart.
    const int bw = MAINMENU_BUTTON_W;
    mStatsButton->Resize(x0, y0, bw, bh);
    mTrophiesButton->Resize(x0 + MAINMENU_HORIZONTAL_BUTTONS_GAP, y0, bw, bh);
    mReplaysButton->Resize(x0, y0 + bh, bw, bh);
    mOptionsButton->Resize(x0 + MAINMENU_HORIZONTAL_BUTTONS_GAP, y0 + bh, bw, bh);

    if (VovozeSkin())
        mMoreGamesButton->Move(MAINMENU_VOVOZE_MOREGAMES_BUTTON_X,
                               MAINMENU_MOREGAMES_BUTTON_Y + MAINMENU_VOVOZE_MOREGAMES_BUTTON_OFFSET_Y);
    else
        mMoreGamesButton->Move(MAINMENU_MOREGAMES_BUTTON_X, MAINMENU_MOREGAMES_BUTTON_Y);
}

// Reads the player's position in both adventures into mAdventurePos, as stage and level pairs at 0
// and 1 for the first edition and 2 and 3 for the second, then brings the story rank up to date.
// Without a player the starting values set first remain.
void MainMenu::SyncPlayerInfo()
{
    mAdventurePos[0] = 0;
    mAdventurePos[1] = 0;
    mAdventurePos[2] = kFirstVovozeStage;
    mAdventurePos[3] = 0;
    PlayerInfo* player = mPosition.mCurPlayer;
    if (player == nullptr)
        return;
    // Negative saved values, such as -1, become 0, so readers of mAdventurePos need not handle
    // them.
    mAdventurePos[0] = std::max(player->mLastStageStage[0], 0);
    mAdventurePos[1] = std::max(player->mLastStageLevel[0], 0);
    // The second edition's stages begin at kFirstVovozeStage, so a lower saved value is raised to
    // that and not to 0.
    mAdventurePos[2] = std::max(player->mLastStageStage[1], kFirstVovozeStage);
    mAdventurePos[3] = std::max(player->mLastStageLevel[1], 0);

    // Each badge needs the one before it, and only the first edition's records count. With an
    // adventure win, 39 challenges and 60 levels give 1, 40 and 54 give 2, and 40 and 55 give 3.
    // Without a win the badge is 0 whatever the rest.
    int badge = 0;
    if (player->mAdventureWinCount[0] > 0)
    {
        badge = 1;
        if (player->mTrophySet[0].size() >= kBadgeChallenges)
        {
            badge = 2;
            if (player->mClearedLevelSet[0].size() >= kBadgeClearedLevels)
                badge = 3;
        }
    }
    // The rank only rises here: a lower result leaves the stored one alone. The save runs only on
    // a change, so opening the menu does not write the player's details each time.
    if (player->mStoryRank < badge)
    {
        player->mStoryRank = badge;
        player->SaveDetails();
    }
}

// Clicks that HandleControlClick takes go no further. Quick play and duel set the mode and may
// start right here, while adventure and challenge open the selection dialog without touching the
// mode.
void MainMenu::ButtonDepress(int id)
{
    if (HandleControlClick(id))
        return;
    PlayerInfo* player = mPosition.mCurPlayer;
    switch (id)
    {
    case MAINMENU_ADVENTURE:
        mFlow.ShowGameSelectDialog(GAMESELECT_ADVENTURE);
        break;
    case MAINMENU_QUICKPLAY:
    case MAINMENU_DUEL:
        // Set before the saved-game check and StartGame, because StartGame picks its branch from
        // this field alone. When CheckSaveGame returns true, the start is not carried on here.
        mPosition.mGameMode = id == MAINMENU_QUICKPLAY ? GAMEMODE_QUICKPLAY : GAMEMODE_DUEL;
        if (!mStarts.CheckSaveGame(true, false))
            StartGame();
        break;
    case MAINMENU_CHALLENGE:
        // A win in either edition opens the dialog, as does having no player. The lock for a
        // single edition is checked in StartGame: a player who won only the first edition passes
        // here but is stopped there when the second pack is chosen.
        if (player == nullptr || player->mAdventureWinCount[0] >= 1 || player->mAdventureWinCount[1] >= 1)
            mFlow.ShowGameSelectDialog(GAMESELECT_CHALLENGE);
        else
            DoNotYet(
                Localized(
                    &mApp, 719,
                    L"^FFFF00^CHALLENGE MODE LOCKED!^oldclr^\nThis mode presents challenges for advanced "
                    L"players.\n\n^FFFF00^To Unlock:^oldclr^\nComplete Gorvel or Gorvel Vovoze Adventure "
                    L"Mode!"),
                -1);
        break;
    case MAINMENU_REPLAYS:
        mReplays.ViewReplaysWithTip();
        break;
    case MAINMENU_OPTIONS:
        mQuestions.DoOptionsDialog();
        break;
    case MAINMENU_STATS:
        mFlow.ShowGameSelectDialog(GAMESELECT_STATS);
        break;
    case MAINMENU_TROPHIES:
        mFlow.ShowGameSelectDialog(GAMESELECT_TROPHIES);
        break;
    case MAINMENU_CHANGE_USER:
        // The link's click sound is played by this case, unlike the other cases, which play none
        // themselves.
        mApp.PlaySample(SOUND_BUTTON1);
        mQuestions.DoUserDialog();
        break;
    case MAINMENU_MORE_GAMES:
        mFlow.ShowMoreGamesScreen();
        break;
    case MAINMENU_UPDATE:
        mFlow.ShowUpdateAvailibleScreen();
        break;
    default:
        break;
    }
}

// Starts the mode held in mPosition.mGameMode, or shows why it is locked. The mode, and for
// adventure and challenge the level pack too, must be set before the call; a mode not listed does
// nothing.
void MainMenu::StartGame()
{
    PlayerInfo* player = mPosition.mCurPlayer;
    // Any pack other than 1 is treated as 0, which keeps the index into the per-edition win counts
    // at 0 or 1.
    const int pack = gGameLevelPack == 1 ? 1 : 0;
    switch (mPosition.mGameMode)
    {
    case GAMEMODE_ADVENTURE:
    case GAMEMODE_ADVENTURE_VOVOZE:
        // The null test comes first because the other two read the player. A missing player, or
        // one who has not just beaten this pack's adventure, goes straight to the normal start.
        if (player != nullptr && player->mAdventureWinCount[pack] >= 1 && player->JustBeatAdventure())
        {
            // An ending not yet shown (its results left by another way than NO, or the program
            // ended at them) comes now, and leads on as from the results; once it has been shown
            // the player is asked whether to start again.
            if (player->GetmNeedShowStory())
                mFlow.ShowStoryScreen(StoryOpening::Ending);
            else
                mQuestions.DoConfirmRestartAdventureDialog();
        }
        else
            mStarts.StartAdventureGame(mPosition.mGameMode);
        break;
    case GAMEMODE_QUICKPLAY:
    case GAMEMODE_DUEL:
        // Duel opens with stage 1 reached in the first edition or stage 12 in the second: maximum
        // stages of 0 and 11 are locked, while 0 and 12, or 1 and 0, are open. Quick play shares
        // the branch but has no lock, and neither has a missing player.
        if (mPosition.mGameMode == GAMEMODE_DUEL && player != nullptr && player->mMaxStage[0] < 1 &&
            player->mMaxStage[1] < 12)
            DoNotYet(Localized(&mApp, 321,
                               L"^FFFF00^DUEL MODE LOCKED!^oldclr^\nThis mode lets you compete against "
                               L"a friend or the computer.\n\n^FFFF00^To Unlock:^oldclr^\nFinish Stage 1 "
                               L"of Adventure Mode!"),
                     -1);
        else
            mFlow.OpenLevelScreenFromMenu();
        break;
    case GAMEMODE_CHALLENGE:
        // Each pack asks for a win in its own adventure, so a win in the other edition does not
        // help. With no player both tests fail and the trophy screen opens.
        if (player != nullptr && pack == 1 && player->mAdventureWinCount[1] < 1)
            DoNotYet(Localized(&mApp, 720,
                               L"^FFFF00^GORVEL VOVOZE CHALLENGE MODE LOCKED!^oldclr^\nThis mode presents "
                               L"60 challenges for advanced players.\n\n^FFFF00^To Unlock:^oldclr^\n"
                               L"Complete Gorvel Vovoze Adventure Mode!"),
                     MAINMENU_CHALLENGE_MODE_LOCKED_DIALOG_WIDTH);
        else if (player != nullptr && pack == 0 && player->mAdventureWinCount[0] < 1)
            DoNotYet(Localized(&mApp, 721,
                               L"^FFFF00^GORVEL CHALLENGE MODE LOCKED!^oldclr^\nThis mode presents 40 "
                               L"challenges for advanced players.\n\n^FFFF00^To Unlock:^oldclr^\n"
                               L"Complete Gorvel Adventure Mode!"),
                     MAINMENU_CHALLENGE_MODE_LOCKED_DIALOG_WIDTH);
        else
            mFlow.ShowTrophyScreen(true);
        break;
    default:
        break;
    }
}

// Shows the lock message with a single Ok. A negative width leaves the dialog as DoDialog placed
// it; the longer per-edition texts pass a width of their own.
void MainMenu::DoNotYet(const VezeString& text, int width)
{
    Dialog* dialog = mApp.DoDialog(kLockedDialogId, true, Localized(&mApp, 319, L"Locked"), text,
                                   Localized(&mApp, 320, L"Ok"), kLockedButtonMode);
    if (width >= 0)
        PositionDialog(&mApp, dialog, width, false, -1);
    // The cast gives null for any other kind of dialog, and the two adjustments, which exist only
    // on this type, are then skipped.
    if (auto* game = dynamic_cast<ZozuvaDialog*>(dialog))
    {
        game->mCenterYesButton = true;
        game->DoScroll(1);
    }
}

// The tick count and the update character go on while a dialog or the help screen is up.
// Everything after the early return stands still until it closes.
void MainMenu::Update()
{
    mTickCount = (mTickCount + 1) % kTickModulus;
    UpdatePelko();
    if (!mApp.mDialogList.empty() || mFlow.CurrentHelpScreen() != nullptr)
        return;
    Widget::Update();
    // Counted apart from mTickCount so that the glow stops under a dialog and goes on from the
    // same angle. Driven by the other counter it would jump when the dialog closed.
    ++mSunTicks;
    MarkDirty();
    // Tried on every hundredth tick. A multiple of 100 that falls while a dialog is open is passed
    // over, and the sync waits for the next one.
    if (mTickCount % 100 == 0 && mAchievements.IsGameCenterAchievementsLoaded())
        mAchievements.SyncGameCenterAchievements();
}

// Slides the update character in from the left edge and carries the update button along with it,
// or hides the button once no notice is pending.
void MainMenu::UpdatePelko()
{
    PlayerInfo* player = mPosition.mCurPlayer;
    if (player == nullptr)
        return;
    // Once the character has reached 0 this branch no longer runs, and the button keeps the
    // rectangle from the last step.
    if (player->mUpdateNoticeCount >= 1 && mPelkoX < 0)
    {
        const int w = IMAGE_UPDATE_PELKO != nullptr ? IMAGE_UPDATE_PELKO->GetWidth() : 0;
        // Two pixels a tick, held between fully off the left edge and 0: from -1 the sum is 1,
        // which is cut to 0, so the slide ends exactly at the edge. A missing picture has width 0
        // and arrives on the first step.
        mPelkoX = ClampRange(mPelkoX + 2, -w, 0);
        const int bubbleHeight = IMAGE_UPDATE_BUBBLE != nullptr ? IMAGE_UPDATE_BUBBLE->GetHeight() : 0;
        // The sum w + mPelkoX is the character's right edge on the screen: with a width of 200 and
        // an x of -150 it is 50, and the button's offsets count from there.
        const int x = w + mPelkoX + MAINMENU_UPDATE_BUBBLE_OFFSET_X + MAINMENU_UPDATE_BUBBLE_TEXT_OFFSET_X;
        const int y =
            mPelkoY - bubbleHeight + MAINMENU_UPDATE_BUBBLE_OFFSET_Y + MAINMENU_UPDATE_BUBBLE_TEXT_OFFSET_Y;
        const int bw = IMAGE_UPDATE_TEXT != nullptr ? IMAGE_UPDATE_TEXT->GetWidth() : 0;
        const int bh = IMAGE_UPDATE_TEXT != nullptr ? IMAGE_UPDATE_TEXT->GetHeight() : 0;
        // Shown and placed on every step of the slide, so the button can be tapped before the
        // character has stopped.
        mUpdateButton->SetVisible(true);
        mUpdateButton->Resize(x, y, bw, bh);
    }
    else if (player->mUpdateNoticeCount < 1 && mUpdateButton->mVisible)
    {
        mUpdateButton->SetVisible(false);
    }
}

// Paints from back to front, so the order of the calls decides what covers what. Pictures repeats
// these positions and must be changed along with them.
void MainMenu::Draw(Graphics* g)
{
    // At x 0 the help screen has finished sliding and the menu need not be drawn under it. At any
    // other x the menu is still painted.
    if (const Widget* help = mFlow.CurrentHelpScreen(); help != nullptr && help->mX == 0)
        return;
    const bool vovoze = VovozeSkin();
    if (Image* back = vovoze ? IMAGE_MM_VOVOZE_BACKGROUND : IMAGE_MM_BACKGROUND)
        g->DrawImage(back, 0, 0);
    // Keeps a colour left over from earlier drawing from tinting the pictures below.
    g->SetColorizeImages(false);
    if (!vovoze)
    {
        // The glow goes under the disc and turns 0.05 degrees per sun tick, a full turn in 7200
        // ticks.
        if (IMAGE_LOAD_SUNGLOW_LOAD != nullptr)
            g->DrawImageRotated(IMAGE_LOAD_SUNGLOW_LOAD, Scene(MAIN_MENU_SUN_X), Scene(MAIN_MENU_SUN_Y),
                                DegToRad(0.05f * static_cast<float>(mSunTicks)),
                                Scene(SunLayout::kGlowPivotX), Scene(SunLayout::kGlowPivotY));
        if (IMAGE_MM_BLANKSUN != nullptr)
            g->DrawImage(IMAGE_MM_BLANKSUN, Scene(MAIN_MENU_SUN_X + SunLayout::kDiscOffsetX),
                         Scene(MAIN_MENU_SUN_Y + SunLayout::kDiscOffsetY));
        // Placed from the bottom up, so a picture of any height stands on the menu's lower edge.
        if (IMAGE_MM_DROSK != nullptr)
            g->DrawImage(IMAGE_MM_DROSK, 0, mHeight - IMAGE_MM_DROSK->GetHeight());
    }
    else
    {
        if (IMAGE_MM_VOVOZE_MOON != nullptr)
            g->DrawImage(IMAGE_MM_VOVOZE_MOON, Scene(MAIN_MENU_MOON_X), Scene(MAIN_MENU_MOON_Y));
        if (IMAGE_MM_VOVOZE_DROSK != nullptr)
            g->DrawImage(IMAGE_MM_VOVOZE_DROSK, 0, mHeight - IMAGE_MM_VOVOZE_DROSK->GetHeight());
    }
    DrawSpeechBubble(g, 0, 255, true);
    // The evening's foreground goes over the character: its picture stands above the hills.
    if (vovoze)
    {
        if (IMAGE_LOAD_VOVOZE_FRONT_TOP != nullptr)
            g->DrawImage(IMAGE_LOAD_VOVOZE_FRONT_TOP, 0, 0);
        if (IMAGE_LOAD_VOVOZE_FRONT != nullptr)
            g->DrawImage(IMAGE_LOAD_VOVOZE_FRONT, 0, MenuLayout::kFrontY);
    }
    if (!mShowRateBubble)
        return;
    const VezeString text = Localized(&mApp, 1020, L"Rate Me");
    // Drawn before the font is checked: without the font the character and bubble still appear,
    // just with no text.
    DrawPelko(g);
    g->SetColor(Color(255, 255, 255));
    g->SetFont(FONT_OVERLOAD10OUTLINE);
    if (FONT_OVERLOAD10OUTLINE == nullptr)
        return;
    // The choice goes by the number of characters, not by width in pixels. A short text is centred
    // on its anchor, one 80 pixels wide starting 40 to the left of it; a longer one is wrapped
    // inside a fixed box.
    if (text.size() < kRateTextOneLine)
    {
        g->DrawString(text,
                      MAINMENU_RATE_BUBBLE_X + MAINMENU_RATE_BUBBLE_TEXT_OFFSET_X -
                          FONT_OVERLOAD10OUTLINE->StringWidth(text) / 2,
                      MAINMENU_RATE_BUBBLE_Y + MAINMENU_RATE_BUBBLE_TEXT_OFFSET_Y);
        return;
    }
    WriteWordWrapped(g,
                     TRect<int>(MAINMENU_RATE_BUBBLE_X + MAINMENU_RATE_BUBBLE_TEXT_WRAPPED_OFFSET_X,
                                MAINMENU_RATE_BUBBLE_Y + MAINMENU_RATE_BUBBLE_TEXT_WRAPPED_OFFSET_Y,
                                MAINMENU_RATE_BUBBLE_TEXT_WRAPPED_W, MAINMENU_RATE_BUBBLE_TEXT_WRAPPED_H),
                     text, -1, 0);
}

void MainMenu::DrawPelko(Graphics* g)
{
    if (IMAGE_UPDATE_PELKO != nullptr)
        g->DrawImage(IMAGE_UPDATE_PELKO, mPelkoX, mPelkoY);
    // The update button's bubble carries the rate text too.
    if (IMAGE_UPDATE_TEXT != nullptr)
        g->DrawImage(IMAGE_UPDATE_TEXT, MAINMENU_RATE_BUBBLE_X, MAINMENU_RATE_BUBBLE_Y);
}

// Lists the scene's separate pictures with their places, without drawing anything. The background
// and the sun's glow are left out.
std::vector<PlacedPicture> MainMenu::Pictures() const
{
    std::vector<PlacedPicture> pictures;
    enum Kind
    {
        Apart,
        Character,
        Foreground,
    };
    // Skips a picture that is not loaded and takes the whole image as its source rectangle. The
    // kind becomes two flags, character and foreground; both are false by default.
    auto add = [&](const char* name, Image* image, int x, int y, Kind kind = Apart)
    {
        if (image != nullptr)
            pictures.push_back({name, image, TRect<int>(0, 0, image->GetWidth(), image->GetHeight()), x, y,
                                kind == Character, kind == Foreground});
    };
    // In the order Draw draws them, the buttons' pictures last.
    const bool vovoze = VovozeSkin();
    if (vovoze)
    {
        add("moon", IMAGE_MM_VOVOZE_MOON, Scene(MAIN_MENU_MOON_X), Scene(MAIN_MENU_MOON_Y));
        // The test is needed here although add has one of its own, because the picture's height is
        // read for the argument before add runs.
        if (IMAGE_MM_VOVOZE_DROSK != nullptr)
            add("character", IMAGE_MM_VOVOZE_DROSK, 0, mHeight - IMAGE_MM_VOVOZE_DROSK->GetHeight(),
                Character);
    }
    else
    {
        add("sun", IMAGE_MM_BLANKSUN, Scene(MAIN_MENU_SUN_X + SunLayout::kDiscOffsetX),
            Scene(MAIN_MENU_SUN_Y + SunLayout::kDiscOffsetY));
        if (IMAGE_MM_DROSK != nullptr)
            add("character", IMAGE_MM_DROSK, 0, mHeight - IMAGE_MM_DROSK->GetHeight(), Character);
    }
    // The extra 10 is the same shift DrawSpeechBubble applies to the picture but not to the text.
    add("welcome_bubble", vovoze ? IMAGE_MM_VOVOZE_SPEECHBUBBLE : IMAGE_MM_SPEECHBUBBLE,
        MAINMENU_SPEECH_BUBBLE_POS_X + (vovoze ? MAINMENU_VOVOZE_SPEECH_BUBBLE_OFFSET_X : 0),
        MAINMENU_SPEECH_BUBBLE_POS_Y + (vovoze ? MAINMENU_VOVOZE_SPEECH_BUBBLE_OFFSET_Y : 0) + 10);
    if (vovoze)
    {
        add("front_top", IMAGE_LOAD_VOVOZE_FRONT_TOP, 0, 0, Foreground);
        add("front", IMAGE_LOAD_VOVOZE_FRONT, 0, MenuLayout::kFrontY, Foreground);
    }
    if (mShowRateBubble)
    {
        add("update_character", IMAGE_UPDATE_PELKO, mPelkoX, mPelkoY, Character);
        add("rate_bubble", IMAGE_UPDATE_TEXT, MAINMENU_RATE_BUBBLE_X, MAINMENU_RATE_BUBBLE_Y);
    }
    // Falls back to the component image when the button has no button image; if neither is set,
    // the entry is left out.
    Image* moreGames = mMoreGamesButton->mButtonImage != nullptr ? mMoreGamesButton->mButtonImage
                                                                 : mMoreGamesButton->mComponentImage;
    // Goes around add because the button shows only the part of its image given by mNormalRect,
    // not the whole of it.
    if (mMoreGamesButton->mVisible && moreGames != nullptr)
        pictures.push_back({"more_games", moreGames, mMoreGamesButton->mNormalRect, mMoreGamesButton->mX,
                            mMoreGamesButton->mY});
    // The picture is centred in the button: a width of 120 with a picture of 100 shifts it by 10.
    // At the size UpdatePelko sets from the same picture, the shift is 0.
    if (mUpdateButton->mVisible && mUpdateButton->mImage != nullptr)
        add("update_bubble", mUpdateButton->mImage,
            mUpdateButton->mX + (mUpdateButton->mWidth - mUpdateButton->mImage->GetWidth()) / 2,
            mUpdateButton->mY + (mUpdateButton->mHeight - mUpdateButton->mImage->GetHeight()) / 2);
    return pictures;
}

// Draws the welcome bubble and two centred lines of greeting. The alpha applies to the text only;
// the bubble picture is drawn without it. With no player, an empty name or no font, the bubble
// stays blank.
void MainMenu::DrawSpeechBubble(Graphics* g, int unused1, int alpha, bool unused2)
{
    std::string name;
    int stage = 0;
    if (mPosition.mCurPlayer != nullptr)
    {
        name = mPosition.mCurPlayer->mName;
        // The player's own value is used here because a negative stage marks the first greeting;
        // mAdventurePos has such values raised to 0 and could not tell the two apart.
        stage = mPosition.mCurPlayer->GetmLastStageStage();
    }
    const bool vovoze = VovozeSkin();
    const int bx = MAINMENU_SPEECH_BUBBLE_POS_X + (vovoze ? MAINMENU_VOVOZE_SPEECH_BUBBLE_OFFSET_X : 0);
    const int by = MAINMENU_SPEECH_BUBBLE_POS_Y + (vovoze ? MAINMENU_VOVOZE_SPEECH_BUBBLE_OFFSET_Y : 0);
    if (Image* bubble = vovoze ? IMAGE_MM_VOVOZE_SPEECHBUBBLE : IMAGE_MM_SPEECHBUBBLE)
        g->DrawImage(bubble, bx, by + 10);
    if (name.empty() || FONT_SMALL == nullptr)
        return;
    const int tx = bx + MAINMENU_SPEECHBUBBLE_WELCOMETEXT_OFFSET_X;
    const int ty = by + MAINMENU_SPEECHBUBBLE_WELCOMETEXT_OFFSET_Y;
    const int tw = MAINMENU_SPEECHBUBBLE_WELCOMETEXT_W;
    g->SetFont(FONT_SMALL);
    g->SetColor(Color(kWelcomeColor.mRed, kWelcomeColor.mGreen, kWelcomeColor.mBlue, alpha));
    const VezeString first =
        stage < 0 ? Localized(&mApp, 315, L"Welcome to Gorvel,") : Localized(&mApp, 316, L"Welcome Back,");
    // With a font height of 14 the first line is drawn at ty + 14 and the second at ty + 14 + 14 +
    // 4 = ty + 32.
    const int y1 = ty + FONT_SMALL->GetHeight();
    g->DrawString(first,
                  tx + (tw - FONT_SMALL->StringWidth(first)) / 2 +
                      mApp.GetInteger("MAINMENU_SPEECHBUBBLE_WELCOMETEXT_OFFSETX", 0),
                  y1);
    // The closing mark is localized separately and always follows the name, so a translation can
    // change the mark but not the order.
    const VezeString second = StringToWString(name) + Localized(&mApp, 317, L"!");
    g->DrawString(second, tx + (tw - FONT_SMALL->StringWidth(second)) / 2, y1 + FONT_SMALL->GetHeight() + 4);
}

// Only a tap inside the visible rate bubble does anything here. The flag is cleared before the
// rating view opens, so a further tap cannot open it again.
void MainMenu::MouseDown(int x, int y, int clickCount)
{
    if (mShowRateBubble && mRateRect.Contains(x, y))
    {
        mShowRateBubble = false;
        mAchievements.ShowRateView();
    }
}

} // namespace Veze

// The character dialog's pages, choices and saving; its drawing is in CharacterDialogDraw.cpp.
#include "game/dialogs/CharacterDialog.h"

#include "framework/graphics/Image.h"
#include "framework/resources/ResourceManager.h"
#include "framework/sound/CoreAudioSoundManager.h"
#include "framework/util/StringUtil.h"
#include "framework/widgets/WidgetManager.h"
#include "game/data/GameManagers.h"
#include "game/data/GamePosition.h"
#include "game/data/PageResources.h"
#include "game/data/PlayerInfo.h"
#include "game/data/ScreenFlow.h"
#include "game/data/TrophyMgr.h"
#include "game/dialogs/DialogAppOps.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/VezeApp.h"
#include "game/kit/WidgetMover.h"
#include "game/kit/ZozuvaButton.h"
#include "game/kit/ZozuvaCheckbox.h"
#include "game/kit/ZozuvaCommon.h"

#include <algorithm>

namespace Veze
{

// Runs the choosing of characters: the constructor builds every widget once, and the pages are
// then made by showing, hiding and scrolling those widgets. In a plain duel the opponent boxes
// come first, then the tiles serve player one and player two in turn; the other modes start on the
// tiles. Tile presses write the selection slot that mPage names, while releases of NEXT or DONE
// move between pages or finish. Nothing reaches the player record until finishing, which saves,
// tells the board and swaps the pictures back. Each update also moves the fade one step.
VezeString g_powerup_names[kCharacterTileCount];

namespace
{

struct LocText
{
    int mId;
    const wchar_t* mDefault;
};

// Indexed by character id. The text ids are not consecutive (id 10 uses 598, and id 11 returns to
// 50), so they have to be looked up here and cannot be computed from the character id.
constexpr LocText kPowerNames[kCharacterTileCount] = {
    {40, L"Super Guide"}, {41, L"Multiball"},   {42, L"Pyramid"},      {43, L"Space Blast"},
    {44, L"Flippers"},    {45, L"Spooky Ball"}, {46, L"Flower Power"}, {47, L"Lucky Spin"},
    {48, L"Fireball"},    {49, L"Zen Ball"},    {598, L"Vazododarod"}, {50, L"Random"},
};

// In the order of the skill boxes. The stored skill is the index minus one, so Easy is -1 and
// Master is 2; reordering the labels would change the meaning of saved skills.
constexpr LocText kDifficultyLabels[4] = {{55, L"Easy"}, {56, L"Normal"}, {57, L"Hard"}, {58, L"Master"}};

// The tiles: seven in the first row, five in the second, from this x.
constexpr int kTilesInFirstRow = 7;
constexpr int kTileRowX = 25;
constexpr int kBlinkPeriods = 1000;

VezeString OpponentTitle(const AppServices* app)
{
    return Localized(app, 51, L"Select Opponent");
}
VezeString ChooseTitle(const AppServices* app)
{
    return Localized(app, 52, L"Choose Character");
}
VezeString PlayerOneTitle(const AppServices* app)
{
    return Localized(app, 61, L"Select Player One");
}
VezeString PlayerTwoTitle(const AppServices* app)
{
    return Localized(app, 62, L"Select Player Two");
}

// The tile size is the cel size of the tile picture (none without a usable picture).
bool HasTilePicture()
{
    return IMAGE_CHR_CHARACTERS != nullptr && IMAGE_CHR_CHARACTERS->mNumCols > 0 &&
           IMAGE_CHR_CHARACTERS->mNumRows > 0;
}
// Without a usable picture the width is 0: the tiles are still created, so code that indexes them
// keeps working.
int TileWidth()
{
    return HasTilePicture() ? IMAGE_CHR_CHARACTERS->GetCelWidth() : 0;
}
int TileHeight()
{
    return HasTilePicture() ? IMAGE_CHR_CHARACTERS->GetCelHeight() : 0;
}

// Also tells tiles from the page buttons, whose ids 1000 and 1100 reach the same button callbacks.
bool IsTileId(int id)
{
    return id >= 0 && id < kCharacterTileCount;
}

} // namespace

// The order of the steps matters. The mode flags and the player must be set before the widgets are
// made, because visibility and locks are read from them; the page buttons must exist before they
// are placed; and the initial choice comes last, as it writes to the boxes and buttons.
CharacterDialog::CharacterDialog(CharacterDialogBoard* board, VezeApp& app, const GamePosition& position,
                                 GameManagers& managers, PageResources& resources, const ScreenFlow& flow)
    : ZozuvaDialog(&app, kDialogId, false, L"", L"", Localized(&app, 39, L""), 0), mApp(app),
      mManagers(managers), mResources(resources), mBoard(board)
{
    for (int i = 0; i < kCharacterTileCount; ++i)
        g_powerup_names[i] = Localized(&mApp, kPowerNames[i].mId, kPowerNames[i].mDefault);
    // The in-game character pictures are dropped while the dialog is up, unless a story screen is
    // showing; Finish restores them.
    if (!flow.IsStoryScreenShown() && mApp.mResourceManager != nullptr)
        mApp.mResourceManager->DeleteResources("CharInGame");
    mResources.LoadCharSelectResources();
    mCharacterMgr = &mManagers.Characters();
    mPlayerInfo = position.mCurPlayer;
    mIsDuel = board->IsTwoPlayer();
    mIsChallengeDuel = mIsDuel && board->GetGameMode() == GAMEMODE_CHALLENGE;
    mHeader = !mIsDuel || mIsChallengeDuel ? ChooseTitle(&mApp) : OpponentTitle(&mApp);
    MakePageButtons();
    mWidth = SCREEN_WIDTH;
    MakeTiles();
    PlaceNextAndMakeRadios();
    ChooseInitialCharacters();
}

// Unloads here too, so that a dialog destroyed without passing through Finish also gives up its
// pictures. The dialog owns its child widgets: each is detached before it is deleted, and the
// front is read afresh each time because removal changes the list.
CharacterDialog::~CharacterDialog()
{
    mResources.UnloadCharSelectResources();
    while (!mWidgets.empty())
    {
        Widget* child = mWidgets.front();
        RemoveWidget(child);
        delete child;
    }
}

void CharacterDialog::MakePageButtons()
{
    // Both buttons get the same look. The picture holds two states stacked: with a height of 60,
    // the normal state is rows 0 to 29 and the pressed state starts at row 30. The position 0, 0
    // is provisional until PlaceNextAndMakeRadios.
    const auto make = [this](int id, const VezeString& label)
    {
        ZozuvaButton* button = MakeButton(&mApp, id, this, label, IMAGE_MM_BUTTON_BLUE);
        if (Image* image = IMAGE_MM_BUTTON_BLUE)
        {
            const int w = image->GetWidth();
            const int h = image->GetHeight() / 2;
            button->mNormalRect = TRect<int>(0, 0, w, h);
            button->mOverRect = button->mNormalRect;
            button->mDownRect = TRect<int>(0, h, w, h);
            button->Resize(0, 0, w, h);
        }
        AddWidget(button);
        return button;
    };
    mNextButton = make(kNextId, Localized(&mApp, 1012, L"NEXT"));
    mDoneButton = make(kDoneId, Localized(&mApp, 1013, L"DONE"));
    mNextButton->mVisible = mIsDuel;
    mDoneButton->mVisible = !mIsDuel;
}

// A tile's button id is its character id and its index in mCharButtons. These ids overlap those of
// the radio boxes, which is harmless because boxes report through CheckboxChecked and tiles
// through the button callbacks.
void CharacterDialog::MakeTiles()
{
    const int w = TileWidth();
    const int h = TileHeight();
    int x = kTileRowX;
    int y = CHAR_DIALOG_CHAR_BUTTON_Y;
    for (int id = 0; id < kCharacterTileCount; ++id)
    {
        // Id 7 starts the second row, so x goes back to the left edge and y moves down by one tile
        // and its gap.
        if (id == kTilesInFirstRow)
        {
            x = kTileRowX;
            y += h + CHAR_DIALOG_CHAR_BUTTON_SPACE_Y;
        }
        ZozuvaButton* tile = MakeButton(&mApp, id, this, L"", nullptr);
        tile->Resize(x, y, w, h);
        tile->SetDraw(false);
        if (id != kRandomCharacterTile && !CanSelectCharacter(id))
            tile->SetDisabled(true);
        // A plain duel opens on the opponent page. ButtonDepress later reads the first tile's
        // visibility to know whether that page is still showing.
        if (mIsDuel && !mIsChallengeDuel)
            tile->mVisible = false;
        mCharButtons[size_t(id)] = tile;
        AddWidget(tile);
        x += w + CHAR_DIALOG_CHAR_BUTTON_SPACE_X;
    }
}

void CharacterDialog::PlaceNextAndMakeRadios()
{
    const int tileWidth = TileWidth();
    // Where a sixth tile of the second row would start. The button is centred in the space of the
    // two absent tiles and the gap between them: with tiles 60 wide, a gap of 4 and a button 100
    // wide, xEnd is 345 and the centring adds (4 + 120 - 100) / 2 = 12, giving 357 before the
    // extra offset.
    const int xEnd = kTileRowX + 5 * (tileWidth + CHAR_DIALOG_CHAR_BUTTON_SPACE_X);
    const int nextX = xEnd + ((CHAR_DIALOG_CHAR_BUTTON_SPACE_X + 2 * tileWidth) - mNextButton->mWidth) / 2 +
                      CHAR_DIALOG_DUEL_NEXT_BUTTON_EXTRA_OFFSET_X;
    mNextButton->Resize(nextX, CHAR_DIALOG_NEXT_BUTTON_Y, mNextButton->mWidth, mNextButton->mHeight);
    // DONE can share NEXT's rectangle because exactly one of the two is visible at a time.
    mDoneButton->Resize(mNextButton->mX, mNextButton->mY, mNextButton->mWidth, mNextButton->mHeight);
    mNextButton->Blink(kBlinkPeriods, true);
    mDoneButton->Blink(kBlinkPeriods, true);

    mPlayFriendRadio = MakeRadioButton(&mApp, kPlayFriendId, this, Localized(&mApp, 53, L"Play a Friend"), 0);
    mPlayComputerRadio =
        MakeRadioButton(&mApp, kPlayComputerId, this, Localized(&mApp, 54, L"Play Computer"), 0);
    // The boxes reach past the screen's left edge and into the skill boxes' column: their
    // picture's clear ends keep what shows of them on the screen and apart from the skill boxes.
    mPlayFriendRadio->Resize(CHAR_DIALOG_OPP_CHECK_X, CHAR_DIALOG_OPP_CHECK1_Y, CHAR_DIALOG_OPP_CHECK_W,
                             mPlayFriendRadio->mHeight);
    mPlayComputerRadio->Resize(CHAR_DIALOG_OPP_CHECK_X, CHAR_DIALOG_OPP_CHECK2_Y, CHAR_DIALOG_OPP_CHECK_W,
                               mPlayComputerRadio->mHeight);
    for (int i = 0; i < 4; ++i)
        mDifficultyRadios[size_t(i)] =
            MakeRadioButton(&mApp, kFirstDifficultyId + i, this,
                            Localized(&mApp, kDifficultyLabels[i].mId, kDifficultyLabels[i].mDefault), 1);
    const int height = mDifficultyRadios[0]->mHeight;
    for (int i = 0; i < 4; ++i)
        mDifficultyRadios[size_t(i)]->Resize(CHAR_DIALOG_DIFF_CHECK_X,
                                             CHAR_DIALOG_DIFF_CHECK_Y + i * CHAR_DIALOG_DIFF_CHECK_GAP_Y,
                                             CHAR_DIALOG_DIFF_CHECK_W, height);
    const bool plainDuel = mIsDuel && !mIsChallengeDuel;
    // The boxes are made in every mode and merely hidden outside a plain duel, so Radios and the
    // fade never meet a null pointer after construction.
    for (ZozuvaCheckbox* radio : Radios())
    {
        radio->mVisible = plainDuel;
        AddWidget(radio);
    }
}

std::array<ZozuvaCheckbox*, 6> CharacterDialog::Radios() const
{
    return {mPlayFriendRadio,     mPlayComputerRadio,   mDifficultyRadios[0],
            mDifficultyRadios[1], mDifficultyRadios[2], mDifficultyRadios[3]};
}

// Fills both selection slots in every mode, replacing the -1 they start with.
void CharacterDialog::ChooseInitialCharacters()
{
    if (mIsChallengeDuel)
    {
        int opponent = 0;
        if (TrophyInfo* challenge = mBoard->GetChallenge())
        {
            if (OpponentInfo* info = challenge->GetOpponentInfo(mBoard->GetChallengeOpponentIndex()))
                opponent = info->mCharacterId;
        }
        // Unchecked against the locks, but kept inside the portraits.
        mSelCharacter[0] =
            std::clamp(mPlayerInfo != nullptr ? mPlayerInfo->mSelCharacters[0] : 0, 0, kRandomCharacterTile);
        // A challenge's "no character" value of -2 becomes 0, while 11 stays the random tile.
        // Without a challenge or an opponent entry the slot is 0.
        mSelCharacter[1] = std::clamp(opponent, 0, kRandomCharacterTile);
        mNextButton->mVisible = false;
        mDoneButton->mVisible = true;
        return;
    }
    const bool computer = mPlayerInfo == nullptr || mPlayerInfo->mComputerPlayer;
    mPlayComputerRadio->mChecked = computer;
    mPlayFriendRadio->mChecked = !computer;
    const int skill = mPlayerInfo != nullptr ? mPlayerInfo->mComputerSkill : -1;
    // Turns the stored skill into a box index: -1 gives 0, 1 gives 2, 2 gives 3, and 0 or any
    // other value gives 1. SaveDetails does the reverse, so the two must change together.
    const int checked = skill == -1 ? 0 : skill == 1 ? 2 : skill == 2 ? 3 : 1;
    for (int i = 0; i < 4; ++i)
        mDifficultyRadios[size_t(i)]->mChecked = i == checked;
    SyncDifficultyVisibility();
    for (int i = 0; i < 2; ++i)
    {
        const int stored = mPlayerInfo != nullptr ? mPlayerInfo->mSelCharacters[i] : 0;
        // A stored character that is out of range or locked falls back to 0; the random tile is
        // kept.
        mSelCharacter[size_t(i)] = IsTileId(stored) && CanSelectCharacter(stored) ? stored : 0;
    }
}

// The random tile is always open. Without a player record only character 0 is, which matches the
// fallback in ChooseInitialCharacters.
bool CharacterDialog::CanSelectCharacter(int id)
{
    if (id == kRandomCharacterTile)
        return true;
    if (mPlayerInfo == nullptr)
        return id == 0;
    return mPlayerInfo->CheckCharacterUnlocked(id);
}

void CharacterDialog::SyncDifficultyVisibility()
{
    if (!mIsDuel)
        return;
    for (ZozuvaCheckbox* radio : mDifficultyRadios)
        radio->mVisible = mPlayComputerRadio->mChecked;
}

// The sounds of ids 0 to 10 must follow SOUND_POWERUP_00_GUIDE consecutively in character order.
// Other sounds are stopped first, even for an id that is no tile, so pressing NEXT or DONE also
// cuts off the last character's sound.
void CharacterDialog::PlayCharacterSound(int id)
{
    if (mApp.mSoundManager != nullptr)
        mApp.mSoundManager->StopAllSounds();
    if (!IsTileId(id))
        return;
    mApp.PlaySample(id == kRandomCharacterTile ? SOUND_LEVELDONE : SOUND_POWERUP_00_GUIDE + id);
}

void CharacterDialog::ButtonPress(int id, int clickCount)
{
    if (IsScrolling())
        return;
    // mPage is the slot being chosen: 0 for player one, 1 for player two. Single play and
    // challenge duels stay on 0.
    if (IsTileId(id) && CanSelectCharacter(id))
        mSelCharacter[size_t(mPage)] = id;
    PlayCharacterSound(id);
}

// Keeps one box checked in each group by clearing the others. Writing mChecked directly does not
// call back into this listener.
void CharacterDialog::CheckboxChecked(int id, bool checked)
{
    if (id == kPlayFriendId || id == kPlayComputerId)
    {
        (id == kPlayFriendId ? mPlayComputerRadio : mPlayFriendRadio)->mChecked = false;
        SyncDifficultyVisibility();
        return;
    }
    if (id < kFirstDifficultyId || id >= kFirstDifficultyId + 4)
        return;
    for (int i = 0; i < 4; ++i)
    {
        if (kFirstDifficultyId + i != id)
            mDifficultyRadios[size_t(i)]->mChecked = false;
    }
}

// A plain duel takes three releases: the first brings in the tiles, the second moves to player
// two, the third finishes. A challenge duel starts with its tiles visible and skips both steps.
// Releases during a scroll are ignored, so a quick second tap cannot skip a page.
void CharacterDialog::ButtonDepress(int id)
{
    if (IsScrolling() || (id != kNextId && id != kDoneId))
        return;
    if (mIsDuel)
    {
        if (!mCharButtons[0]->mVisible)
        {
            // From the opponent page to player one's page.
            for (ZozuvaCheckbox* radio : Radios())
                mManagers.Mover().ScrollOff(radio, SCROLL_LEFT, false);
            for (ZozuvaButton* tile : mCharButtons)
            {
                tile->mVisible = true;
                mManagers.Mover().ScrollOn(tile, SCROLL_LEFT);
            }
            mHeader = PlayerOneTitle(&mApp);
            return;
        }
        // The same tiles stay in place for player two; only the header, the button and the slot
        // written by ButtonPress change.
        if (mPage == 0 && !mIsChallengeDuel)
        {
            mHeader = PlayerTwoTitle(&mApp);
            mNextButton->mVisible = false;
            mDoneButton->mVisible = true;
            mPage = 1;
            return;
        }
    }
    Finish();
}

// Without a player record nothing is stored and the board is not told to sync.
void CharacterDialog::SaveDetails()
{
    if (mSelCharacter[0] == -1 || (mIsDuel && mSelCharacter[1] == -1) || mPlayerInfo == nullptr)
        return;
    // Only player one's character is stored here; a challenge duel's opponent comes from the
    // challenge, so the saved duel opponent is left alone.
    if (!mIsDuel || mIsChallengeDuel)
    {
        mPlayerInfo->SetSelCharacter(mSelCharacter[0]);
    }
    else
    {
        mPlayerInfo->SetComputerPlayer(mPlayComputerRadio->mChecked);
        // Only the first three boxes are tested, giving -1, 0 or 1; 2 is left for the fourth. The
        // skill is stored even when a friend is chosen.
        int skill = 2;
        for (int i = 0; i < 3; ++i)
        {
            if (mDifficultyRadios[size_t(i)]->mChecked)
            {
                skill = i - 1;
                break;
            }
        }
        mPlayerInfo->SetComputerSkill(skill);
        // Reads the flag set by SetComputerPlayer above, so that call has to come first.
        const VezeString name = mPlayerInfo->mComputerPlayer ? Localized(&mApp, 569, L"Computer")
                                                             : Localized(&mApp, 570, L"Player 2");
        mPlayerInfo->SetPlayer2Name(WStringToString(name));
        mPlayerInfo->SetSelCharacters(mSelCharacter[0], mSelCharacter[1]);
    }
    mBoard->SyncCharacterOptions(true);
}

// Saving comes first, while the widgets still hold the choices. The lines after KillDialog go on
// using members, so the dialog has to stay alive until this method returns.
void CharacterDialog::Finish()
{
    SaveDetails();
    mBoard->SetCharacterDialogOpen(false);
    mApp.KillDialog(this);
    mResources.UnloadCharSelectResources();
    RestoreCharInGameResources(mApp);
    if (mApp.mWidgetManager != nullptr)
        mApp.mWidgetManager->SetFocus(mBoard->GetFocusWidget());
    mBoard->UpdateInterfaceColor();
}

// Truncates: at the floor of 0.25, 255 becomes 63.
int CharacterDialog::Faded(int k) const
{
    return int(float(k) * mFadeAlpha);
}

// The buttons and boxes take the square of the fade, so they dim faster than the rest: at 0.5 they
// are at 0.25, and at the floor of 0.25 they are at 0.0625. The colour alphas are set outright
// rather than scaled, so repeated calls do not build up.
void CharacterDialog::ApplyFade()
{
    const float buttonAlpha = mFadeAlpha * mFadeAlpha;
    mNextButton->SetFadeAlpha(buttonAlpha);
    mDoneButton->SetFadeAlpha(buttonAlpha);
    for (ZozuvaCheckbox* radio : Radios())
        radio->SetFadeAlpha(buttonAlpha);
    const int alpha = int(mFadeAlpha * 255.0f);
    std::vector<Widget*> faded = {this, mNextButton, mDoneButton};
    for (ZozuvaCheckbox* radio : Radios())
        faded.push_back(radio);
    for (Widget* widget : faded)
    {
        for (Color& color : widget->mColors)
            color.mAlpha = alpha;
    }
}

void CharacterDialog::Update()
{
    const float before = mFadeAlpha;
    // Snapped to the ends so that 15 steps reach them despite float rounding.
    constexpr float kSnap = 1e-4f;
    if (mIsDown)
        mFadeAlpha = mFadeAlpha - kFadeStep < kFadeMin + kSnap ? kFadeMin : mFadeAlpha - kFadeStep;
    else
        mFadeAlpha = mFadeAlpha + kFadeStep > 1.0f - kSnap ? 1.0f : mFadeAlpha + kFadeStep;
    // The exact comparison works because the ends are assigned as constants: a dialog resting at
    // 1.0 or 0.25 gets the same value again and skips the work.
    if (mFadeAlpha != before)
        ApplyFade();
    ZozuvaDialog::Update();
}

void CharacterDialog::Resize(int x, int y, int width, int height)
{
    ZozuvaDialog::Resize(x, y, width, height);
}

int CharacterDialog::GetPreferredHeight(int width)
{
    return SCREEN_HEIGHT;
}

} // namespace Veze

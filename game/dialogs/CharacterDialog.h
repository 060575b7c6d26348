// The full-screen dialog in which players choose their characters before a level. Single play
// and a challenge duel have one page of twelve tiles (eleven characters and a random tile); a
// duel first asks for the opponent (a friend or the computer, and the computer's skill), then
// for player one's and player two's characters. Choices are made on touch-down; DONE stores
// them in the player record and has the board apply them. Holding a finger on the dialog fades
// it so that the board behind shows through.
#pragma once

#include "framework/widgets/Checkbox.h"
#include "game/data/GameMode.h"
#include "game/kit/DialogIds.h"
#include "game/kit/ZozuvaDialog.h"
#include "game/rules/OverBoardDialogs.h"

#include <array>

namespace Veze
{

class CharacterMgr;
class GameManagers;
class PageResources;
class PlayerInfo;
class TrophyInfo;
class ZozuvaButton;
class ZozuvaCheckbox;
class ScreenFlow;
class VezeApp;
struct GamePosition;

// Character ids 0 to 10 and the random tile.
constexpr int kCharacterCount = 11;
constexpr int kRandomCharacterTile = 11;
constexpr int kCharacterTileCount = 12;

// The power names by character id, refilled in the current language by every character dialog.
extern VezeString g_powerup_names[kCharacterTileCount];

class CharacterDialog : public ZozuvaDialog, public CheckboxListener
{
public:
    static constexpr int kDialogId = DialogId::kCharacter;
    static constexpr int kPlayFriendId = 0;
    static constexpr int kPlayComputerId = 1;
    static constexpr int kFirstDifficultyId = 2;
    static constexpr int kNextId = 1000;
    static constexpr int kDoneId = 1100;
    // The dialog's fade: its steps and its floor.
    static constexpr float kFadeStep = 0.05f;
    static constexpr float kFadeMin = 0.25f;

    // The player and the characters come from POSITION and MANAGERS; the story page on the
    // screen (FLOW) keeps the in-game characters' pictures loaded.
    CharacterDialog(CharacterDialogBoard* board, VezeApp& app, const GamePosition& position,
                    GameManagers& managers, PageResources& resources, const ScreenFlow& flow);
    ~CharacterDialog() override;

    void Update() override;
    void Draw(Graphics* g) override;
    using ZozuvaDialog::Resize;
    void Resize(int x, int y, int width, int height) override;
    using ZozuvaDialog::DrawOverlay;
    void DrawOverlay(Graphics* g) override;
    int GetPreferredHeight(int width) override;
    void ButtonDepress(int id) override;
    using ZozuvaDialog::ButtonPress;
    void ButtonPress(int id, int clickCount) override;
    void CheckboxChecked(int id, bool checked) override;

    bool CanSelectCharacter(int id);
    void SyncDifficultyVisibility();
    void SaveDetails();
    void PlayCharacterSound(int id);

    void DrawLeftCharacter(Graphics* g, int id);
    void DrawRightCharacter(Graphics* g, int id);
    void DrawCharacterInfo(Graphics* g, int id);

    VezeApp& mApp;
    GameManagers& mManagers;
    PageResources& mResources;
    CharacterDialogBoard* mBoard;
    CharacterMgr* mCharacterMgr;
    PlayerInfo* mPlayerInfo;
    ZozuvaCheckbox* mPlayFriendRadio = nullptr;
    ZozuvaCheckbox* mPlayComputerRadio = nullptr;
    std::array<ZozuvaCheckbox*, 4> mDifficultyRadios{};
    float mFadeAlpha = 1.0f;
    int mPage = 0;
    std::array<int, 2> mSelCharacter{-1, -1};
    std::array<ZozuvaButton*, kCharacterTileCount> mCharButtons{};
    ZozuvaButton* mNextButton = nullptr;
    ZozuvaButton* mDoneButton = nullptr;
    bool mIsDuel = false;
    bool mIsChallengeDuel = false;

private:
    void MakePageButtons();
    void MakeTiles();
    void PlaceNextAndMakeRadios();
    void ChooseInitialCharacters();
    void Finish();
    void ApplyFade();
    std::array<ZozuvaCheckbox*, 6> Radios() const;
    // The fade's alpha of K (0..255).
    int Faded(int k) const;
};

} // namespace Veze

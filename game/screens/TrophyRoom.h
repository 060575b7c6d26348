// The first edition's trophy room: the player's ten stage badges, three trophies and the all-aced
// trophy on the walls and shelves of a room. Awards seen before are drawn at once; awards earned
// since the last visit are revealed one by one with sound, a halo, rays and stars, and only then
// does the exit link appear. Where the link leads is fixed when the room is built.
#pragma once

#include "game/kit/DialogIds.h"
#include "game/kit/ZozuvaDialog.h"

namespace Veze
{

class GameManagers;
struct GamePosition;
class HyperlinkWidget;
class Image;
class ScreenFlow;
class VezeApp;

class TrophyRoom : public ZozuvaDialog
{
public:
    enum DESTINATION
    {
        DEST_ADVENTURE_STATS = 0,
        DEST_MAIN_MENU = 1,
        DEST_STORY_OR_BOARD = 2,
    };
    static constexpr int kDialogId = DialogId::kTrophyRoom;
    static constexpr int kLinkId = 3000;
    static constexpr int kNumAwards = 14;
    static constexpr int kNumBadges = 10;
    static constexpr int kAcedAward = 13;
    // Below this many earned awards the trophy shelf stays covered.
    static constexpr int kShelfUncoveredAt = 11;
    static constexpr int kFirstAwardImageId = 490;
    static constexpr int kBadgeDuration = 250;
    // Ticks of the wait before each reveal.
    static constexpr int kRevealDelay = 100;

    TrophyRoom(VezeApp& app, ScreenFlow& flow, GameManagers& managers, GamePosition& position,
               int destination);
    ~TrophyRoom() override;

    void Update() override;
    void Draw(Graphics* g) override;
    void ButtonDepress(int id) override;

    void LeaveRoom();
    void StartTrophyEffect();
    void StartBadgeEffect();
    void DrawTrophyEffect(Graphics* g);
    void DrawBadgeEffect(Graphics* g);
    // The numbered awards the current player has earned in the first edition (0..13).
    static int CountEarned(const GamePosition& position, GameManagers& managers);
    // The badge's alpha at badge-effect tick B.
    static int BadgeAlpha(int b);

    VezeApp& mApp;
    ScreenFlow& mFlow;
    GamePosition& mPosition;
    HyperlinkWidget* mLink; // a child
    int mTrophyEffectTick = 0;
    int mTrophyEffectDuration = 0;
    int mBadgeEffectTick = 0;
    int mBadgeEffectDuration = 0;
    bool mAcedReveal = false;
    bool mAcedEarned = false;
    int mRevealIndex = -1;
    int mEarnedCount = 0;
    bool mFirstStep = true;
    int mDelay = 0;
    int mDestination;

    // Award INDEX's picture and place (XFLIP -1 when it has no mirrored copy).
    struct Award
    {
        Image* mImage;
        int mX;
        int mY;
        int mXFlip;
    };
    static Award GetAward(int index);

private:
    void DrawAward(Graphics* g, const Award& award);
    bool AcedStillToCome() const;
};

} // namespace Veze

// The first edition's trophy room where the room draws its awards: every award, nail and shelf
// lies whole on the screen, and none of them runs into another award or what holds it.
#include "tools/content/FrontEndArt.h"
#include "game/kit/LayoutConstants.h"

#include <gtest/gtest.h>

#include <vector>

namespace Veze::Content
{
namespace
{

bool Overlap(const RoomPiece& a, const RoomPiece& b)
{
    return a.mX < b.mX + b.mW && b.mX < a.mX + a.mW && a.mY < b.mY + b.mH && b.mY < a.mY + a.mH;
}

TEST(TrophyRoomLayout, AwardsHooksAndShelvesStayWholeOnScreenAndApart)
{
    const std::vector<RoomPiece> pieces = TrophyRoomPieces();
    int hooks = 0;
    int shelves = 0;
    for (const RoomPiece& piece : pieces)
    {
        hooks += piece.mKind == RoomPiece::Hook;
        shelves += piece.mKind == RoomPiece::Shelf;
        EXPECT_GE(piece.mX, 0) << piece.mAward;
        EXPECT_GE(piece.mY, 0) << piece.mAward;
        EXPECT_LE(piece.mX + piece.mW, 1024) << piece.mAward;
        EXPECT_LE(piece.mY + piece.mH, 768) << piece.mAward;
    }
    // Ten badges, eight of them drawn twice; three trophies and the all-aced one.
    EXPECT_EQ(hooks, 18);
    EXPECT_EQ(shelves, 4);
    for (size_t i = 0; i < pieces.size(); ++i)
        for (size_t j = i + 1; j < pieces.size(); ++j)
        {
            const RoomPiece& a = pieces[i];
            const RoomPiece& b = pieces[j];
            // What holds an award meets it.
            const bool together = a.mAward == b.mAward && a.mCopy == b.mCopy;
            if (together)
                continue;
            EXPECT_FALSE(Overlap(a, b)) << "award " << a.mAward << " piece " << a.mKind << " at (" << a.mX
                                        << ", " << a.mY << ") and award " << b.mAward << " piece " << b.mKind
                                        << " at (" << b.mX << ", " << b.mY << ")";
        }
}

// While fewer than eleven awards are earned the room draws no trophy and covers their shelves: the
// cover hides each shelf the trophies stand on whole.
TEST(TrophyRoomLayout, TheCoverHidesTheTrophiesShelves)
{
    const RoomPiece cover{RoomPiece::Award, -1, 0, double(TROPHY_ROOM_TROPHY_COVER_X),
                          double(TROPHY_ROOM_TROPHY_COVER_Y), kCoverWidth, kCoverHeight};
    for (const RoomPiece& piece : TrophyRoomPieces())
    {
        if (piece.mKind != RoomPiece::Shelf || piece.mAward < 10 || piece.mAward > 12)
            continue;
        EXPECT_GE(piece.mX, cover.mX) << piece.mAward;
        EXPECT_GE(piece.mY, cover.mY) << piece.mAward;
        EXPECT_LE(piece.mX + piece.mW, cover.mX + cover.mW) << piece.mAward;
        EXPECT_LE(piece.mY + piece.mH, cover.mY + cover.mH) << piece.mAward;
    }
}

} // namespace
} // namespace Veze::Content

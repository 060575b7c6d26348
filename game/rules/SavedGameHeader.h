// The fields that open every board record, and so every saved game: the level, the challenge and
// its level, the shots, scores and balls left, and the two players of a duel. They summarise a
// saved game without reading the board behind them. The board writes and reads them in its record
// (Board::SyncState) and the application reads them alone before it asks whether to continue;
// both go through SyncSavedGameHeader, so that the layout is written down once.
#pragma once

#include <string>

namespace Veze
{

class Buffer;
class DataSync;

// The version of the board record this program writes (saved games, replay sync points), and the
// newest it reads.
constexpr int kBoardRecordVersion = 87;
// The first record versions with the summary fields, and with the duel's byte of bits after them.
constexpr int kSummaryFieldsVersion = 21;
constexpr int kDuelBitsVersion = 52;

struct SavedGameHeader
{
    int mChallengeLevel = 0;
    int mShots = 0;
    int mScore[2] = {};
    int mBallsLeft = 0;
    int mChallengeId = 0;
    // The level's plain name, without folder or extension.
    std::string mLevelName;
    bool mTwoPlayers = false;
    std::string mPlayerName[2];
};

// Syncs the summary fields of a record of VERSION (after its version and validity), in the order
// they are written.
void SyncSavedGameHeader(DataSync& sync, int version, SavedGameHeader& header);

// Reads the opening of the saved game in BUFFER into HEADER. Empty for a header this program
// takes; otherwise why it does not: marked invalid, newer than it writes, cut short, or naming a
// level outside the levels folder.
std::string ReadSavedGameHeader(const Buffer& buffer, SavedGameHeader& header);

} // namespace Veze

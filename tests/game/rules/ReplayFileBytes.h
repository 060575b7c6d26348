// The bytes of a small replay file for the tests: the head the list of saved replays reads and
// the start of one board snapshot, with knobs that damage each length.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Veze::Test
{

struct ReplayBytes
{
    int mVersion = 87;
    std::wstring mCaption = L"Caption";
    int32_t mTime = 1000;
    int mShotCount = 1;
    int mSnapshotVersion = 87;
    bool mMarker = true;
    int mChallengeId = 0;
    std::string mLevelName = "level";
    bool mDuel = false;
    // The snapshot's remaining bytes.
    std::vector<uint8_t> mShotTail = {9, 9, 9};
    // Damage: added to the shot length, the caption's byte count, the level name's count.
    int mShotLengthExtra = 0;
    int mCaptionByteExtra = 0;
    int mLevelNameCountExtra = 0;

    static void Put(std::vector<uint8_t>& out, uint32_t value, int bytes)
    {
        for (int i = 0; i < bytes; ++i)
            out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }

    std::vector<uint8_t> Snapshot() const
    {
        std::vector<uint8_t> shot;
        Put(shot, uint32_t(mSnapshotVersion), 4);
        shot.push_back(mMarker ? 1 : 0);
        for (int i = 0; i < 4; ++i)
            Put(shot, 11u + uint32_t(i), 4);
        Put(shot, uint32_t(mChallengeId), 4);
        Put(shot, uint32_t(mLevelName.size() + size_t(mLevelNameCountExtra)), 2);
        shot.insert(shot.end(), mLevelName.begin(), mLevelName.end());
        if (mSnapshotVersion >= 52)
            shot.push_back(mDuel ? 1 : 0);
        shot.insert(shot.end(), mShotTail.begin(), mShotTail.end());
        return shot;
    }

    std::vector<uint8_t> Bytes() const
    {
        std::vector<uint8_t> out;
        Put(out, uint32_t(mVersion), 4);
        if (mVersion >= 84)
        {
            Put(out, uint32_t(mCaption.size() * 4 + size_t(mCaptionByteExtra)), 2);
            for (const wchar_t c : mCaption)
                Put(out, uint32_t(c), 4);
            for (int i = 0; i < mCaptionByteExtra; ++i)
                out.push_back(0);
            Put(out, uint32_t(mTime), 4);
        }
        Put(out, uint32_t(mShotCount), 2);
        const std::vector<uint8_t> shot = Snapshot();
        Put(out, uint32_t(shot.size() + size_t(mShotLengthExtra)), 4);
        out.insert(out.end(), shot.begin(), shot.end());
        return out;
    }
};

} // namespace Veze::Test

// The two editions of the level catalogue: the one in play, and where each edition's stages lie in
// the stage numbering both share (the first edition's 11 stages, then the second edition's 12).
#pragma once

namespace Veze
{

// One of the two editions, where a page shows one of them.
enum class Edition
{
    First,
    Second,
};

// The edition in play: 1 the second edition, anything else the first. The application sets it
// when the player chooses an edition; the catalogues and records read it.
extern int gGameLevelPack;

// The first edition's stages are 0 to 10.
constexpr int kFirstEditionStages = 11;
// The second edition's stages follow them: 11 to 22.
constexpr int kSecondEditionStages = 12;
constexpr int kFirstSecondEditionStage = kFirstEditionStages;
constexpr int kLastSecondEditionStage = kFirstEditionStages + kSecondEditionStages - 1;
// Both editions' stages, and the levels each stage holds.
constexpr int kStages = kFirstEditionStages + kSecondEditionStages;
constexpr int kLevelsPerStage = 5;

// The edition a stage belongs to, as gGameLevelPack counts them: 0 the first, 1 the second.
constexpr int PackOfStage(int stage)
{
    return stage < kFirstSecondEditionStage ? 0 : 1;
}

} // namespace Veze

// The progress page's speech bubbles: placing a character's bubble beside its portrait, idle
// chatter, talk about a trophy under the finger, the praise after a trophy's reveal, retiring
// bubbles once hidden, and dismissing one with a tap.
#include "game/data/GameManagers.h"
#include "game/data/GamePosition.h"
#include "game/data/PlayerInfo.h"
#include "game/kit/LayoutConstants.h"
#include "game/kit/ResourceIds.h"
#include "game/kit/VisualRandom.h"
#include "game/kit/ZozuvaCommon.h"
#include "game/rules/CharacterMgr.h"
#include "game/screens/ProgressScreen.h"

#include <algorithm>

namespace Veze
{

namespace
{

// Idle lines and lines about a touched trophy expire after this time; the praise after a reveal
// passes -1 instead.
constexpr int kLineTicks = 400;
constexpr int kWinDialogueDelay = 100;
const Color kTextColour(0x494A8F, 255);

// Walks from the end and swaps each place with a random one at or before it. A deck of none or one
// never enters the loop, so the remainder is never taken by zero. Callers then deal from the back,
// which uses up a deck before any entry in it comes again.
template <typename T> void Shuffle(std::vector<T>& deck)
{
    for (size_t i = deck.size(); i > 1; --i)
        std::swap(deck[i - 1], deck[static_cast<size_t>(VisualRandom()) % i]);
}

struct SpeechPlacement
{
    const float* mOffsetX;
    const float* mOffsetY;
    SpeechBubble::EArrowPlacement mArrow;
};

// Per character id.
const SpeechPlacement kPlacements[ProgressScreen::kSlots] = {
    {&PROGRESS_PORTRAIT_DROSK_SPEECH_X, &PROGRESS_PORTRAIT_DROSK_SPEECH_Y, SpeechBubble::ARROW_LEFT_LOWER},
    {&PROGRESS_PORTRAIT_PELKO_SPEECH_X, &PROGRESS_PORTRAIT_PELKO_SPEECH_Y, SpeechBubble::ARROW_RIGHT_LOWER},
    {&PROGRESS_PORTRAIT_SESK_SPEECH_X, &PROGRESS_PORTRAIT_SESK_SPEECH_Y, SpeechBubble::ARROW_BOTTOM_LEFT},
    {&PROGRESS_PORTRAIT_GRUMBO_SPEECH_X, &PROGRESS_PORTRAIT_GRUMBO_SPEECH_Y, SpeechBubble::ARROW_LEFT_UPPER},
    {&PROGRESS_PORTRAIT_MORVEN_SPEECH_X, &PROGRESS_PORTRAIT_MORVEN_SPEECH_Y, SpeechBubble::ARROW_RIGHT_UPPER},
    {&PROGRESS_PORTRAIT_QUILLARD_SPEECH_X, &PROGRESS_PORTRAIT_QUILLARD_SPEECH_Y,
     SpeechBubble::ARROW_LEFT_LOWER},
    {&PROGRESS_PORTRAIT_VORA_SPEECH_X, &PROGRESS_PORTRAIT_VORA_SPEECH_Y, SpeechBubble::ARROW_LEFT_LOWER},
    {&PROGRESS_PORTRAIT_HASKEL_SPEECH_X, &PROGRESS_PORTRAIT_HASKEL_SPEECH_Y, SpeechBubble::ARROW_RIGHT_LOWER},
    {&PROGRESS_PORTRAIT_GLIMR_SPEECH_X, &PROGRESS_PORTRAIT_GLIMR_SPEECH_Y, SpeechBubble::ARROW_BOTTOM_LEFT},
    {&PROGRESS_PORTRAIT_ZO_SPEECH_X, &PROGRESS_PORTRAIT_ZO_SPEECH_Y, SpeechBubble::ARROW_RIGHT_LOWER},
    {&PROGRESS_PORTRAIT_OSKRA_SPEECH_X, &PROGRESS_PORTRAIT_OSKRA_SPEECH_Y, SpeechBubble::ARROW_RIGHT_LOWER},
};

// The result points into the character's record and is only good while that record lives; an
// unknown trophy gives null.
const std::wstring* TrophyLine(const CharacterInfo& info, int trophy)
{
    switch (trophy)
    {
    case TROPHY_VOVOZE_ADVENTURE:
        return &info.mTrophyWinAdventure;
    case TROPHY_VOVOZE_CLEARED:
        return &info.mTrophyWinAllClear;
    case TROPHY_VOVOZE_CHALLENGES:
        return &info.mTrophyWinChallenge;
    case TROPHY_VOVOZE_ACED:
        return &info.mTrophyWinAce;
    default:
        return nullptr;
    }
}

CharacterInfo* CharacterOf(GameManagers& managers, int character)
{
    return managers.Characters().GetCharacterInfo(character);
}

} // namespace

// The offset is added to the portrait's centre and belongs to the character, not the slot. A
// character outside the table keeps the bare centre and gets no arrow.
void ProgressScreen::GetPortraitSpeechInfo(int slot, int& x, int& y, SpeechBubble::EArrowPlacement& placement)
{
    GetPortraitCenterLoc(slot, x, y);
    const int c = GetCharacterForStage(slot, 1);
    if (c < 0 || c >= kSlots)
    {
        placement = SpeechBubble::ARROW_NONE;
        return;
    }
    const SpeechPlacement& p = kPlacements[c];
    x = static_cast<int>(static_cast<float>(x) + *p.mOffsetX);
    y = static_cast<int>(static_cast<float>(y) + *p.mOffsetY);
    placement = p.mArrow;
}

// Keeps at most one bubble per slot. The page owns the returned bubble, so callers must not delete
// it; null means that nothing was shown.
SpeechBubble* ProgressScreen::ShowSpeech(int slot, const VezeString& text, int expireTicks, int delayTicks)
{
    // Only portrait slots have bubbles (the adventure's own character has none).
    if (slot < 0 || slot >= kSlots || FONT_STAGE == nullptr)
        return nullptr;
    if (SpeechBubble* current = mBubbles[slot])
    {
        // If the old bubble refuses to hide, it keeps its slot and the new line is dropped.
        // Otherwise it moves to the hiding list, where UpdateBubbles deletes it once it is gone.
        if (!current->Hide(0))
            return nullptr;
        mHidingBubbles.push_back(current);
        mBubbles[slot] = nullptr;
    }
    int x = 0;
    int y = 0;
    SpeechBubble::EArrowPlacement placement = SpeechBubble::ARROW_NONE;
    GetPortraitSpeechInfo(slot, x, y, placement);
    auto* bubble = new SpeechBubble();
    bubble->SetFontPadding(VOVOZE_TROPHY_ROOM_SPEECH_BUBBLE_PAD_X, VOVOZE_TROPHY_ROOM_SPEECH_BUBBLE_PAD_Y);
    bubble->SetTextMaxWidth(PROGRESS_SPEECH_TEXT_MAX_W);
    bubble->SetFontJustification(0);
    bubble->SetText(text, *FONT_STAGE, kTextColour);
    bubble->Move(x, y, placement, 0, 0);
    bubble->Show(delayTicks);
    bubble->SetExpireTime(expireTicks);
    bubble->SetMinTextHeight(PROGRESS_SPEECH_TEXT_MIN_H);
    // The new bubble enters its slot only after this loop, or it would be told to hide along with
    // the others. Those stay in their slots until UpdateBubbles clears them.
    for (SpeechBubble* other : mBubbles)
    {
        if (other != nullptr && !other->IsHidden())
            other->Hide(0);
    }
    mBubbles[slot] = bubble;
    return bubble;
}

// The pairs carry character ids, so a caller must convert them with GetStageForCharacter before
// asking for a bubble. Empty lines are left out.
void ProgressScreen::getTrophyWinDialogue(GameManagers& managers, int trophy,
                                          std::vector<std::pair<int, VezeString>>& out)
{
    out.clear();
    for (int c = 0; c < kSlots; ++c)
    {
        // A character the file lacks has nothing to say.
        const CharacterInfo* info = CharacterOf(managers, c);
        const std::wstring* line = info != nullptr ? TrophyLine(*info, trophy) : nullptr;
        if (line != nullptr && !line->empty())
            out.emplace_back(c, *line);
    }
}

// Meant to be called once per step, since the pause is counted in calls. A touched trophy takes
// precedence over idle chatter, and while one is touched no idle line is said, even when its own
// deck is empty.
bool ProgressScreen::TryAddIdleSpeech()
{
    int hovered = -1;
    for (int i = 0; i < kTrophies && hovered == -1; ++i)
    {
        // Only a full glow counts as touched; if several are full, the lowest trophy wins.
        if (mTrophyGlow[i] >= 1.0f)
            hovered = i;
    }
    // A newly touched trophy shortens the wait to ten calls at most. This comes before the bubble
    // check, so it takes effect even while someone is still speaking.
    if (hovered != -1 && hovered != mTrophyLineDeckTrophy)
        mIdleCountdown = std::min(mIdleCountdown, 10);
    // Forgetting the deck's trophy makes the next touch deal afresh, even on the same trophy.
    if (hovered == -1)
        mTrophyLineDeckTrophy = -1;

    // The countdown stands still while any slot holds a bubble, so the pause begins only when the
    // last one has been removed. Bubbles in the hiding list do not hold it up.
    for (SpeechBubble* bubble : mBubbles)
    {
        if (bubble != nullptr)
            return false;
    }
    if (--mIdleCountdown > 0)
        return false;

    if (hovered != -1)
    {
        // The adventure trophy's lines are said once per hover; the others' go round.
        if (hovered != mTrophyLineDeckTrophy || (mTrophyLineDeck.empty() && hovered != 0))
        {
            mTrophyLineDeckTrophy = hovered;
            getTrophyWinDialogue(mManagers, hovered, mTrophyLineDeck);
            Shuffle(mTrophyLineDeck);
        }
        bool said = false;
        if (!mTrophyLineDeck.empty())
        {
            // The pair is copied, so it outlives the pop below. The line leaves the deck even if
            // the bubble was refused.
            const auto [character, line] = mTrophyLineDeck.back();
            said = ShowSpeech(GetStageForCharacter(character), line, kLineTicks, 0) != nullptr;
            mTrophyLineDeck.pop_back();
        }
        // The next pause is 10 to 209 calls long.
        mIdleCountdown = static_cast<int>(VisualRandom() % 200) + 10;
        return said;
    }

    if (mPosition.mCurPlayer == nullptr)
        return false;
    if (mIdleSpeakerDeck.empty())
    {
        for (int s = 0; s < kSlots; ++s)
            mIdleSpeakerDeck.push_back(s);
        Shuffle(mIdleSpeakerDeck);
    }
    int slot = -1;
    CharacterInfo* info = nullptr;
    // Characters without a record are dropped from the deck until one with a record turns up.
    while (info == nullptr && !mIdleSpeakerDeck.empty())
    {
        slot = mIdleSpeakerDeck.back();
        mIdleSpeakerDeck.pop_back();
        info = CharacterOf(mManagers, GetCharacterForStage(slot, 1));
    }
    // An unearned slot is used up without setting a new pause, so the next call tries another
    // speaker straight away. With 3 portraits earned, drawing slot 7 ends here.
    if (info == nullptr || slot >= EarnedPortraits())
        return false;
    // The deck holds indexes into the character's idle lines and is dealt again only when empty,
    // so a character goes through all its lines before repeating one.
    std::vector<int>& lines = mIdleLineDecks[slot];
    if (lines.empty())
    {
        for (int i = 0; i < static_cast<int>(info->mTrophyIdle.size()); ++i)
            lines.push_back(i);
        Shuffle(lines);
        if (lines.empty())
            return false;
    }
    const int index = lines.back();
    lines.pop_back();
    if (index < 0 || index >= static_cast<int>(info->mTrophyIdle.size()))
        return false;
    ShowSpeech(slot, info->mTrophyIdle[index], kLineTicks, 0);
    mIdleCountdown = static_cast<int>(VisualRandom() % 200) + 10;
    return true;
}

// Works in two passes: a trial places real bubbles to measure them, then the chosen lines are
// shown again one after another. The shuffle beforehand decides who wins a contested place, so the
// speakers vary.
void ProgressScreen::SayTrophyWinDialogue(int trophy)
{
    // The adventure trophy's praise belongs to a character without a portrait on this page.
    if (trophy < TROPHY_VOVOZE_CLEARED || trophy >= kTrophies)
        return;
    std::vector<std::pair<int, VezeString>> lines;
    getTrophyWinDialogue(mManagers, trophy, lines);
    Shuffle(lines);

    // A trial layout keeps the lines whose bubbles do not overlap one kept before.
    std::vector<std::pair<int, VezeString>> kept;
    std::vector<TRect<int>> taken;
    for (const auto& [character, line] : lines)
    {
        SpeechBubble* bubble = ShowSpeech(GetStageForCharacter(character), line, -1, 0);
        if (bubble == nullptr)
            continue;
        // The extents depend on the text and position, which ShowSpeech has already set. A bubble
        // that overlaps a kept one is passed over without reserving its own area.
        const TRect<int> extents = bubble->GetExtents();
        const bool overlaps = std::any_of(taken.begin(), taken.end(),
                                          [&](const TRect<int>& r) { return r.Intersects(extents); });
        if (overlaps)
            continue;
        taken.push_back(extents);
        kept.emplace_back(character, line);
    }
    // The trial bubbles are deleted outright rather than hidden, so the second pass finds empty
    // slots and none of them lingers on screen.
    for (SpeechBubble*& bubble : mBubbles)
    {
        delete bubble;
        bubble = nullptr;
    }
    int delay = kWinDialogueDelay;
    for (size_t i = 0; i < kept.size(); ++i)
    {
        // The first line comes after 100 ticks and each further one 20 to 34 ticks after the one
        // before, so the second starts at 120 to 134.
        if (i > 0)
            delay += static_cast<int>(VisualRandom() % 15) + 20;
        ShowSpeech(GetStageForCharacter(kept[i].first), kept[i].second, -1, delay);
    }
}

// The place where bubbles that have finished are deleted, from the slots as well as from the
// hiding list.
void ProgressScreen::UpdateBubbles()
{
    for (SpeechBubble*& bubble : mBubbles)
    {
        if (bubble == nullptr)
            continue;
        bubble->Update();
        // Being hidden is not enough: a bubble with a change of state still pending, such as a
        // delayed show, must be kept or its line would be lost.
        if (bubble->IsHidden() && !bubble->IsStatePending())
        {
            delete bubble;
            bubble = nullptr;
        }
    }
    for (size_t i = 0; i < mHidingBubbles.size();)
    {
        SpeechBubble* bubble = mHidingBubbles[i];
        bubble->Update();
        if (bubble->IsHidden() && !bubble->IsStatePending())
        {
            delete bubble;
            // Erasing moves the next bubble to this index, so the index advances only in the other
            // branch.
            mHidingBubbles.erase(mHidingBubbles.begin() + static_cast<long>(i));
        }
        else
        {
            // The request to hide is repeated in each step until the bubble is gone, so one that
            // could not hide at first still leaves.
            bubble->Hide(0);
            ++i;
        }
    }
}

// Empties the slots at once, so new speech can start while the old bubbles are still leaving. The
// result of Hide can be ignored because UpdateBubbles keeps asking.
void ProgressScreen::HideAllBubbles()
{
    for (SpeechBubble*& bubble : mBubbles)
    {
        if (bubble == nullptr)
            continue;
        bubble->Hide(0);
        mHidingBubbles.push_back(bubble);
        bubble = nullptr;
    }
}

} // namespace Veze

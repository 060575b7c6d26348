// A modifier of the widget flags word handed down the update and draw passes: bits to add and
// bits to remove.
#pragma once

namespace Veze
{

class FlagsMod
{
public:
    FlagsMod() : mAddFlags(0), mRemoveFlags(0) {}
    FlagsMod(int add, int remove) : mAddFlags(add), mRemoveFlags(remove) {}

    int mAddFlags;
    int mRemoveFlags;
};

// A bit in both masks ends up cleared: the remove mask wins.
inline int GetModFlags(int flags, const FlagsMod& mod)
{
    return (flags | mod.mAddFlags) & ~mod.mRemoveFlags;
}

inline void ModFlags(int& flags, const FlagsMod& mod)
{
    flags = GetModFlags(flags, mod);
}

} // namespace Veze

// The floating texts of one board, by value in the order they were added. The board updates them
// once per update step, draws them layer by layer among its own drawing passes (the same layers,
// -1 to 3, as its effects), empties the manager with the level, a loaded game or a replay, and
// saves it in its snapshot. The rules keep a text's id, never its pointer, across update steps:
// a text may end in any update.
#pragma once

#include "game/effects/FloatingText.h"

#include <list>

namespace Veze
{

class AppServices;
class DataSync;
class Graphics;

class FloatingTextMgr
{
public:
    // APP (not owned, may be null): the application whose string properties the texts may name.
    explicit FloatingTextMgr(const AppServices* app = nullptr) : mApp(app) {}
    FloatingTextMgr(const FloatingTextMgr&) = delete;
    FloatingTextMgr& operator=(const FloatingTextMgr&) = delete;
    virtual ~FloatingTextMgr() = default;

    // A new default text at the end of the list with the next id (never 0).
    FloatingText* AddText();
    // The first text of that id, or null.
    FloatingText* GetTextById(int id);
    // Removes the first text of that id; nothing when there is none.
    void EraseText(int id);
    // One tick of every text; ended texts are removed at once and the walk goes on.
    void Update();
    // Draws the texts of LAYER in list order; texts of other layers are skipped.
    void Draw(Graphics* g, int layer);
    // Removes every text; ids keep counting on.
    void Clear();
    void SyncState(DataSync& sync);

    int mNextId = 0;
    std::list<FloatingText> mTexts;

private:
    const AppServices* mApp;
};

} // namespace Veze

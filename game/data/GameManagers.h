// The role of the application that hands out the managers it owns: the stage catalogue, the
// statistics, the players, the trophies, the high scores, the characters, the image cache and the
// widget mover. The application makes them all as it starts and keeps them until it ends.
#pragma once

namespace Veze
{

class CharacterMgr;
class HighScoreMgr;
class ImageMgr;
class ProfileMgr;
class StageMgr;
class StatsMgr;
class TrophyMgr;
class WidgetMover;

class GameManagers
{
public:
    virtual StageMgr& Stages() const = 0;
    virtual StatsMgr& Stats() const = 0;
    virtual ProfileMgr& Profiles() const = 0;
    virtual TrophyMgr& Trophies() const = 0;
    virtual HighScoreMgr& HighScores() const = 0;
    virtual CharacterMgr& Characters() const = 0;
    virtual ImageMgr& Images() const = 0;
    virtual WidgetMover& Mover() const = 0;

protected:
    ~GameManagers() = default;
};

} // namespace Veze

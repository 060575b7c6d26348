// The eleven characters of the game, in catalogue order: names, body colours and powers. The
// stage and challenge catalogues put them in play, and the pictures and the character catalogue
// (tools/content/) draw and write them: they stand here, below both.
#pragma once

#include <array>
#include <cstdint>

namespace Veze::Content
{

struct CastMember
{
    const char* mName;      // catalogue name
    const char* mPower;     // power name as the catalogue spells it
    const char* mPowerText; // the power as players read it
    uint32_t mColour;       // body colour
};

inline constexpr std::array<CastMember, 11> kCast = {{
    {"Drosk", "Guide", "Super Guide", 0x3FA9F5},
    {"Pelko", "Multiball", "Multiball", 0xFF7FAE},
    {"Sesk", "Pyramid", "Pyramid", 0x6CCB3C},
    {"Grumbo", "SpaceBlast", "Space Blast", 0xE8833A},
    {"Morven", "Flippers", "Flippers", 0x2EC4B6},
    {"Quillard", "SpookyBall", "Spooky Ball", 0x8E5BD8},
    {"Vora", "FlowerPower", "Flower Power", 0xF7D046},
    {"Haskel", "LuckySpin", "Lucky Spin", 0xB9A27A},
    {"Glimr", "Fireball", "Fireball", 0xFF5A3C},
    {"Zo", "ZenBall", "Zen Ball", 0x9BE3C5},
    {"Oskra", "Chainlightning", "Chain Lightning", 0xD64FA0},
}};

} // namespace Veze::Content

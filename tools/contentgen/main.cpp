// contentgen: draws, synthesises and writes the game's whole resource bundle, and checks its
// levels.
//
// contentgen OUT_DIR [--contact-sheet FILE.png]
//   writes the bundle into a fresh folder beside OUT_DIR and puts it in place of OUT_DIR only
//   when every resource was made; with --contact-sheet also a labelled sheet of every picture.
// contentgen --level NAME --png FILE [BUNDLE_DIR]
//   draws one level of the bundle (build/bundle by default) to a picture on the headless host.
// contentgen --level-sheet SHEET.png [BUNDLE_DIR]
//   every level in play drawn so, on one sheet under their display names, a stage a row.
// contentgen --sheet SHEET.png PICTURE.png...
//   a sheet of the pictures (the screen tour's), eight a row, each under its file's name.
// contentgen --check-levels BUNDLE_DIR [--share K/N] [LEVEL...]
//   has the computer opponent play every level of the bundle (or the named ones, or every Nth
//   from the Kth) on eight draws of its goal pegs and prints each level's zids, wins and shots,
//   then each stage's; fails when a level is not won (see the usage text for what counts as won).
// contentgen --find-variants BUNDLE_DIR SCRATCH_DIR FIRST LAST [LEVEL...]
//   for every level (or the named ones), the first throw of the designer's dice from FIRST to
//   LAST with the main layout of the level's present throw that the check wins, played from
//   SCRATCH_DIR: the lines of the plans' table of variants.
#include "tools/content/Bundle.h"
#include "tools/content/LevelPicture.h"
#include "tools/levels/LevelCheck.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

namespace
{

void Usage()
{
    std::fprintf(stderr, "usage: contentgen OUT_DIR [--contact-sheet FILE.png]\n"
                         "       contentgen --level NAME --png FILE [BUNDLE_DIR]\n"
                         "       contentgen --level-sheet SHEET.png [BUNDLE_DIR]\n"
                         "       contentgen --check-levels BUNDLE_DIR [--share K/N] [LEVEL...]\n"
                         "       contentgen --find-variants BUNDLE_DIR SCRATCH_DIR FIRST LAST [LEVEL...]\n"
                         "       contentgen --sheet SHEET.png PICTURE.png...\n"
                         "\n"
                         "--check-levels has the computer opponent play each level (all catalogue and\n"
                         "hidden levels when none are named; with --share K/N every Nth of them from\n"
                         "the Kth, K from 1) on the game's own board and rules, as player 0 alone, at\n"
                         "its best skill (10), eight times: with the game's random generator seeded\n"
                         "with 1 to 8 as the level loads, so on eight draws of its goal pegs. A play\n"
                         "is won when the opponent clears every goal peg within the balls the rules\n"
                         "give (10, plus the free balls it earns) and no more than five shots in a row\n"
                         "scored nothing; a level is won when six of its eight plays are. Prints each\n"
                         "level's zids, bricks, movers, wins, shots per win and longest run of shots\n"
                         "that scored nothing, then per stage the same; exits 1 when a level is lost.\n"
                         "--find-variants makes each level from the throws of the designer's dice FIRST\n"
                         "to LAST in turn that keep the main peg layout of the level's present throw,\n"
                         "into SCRATCH_DIR, until the opponent wins one as --check-levels judges it,\n"
                         "and prints the throws found as lines of the table of variants\n"
                         "(tools/levels/LevelPlan.cpp); exits 1 when a level has no throw won.\n");
}

std::string WithSlash(std::string dir)
{
    if (!dir.empty() && dir.back() != '/')
        dir += '/';
    return dir;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "--check-levels") == 0)
    {
        std::vector<std::string> names(argv + 3, argv + argc);
        if (names.size() >= 2 && names[0] == "--share")
        {
            int k = 0, n = 0;
            if (std::sscanf(names[1].c_str(), "%d/%d", &k, &n) != 2 || n < 1 || k < 1 || k > n)
            {
                Usage();
                return 2;
            }
            names = Veze::Levels::ShareOfLevels(k, n);
        }
        return Veze::Levels::CheckLevels(WithSlash(argv[2]), names, std::cout) == 0 ? 0 : 1;
    }
    if (argc >= 6 && std::strcmp(argv[1], "--find-variants") == 0)
    {
        const std::vector<std::string> names(argv + 6, argv + argc);
        return Veze::Levels::FindWinningVariants(WithSlash(argv[2]), names, std::atoi(argv[4]),
                                                 std::atoi(argv[5]), WithSlash(argv[3]), std::cout) == 0
                   ? 0
                   : 1;
    }
    if (argc >= 4 && std::strcmp(argv[1], "--sheet") == 0)
    {
        std::string error;
        if (!Veze::Content::WritePictureSheet(std::vector<std::string>(argv + 3, argv + argc), argv[2],
                                              &error))
        {
            std::fprintf(stderr, "contentgen: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    if (argc >= 5 && std::strcmp(argv[1], "--level") == 0 && std::strcmp(argv[3], "--png") == 0)
    {
        std::string error;
        if (!Veze::Levels::DrawLevelPicture(WithSlash(argc >= 6 ? argv[5] : "build/bundle"), argv[2], argv[4],
                                            &error))
        {
            std::fprintf(stderr, "contentgen: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "--level-sheet") == 0)
    {
        std::string error;
        if (!Veze::Levels::DrawLevelSheet(WithSlash(argc == 4 ? argv[3] : "build/bundle"), argv[2], &error))
        {
            std::fprintf(stderr, "contentgen: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    std::string outDir, sheetPath;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--contact-sheet") == 0 && i + 1 < argc)
            sheetPath = argv[++i];
        else if (outDir.empty() && argv[i][0] != '-')
            outDir = argv[i];
        else
        {
            Usage();
            return 2;
        }
    }
    if (outDir.empty())
    {
        Usage();
        return 2;
    }
    std::vector<Veze::Content::SheetEntry> sheet;
    std::string error;
    if (!Veze::Content::GenerateBundleInPlace(outDir, sheetPath.empty() ? nullptr : &sheet, &error))
    {
        std::fprintf(stderr, "contentgen: %s\n", error.c_str());
        return 1;
    }
    if (!sheetPath.empty() && !Veze::Content::WriteContactSheet(sheet, sheetPath))
    {
        std::fprintf(stderr, "contentgen: cannot write the contact sheet %s\n", sheetPath.c_str());
        return 1;
    }
    return 0;
}

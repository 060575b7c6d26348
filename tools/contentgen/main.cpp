// contentgen: draws, synthesises and writes the game's whole resource bundle.
//
// contentgen OUT_DIR [--contact-sheet FILE.png]
//   writes the bundle into a fresh folder beside OUT_DIR and puts it in place of OUT_DIR only
//   when every resource was made; with --contact-sheet also a labelled sheet of every picture.
#include "tools/content/Bundle.h"

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    std::string outDir, sheetPath;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--contact-sheet") == 0 && i + 1 < argc)
            sheetPath = argv[++i];
        else if (outDir.empty() && argv[i][0] != '-')
            outDir = argv[i];
        else
        {
            std::fprintf(stderr, "usage: contentgen OUT_DIR [--contact-sheet FILE.png]\n");
            return 2;
        }
    }
    if (outDir.empty())
    {
        std::fprintf(stderr, "usage: contentgen OUT_DIR [--contact-sheet FILE.png]\n");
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

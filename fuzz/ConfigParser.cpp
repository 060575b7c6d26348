// Fuzzing entry for the configuration file parser: the input is a configuration file (UTF-16
// little-endian units) in a scratch folder of its own, read item by item with every value also
// read through the value parser.
#include "framework/data/ConfigParser.h"
#include "fuzz/ScratchFolder.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <sys/stat.h>

namespace
{

// The input is read from a folder below the scratch folder, as configuration files are.
void MakeSubFolder()
{
    static const bool made = mkdir(FuzzScratch::Path("sub").c_str(), 0700) == 0;
    (void)made;
}

void ReadValue(Veze::StringParser* value, int which)
{
    float number = 0;
    bool isFloat = false;
    std::wstring text;
    std::string narrow;
    switch (which % 6)
    {
    case 0:
        value->ReadInt();
        break;
    case 1:
        value->ReadIntOrFloat(number, isFloat, true);
        break;
    case 2:
        value->ReadString(text, false, true);
        break;
    case 3:
        value->ReadString(narrow, true, false);
        break;
    case 4:
        value->ReadHTMLString(text);
        break;
    default:
        value->ReadBool();
        break;
    }
    value->CheckNextChar(L',');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MakeSubFolder();
    const std::string path = FuzzScratch::WriteFile("sub/main.cfg", data, size);
    if (path.empty())
        return 0;

    Veze::ConfigParser parser(size % 2 == 0);
    try
    {
        if (!parser.Open(path, true))
            return 0;
        int items = 0;
        while (parser.ReadNext())
        {
            ++items;
            parser.GetGroupName();
            if (parser.GetType() == Veze::ConfigParser::ITEM_GROUP_START)
                parser.GroupTypeIs(L"Stage", items % 3 - 1);
            else if (parser.GetType() == Veze::ConfigParser::ITEM_KEY)
            {
                Veze::StringParser* value = parser.GetValParser();
                for (int i = 0; i < 4 && !value->EndOfString(); ++i)
                    ReadValue(value, items + i);
            }
        }
        parser.GetError();
    }
    catch (const Veze::ParserException&)
    {
    }
    return 0;
}

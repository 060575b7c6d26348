// Fuzzing entry for the description language parser: the input is a description file whose
// first byte picks the command separators; every command's parameters go through the value
// conversions, and "Define" commands fill the define table as a descriptor reader would.
#include "framework/data/DescParser.h"
#include "fuzz/ScratchFolder.h"

#include <cstdint>
#include <cstdio>
#include <cwctype>
#include <string>

namespace
{

// Saves the input after its first byte to a scratch file and has LoadDescriptor parse it, with
// HandleCommand receiving the commands. A Define with a plain name and a value stores a copy in
// mDefineMap, which the destructor frees. Other commands have their parameters run through six
// conversions, whose results are discarded.
class FuzzDescParser : public Veze::DescParser
{
public:
    explicit FuzzDescParser(int32_t separators) { mCmdSep = separators; }

    ~FuzzDescParser() override
    {
        for (auto& entry : mDefineMap)
            delete entry.second;
    }

    bool HandleCommand(const Veze::ListDataElement& command) override
    {
        DataElementToString(&command, true);
        const auto& elements = command.mElementVector;
        const auto* word = static_cast<const Veze::SingleDataElement*>(elements[0].get());
        // The size test guards elements[1] and elements[2]; a Define that is too short or named by
        // a list goes through the conversions instead.
        if (word->mString == L"Define" && elements.size() >= 3 && !elements[1]->mIsList)
        {
            std::wstring name = static_cast<const Veze::SingleDataElement*>(elements[1].get())->mString;
            for (wchar_t& c : name)
                c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
            // For a new name, operator[] inserts null and the delete does nothing; for a repeated
            // one it frees the earlier copy.
            delete mDefineMap[name];
            mDefineMap[name] = elements[2]->Duplicate();
            return true;
        }
        Veze::ListDataElement copy = command;
        Veze::ListDataElement values;
        GetValues(&copy, &values);
        // Index 0 is the command word, so parameters start at 1.
        for (size_t i = 1; i < copy.mElementVector.size(); ++i)
        {
            Veze::DataElement* element = copy.mElementVector[i].get();
            std::wstring text;
            int number = 0;
            Veze::ListDataElement list;
            std::vector<std::wstring> strings;
            std::vector<int> ints;
            std::vector<double> doubles;
            DataToString(element, &text);
            DataToInt(element, &number);
            DataToList(element, &list);
            DataToStringVector(element, &strings);
            DataToIntVector(element, &ints);
            DataToDoubleVector(element, &doubles);
        }
        return word->mString != L"Stop";
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::string path = FuzzScratch::WriteFile("input.txt", data + 1, size - 1);
    if (path.empty())
        return 0;
    // The mask keeps the separators within 0 to 3: a first byte of 6 gives 2.
    FuzzDescParser parser(data[0] & 3);
    parser.LoadDescriptor(path);
    return 0;
}

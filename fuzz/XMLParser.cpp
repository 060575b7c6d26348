// Fuzzing entry for the XML tokenizer: the input is read either byte by byte from a string or
// from a file whose byte-order mark picks the decoder, then tokenized to its end.
#include "framework/data/XMLParser.h"
#include "fuzz/ScratchFolder.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace
{

void Drain(Veze::XMLParser& parser)
{
    Veze::XMLElement element;
    while (parser.NextElement(&element))
    {
        const Veze::XMLElement copy = element;
        if (copy.mAttributeOrder.size() > copy.mAttributes.size())
            __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    Veze::XMLParser parser;
    if (data[0] & 1)
    {
        const std::string path = FuzzScratch::WriteFile("input.xml", data + 1, size - 1);
        if (path.empty())
            return 0;
        if (data[0] & 2)
            parser.SetEncodingType((data[0] >> 2) % 5);
        if (parser.OpenFile(path))
            Drain(parser);
    }
    else
    {
        parser.SetStringSource(bytes);
        Drain(parser);
    }
    return 0;
}

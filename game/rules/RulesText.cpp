// The rules' localized texts and formats.
#include "game/rules/RulesText.h"

#include "game/kit/ZozuvaCommon.h"

#include <cstring>

namespace Veze
{

namespace
{

// The conversion letters of a printf format in order, each with its length modifiers.
std::string Conversions(const std::string& format)
{
    std::string out;
    for (size_t i = 0; i < format.size(); ++i)
    {
        if (format[i] != '%')
            continue;
        // Flags, width and precision are passed over, so "%05d" and "%d" both give "d;".
        size_t j = i + 1;
        while (j < format.size() && std::strchr("-+ #0123456789.*", format[j]) != nullptr)
        {
            // A star takes an int argument of its own, so it has to count: "%*d" gives "*d;".
            if (format[j] == '*')
                out += '*';
            ++j;
        }
        while (j < format.size() && std::strchr("hlLqjzt", format[j]) != nullptr)
            out += format[j++];
        if (j < format.size() && format[j] != '%')
            out += format[j];
        out += ';';
        // "%%" takes no argument, so its separator is dropped again.
        if (j < format.size() && format[j] == '%')
            out.resize(out.size() - 1);
        // Resuming after the conversion letter keeps the second sign of "%%" from starting a new
        // conversion.
        i = j;
    }
    return out;
}

} // namespace

std::string LocText(const AppServices* app, int id, const char* english)
{
    const std::wstring text = Localized(app, id, std::wstring(english, english + std::strlen(english)));
    std::string narrow;
    narrow.reserve(text.size());
    // Each wide character becomes one char, keeping its low byte only.
    for (wchar_t c : text)
        narrow += static_cast<char>(c);
    return narrow;
}

std::string LocFormat(const AppServices* app, int id, const char* english)
{
    std::string text = LocText(app, id, english);
    // A translation whose conversions differ in type or order, "s;d;" against "d;s;", would
    // misread the caller's printf arguments, so the English format replaces it.
    return SameFormatConversions(text, english) ? text : std::string(english);
}

bool SameFormatConversions(const std::string& a, const std::string& b)
{
    return Conversions(a) == Conversions(b);
}

} // namespace Veze

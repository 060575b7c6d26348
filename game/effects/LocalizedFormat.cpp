// The bounded filler of localized formats.
#include "game/effects/LocalizedFormat.h"

#include "game/kit/ZozuvaCommon.h"

#include <optional>
#include <string>

namespace Veze
{

namespace
{

// The kinds of the format's conversions in order ('S' or 'd'), or nothing when it holds any
// other conversion or ends in a lone '%'.
std::optional<std::wstring> Conversions(const VezeString& format)
{
    std::wstring kinds;
    for (size_t i = 0; i < format.size(); ++i)
    {
        if (format[i] != L'%')
            continue;
        if (i + 1 >= format.size())
            return std::nullopt;
        // The index steps past the '%' to its letter, so the second '%' of "%%" cannot start a
        // conversion of its own: "%%d" gives no kinds at all.
        const wchar_t c = format[++i];
        if (c == L'S' || c == L'd')
            kinds += c;
        else if (c != L'%')
            return std::nullopt;
    }
    return kinds;
}

// Count and kinds must both match, place by place. Fill relies on this to index ARGS without a
// check.
bool ArgsFit(const std::wstring& kinds, const std::vector<FormatArg>& args)
{
    if (kinds.size() != args.size())
        return false;
    for (size_t i = 0; i < kinds.size(); ++i)
    {
        if ((kinds[i] == L'S') != args[i].mIsText)
            return false;
    }
    return true;
}

// FORMAT, whose conversions fit ARGS, filled in.
VezeString Fill(const VezeString& format, const std::vector<FormatArg>& args)
{
    VezeString out;
    size_t next = 0;
    // The length is tested before each piece, so one long text can still overshoot the limit; the
    // resize below cuts the excess.
    for (size_t i = 0; i < format.size() && out.size() < kMaxFormattedLength; ++i)
    {
        if (format[i] != L'%')
        {
            out += format[i];
            continue;
        }
        // This read needs no bound check, because Conversions has already refused a format ending
        // in a lone '%'.
        const wchar_t c = format[++i];
        if (c == L'%')
            out += L'%';
        else if (c == L'S')
            out += args[next++].mText;
        else
            out += std::to_wstring(args[next++].mNumber);
    }
    if (out.size() > kMaxFormattedLength)
        out.resize(kMaxFormattedLength);
    return out;
}

} // namespace

VezeString FillFormat(const VezeString& format, const VezeString& defaultFormat,
                      const std::vector<FormatArg>& args)
{
    const std::optional<std::wstring> kinds = Conversions(format);
    // Two empty optionals compare equal, so KINDS is tested first; otherwise ArgsFit would
    // dereference nothing. Order counts too: "%d %S" against a default of "%S %d" falls through to
    // the default.
    if (kinds && kinds == Conversions(defaultFormat) && ArgsFit(*kinds, args))
        return Fill(format, args);
    const std::optional<std::wstring> defaultKinds = Conversions(defaultFormat);
    if (defaultKinds && ArgsFit(*defaultKinds, args))
        return Fill(defaultFormat, args);
    // The default does not fit ARGS either, so it goes back as it stands, with its conversions
    // unfilled.
    return defaultFormat;
}

VezeString FormatLocalized(const AppServices* app, int id, const VezeString& defaultFormat,
                           const std::vector<FormatArg>& args)
{
    return FillFormat(Localized(app, id, defaultFormat), defaultFormat, args);
}

} // namespace Veze

// The font descriptor commands: each command of a descriptor file builds part of the font data
// (layers, their images, characters, rectangles, widths, offsets, orders, kerning, colours,
// metrics and selection rules, the default point size and the character mapping).
#include "framework/graphics/FontData.h"
#include "framework/util/Log.h"

#include "framework/graphics/FontImageSource.h"
#include "framework/graphics/Image.h"
#include "framework/util/PathUtil.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace Veze
{

// The parameters of one command and the two errors a handler can leave behind. Handlers set a flag
// and return true; HandleCommand turns the flag into a message once they are done, so a loop can
// go on past a bad item.
struct FontData::CommandArgs
{
    // Borrowed from the command being handled; they must not be kept beyond it.
    std::vector<DataElement*> mParams;
    bool mWrongType = false;
    bool mMismatch = false;
};

namespace
{

struct CommandInfo
{
    const wchar_t* mName;
    size_t mParamCount;
};

// The counts leave out the command word itself. HandleCommand matches names here without regard to
// case and then passes on this spelling, so the exact comparisons in the handlers must use the
// same capitals.
const CommandInfo kCommands[] = {
    {L"Define", 2},
    {L"CreateHorzSpanRectList", 3},
    {L"SetDefaultPointSize", 1},
    {L"SetCharMap", 2},
    {L"CreateLayer", 1},
    {L"CreateLayerFrom", 2},
    {L"LayerRequireTags", 2},
    {L"LayerExcludeTags", 2},
    {L"LayerPointRange", 3},
    {L"LayerSetPointSize", 2},
    {L"LayerSetHeight", 2},
    {L"LayerSetImage", 2},
    {L"LayerSetDrawMode", 2},
    {L"LayerSetColorMult", 2},
    {L"LayerSetColorAdd", 2},
    {L"LayerSetAscent", 2},
    {L"LayerSetAscentPadding", 2},
    {L"LayerSetLineSpacingOffset", 2},
    {L"LayerSetOffset", 2},
    {L"LayerSetCharWidths", 3},
    {L"LayerSetSpacing", 2},
    {L"LayerSetImageMap", 3},
    {L"LayerSetCharOffsets", 3},
    {L"LayerSetKerningPairs", 3},
    {L"LayerSetBaseOrder", 2},
    {L"LayerSetCharOrders", 3},
    {L"LayerSetExInfo", 3},
    {L"LayerSetAlphaCorrection", 2},
};

const SingleDataElement* AsSingle(const DataElement* value)
{
    return value->mIsList ? nullptr : static_cast<const SingleDataElement*>(value);
}

// A literal integer as written: Define names are not resolved here.
bool ReadLiteralInt(const DataElement* value, int* out)
{
    // An element that carries an mValue is refused, as is a list, for which AsSingle gives null.
    const SingleDataElement* single = AsSingle(value);
    return single != nullptr && !single->mValue && StringToInt(single->mString, *out);
}

// The items of an already resolved list, each a literal integer.
bool ReadIntItems(const DataElement* value, std::vector<int>* out)
{
    out->clear();
    if (!value->mIsList)
        return false;
    for (const auto& item : static_cast<const ListDataElement*>(value)->mElementVector)
    {
        int number = 0;
        if (!ReadLiteralInt(item.get(), &number))
            return false;
        out->push_back(number);
    }
    return true;
}

std::string Narrow(const VezeString& text)
{
    return WStringToString(text);
}

} // namespace

// The answer is always false, so callers can report and fail in one return statement. The line
// number and text are added only while a current line is held.
bool FontData::Error(const std::wstring& text)
{
    VezeString message = mErrorHeader + text;
    if (!mCurrentLine.empty())
        message += L" on Line " + StrFormat(L"%d:\r\n\r\n", int(mCurrentLineNum)) + mCurrentLine;
    LogFormat(LogLevel::Error, "graphics", "FontData: Error: %s", Narrow(message).c_str());
    std::fflush(stdout);
    return false;
}

bool FontData::Load(VezeAppBase* app, const std::string& path)
{
    if (mInitialized)
        return false;
    mApp = app;
    // Error would otherwise append a line left over from earlier reading. mSourceFile must be set
    // before LoadDescriptor runs, since LayerSetImage resolves image paths against its directory.
    mCurrentLine.clear();
    mErrorHeader = L"Font Descriptor Error in " + StringToWString(path) + L"\r\n";
    mSourceFile = path;
    mInitialized = LoadDescriptor(path) && CheckValues();
    return true;
}

bool FontData::DataToLayer(DataElement* value, FontLayer** layer)
{
    const SingleDataElement* single = AsSingle(value);
    if (single == nullptr)
        return false;
    // The create commands store layer names in upper case, so the lookup folds case the same way.
    FontLayer* found = FindLayer(Narrow(StringToUpper(single->mString)));
    if (found == nullptr)
        return Error(L"Undefined Layer");
    *layer = found;
    return true;
}

// Accepts a packed integer or a list of four channels from 0.0 to 1.0. In a list 0.5 becomes
// int(127.5) = 127 and 1.0 becomes 255. A packed alpha byte of 0 means opaque, whereas a list
// alpha of 0.0 stays 0.
bool FontData::GetColorFromDataElement(DataElement* value, Color* color)
{
    if (!value->mIsList)
    {
        int packed = 0;
        if (!ReadLiteralInt(value, &packed))
            return false;
        *color = Color(packed);
        return true;
    }
    std::vector<double> channels;
    if (!DataToDoubleVector(value, &channels) || channels.size() != 4)
        return false;
    for (double channel : channels)
        if (channel < 0.0 || channel > 1.0)
            return false;
    *color =
        Color(int(channels[0] * 255), int(channels[1] * 255), int(channels[2] * 255), int(channels[3] * 255));
    return true;
}

// Adds a fresh layer, or a copy of source that keeps its image, characters, tags and metrics while
// owner, name and base order are set anew. The base order is the count of layers before it: the
// third layer gets 2.
FontLayer& FontData::AddLayer(const std::string& name, const FontLayer* source)
{
    const int index = int(mLayers.size());
    if (source != nullptr)
        mLayers.push_back(*source);
    else
        mLayers.emplace_back(this);
    // A std::list doesn't move its elements, so this address stays valid in mLayerMap when more
    // layers are added.
    FontLayer& layer = mLayers.back();
    layer.mFontData = this;
    layer.mName = name;
    layer.mBaseOrder = index;
    if (!mLayerMap.emplace(name, &layer).second)
        Error(L"Layer Already Exists");
    return layer;
}

// Runs one descriptor command: finds it in kCommands, checks the number of parameters, hands them
// to a handler and reports the flags it left. False marks a failed command; the types of
// parameters are checked only during the dispatch.
bool FontData::HandleCommand(const ListDataElement& command)
{
    const SingleDataElement* wordElement =
        command.mElementVector.empty() ? nullptr : AsSingle(command.mElementVector[0].get());
    if (wordElement == nullptr)
        return Error(L"Missing Command");
    const std::wstring& word = wordElement->mString;
    const CommandInfo* info = nullptr;
    for (const CommandInfo& candidate : kCommands)
        if (wcsicmp(word.c_str(), candidate.mName) == 0)
        {
            info = &candidate;
            break;
        }
    if (info == nullptr)
        return Error(L"Unknown Command");
    // The word was found above, so the list isn't empty and the unsigned subtraction can't wrap.
    if (command.mElementVector.size() - 1 != info->mParamCount)
        return Error(L"Invalid Number of Parameters");

    CommandArgs args;
    for (size_t i = 1; i < command.mElementVector.size(); ++i)
        args.mParams.push_back(command.mElementVector[i].get());
    const std::wstring name = info->mName;

    if (name == L"Define")
    {
        if (!DoDefine(args))
            return false;
    }
    else if (name == L"CreateHorzSpanRectList")
        DoCreateHorzSpanRectList(args);
    else if (name == L"SetDefaultPointSize")
        args.mWrongType = !ReadLiteralInt(args.mParams[0], &mDefaultPointSize);
    else if (name == L"SetCharMap")
        DoSetCharMap(args);
    else if (name == L"CreateLayer")
    {
        const SingleDataElement* layerName = AsSingle(args.mParams[0]);
        if (layerName == nullptr)
            args.mWrongType = true;
        else
            AddLayer(Narrow(StringToUpper(layerName->mString)), nullptr);
    }
    else if (name == L"CreateLayerFrom")
    {
        const SingleDataElement* layerName = AsSingle(args.mParams[0]);
        FontLayer* source = nullptr;
        if (layerName == nullptr || !DataToLayer(args.mParams[1], &source))
            args.mWrongType = true;
        else
            AddLayer(Narrow(StringToUpper(layerName->mString)), source);
    }
    else if (!DoLayerCommand(name, args))
        return false;

    if (args.mWrongType)
        return Error(L"Invalid Paramater Type");
    if (args.mMismatch)
        return Error(L"List Size Mismatch");
    return true;
}

// Stores a copy of the value under the upper-case name. False comes only from a list that
// GetValues can't resolve; a bad name sets the flag and returns true.
bool FontData::DoDefine(CommandArgs& args)
{
    const SingleDataElement* name = AsSingle(args.mParams[0]);
    if (name == nullptr || name->mString.empty() || IsImmediate(name->mString))
    {
        args.mWrongType = true;
        return true;
    }
    const std::wstring key = StringToUpper(name->mString);
    DataElement* value = args.mParams[1];
    DataElement* stored = nullptr;
    if (!value->mIsList)
    {
        // A value that names an earlier definition is replaced by a copy of it, so redefining that
        // name later leaves this one unchanged.
        const DataElement* defined = Dereference(static_cast<SingleDataElement*>(value)->mString);
        stored = defined != nullptr ? defined->Duplicate() : value->Duplicate();
    }
    else
    {
        // Held by a unique_ptr until it is complete, so a failed GetValues frees it; release then
        // hands ownership to the map.
        auto resolved = std::make_unique<ListDataElement>();
        if (!GetValues(static_cast<ListDataElement*>(value), resolved.get()))
            return false;
        stored = resolved.release();
    }
    const auto existing = mDefineMap.find(key);
    if (existing != mDefineMap.end())
    {
        // The old value is deleted only now, after the new one was built, because the new value
        // may refer to the very name being redefined.
        delete existing->second;
        existing->second = stored;
    }
    else
        mDefineMap.emplace(key, stored);
    return true;
}

// Cuts a strip into side-by-side rectangles and stores them as a definition, in the form
// LayerSetImageMap takes. The rectangle (10, 0, 99, 16) with widths 5 and 7 gives (10, 0, 5, 16)
// and (15, 0, 7, 16); the given total width, 99, isn't used.
bool FontData::DoCreateHorzSpanRectList(CommandArgs& args)
{
    const SingleDataElement* name = AsSingle(args.mParams[0]);
    std::vector<int> rect;
    std::vector<int> widths;
    if (name == nullptr || !DataToIntVector(args.mParams[1], &rect) || rect.size() != 4 ||
        !DataToIntVector(args.mParams[2], &widths))
    {
        args.mWrongType = true;
        return true;
    }
    auto list = std::make_unique<ListDataElement>();
    int x = rect[0];
    for (int width : widths)
    {
        auto item = std::make_unique<ListDataElement>();
        for (int number : {x, rect[1], width, rect[3]})
            item->mElementVector.push_back(std::make_unique<SingleDataElement>(std::to_wstring(number)));
        list->mElementVector.push_back(std::move(item));
        x += width;
    }
    const std::wstring key = StringToUpper(name->mString);
    const auto existing = mDefineMap.find(key);
    if (existing != mDefineMap.end())
    {
        delete existing->second;
        existing->second = list.release();
    }
    else
        mDefineMap.emplace(key, list.release());
    return true;
}

// Replaces the whole character mapping; pairs are matched by position in the two lists, and each
// item must be a single character.
bool FontData::DoSetCharMap(CommandArgs& args)
{
    std::vector<VezeString> from;
    std::vector<VezeString> to;
    if (!DataToStringVector(args.mParams[0], &from) || !DataToStringVector(args.mParams[1], &to))
    {
        args.mWrongType = true;
        return true;
    }
    if (from.size() != to.size())
    {
        args.mMismatch = true;
        return true;
    }
    std::vector<CharMapping> table;
    for (size_t i = 0; i < from.size(); ++i)
    {
        if (from[i].size() != 1 || to[i].size() != 1)
        {
            args.mWrongType = true;
            continue;
        }
        table.push_back(CharMapping{uint16_t(from[i][0]), uint16_t(to[i][0])});
    }
    // A bad pair fails the command and stops the reading; the old table then stays.
    if (args.mWrongType)
        return true;
    // FontData keeps mCharMap sorted by mFrom; the stable sort leaves repeated source characters
    // in the order written.
    std::stable_sort(table.begin(), table.end(), CompareCharMap);
    mCharMap = std::move(table);
    return true;
}

// Resolves the layer once for all layer commands. Only LayerSetImage and LayerSetImageMap can
// return false here; other problems travel back through the flags in args.
bool FontData::DoLayerCommand(const std::wstring& name, CommandArgs& args)
{
    FontLayer* layer = nullptr;
    if (!DataToLayer(args.mParams[0], &layer))
    {
        args.mWrongType = true;
        return true;
    }
    DataElement* value = args.mParams[1];

    struct IntField
    {
        const wchar_t* mCommand;
        int FontLayer::*mField;
    };
    // Commands that just store one literal integer. Adding such a command takes a row here and one
    // in kCommands.
    static const IntField kIntFields[] = {
        {L"LayerSetPointSize", &FontLayer::mPointSize},
        {L"LayerSetHeight", &FontLayer::mHeight},
        {L"LayerSetAscent", &FontLayer::mAscent},
        {L"LayerSetAscentPadding", &FontLayer::mAscentPadding},
        {L"LayerSetLineSpacingOffset", &FontLayer::mLineSpacingOffset},
        {L"LayerSetSpacing", &FontLayer::mSpacing},
        {L"LayerSetBaseOrder", &FontLayer::mBaseOrder},
    };
    for (const IntField& field : kIntFields)
        if (name == field.mCommand)
        {
            int number = 0;
            if (ReadLiteralInt(value, &number))
                layer->*field.mField = number;
            else
                args.mWrongType = true;
            return true;
        }

    if (name == L"LayerRequireTags" || name == L"LayerExcludeTags")
    {
        // Tags add to those present, so a layer made by CreateLayerFrom keeps its source's tags
        // and gains these.
        std::vector<VezeString> tags;
        if (!DataToStringVector(value, &tags))
            args.mWrongType = true;
        std::vector<std::string>& target =
            name == L"LayerRequireTags" ? layer->mRequiredTags : layer->mExcludedTags;
        for (const VezeString& tag : tags)
            target.push_back(Narrow(StringToUpper(tag)));
    }
    else if (name == L"LayerPointRange")
    {
        int low = 0;
        int high = 0;
        // Both limits are read before either is stored, so a bad one leaves the old range whole.
        if (ReadLiteralInt(value, &low) && ReadLiteralInt(args.mParams[2], &high))
        {
            layer->mMinPointSize = low;
            layer->mMaxPointSize = high;
        }
        else
            args.mWrongType = true;
    }
    else if (name == L"LayerSetImage")
        return DoLayerSetImage(args, layer);
    else if (name == L"LayerSetDrawMode")
    {
        // The value -1, which keeps the context's mode, can't be restored by this command.
        int mode = 0;
        if (ReadLiteralInt(value, &mode) && (mode == 0 || mode == 1))
            layer->mDrawMode = mode;
        else
            args.mWrongType = true;
    }
    else if (name == L"LayerSetColorMult" || name == L"LayerSetColorAdd")
    {
        Color color;
        if (GetColorFromDataElement(value, &color))
            (name == L"LayerSetColorMult" ? layer->mColorMult : layer->mColorAdd) = color;
        else
            args.mWrongType = true;
    }
    else if (name == L"LayerSetOffset")
    {
        std::vector<int> offset;
        if (DataToIntVector(value, &offset) && offset.size() == 2)
            layer->mOffset = TPoint<int>(offset[0], offset[1]);
        else
            args.mWrongType = true;
    }
    else if (name == L"LayerSetCharWidths" || name == L"LayerSetCharOrders")
        DoLayerSetCharValues(args, layer, name == L"LayerSetCharOrders");
    else if (name == L"LayerSetImageMap")
        return DoLayerSetImageMap(args, layer);
    else if (name == L"LayerSetCharOffsets")
        DoLayerSetCharOffsets(args, layer);
    else if (name == L"LayerSetKerningPairs")
        DoLayerSetKerningPairs(args, layer);
    else if (name == L"LayerSetExInfo")
        DoLayerSetExInfo(args, layer);
    else if (name == L"LayerSetAlphaCorrection")
    {
        int flag = 0;
        if (DataToInt(value, &flag))
            layer->mUseAlphaCorrection = flag != 0;
        else
            args.mWrongType = true;
    }
    return true;
}

// False, which HandleCommand passes on, comes only from an image that can't be loaded; the layer
// then keeps its old image.
bool FontData::DoLayerSetImage(CommandArgs& args, FontLayer* layer)
{
    std::wstring file;
    if (!DataToString(args.mParams[1], &file))
    {
        args.mWrongType = true;
        return true;
    }
    const std::string narrowFile = Narrow(file);
    layer->mImagePath = GetPathFrom(narrowFile, GetFileDir(mSourceFile));
    const PixelFormat format =
        strcasecmp(narrowFile.c_str(), "Overload24-Gradient") == 0 ? PixelFormat(1) : PixelFormat(2);
    SharedImageRef image = GetFontSharedImage(mApp, layer->mImagePath, format);
    if (static_cast<Image*>(image) == nullptr)
        return Error(L"Failed to Load Image");
    layer->mImage = image;
    // GetImage prefers mUnsharedImage, so a pointer left there would hide the image just set.
    layer->mUnsharedImage = nullptr;
    return true;
}

// Sets widths or, when orders is true, orders, matching characters and values by position. On a
// layer without characters the list also creates the table, even if the sizes then prove unequal.
void FontData::DoLayerSetCharValues(CommandArgs& args, FontLayer* layer, bool orders)
{
    std::vector<VezeString> chars;
    std::vector<int> values;
    if (!DataToStringVector(args.mParams[1], &chars) || !DataToIntVector(args.mParams[2], &values))
    {
        args.mWrongType = true;
        return;
    }
    layer->SetLayerCharacterMap(chars);
    if (chars.size() != values.size())
    {
        args.mMismatch = true;
        return;
    }
    for (size_t i = 0; i < chars.size(); ++i)
    {
        if (chars[i].size() != 1)
        {
            args.mWrongType = true;
            continue;
        }
        // A character outside the layer's first list has no entry to change.
        if (CharData* entry = layer->GetCharData(chars[i][0]))
            (orders ? entry->mOrder : entry->mWidth) = values[i];
    }
}

// Gives each character its rectangle in the layer image and derives the tallest glyph and the
// default height. The image must be set first, on this layer or on the one it was copied from; a
// rectangle that fails the bounds test ends the command at once.
bool FontData::DoLayerSetImageMap(CommandArgs& args, FontLayer* layer)
{
    std::vector<VezeString> chars;
    ListDataElement rects;
    if (!DataToStringVector(args.mParams[1], &chars) || !DataToList(args.mParams[2], &rects))
    {
        args.mWrongType = true;
        return true;
    }
    if (chars.size() != rects.mElementVector.size())
    {
        args.mMismatch = true;
        return true;
    }
    layer->SetLayerCharacterMap(chars);
    const Image* image = layer->GetImage();
    if (image == nullptr)
        return Error(L"Layer image not set");
    for (size_t i = 0; i < chars.size(); ++i)
    {
        std::vector<int> r;
        if (chars[i].size() != 1 || !ReadIntItems(rects.mElementVector[i].get(), &r) || r.size() != 4)
        {
            args.mWrongType = true;
            continue;
        }
        // Compared in 64 bits so that huge values cannot wrap past the test.
        if (r[0] < 0 || r[1] < 0 || int64_t(r[0]) + r[2] > image->mWidth ||
            int64_t(r[1]) + r[3] > image->mHeight)
            return Error(L"Image rectangle out of bounds");
        CharData* entry = layer->GetCharData(chars[i][0]);
        if (entry == nullptr)
            continue;
        entry->mImageRect = TRect<int>(r[0], r[1], r[2], r[3]);
        // Strictly greater, so the first of equally tall glyphs stays the tallest. The index
        // counts positions in this command's list, not in the sorted mCharData.
        if (r[3] > layer->mMaxCharHeight)
        {
            layer->mMaxCharHeight = r[3];
            layer->mMaxCharLayerName = layer->mName;
            layer->mMaxCharIndex = int(i);
        }
    }
    // Computed over the whole table, including characters set by earlier calls. A glyph 20 high
    // with offset 3 reaches 23. Offsets count only if they were set before this command, and the
    // result is never below 0.
    int tallest = 0;
    for (const CharData& entry : layer->mCharData)
        tallest = std::max(tallest, entry.mImageRect.mHeight + entry.mOffset.mY);
    layer->mDefaultHeight = tallest;
    return true;
}

// Sets the offset of each listed character. To pick up mMaxCharOffsetY, the tallest glyph must
// stand at the same list position as in LayerSetImageMap.
void FontData::DoLayerSetCharOffsets(CommandArgs& args, FontLayer* layer)
{
    std::vector<VezeString> chars;
    ListDataElement offsets;
    if (!DataToStringVector(args.mParams[1], &chars) || !DataToList(args.mParams[2], &offsets))
    {
        args.mWrongType = true;
        return;
    }
    layer->SetLayerCharacterMap(chars);
    if (chars.size() != offsets.mElementVector.size())
    {
        args.mMismatch = true;
        return;
    }
    for (size_t i = 0; i < chars.size(); ++i)
    {
        std::vector<int> offset;
        if (chars[i].size() != 1 || !ReadIntItems(offsets.mElementVector[i].get(), &offset) ||
            offset.size() != 2)
        {
            args.mWrongType = true;
            continue;
        }
        if (CharData* entry = layer->GetCharData(chars[i][0]))
            entry->mOffset = TPoint<int>(offset[0], offset[1]);
        // A copied layer inherits the index and layer name of its source; the name test keeps that
        // index from applying until the copy has a taller glyph of its own.
        if (layer->mMaxCharIndex != -1 && int(i) == layer->mMaxCharIndex &&
            layer->mName == layer->mMaxCharLayerName)
            layer->mMaxCharOffsetY = offset[1];
    }
}

// Replaces the layer's kerning table, sorted by key because LookupKerningInfo searches it by
// halving.
void FontData::DoLayerSetKerningPairs(CommandArgs& args, FontLayer* layer)
{
    std::vector<VezeString> pairs;
    std::vector<int> offsets;
    if (!DataToStringVector(args.mParams[1], &pairs) || !DataToIntVector(args.mParams[2], &offsets))
    {
        args.mWrongType = true;
        return;
    }
    if (pairs.size() != offsets.size())
    {
        args.mMismatch = true;
        return;
    }
    std::vector<KernPair> table;
    for (size_t i = 0; i < pairs.size(); ++i)
    {
        if (pairs[i].size() != 2)
        {
            args.mWrongType = true;
            continue;
        }
        // The first character goes into the high half: "AV" gives 0x0041 and 0x0056, so the key
        // 0x00410056. LookupKerningInfo builds its key with the same function.
        table.push_back(KernPair{KerningKey(pairs[i][0], pairs[i][1]), int16_t(offsets[i])});
    }
    std::stable_sort(table.begin(), table.end(), CompareKerningPairs);
    layer->mKerningPairs = std::move(table);
}

void FontData::DoLayerSetExInfo(CommandArgs& args, FontLayer* layer)
{
    std::vector<VezeString> keys;
    std::vector<VezeString> values;
    if (!DataToStringVector(args.mParams[1], &keys) || !DataToStringVector(args.mParams[2], &values))
    {
        args.mWrongType = true;
        return;
    }
    if (keys.size() != values.size())
    {
        args.mMismatch = true;
        return;
    }
    // emplace leaves an existing key alone, so the first value given for it wins, including one
    // copied from a source layer.
    for (size_t i = 0; i < keys.size(); ++i)
        layer->mExtendedInfo.emplace(keys[i], values[i]);
}

} // namespace Veze

// The layered bitmap font: for its point size, scale and tags it picks the active layers of its
// shared font data, takes its metrics from them, measures text with per-layer widths, spacing and
// kerning, and draws each character once in every active layer, ordered by the layers' and
// characters' draw orders.
#pragma once

#include "framework/graphics/Font.h"
#include "framework/graphics/FontData.h"
#include "framework/util/CritSect.h"

#include <list>
#include <string>
#include <vector>

namespace Veze
{

class Image;
class VezeAppBase;

class ActiveFontLayer
{
public:
    virtual ~ActiveFontLayer() = default;

    // The glyph rectangle of c in the layer image; all zero when the layer lacks c.
    void GetRectForChar(wchar_t c, TRect<int>* rect) const;

    FontLayer* mBaseLayer = nullptr; // not owned
    Image* mImage = nullptr;         // not owned; null when the layer cannot draw at this size
};

// One queued glyph draw.
struct RenderCommand
{
    Image* mImage = nullptr;
    int mDestX = 0;
    int mDestY = 0;
    TRect<int> mSrcRect;
    int mMode = -1; // -1 keeps the context's mode
    Color mColor;
    bool mUseAlphaCorrection = true;
    RenderCommand* mNext = nullptr;
};

inline constexpr int kRenderCommandPoolSize = 4096;
inline constexpr int kRenderOrderBuckets = 256;

// The one pool of glyph draws all text drawing shares, with its order buckets and its lock.
extern RenderCommand gRenderCommandPool[kRenderCommandPoolSize];
extern RenderCommand* gRenderHead[kRenderOrderBuckets];
extern RenderCommand* gRenderTail[kRenderOrderBuckets];
extern CritSect gRenderCritSec;

class ImageFont : public Font
{
public:
    // Reads a descriptor (".txt") or a compiled font file (".dat"); other names read nothing.
    ImageFont(VezeAppBase* app, const std::string& path);
    // A one-layer font on the image strip (not owned) with its metrics file.
    ImageFont(Image* image, const std::string& path);
    ImageFont(const ImageFont& other);
    ImageFont& operator=(const ImageFont&) = delete;
    ~ImageFont() override;

    int StringWidth(const VezeString& text) override;
    int CharWidth(wchar_t c) override;
    int CharWidthKern(wchar_t c, wchar_t previous) override;
    void DrawString(Graphics* g, int x, int y, const VezeString& text, const Color& color,
                    const TRect<int>& clipRect) override;
    Font* Duplicate() const override;

    virtual void GenerateActiveFontLayers();
    // Draws text from the pen position x on the baseline y; drawnAreas, when given, receives the
    // rectangle of every queued glyph and width the distance the pen moved.
    virtual void DrawStringEx(Graphics* g, int x, int y, const VezeString& text, const Color& color,
                              const TRect<int>* clipRect, std::list<TRect<int>>* drawnAreas, int* width);
    virtual void SetPointSize(int size);
    virtual int GetPointSize();
    virtual void SetScale(double scale);
    virtual int GetDefaultPointSize();
    virtual bool AddTag(const std::string& tag);
    virtual bool RemoveTag(const std::string& tag);
    virtual bool HasTag(const std::string& tag);
    // The Define as text, lists in parentheses with items separated by ", "; "" when none.
    virtual VezeString GetDefine(const VezeString& name);
    // Regenerates the active layers when the point size, scale or tags changed.
    virtual void Prepare();
    virtual void WriteToCache(const std::string& path, const std::string& name) {}

    wchar_t GetMappedChar(wchar_t c) const;

    FontData* mFontData; // shared; this font holds one reference
    int mPointSize = 0;
    std::vector<std::string> mTags; // upper case, in the order added
    std::vector<ActiveFontLayer> mActiveLayers;
    bool mActiveLayersValid = true;
    double mScale = 1.0;

private:
    ImageFont();
};

} // namespace Veze

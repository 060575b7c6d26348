// The resource manager: the catalogue of every image, sound, font, atlas and atlas entry of the
// game, one record per id in five tables, each record filed under a named group. Records come
// from the binary resource maps or from XML resource descriptions; groups load whole or one
// resource per step, and the lookups that must succeed bind the loaded resources to the game's
// handles. The manager has no lock: one loader at a time, tables filled before loading starts.
#pragma once

#include "framework/graphics/PictureFile.h"
#include "framework/graphics/SharedImageRef.h"
#include "framework/resources/BaseRes.h"
#include "framework/resources/ResourceManagerException.h"
#include "framework/resources/StringLessNoCase.h"

#include <cstdio>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace Veze
{

class Font;
class Image;
class ResourceHost;
class VezeAppBase;
class XMLElement;
class XMLParser;

// Reads a comma-separated list of decimals; every piece gives one number (0 without digits).
void ReadIntVector(const VezeString& text, std::vector<int>& values);

class ResourceManager
{
public:
    using ResMap = std::map<std::string, std::unique_ptr<BaseRes>>;
    using ResList = std::list<BaseRes*>;
    using ResGroupMap = std::map<std::string, ResList, StringLessNoCase>;

    // The host supplies the bundle, the images and the sounds; without one nothing can load.
    explicit ResourceManager(VezeAppBase* app = nullptr, ResourceHost* host = nullptr);
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    // XML resource descriptions: the caller sets mXMLParser just after a section's start tag and
    // the current group, then calls ParseResources once per section.
    virtual bool ParseCommonResource(XMLElement& element, BaseRes* record, ResMap& table, bool withPath);
    virtual bool ParseSoundResource(XMLElement& element);
    virtual bool ParseImageResource(XMLElement& element);
    virtual bool ParseImageResourceAttribs(XMLElement& element, ImageRes* record);
    virtual bool ParseFontResource(XMLElement& element);
    virtual bool ParseSetDefaults(XMLElement& element, bool allowPath);
    virtual bool ParseAtlasResource(XMLElement& element);
    virtual bool ParseAtlasImageResource(XMLElement& element);
    virtual bool ParseResources();

    // Releases the loaded resources of the table's records of the group (exact name), or of all
    // records when the group is empty.
    virtual void DeleteResources(ResMap& table, const std::string& group);

    virtual bool DoLoadImage(ImageRes* record);
    virtual bool DoLoadFont(FontRes* record);
    virtual bool DoLoadSound(SoundRes* record);

    // Releases and destroys every record.
    virtual ~ResourceManager();

    // Loads the next record of the current group that needs loading; true when one was loaded.
    virtual bool LoadNextResource();
    // Called after each record that loaded.
    virtual void ResourceLoadedHook(BaseRes* record) {}
    virtual void StartLoadResources(const std::string& group);
    // The image and atlas files of the group that step-by-step loading would still load, in its
    // order, as it asks for them.
    std::vector<PictureFile> GetUnloadedImageFiles(const std::string& group);
    // Loads the whole group; true when nothing failed, and only then is the group marked loaded.
    virtual bool LoadResources(const std::string& group);

    // Each answers the loaded resource of the id (compared exactly, case included); an id that
    // is unknown or not loaded records "<Kind> resource not found: " and the id, unless an error
    // is already recorded, and throws ResourceManagerException with the recorded text.
    virtual SharedImageRef GetImageThrow(const std::string& id);
    virtual int GetSoundThrow(const std::string& id);
    virtual Font* GetFontThrow(const std::string& id);
    virtual SharedImageRef GetAtlasThrow(const std::string& id);
    // A new image on the atlas entry's area of its loaded atlas, owned by the caller. An entry
    // without a loaded atlas, or with fewer than one cel row or column, fails like an unknown id.
    virtual Image* GetAtlasImageThrow(const std::string& id);

    // Turns a record's path into the bundle-relative path of an existing file.
    virtual bool ResolveResPath(BaseRes* record);

    // Releases a loaded group (the name compared without case) in all five tables and forgets
    // that it is loaded.
    virtual void DeleteResources(const std::string& group);

    // Resource map files.
    void ReadAllMaps();
    // Reads a map file into TABLE; records of another kind than the table's are refused.
    void ReadRes(ResMap& table, ResType kind, const std::string& fullPath);
    // False (and the record destroyed) when the id is taken.
    bool InsertToMap(ResMap& table, std::unique_ptr<BaseRes> record);
    // Each answers false at a short read or, for a string, a length above 255.
    static bool ReadStringRes(FILE* file, std::string* text);
    static bool ReadVectorRes(FILE* file, std::vector<int>* list);

    void DeleteMap(ResMap& table);

    // Group state and counts.
    bool IsGroupLoaded(const std::string& group);
    void SetGroupAsLoaded(const std::string& group);
    int GetNumResources(const std::string& group, const ResMap& table) const;
    int GetNumImages(const std::string& group) const { return GetNumResources(group, mImageMap); }
    int GetNumSounds(const std::string& group) const { return GetNumResources(group, mSoundMap); }
    int GetNumFonts(const std::string& group) const { return GetNumResources(group, mFontMap); }
    int GetNumAtlas(const std::string& group) const { return GetNumResources(group, mAtlasMap); }
    int GetNumAtlasEntry(const std::string& group) const { return GetNumResources(group, mAtlasImageMap); }
    int GetNumResources(const std::string& group) const;

    // The loaded font of the id, or null; records no error.
    Font* GetFont(const std::string& id);
    // Gives an image record the image, held outside the shared cache and owned by the record;
    // false when the id is not in the image table.
    bool ReplaceImage(const std::string& id, MemoryImage* image);
    bool DeleteImage(const std::string& id);

    // Records an error unless one is recorded already; always false.
    bool Fail(const std::string& text);
    bool HadError() const { return mHadError; }
    std::string GetErrorText() const { return mErrorText; }

    std::set<std::string, StringLessNoCase> mLoadedGroups;
    ResMap mImageMap;
    ResMap mSoundMap;
    ResMap mFontMap;
    ResMap mAtlasMap;
    ResMap mAtlasImageMap;
    AtlasRes* mCurrentAtlas = nullptr; // not owned
    XMLParser* mXMLParser = nullptr;   // not owned
    std::string mErrorText;
    bool mHadError = false;
    VezeAppBase* mApp;   // not owned
    ResourceHost* mHost; // not owned
    std::string mCurResGroup;
    std::string mDefaultPath;
    std::string mDefaultIdPrefix;
    std::string mSavedIdPrefix;
    bool mTolerateMissingProgramResources = false;
    bool mAllowRedefinition = false;
    bool mLastWasRedefinition = false;
    ResGroupMap mResGroupMap;
    ResList* mCurResGroupList = nullptr;
    ResList::iterator mCurResGroupListItr;

protected:
    // Fail with the text, then throw the recorded text.
    [[noreturn]] void FailThrow(const std::string& text);

private:
    // Whether a record counts as loaded for step-by-step loading.
    static bool IsLoaded(const BaseRes* record);
    SoundManager* GetSoundManager() const;
    bool ReadImageBody(FILE* file, ImageRes* record);
    bool ReadAtlasEntryBody(FILE* file, AtlasImageRes* record);
    // Makes the record of the element's kind and enters it (the redefinition rule included).
    template <typename Record> Record* CreateRecord(XMLElement& element, ResMap& table, bool withPath);

    // Guards mLoadedGroups, which the main thread reads while the loading thread adds to it.
    mutable std::mutex mLoadedGroupsLock;
};

} // namespace Veze

#pragma once
#include "Core/Base/Result.h"
#include "Core/Base/Singletone.h"

#include <memory>
#include <string>
#include <vector>

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
} // namespace tinyxml2

namespace file {

// The profile store "profiles.xml" in the per-user folder: the parsed
// document, its root "Profiles" element and the current "Profile" element.
// It loads, saves, selects, renames and deletes profiles and knows nothing
// about the game's values.
//
// Saving is atomic (a temporary file of a fixed name in the same folder,
// flushed to disk and renamed over the old one). A store that is a symbolic
// link is written through to the file it names, keeping that file's mode. A file that cannot be used (unparsable, no
// "Profiles" element, no "currentProfile") is kept beside it under a dated
// backup name before the first save replaces it.
class Profiles : public base::Singletone<Profiles> {
public:
    static constexpr char16_t kPlaceholderName[] = u"Player01234567890123456789";
    static constexpr char kFileName[] = "profiles.xml";

    Profiles();
    ~Profiles() override; // saves a last time unless SetSaveAtExit(false)

    std::vector<std::type_index> GetDependencies() const override;

    // The folder of the file (ending with "/"); empty means the user-data
    // container's root.
    void SetFolder(const std::u16string& folder) { mFolder = folder; }
    // The file's name in that folder ("profiles.xml" unless a tool names another).
    void SetFileName(const std::u16string& name) { mFileName = name; }
    std::u16string GetFilePath() const;

    // Discards any document and reads the file.
    KVResultEnum Load();
    // Writes the whole document; nothing is written before the first load.
    KVResultEnum Save();

    // Selects the named profile, appending it when missing; does not save.
    void SelectProfile(const std::u16string& name);
    // Removes the named profile; when it was current, the first remaining
    // one (or a new placeholder) becomes current. Does not save.
    void DeleteProfile(const std::u16string& name);
    // Renames the current profile. Refused (false, nothing changed) when
    // there is no current profile, another profile already has the name, or
    // the placeholder would be renamed or named.
    bool RenameCurrentProfile(const std::u16string& newName);

    std::u16string GetCurrentProfileName() const;
    std::vector<std::u16string> GetProfileNames() const; // document order, placeholder included

    tinyxml2::XMLElement* GetCurrentProfile() const { return mCurrent; }
    tinyxml2::XMLDocument* GetDocument() const { return mDocument.get(); }

    // Raised when the last load found a file it could not use; the main menu
    // shows "profile_corrupt" once and clears it.
    bool IsProfileCorrupt() const { return mCorrupt; }
    void ClearProfileCorrupt() { mCorrupt = false; }
    // The backup name the unusable file got at the first save (empty before).
    const std::u16string& GetBackupPath() const { return mBackupPath; }

    // Why the last save failed (empty after a successful one).
    const std::string& GetSaveError() const { return mSaveError; }

    // A second running instance must not write the store at exit.
    void SetSaveAtExit(bool save) { mSaveAtExit = save; }
    // A dry run (tools that play with a profile without keeping the
    // outcome): the document changes in memory and Save writes nothing.
    void SetDryRun(bool dryRun) { mDryRun = dryRun; }

private:
    void ResetDocument();
    void LoadFromBytes(const std::string& bytes);
    void MarkUnusable(const std::string& reason);
    // Puts the placeholder back in the first place when a loaded file lacks it there.
    void RestorePlaceholder();
    tinyxml2::XMLElement* FindProfile(const std::u16string& name) const;
    KVResultEnum KeepUnusableFile(const std::string& path);
    // Where a save writes before it renames the file over the store.
    static std::string TemporaryPath(const std::string& storePath);

    std::unique_ptr<tinyxml2::XMLDocument> mDocument;
    tinyxml2::XMLElement* mRoot = nullptr;
    tinyxml2::XMLElement* mCurrent = nullptr;
    std::u16string mFolder;
    std::u16string mFileName = u"profiles.xml";
    std::u16string mBackupPath;
    std::string mSaveError;
    bool mCorrupt = false;
    bool mUnusableFileOnDisk = false; // kept aside before the next save
    bool mSaveAtExit = true;
    bool mDryRun = false;
};

} // namespace file

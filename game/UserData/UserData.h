#pragma once
// KR::CUserData: everything the game keeps per user.
//
// The "UserData" game system creates it, gives it the game's services
// (SetServices: the data and user file systems, the game log and the
// start-up configuration's "Game" node), calls Init, and at shutdown
// Release, then deletes it. Init:
//  1. fixes the full path of every per-user folder and file (normalised);
//  2. empties the cache or scripts folder when the data folder's marker
//     file "RegenUserDataCache" or "RegenUserDataScripts" is newer;
//  3. builds the user folder tree (DB, DB/Campaigns, Scripts, Cache with
//     empty mirrors of the data folder's skin and DB folders, Logos, Saves
//     with one folder per save kind, Cache/Saves work folders);
//  4. copies the data folder's DB folder into the user's DB folder, every
//     file replaced, then the main database "DB/Main.db" once more: the
//     user's copy is refreshed at every start and the database layer opens
//     it (GetMainDatabasePath);
//  5. writes the user scripts and the cache cleaner (when missing);
//  6. creates the saved-games service (Saves.h) and initialises it;
//  7. creates the option set (Options.h) and initialises it;
//  8. loads the hints (an unreadable file is replaced by an empty one).
// Release saves the hints, releases the option set, then the saved-games
// service.
//
// Init also makes the name checker (NameChecker.h), which takes its bad
// words from the saved-games service. There is no virtual store on this
// platform, so nothing is looked for there.
//
// Save kinds 0-10 and their folders below "Saves": 0 Coaches,
// 1 Championships, 2 Rules, 3 Races, 4 Teams, 5 Teams (the same folder),
// 6 Net, 7 Campaigns, 8 Replays (the replays folder), 9 Saves, 10 Story.
// Their database folder is the user's DB folder (kind 7: DB/Campaigns);
// their work folder is Cache/Saves/<name>.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Sdk/Common/NonCopyable.h"
#include "game/DB/DBRow.h"
#include "game/UserData/NameChecker.h"
#include "game/UserData/Options.h"

namespace Sdk {
class CDataTree;
class CFileSystem;
class CLog;
class CScriptLua;
} // namespace Sdk

namespace KR {

class CDatabaseSet;
class CSaves;

// The rows the match and replay lists show of a save.
struct CMatchSaveHeader {
    CDBRow homeTeam;
    CDBRow homeRace;
    CDBRow awayTeam;
    CDBRow awayRace;
};

class CUserData : public Sdk::CNonCopyable {
public:
    static constexpr int kSaveKindCount = 11;

    struct SServices {
        Sdk::CFileSystem* pDataFileSystem = nullptr;
        Sdk::CFileSystem* pUserFileSystem = nullptr;
        Sdk::CLog* pLog = nullptr;
        // The start-up configuration's "Game" node (the option presets; the
        // options write the renderer's and GUI's start-up nodes below it).
        Sdk::CDataTree* pGameConfig = nullptr;
        // What the option set reaches beyond these (hardware figures,
        // languages, live consumers); its file system and log are the above.
        COptions::SServices options;
        // The game's databases (main and one user database per save kind)
        // and its bool variables ("VersionNoSaves", "DBTimestamps"), for
        // the saved games; either may be left empty.
        CDatabaseSet* pDatabases = nullptr;
        std::function<bool(const std::string&)> getVariable;
        // The product configuration's "Codename", and the turn of the
        // turn-based match in progress: (turn, turns) = (its turn counter + 1,
        // plus the turns per half in the second half; twice the turns per
        // half); false (or empty) when there is none.
        std::string strCodename;
        std::function<bool(int32_t& turn, int32_t& turns)> getMatchTurn;
    };

    CUserData();
    virtual ~CUserData();

    void SetServices(const SServices& services) { m_services = services; }
    const SServices& GetServices() const { return m_services; }

    // The node is not read. False at once without both file systems; false
    // when the option set fails (it stays for Release). Folders that cannot
    // be made and files that cannot be copied give warnings, not failure.
    virtual bool Init(const Sdk::CDataTree* node);
    // Releases and deletes the option set, empties the paths.
    virtual void Release();
    // Nothing to do per frame; true.
    virtual bool Update(float frameTime);

    COptions* GetOptions() const { return m_pOptions.get(); }
    // Registers the option set's script commands (after Init).
    void RegisterScriptCommands(Sdk::CScriptLua* script) {
        if (m_pOptions) m_pOptions->RegisterScriptCommands(script);
    }
    CSaves* GetSaves() const { return m_pSaves.get(); }
    // The checker of typed team, player and save names (null before Init).
    const CNameChecker* GetNameChecker() const { return m_pNameChecker.get(); }

    const std::string& GetRootPath() const { return m_strRoot; }
    const std::string& GetDataMainDatabasePath() const { return m_strDataMainDatabase; }
    const std::string& GetDatabasePath() const { return m_strDatabase; }
    const std::string& GetScriptsPath() const { return m_strScripts; }
    const std::string& GetCachePath() const { return m_strCache; }
    const std::string& GetCacheDatabasePath() const { return m_strCacheDatabase; }
    const std::string& GetLogosPath() const { return m_strLogos; }
    const std::string& GetReplaysPath() const { return m_strReplays; }
    const std::string& GetSavesPath() const { return m_strSaves; }
    const std::string& GetDataSkinPath() const { return m_strDataSkin; }
    const std::string& GetMainDatabasePath() const { return m_strMainDatabase; }
    // Per save kind 0-10 (empty for another kind).
    const std::string& GetSaveDatabaseFolder(int kind) const;
    const std::string& GetSaveFolder(int kind) const;
    const std::string& GetSaveWorkFolder(int kind) const;

    // A folder and its missing parents. True when it exists at the end;
    // logs "Creating directory : " + last component, warns "Could not
    // create directory : " + path on failure.
    bool CreateDirectory(const std::string& path) const;
    // Copies a file unless force is false and the destination is as large
    // and not older; the copy is writable. Logs "Copying : " + last
    // component; warns "Could not copy <source> To <destination>" on failure.
    bool CopyFile(const std::string& source, const std::string& destination, bool force) const;
    // Creates below destination every folder found below source, at every
    // depth; copies no file. True.
    bool MirrorFolders(const std::string& source, const std::string& destination) const;

    // Writes Init.lua and Shutdown.lua into the scripts folder, each unless
    // it exists and holds every line the game calls (each marker within one
    // line); a file that lacks one is replaced unless it cannot be removed.
    // True.
    bool CreateUserScripts() const;
    // Writes the cache cleaner "Clear.sh" into the cache folder when it is
    // missing: a shell script that removes the cache's "3d" and "DB" folders
    // (relative to its own folder). True.
    bool CreateUserBatchFiles() const;
    static std::string GetCacheCleanerText();
    static constexpr const char* kCacheCleanerName = "Clear.sh";

    // Hints: named flags in "Cache/Hints.xml"; a hint never set (or with no
    // hints loaded) is on. A text value is on when its integer reading is not 0.
    bool IsHintEnabled(const std::string& name) const;
    // Lost before the hints are loaded.
    void SetHint(const std::string& name, bool enabled);
    // Writes the hints file; true when there is nothing to write.
    bool SaveHints() const;

    // Pictures (UserImages.h): full paths of logos, trophies, pictograms,
    // loading, title and stadium pictures. Logos are looked up in the cache
    // (logos made from the user's own) before the game data; a missing
    // picture gives the fallback's path without testing it.
    std::string GetCharacterLogosFolder() const;
    std::string GetPitchLogosFolder() const;
    std::string GetCachedLogoPath(const std::string& path, bool pitch) const;
    std::string GetCachedCharacterLogoPath(const std::string& path) const { return GetCachedLogoPath(path, false); }
    std::string GetCachedPitchLogoPath(const std::string& path) const { return GetCachedLogoPath(path, true); }
    std::string GetDefaultCharacterLogo() const;
    std::string GetDefaultPitchLogo() const;
    std::string GetDefaultTrophyImage() const;
    std::string GetDefaultRacePicto() const;
    std::string GetDefaultLoadingImage() const;
    std::string GetDefaultTitleImage() const;
    std::string FindCharacterLogo(const std::string& name) const;
    std::string FindPitchLogo(const std::string& name) const;
    std::string FindTrophyImage(const std::string& name) const;
    std::string FindRacePicto(const std::string& race) const;
    std::string FindLoadingImage(const std::string& name) const;
    std::string FindTitleImage(const std::string& name) const;
    std::string GetStadiumTexture(int stadium) const;
    // Where a generated file for a path goes in the cache: a relative path
    // (a data path) below the cache folder; an absolute path below the user's
    // or the data folder at the same place below the cache folder. Empty for
    // any other absolute path and for a path that climbs out ("..").
    std::string GetCacheTwinPath(const std::string& path) const;
    // Base names of the character logos of a race (cache first, then data;
    // see FilterLogosByRace), of every logo, of every trophy. True.
    bool ListRaceLogos(std::vector<std::string>& out, const std::string& race) const;
    bool ListAllLogos(std::vector<std::string>& out) const;
    bool ListTrophies(std::vector<std::string>& out) const;

    // The first rows of a listed match (kind 9) or replay (kind 8) save's
    // home and away team and race tables; the save is loaded and closed
    // again. False (warning "Null header pointer" for a null header) otherwise.
    bool ReadMatchSaveHeader(int kind, const std::string& name, CMatchSaveHeader* header) const;
    // The story name and context of a listed story save (kind 10).
    bool ReadStorySaveInfo(const std::string& name, std::string& storyName, std::string& storyContext) const;

    // The default name of a match save: the code name, then
    // "_YYYY-MM-DD_hh-mm-ss_Ttt.TT" with the local date and time and the
    // match's turn and turn count (both 0 without a match).
    std::string MakeMatchSaveName() const;
    std::string GetDefaultMatchSaveName() const { return MakeMatchSaveName(); }

    // "Replay_YYYY-MM-DD_hh-mm-ss" from the local date and time.
    static std::string GetReplayFileName();

private:
    void InitPaths();
    void CleanDirectories() const;
    void BuildDirectories() const;
    void CopyDatabaseFolder() const;
    void LoadHints();
    std::string ResolveData(const std::string& path) const;
    std::string FindLogo(const std::string& name, bool pitch) const;
    Sdk::CLog* GetLog() const { return m_services.pLog; }

    SServices m_services;
    std::unique_ptr<CSaves> m_pSaves;
    std::unique_ptr<CNameChecker> m_pNameChecker;
    std::unique_ptr<Sdk::CDataTree> m_pHints;
    std::unique_ptr<COptions> m_pOptions;
    std::string m_strRoot;
    std::string m_strDataMainDatabase;
    std::string m_strDatabase;
    std::string m_strScripts;
    std::string m_strCache;
    std::string m_strCacheDatabase;
    std::string m_strLogos;
    std::string m_strReplays;
    std::string m_strSaves;
    std::string m_strDataSkin;
    std::string m_strMainDatabase;
    std::array<std::string, kSaveKindCount> m_saveDatabaseFolders;
    std::array<std::string, kSaveKindCount> m_saveFolders;
    std::array<std::string, kSaveKindCount> m_saveWorkFolders;
};

} // namespace KR

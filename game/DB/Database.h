#pragma once
// KR::CDatabase: a game database over the kit's SQLite wrapper. It remembers
// the file it opened (m_strFileName) and whether it is open (m_bOpen), opens
// files with the game's SQLite settings, and opens in-memory databases.
//
// KR::CDatabaseMain is the main content database, KR::CDatabaseCopy a
// database opened on a private copy of another database's file;
// KR::CDatabaseUser (DatabaseUser.h) the user databases. The set of the
// game's databases is KR::CDatabaseSet (DatabaseSet.h).
//
// KR::CDatabaseAttachment attaches another database file to a connection
// under an alias for the length of a block; KR::CDatabaseTransaction wraps a
// block in a transaction.

#include <string>

#include "Sdk/Common/ClassDesc.h"
#include "Sdk/Data/Database.h"

namespace Sdk {
class CLog;
}

namespace KR {

using SDatabaseOpenSettings = Sdk::SDatabaseOpenSettings;

// The settings every game database is opened with: auto_vacuum 1 (full),
// cache_size 2000 pages, temp_store 2 (memory), synchronous 0 (off); the
// default cache size and the page size stay as SQLite has them.
const SDatabaseOpenSettings& GetDatabaseOpenSettings();

class CDatabase : public Sdk::CDatabase {
    SDK_DECLARE_CLASS(CDatabase)
public:
    CDatabase() = default;
    ~CDatabase() override = default;

    // The kit's Init (): forgets the log and resets the bookkeeping.
    using Sdk::CDatabase::Init;
    // Forgets the log, closes the connection, clears m_bOpen, then the kit's release.
    void Release() override;
    // Init (log), then Open (path).
    virtual bool Init(const std::string& path, Sdk::CLog* log);
    // The kit's Init; then sets the log and clears m_bOpen.
    virtual bool Init(Sdk::CLog* log);

    // Opens the file with the game's settings ("Open database " + path in the
    // database's log). A path that fails as given is tried once more with its
    // bytes read as Latin-1 and written as UTF-8. On success m_strFileName is
    // the normalised path; on failure the database is closed and
    // m_strFileName keeps its previous value. A missing file is created.
    bool OpenFile(const std::string& path);
    // OpenFile; on success m_strFileName is the caller's text unchanged. On
    // failure the warning "Could not open DB file " + path.
    bool Open(const std::string& path);
    // Open (m_strFileName).
    bool Reopen();
    // A new private in-memory database; warning "Could not open :memory: file " on failure.
    bool OpenMemory();
    // Closes the connection and clears m_bOpen.
    bool Close();

    bool IsLoaded() const { return m_bOpen; }
    const std::string& GetFileName() const { return m_strFileName; }

    std::string m_strFileName;
    bool m_bOpen = false;
};

class CDatabaseMain : public CDatabase {
    SDK_DECLARE_CLASS(CDatabaseMain)
};

class CDatabaseCopy : public CDatabase {
    SDK_DECLARE_CLASS(CDatabaseCopy)
public:
    // False without a source; otherwise the path form with the source's file name.
    virtual bool InitCopy(const CDatabase* source, const std::string& destination, Sdk::CLog* log);
    // Prepares the database (kit Init, log, closed). When the destination is
    // missing, copies the source file to it (false when the source is missing
    // or the copy fails); an existing destination is used as it is, never
    // overwritten. Then opens the destination.
    virtual bool InitCopy(const std::string& source, const std::string& destination, Sdk::CLog* log);
};

// Attaches the file of a game database to a connection under an alias:
// "ATTACH DATABASE '<file>' AS <alias>". The destructor detaches
// ("DETACH DATABASE <alias>"). The aliases the game uses are "MainDB",
// "TeamDB" and "Championship"; an alias must be a plain SQL name.
class CDatabaseAttachment {
public:
    CDatabaseAttachment() = default;
    CDatabaseAttachment(Sdk::CDatabase* target, const CDatabase* attached, const std::string& alias) {
        Attach(target, attached, alias);
    }
    ~CDatabaseAttachment() { Detach(); }
    CDatabaseAttachment(const CDatabaseAttachment&) = delete;
    CDatabaseAttachment& operator=(const CDatabaseAttachment&) = delete;

    // Detaches a previous attachment first. The result of the ATTACH
    // statement; a failed ATTACH keeps the target, so the later DETACH is
    // tried (and fails the same way). A null attached database or an alias
    // that is not a plain name attaches nothing (false).
    bool Attach(Sdk::CDatabase* target, const CDatabase* attached, const std::string& alias);
    // The result of the DETACH statement; the target is forgotten either way.
    // False when nothing is attached.
    bool Detach();

    Sdk::CDatabase* GetTarget() const { return m_pTarget; }
    const std::string& GetAlias() const { return m_strAlias; }

private:
    Sdk::CDatabase* m_pTarget = nullptr;
    std::string m_strAlias;
};

// "BEGIN TRANSACTION" at construction, "COMMIT TRANSACTION" at End or at
// destruction; with the rollback flag a failed COMMIT is followed by
// "ROLLBACK TRANSACTION". Transactions do not nest on one connection: when
// this object's BEGIN fails (another transaction is open), End commits
// nothing and returns false, so the outer transaction is left alone.
class CDatabaseTransaction {
public:
    explicit CDatabaseTransaction(Sdk::CDatabase* database, bool rollbackOnFailure = false)
        : m_pDatabase(database), m_bRollbackOnFailure(rollbackOnFailure) {
        Begin();
    }
    ~CDatabaseTransaction() { End(); }
    CDatabaseTransaction(const CDatabaseTransaction&) = delete;
    CDatabaseTransaction& operator=(const CDatabaseTransaction&) = delete;

    // True when the BEGIN ran. Does nothing while this object's transaction is open.
    bool Begin();
    // Commits this object's transaction; true when the COMMIT ran. Later
    // calls (and the destructor) do nothing and return false.
    bool End();

    bool IsActive() const { return m_bActive; }

private:
    Sdk::CDatabase* m_pDatabase = nullptr;
    bool m_bRollbackOnFailure = false;
    bool m_bActive = false;
};

} // namespace KR

#pragma once
// KR::CDatabaseUser: a database of data the player creates or changes
// (coaches, teams, races, rule sets, championships, campaigns, saved matches,
// replays). Its tables are created from the schema of a source database (the
// main content database) and filled with the source rows that a table filter
// selects (DatabaseUserFilter.h). The same copy step upgrades an existing
// file: it creates and fills only the tables the file does not have yet and
// never touches the others.
//
// Each initialisation first runs the kit's Init, sets the log, clears
// m_bOpen, makes the log the current log, and writes everything inside the
// log block "Init database".

#include <functional>
#include <string>

#include "game/DB/Database.h"
#include "game/DB/DatabaseUserFilter.h"

namespace KR {

class CDatabaseUser : public CDatabase {
    SDK_DECLARE_CLASS(CDatabaseUser)
public:
    // Opens an existing file. With mustExist a missing file fails ("Could not
    // find DB file " + path) and, with checkTimestamp, a file obsolete against
    // the source's file fails ("Obsolete database found " + path; the caller
    // then rebuilds it). Without mustExist a missing file is created. With a
    // source, the tables of the filter that the file lacks are added.
    virtual bool InitExisting(CDatabase* source, const std::string& path, const CDatabaseUserTablesFilter* filter,
                              Sdk::CLog* log, bool checkTimestamp, bool mustExist);
    // A new in-memory database made from the source through the filter.
    virtual bool InitMemory(CDatabase* source, const CDatabaseUserTablesFilter* filter, Sdk::CLog* log);
    // Rebuilds the file from scratch: exactly what the filter copies from the
    // source, nothing of the old contents. The new database is written to
    // path + ".tmp" and only a complete one replaces the file (in one
    // rename), so a failed or interrupted rebuild leaves the old file as it
    // was. A ".tmp" file found beside the file is the leftover of an
    // interrupted rebuild and is deleted first.
    virtual bool InitRebuild(CDatabase* source, const std::string& path, const CDatabaseUserTablesFilter* filter,
                             Sdk::CLog* log);
    // InitRebuild with a last step: once the filter's tables are copied, the
    // fill step writes the rest of the new database (this object, open on the
    // ".tmp" file). Only when it answers true does the new file replace the
    // old one; otherwise the old file stays as it was and the result is false.
    using TFillStep = std::function<bool(CDatabaseUser& database)>;
    bool InitRebuildFilled(CDatabase* source, const std::string& path, const CDatabaseUserTablesFilter* filter,
                           Sdk::CLog* log, const TFillStep& fill);

    // The copy step: creates the filter's target tables that this database
    // lacks (from the source's CREATE statements, renamed to the target) and
    // fills each created table with the source rows of its rule. All or
    // nothing: when any step fails, the tables created by this call are
    // dropped again, so a later call starts afresh. A null filter runs only
    // the transaction and attachment statements. Table names of the rules
    // must be plain SQL names.
    bool CopyTables(CDatabase* source, const CDatabaseUserTablesFilter* filter);

private:
    bool PrepareInit(Sdk::CLog* log);
    void DropTables(const std::vector<std::string>& tables);
};

// A user file is obsolete when it exists with size 0, or when its last-write
// time (whole seconds; 0 for a missing file) is not strictly later than the
// reference file's (0 for a missing file).
bool IsDatabaseFileObsolete(const std::string& userFile, const std::string& referenceFile);

} // namespace KR

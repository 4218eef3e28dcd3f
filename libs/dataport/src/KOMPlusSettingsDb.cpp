// Several changes of the store as one write: the device access tables save
// all their edited tables at once, so that a failure half-way leaves every
// table as it was.
#include "dataport/KOMPlus.h"

#include "corelib/QVLastError.h"
#include "topostore/WorkspaceDb.h"

struct KOMPlusTogether {
    static WorkspaceDb* Db(KOMPlus& s) { return s.m_db; }
};

bool KOMPlus::SaveTogether(const std::function<bool()>& work) {
    WorkspaceDb* db = KOMPlusTogether::Db(*this);
    if (!db)
        return SetQVErrorFalse("No workspace is open.");
    WorkspaceDb::Transaction t(*db);
    if (!t.began())
        return false;
    if (!work())
        return false; // the transaction rolls back every change of work
    return t.commit();
}

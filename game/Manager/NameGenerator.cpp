#include "game/Manager/NameGenerator.h"

#include "Sdk/Common/Log.h"
#include "game/DB/DatabaseSet.h"

namespace KR {

CNameGenerator::CNameGenerator() = default;
CNameGenerator::~CNameGenerator() = default;

bool CNameGenerator::Init(const Sdk::CDataTree* /*node*/) {
    const CDatabaseSet* set = GetServices().m_pDatabaseSet;
    const CDatabase* main = set ? set->GetMain() : nullptr;
    if (!main || main->GetHandle() == nullptr) {
        SDK_LOG(GetServices().m_pLog).WriteLine("Main DB is not loaded!");
        return false;
    }
    return true;
}

void CNameGenerator::Release() {}

} // namespace KR

#include "game/Manager/ManagerCharacter.h"

namespace KR {

CManagerCharacter::CManagerCharacter() = default;
CManagerCharacter::~CManagerCharacter() = default;

bool CManagerCharacter::Init(const Sdk::CDataTree* /*node*/) { return true; }

void CManagerCharacter::Release() {
    for (TRowList& list : m_aLists) list.clear();
}

} // namespace KR

// The character manager's debug script commands "MgrCharacterAddCasualty"
// (player, casualty kind) and "MgrCharacterAddExperience" (player, points).
// Both work on the current competition's database (the championship
// manager's) and exist in debug mode only.

#include "Sdk/Utility/Random.h"
#include "game/DB/Schema.h"
#include "game/Manager/ManagerCharacter.h"
#include "game/Manager/ManagerChampionship.h"
#include "game/Manager/ManagerScript.h"

namespace KR {

namespace {

using TCharacterScript = TManagerScriptInstance<CManagerCharacter>;

int CharacterScriptAddCasualty(lua_State*) {
    const int32_t player = ManagerScriptIntArg();
    const int32_t casualty = ManagerScriptIntArg();
    if (CManagerCharacter* characters = TCharacterScript::Get()) characters->AddCasualtyFromScript(player, casualty);
    return ManagerScriptDone();
}

int CharacterScriptAddExperience(lua_State*) {
    const int32_t player = ManagerScriptIntArg();
    const int32_t experience = ManagerScriptIntArg();
    if (CManagerCharacter* characters = TCharacterScript::Get()) characters->AddExperience(player, experience);
    return ManagerScriptDone();
}

} // namespace

void CManagerCharacter::RegisterDebugScriptCommands() {
    const CManagerGameLink* game = GetServices().m_pGame;
    if (!game || !game->IsDebug()) return;
    TCharacterScript::Set(this);
    RegisterManagerScriptFunction("MgrCharacterAddCasualty", CharacterScriptAddCasualty);
    RegisterManagerScriptFunction("MgrCharacterAddExperience", CharacterScriptAddExperience);
}

void CManagerCharacter::UnregisterDebugScriptCommands() { TCharacterScript::Clear(this); }

CDatabase* CManagerCharacter::GetCompetitionDatabase() const {
    return m_pNegotiationChampionship ? m_pNegotiationChampionship->GetDatabase() : nullptr;
}

bool CManagerCharacter::AddCasualtyFromScript(int32_t playerId, int32_t casualtyTypeId) {
    return AddCasualty(playerId, casualtyTypeId, GetCompetitionDatabase(), nullptr);
}

bool CManagerCharacter::AddExperience(int32_t playerId, int32_t experience) {
    CDatabase* database = GetCompetitionDatabase();
    CDBRow player(DBColumnCount_Player_Listing);
    if (!LoadPlayerById(playerId, database, &player)) return false;
    const int32_t oldLevelId = player.GetInt(DBColumn_idPlayer_Levels_17());
    CDBRow oldLevel(DBColumnCount_Player_Levels), newLevel(DBColumnCount_Player_Levels);
    GetPlayerLevelRow(&oldLevelId, &oldLevel);
    const int32_t total = player.GetInt(DBColumn_iExperience_18()) + experience;
    // Past the last level's bound the player stays at the highest level.
    if (!GetPlayerLevelRowForExperience(static_cast<uint32_t>(total < 0 ? 0 : total), &newLevel)) {
        const int32_t highest = GetTopPlayerLevelId().GetInt32();
        GetPlayerLevelRow(&highest, &newLevel);
    }
    const int32_t newLevelId = newLevel.GetInt(DBColumn_ID_0());
    player.SetInt(DBColumn_iExperience_18(), total);
    if (newLevelId != 0) player.SetInt(DBColumn_idPlayer_Levels_17(), newLevelId);
    if (newLevelId != 0 && newLevelId != oldLevelId) {
        const int32_t gained = newLevel.GetIntAt(3) - oldLevel.GetIntAt(3);
        Sdk::CRandomGenerator& random = *GetUnsyncRandom();
        for (int32_t i = 0; i < gained; ++i) {
            const uint8_t first = static_cast<uint8_t>(static_cast<uint32_t>(random.NextInt()) % 6 + 1);
            const uint8_t second = static_cast<uint8_t>(static_cast<uint32_t>(random.NextInt()) % 6 + 1);
            AddLevelUpRoll(first, second, &player);
        }
    }
    return UpdatePlayer(player, database);
}

} // namespace KR

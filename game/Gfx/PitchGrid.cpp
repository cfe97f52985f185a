#include "game/Gfx/PitchGrid.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "Gfx/CellSpawner.h"
#include "Gfx/Renderer.h"
#include "game/Gfx/Renderer.h"
#include "engine3d/main/PrNode.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/File/FileSystem.h"
#include "Sdk/Script/ScriptLua.h"
#include "game/App/Game.h"
#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/PlayerTeam/ActorPlayerTeam.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/Cell.h"
#include "game/Gfx/SceneMath.h"

namespace KR {

const char* const CCellDisplay::kStateNames[kStateCount] = {
    "CharacterBallCarrier", "CharacterCatchedByReferre", "CharacterDead", "CharacterKO",
    "CharacterPlacementDestInvalid", "CharacterPlacementDestValid", "CharacterPushChoices",
    "CharacterPushChoicesHint", "CharacterStunned", "CharacterTargetOk", "CloserToEngageBallCharacter", "Cursor",
    "Empty", "EngagementBallDestination", "Grid", "Kickoff", "MouseOverBall", "MouseOverChar", "MouseOverCharSel",
    "SelectedCharacter", "TTAllowedMove", "TTCharacterAlreadyUsed", "TTCharacterAssist", "TTCharacterNotUsed",
    "TTGoingForIt", "TTLastWaypoint", "TTOpponent", "TTOpponentAllowedMove", "TTOpponentAssist",
    "TTOpponentGoingForIt", "TTTeamMember", "TTWaypoint", "TTWaypointGoingForIt", "TTWaypointLeap",
    "TTWaypointTackle", "TackleZone"};

namespace {

// "GridSetOrigin" (x, y): the current game renderer's cell window centred on
// that cell (arguments that are no numbers count 0).
int LuaCellGridSetOrigin(lua_State*) {
    Sdk::CScriptLua* script = Sdk::CScriptLua::GetCurrent();
    if (script == nullptr) return 1;
    const auto x = static_cast<int32_t>(script->GetNumberArg(0));
    const auto y = static_cast<int32_t>(script->GetNumberArg(0));
    CRenderer* renderer = CRenderer::GetCurrent();
    if (CCellDisplay* cells = renderer != nullptr ? renderer->GetCellDisplay() : nullptr)
        cells->SetCentre(static_cast<uint8_t>(x), static_cast<uint8_t>(y));
    return 1;
}

} // namespace

CCellDisplay::CCellDisplay() : m_decals(static_cast<size_t>(GetFieldCellCount()), kNoDecal) {
    ResetGrids();
    if (Sdk::CScriptLua* script = Sdk::CScriptLua::GetCurrent())
        script->RegisterFunction("GridSetOrigin", &LuaCellGridSetOrigin);
}

CCellDisplay::~CCellDisplay() = default;

// ---------------------------------------------------------------- decals

size_t CCellDisplay::Index(uint8_t x, uint8_t y) const {
    const int column = std::min<int>(x, GetFieldCellCountX() - 1);
    const int row = std::min<int>(y, GetFieldCellCountY() - 1);
    return static_cast<size_t>(row * GetFieldCellCountX() + column);
}

void CCellDisplay::ShowCellDecal(uint8_t x, uint8_t y, int32_t kind) {
    if (kind < 0 || kind >= kDecalKindCount) return;
    ++m_uRequests;
    m_decals[Index(x, y)] = kind == kDecalEmpty ? kNoDecal : kind;
}

int32_t CCellDisplay::GetCellDecal(uint8_t x, uint8_t y) const {
    return m_decals[Index(x, y)];
}

// ---------------------------------------------------------------- grids

void CCellDisplay::ResetGrids() {
    const size_t countX = static_cast<size_t>(GetFieldCellCountX());
    const size_t countY = static_cast<size_t>(GetFieldCellCountY());
    for (StateGrid* grid : {&m_shown, &m_wanted, &m_base}) {
        grid->assign(countX, std::vector<int32_t>(countY, kStateEmpty));
    }
}

int32_t CCellDisplay::Read(const StateGrid& grid, uint32_t x, uint32_t y) {
    if (x >= grid.size() || y >= grid[x].size()) return kStateEmpty;
    return grid[x][y];
}

const float* CCellDisplay::GetTileRecord(int32_t state) const {
    if (state < 0 || state >= kStateCount || !m_tiles[static_cast<size_t>(state)]) return nullptr;
    return m_tiles[static_cast<size_t>(state)]->data();
}

void CCellDisplay::SetTileRecord(int32_t state, float u, float v) {
    if (state < 0 || state >= kStateCount) return;
    m_tiles[static_cast<size_t>(state)] = std::make_unique<std::array<float, 2>>(std::array<float, 2>{u, v});
}

void CCellDisplay::SetTileWindow(std::unique_ptr<Gfx::CCellSpawner> window) {
    if (m_pTileWindow) m_pTileWindow->Clear();
    m_pTileWindow = std::move(window);
}

bool CCellDisplay::Configure(Gfx::CRenderer* renderer, const Sdk::CDataTree* cellsNode) {
    m_pRenderer = renderer;
    for (auto& tile : m_tiles) tile.reset();
    m_fTileSize = 0.25f;
    m_uViewWidth = 25;
    m_uViewHeight = 25;
    if (cellsNode != nullptr) {
        m_uViewWidth = static_cast<uint8_t>(cellsNode->GetChildUInt("ViewWidth", 25));
        m_uViewHeight = static_cast<uint8_t>(cellsNode->GetChildUInt("ViewHeight", 25));
        if (m_uViewWidth % 2 == 0) ++m_uViewWidth;
        if (m_uViewHeight % 2 == 0) ++m_uViewHeight;
        const float gridSize = cellsNode->GetChildFloat("DefaultGridSize", 4.0f);
        m_fTileSize = gridSize != 0.0f ? 1.0f / gridSize : 0.25f;
        const Sdk::CDataTree* templates = cellsNode->FindChild("Templates");
        const Sdk::CDataTree* types = cellsNode->FindChild("Types");
        if (templates != nullptr && types != nullptr) {
            std::map<std::string, std::array<float, 2>> byName;
            for (size_t i = 0; i < templates->GetChildCount(); ++i) {
                const Sdk::CDataTree* entry = templates->GetChild(i);
                const Sdk::CFloatPair pair = templates->GetChildFloatPair(entry->GetName());
                float u = pair.first;
                float v = pair.second;
                if (u >= 1.0f) u = std::floor(u) * m_fTileSize;
                if (v >= 1.0f) v = std::floor(v) * m_fTileSize;
                byName.emplace(entry->GetName(), std::array<float, 2>{u, v});
            }
            for (int32_t state = 0; state < kStateCount; ++state) {
                const Sdk::CDataTree* type = types->FindChild(kStateNames[state]);
                if (type == nullptr) continue;
                const auto found = byName.find(type->GetValueString());
                if (found != byName.end()) SetTileRecord(state, found->second[0], found->second[1]);
            }
        }
    }
    return Rebuild();
}

void CCellDisplay::Resize(StateGrid& grid, uint8_t width, uint8_t height) {
    grid.clear();
    grid.insert(grid.end(), width, std::vector<int32_t>(height, kStateEmpty));
}

bool CCellDisplay::Rebuild() {
    const auto width = static_cast<uint8_t>(GetFieldCellCountX());
    const auto height = static_cast<uint8_t>(GetFieldCellCountY());
    for (StateGrid* grid : {&m_shown, &m_wanted, &m_base}) Resize(*grid, width, height);
    SetTileWindow(nullptr);
    // Cell (0, 0) placed so that the grid is centred on the scene origin.
    m_afOrigin[0] = 100.0f * (1.0f - static_cast<float>(width));
    m_afOrigin[1] = 100.0f * (1.0f - static_cast<float>(height));
    m_afOrigin[2] = 0.0f;
    m_afCellSize[0] = 200.0f;
    m_afCellSize[1] = 200.0f;
    m_afCellSize[2] = 10.0f;
    if (m_pRenderer == nullptr) return true;
    auto window = std::make_unique<Gfx::CCellSpawner>();
    Gfx::CCellSpawnerInit init;
    init.m_pRenderer = m_pRenderer;
    init.m_usWidth = m_uViewWidth;
    init.m_usHeight = m_uViewHeight;
    init.m_iRows = width;
    init.m_iColumns = height;
    // The model through the game's file system, else the game renderer's
    // data files (a renderer started without the game).
    CGame* game = CGame::GetInstance();
    const Sdk::CFileSystem* files = game != nullptr ? game->GetFileSystem() : nullptr;
    if (files == nullptr) {
        if (auto* gameRenderer = dynamic_cast<CRenderer*>(m_pRenderer)) files = gameRenderer->GetDataFileSystem();
    }
    init.m_strModel = files != nullptr ? files->Resolve(kCellModel) : std::string(kCellModel);
    init.m_pOrigin = m_afOrigin;
    init.m_pCellSize = m_afCellSize;
    init.m_fTileSize = m_fTileSize;
    if (!window->Init(init)) return false;
    m_pTileWindow = std::move(window);
    return true;
}

void CCellDisplay::Refresh(bool applyNow) {
    CActorGame* game = CActorGame::GetCurrent();
    CActorMatch* match = game != nullptr ? game->GetMatchActor() : nullptr;
    if (match == nullptr || !match->GetCellGrid().IsBuilt()) return;
    bool human[2] = {false, false};
    bool players = false;
    for (size_t side = 0; side < 2; ++side) {
        CActorTeam* team = game->GetTeam(side);
        if (team == nullptr) continue;
        players = players || !team->GetCharacters().empty();
        human[side] = dynamic_cast<CActorPlayerTeamHuman*>(team->GetPlayerTeam()) != nullptr;
    }
    if (!players) return;
    for (uint32_t x = 0; x < m_wanted.size(); ++x) {
        for (uint32_t y = 0; y < m_wanted[x].size(); ++y) {
            if (m_wanted[x][y] != m_base[x][y]) continue;
            const CCell* cell = match->GetCellGrid().GetCell(static_cast<uint8_t>(x), static_cast<uint8_t>(y));
            if (cell == nullptr) continue;
            int32_t code = kStateGrid;
            if (IMatchCharacter* occupant = cell->GetOccupant()) {
                const auto* character = dynamic_cast<const CActorCharacter*>(occupant);
                const bool canAct = character != nullptr && character->IsBlitzPossible();
                const int side = occupant->GetTeamIndex();
                if ((side == 0 && human[0]) || (side == 1 && human[1]))
                    code = canAct ? kStateTeamNotUsed : kStateTeamAlreadyUsed;
                else
                    code = canAct ? kStateOpponent : kStateOpponentAllowedMove;
            } else if ((human[0] && cell->GetTackleZones(1) != 0) || (human[1] && cell->GetTackleZones(0) != 0)) {
                code = kStateTackleZone;
            }
            if (applyNow)
                ApplyState(code, x, y);
            m_wanted[x][y] = code;
        }
    }
}

// ---------------------------------------------------------------- states

void CCellDisplay::SetState(int32_t state, uint32_t x, uint32_t y) {
    // The state table has 36 records: larger states would show garbage.
    if (state < 0 || state >= kStateCount) return;
    if (x >= m_wanted.size() || y >= m_wanted[x].size()) return;
    m_wanted[x][y] = state;
}

void CCellDisplay::SetBaseState(int32_t state, uint32_t x, uint32_t y) {
    if (state < 0 || state >= kStateCount) return;
    if (x >= m_base.size() || y >= m_base[x].size()) return;
    m_base[x][y] = state;
}

void CCellDisplay::SetStateAtCell(const CCell& cell, int32_t state) {
    SetState(state, cell.GetX(), cell.GetY());
}

void CCellDisplay::SetStateAtCellIfAny(const CCell* cell, int32_t state) {
    if (cell != nullptr) SetStateAtCell(*cell, state);
}

void CCellDisplay::SetStateForCharacter(const CActorCharacter* character, int32_t state) {
    if (character != nullptr) SetStateAtCellIfAny(character->GetCell(), state);
}

void CCellDisplay::SetStateForBall(const CActorBall* ball, int32_t state) {
    if (ball != nullptr) SetStateAtCellIfAny(ball->GetCell(), state);
}

void CCellDisplay::ShowTile(int32_t state, uint32_t x, uint32_t y) {
    if (!m_pTileWindow) return;
    const float* record = state == kStateEmpty ? nullptr : GetTileRecord(state);
    m_pTileWindow->SetCell(record, static_cast<uint8_t>(x), static_cast<uint8_t>(y));
}

bool CCellDisplay::Update() {
    for (uint32_t x = 0; x < m_wanted.size(); ++x) {
        for (uint32_t y = 0; y < m_wanted[x].size(); ++y) {
            const int32_t wanted = m_wanted[x][y];
            if (wanted != m_shown[x][y] && GetTileRecord(wanted) != nullptr) ShowTile(wanted, x, y);
            m_shown[x][y] = wanted;
            m_wanted[x][y] = m_base[x][y];
        }
    }
    return true;
}

bool CCellDisplay::ApplyState(int32_t state, uint32_t x, uint32_t y) {
    if (GetTileRecord(state) == nullptr) return false;
    ShowTile(state, x, y);
    return true;
}

void CCellDisplay::SetCentre(uint8_t x, uint8_t y) {
    if (m_pTileWindow) m_pTileWindow->SetCentre(x, y);
}

PrNode* CCellDisplay::GetRootNode() const {
    return m_pTileWindow ? dynamic_cast<PrNode*>(m_pTileWindow->GetModelRoot()) : nullptr;
}

void CCellDisplay::Release() {
    const bool clear = GetTileRecord(kStateEmpty) != nullptr;
    for (uint32_t x = 0; x < m_shown.size(); ++x) {
        for (uint32_t y = 0; y < m_shown[x].size(); ++y) {
            m_shown[x][y] = m_wanted[x][y] = m_base[x][y] = kStateEmpty;
            if (clear && m_pTileWindow) m_pTileWindow->SetCell(nullptr, static_cast<uint8_t>(x), static_cast<uint8_t>(y));
        }
    }
    for (auto& tile : m_tiles) tile.reset();
    if (m_pTileWindow) {
        m_pTileWindow->Clear();
        m_pTileWindow.reset();
    }
}

} // namespace KR

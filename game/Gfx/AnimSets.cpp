// The animation sets of the characters and their trace labels.
#include <algorithm>
#include <iterator>

#include "game/Gfx/AnimManager.h"

namespace KR {

CAnimSet::CAnimSet(std::initializer_list<std::pair<int32_t, int32_t>> variants) {
    for (const auto& [sequence, duration] : variants) {
        m_aSequenceIds.push_back(sequence);
        m_aDurations.push_back(duration);
    }
    if (!m_aDurations.empty()) m_iMinDuration = *std::min_element(m_aDurations.begin(), m_aDurations.end());
}

namespace AnimSets {
const CAnimSet Box{{67, 1000}, {68, 1000}};
const CAnimSet BoxGroundB{{69, 2000}};
const CAnimSet BoxGroundF{{60, 2000}};
const CAnimSet Breathing{{0, 2000}};
const CAnimSet Call{{28, 1000}};
const CAnimSet Catch{{18, 500}};
const CAnimSet CrushGround{{53, 2000}};
const CAnimSet Dodge{{54, 1000}};
const CAnimSet FallBtoF{{50, 2000}};
const CAnimSet FallCrushB{{38, 1333}};
const CAnimSet FallCrushF{{37, 1333}};
const CAnimSet FallFtoB{{51, 2000}};
const CAnimSet FallPushB{{36, 1333}};
const CAnimSet FallPushF{{35, 1333}};
const CAnimSet GobInHand{{73, 1000}};
const CAnimSet GobTaken{{72, 1166}};
const CAnimSet HandOff{{17, 500}};
const CAnimSet HandOnGob{{73, 1000}};
const CAnimSet Hit{{29, 1000}, {30, 1000}, {31, 1000}};
const CAnimSet HitCrush{{33, 1333}};
const CAnimSet HitCrushFallB{{70, 1333}};
const CAnimSet HitCrushFallF{{71, 1333}};
const CAnimSet HitPush{{32, 1333}};
const CAnimSet Injury{{59, 2000}};
const CAnimSet Intercept{{23, 766}};
const CAnimSet Jump{{56, 2000}};
const CAnimSet JumpBad_B{{57, 2000}};
const CAnimSet JumpBad_F{{58, 2000}};
const CAnimSet KickGround{{52, 2000}};
const CAnimSet KickOff{{66, 3333}};
const CAnimSet Pass{{27, 1333}};
const CAnimSet Pick{{26, 666}};
const CAnimSet Push{{39, 1000}};
const CAnimSet RunCatchB{{19, 1000}};
const CAnimSet RunCatchF{{22, 1000}};
const CAnimSet RunCatchL{{20, 1000}};
const CAnimSet RunCatchR{{21, 1000}};
const CAnimSet RunDodge{{55, 1000}};
const CAnimSet RunFallB_B{{43, 1000}};
const CAnimSet RunFallB_F{{42, 1000}};
const CAnimSet RunFallF_B{{41, 1000}};
const CAnimSet RunFallF_F{{40, 1000}};
const CAnimSet RunFallL_B{{47, 1000}};
const CAnimSet RunFallL_F{{46, 1000}};
const CAnimSet RunFallR_B{{45, 1000}};
const CAnimSet RunFallR_F{{44, 1000}};
const CAnimSet RunIntercept{{24, 1000}};
const CAnimSet RunPick{{25, 1000}};
const CAnimSet RunTacle{{34, 1000}};
const CAnimSet RunWithBall{{7, 1000}};
const CAnimSet RunWithoutBall{{6, 1000}};
const CAnimSet StandBy{{62, 2000}};
const CAnimSet StandUp{{61, 2000}};
const CAnimSet Sub{{63, 3000}, {64, 3000}};
const CAnimSet BigGuyEat{{75, 2000}};
const CAnimSet TakingGob{{72, 1166}};
const CAnimSet ThrowingGob{{74, 1000}};
const CAnimSet TouchDown{{65, 5000}};
const CAnimSet TurnL90{{16, 666}};
const CAnimSet TurnR90{{15, 666}};
const CAnimSet Wait{{1, 1500}, {2, 1333}, {3, 1666}, {4, 1666}, {5, 3000}};
const CAnimSet WaitFallB{{48, 2000}};
const CAnimSet WaitFallF{{49, 2000}};
const CAnimSet Walk{{14, 2000}};
const CAnimSet MenuIdle{{0, 1666}};
} // namespace AnimSets

namespace {

struct SAnimSetLabel {
    const CAnimSet* pSet;
    const char* szLabel;
};

// The labelled sets in the order of the trace table.
const SAnimSetLabel kAnimSetLabels[] = {
    {&AnimSets::Box, "Box"},
    {&AnimSets::BoxGroundB, "BoxGroundB"},
    {&AnimSets::BoxGroundF, "BoxGroundF"},
    {&AnimSets::Breathing, "Breathing"},
    {&AnimSets::Call, "Call"},
    {&AnimSets::Catch, "Catch"},
    {&AnimSets::CrushGround, "CrushGround"},
    {&AnimSets::Dodge, "Dodge"},
    {&AnimSets::FallBtoF, "FallBtoF"},
    {&AnimSets::FallCrushB, "FallCrushB"},
    {&AnimSets::FallCrushF, "FallCrushF"},
    {&AnimSets::FallFtoB, "FallFtoB"},
    {&AnimSets::FallPushB, "FallPushB"},
    {&AnimSets::FallPushF, "FallPushF"},
    {&AnimSets::GobInHand, "GobInHand"},
    {&AnimSets::GobTaken, "GobTaken"},
    {&AnimSets::HandOff, "HandOff"},
    {&AnimSets::HandOnGob, "HandOnGob"},
    {&AnimSets::Hit, "Hit"},
    {&AnimSets::HitCrush, "HitCrush"},
    {&AnimSets::HitCrushFallB, "HitCrushFallB"},
    {&AnimSets::HitCrushFallF, "HitCrushFallF"},
    {&AnimSets::HitPush, "HitPush"},
    {&AnimSets::Injury, "Injury"},
    {&AnimSets::Intercept, "Intercept"},
    {&AnimSets::Jump, "Jump"},
    {&AnimSets::JumpBad_B, "JumpBad_B"},
    {&AnimSets::JumpBad_F, "JumpBad_F"},
    {&AnimSets::KickGround, "KickGround"},
    {&AnimSets::KickOff, "KickOff"},
    {&AnimSets::Pass, "Pass"},
    {&AnimSets::Pick, "Pick"},
    {&AnimSets::Push, "Push"},
    {&AnimSets::RunCatchB, "RunCatchB"},
    {&AnimSets::RunCatchF, "RunCatchF"},
    {&AnimSets::RunCatchL, "RunCatchL"},
    {&AnimSets::RunCatchR, "RunCatchR"},
    {&AnimSets::RunDodge, "RunDodge"},
    {&AnimSets::RunFallB_B, "RunFallB_B"},
    {&AnimSets::RunFallB_F, "RunFallB_F"},
    {&AnimSets::RunFallF_B, "RunFallF_B"},
    {&AnimSets::RunFallF_F, "RunFallF_F"},
    {&AnimSets::RunFallL_B, "RunFallL_B"},
    {&AnimSets::RunFallL_F, "RunFallL_F"},
    {&AnimSets::RunFallR_B, "RunFallR_B"},
    {&AnimSets::RunFallR_F, "RunFallR_F"},
    {&AnimSets::RunIntercept, "RunIntercept"},
    {&AnimSets::RunPick, "RunPick"},
    {&AnimSets::RunTacle, "RunTacle"},
    {&AnimSets::RunWithBall, "RunWithBall"},
    {&AnimSets::RunWithoutBall, "RunWithoutBall"},
    {&AnimSets::StandBy, "StandBy"},
    {&AnimSets::StandUp, "StandUp"},
    {&AnimSets::Sub, "Sub"},
    {&AnimSets::BigGuyEat, "BigGuyEat"},
    {&AnimSets::TakingGob, "TakingGob"},
    {&AnimSets::ThrowingGob, "ThrowingGob"},
    {&AnimSets::TouchDown, "TouchDown"},
    {&AnimSets::TurnL90, "TurnL90"},
    {&AnimSets::TurnR90, "TurnR90"},
    {&AnimSets::Wait, "Wait"},
    {&AnimSets::WaitFallB, "WaitFallB"},
    {&AnimSets::WaitFallF, "WaitFallF"},
    {&AnimSets::Walk, "Walk"},
};

} // namespace

const char* GetAnimSetLabel(const CAnimSet* set) {
    for (const SAnimSetLabel& entry : kAnimSetLabels) {
        if (entry.pSet == set) return entry.szLabel;
    }
    return "";
}

const CAnimSet* FindAnimSet(const std::string& label) {
    for (const SAnimSetLabel& entry : kAnimSetLabels) {
        if (label == entry.szLabel) return entry.pSet;
    }
    return nullptr;
}

size_t GetAnimSetCount() { return std::size(kAnimSetLabels); }

} // namespace KR

// The match scene's class descriptors, class tests, column constants, value
// arrays and id lists.
#include <gtest/gtest.h>

#include "Sdk/3d/3DRenderer.h"
#include "Sdk/App/Actor.h"
#include "Sdk/App/StateMachine/StateMachine.h"
#include "Sdk/Common/Signal.h"
#include "game/DB/Schema.h"
#include "game/DB/ValueArray.h"
#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Game/StateGame.h"
#include "game/Game/Actors/Gui/ActorGui.h"
#include "game/Game/Actors/PlayerTeam/ActorPlayerTeam.h"
#include "game/Gfx/3DRenderer.h"

TEST(SceneClassDesc, NamesAndBases) {
    struct Case {
        const Sdk::CClassDesc& desc;
        const char* name;
        const Sdk::CClassDesc* base;
    };
    const Case cases[] = {
        {KR::CState::GetClassDesc(), "CState", &Sdk::CState::GetClassDesc()},
        {KR::CStateGui::GetClassDesc(), "CStateGui", &KR::CState::GetClassDesc()},
        {KR::CStateGuiMenus::GetClassDesc(), "CStateGuiMenus", &KR::CStateGui::GetClassDesc()},
        {KR::CStateGame::GetClassDesc(), "CStateGame", &KR::CState::GetClassDesc()},
        {KR::CStateGameVideo::GetClassDesc(), "CStateGameVideo", &KR::CStateGame::GetClassDesc()},
        {KR::CStateGuiMatchPlayBase::GetClassDesc(), "CStateGuiMatchPlayBase", &KR::CStateGuiMenus::GetClassDesc()},
        {KR::CActorCharacter::GetClassDesc(), "CActorCharacter", &KR::CActor::GetClassDesc()},
        {KR::CActorBall::GetClassDesc(), "CActorBall", &KR::CActor::GetClassDesc()},
        {KR::CActorPlayerTeamHuman::GetClassDesc(), "CActorPlayerTeamHuman", &KR::CActorPlayerTeam::GetClassDesc()},
        {KR::C3DRenderer::GetClassDesc(), "C3DRenderer", &Sdk::Gb::C3DRenderer::GetClassDesc()},
        {Sdk::Gb::C3DRendererInit::GetClassDesc(), "C3DRendererInit", &Sdk::C3DRendererInit::GetClassDesc()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.desc.GetName(), c.name);
        EXPECT_EQ(c.desc.GetBase(0), c.base) << c.name;
        EXPECT_EQ(c.desc.GetBase(1), nullptr) << c.name;
    }
    const Sdk::CClassDesc& editor = KR::Win32::CStateGuiMenuEditorCreateAPlayer::GetClassDesc();
    EXPECT_EQ(editor.GetName(), "CStateGuiMenuEditorCreateAPlayer");
    EXPECT_EQ(editor.GetBase(0), &KR::CStateGuiMenus::GetClassDesc());
    EXPECT_EQ(editor.GetBase(1), &Sdk::CStateMachine::GetClassDesc());
}

TEST(SceneClassDesc, KindTestsWalkTheBases) {
    EXPECT_FALSE(KR::CActorCharacter::GetClassDesc().IsKindOf(KR::CActorBall::GetClassDesc()));
    EXPECT_TRUE(KR::CActorCharacter::GetClassDesc().IsKindOf(KR::CActorCharacter::GetClassDesc()));
    EXPECT_FALSE(Sdk::CActor::GetClassDesc().IsKindOf(KR::CActorCharacter::GetClassDesc()));
    for (const Sdk::CClassDesc* desc : {&KR::CActorCharacter::GetClassDesc(), &KR::CActorBall::GetClassDesc(),
                                        &KR::CActorPlayerTeamHuman::GetClassDesc()}) {
        EXPECT_TRUE(desc->IsKindOf(KR::CActor::GetClassDesc())) << desc->GetName();
    }
    EXPECT_FALSE(Sdk::CActor::GetClassDesc().IsKindOf(KR::CActor::GetClassDesc()));
    // Three descriptors named "C3DRenderer", told apart by identity.
    EXPECT_NE(&KR::C3DRenderer::GetClassDesc(), &Sdk::Gb::C3DRenderer::GetClassDesc());
    EXPECT_NE(&Sdk::Gb::C3DRenderer::GetClassDesc(), &Sdk::C3DRenderer::GetClassDesc());
    EXPECT_TRUE(KR::C3DRenderer::GetClassDesc().IsKindOf(Sdk::C3DRenderer::GetClassDesc()));
    // The menu machine state is a menu state, a GUI state and a machine.
    const Sdk::CClassDesc& editor = KR::Win32::CStateGuiMenuEditorCreateAPlayer::GetClassDesc();
    EXPECT_TRUE(editor.IsKindOf(KR::CState::GetClassDesc()));
    EXPECT_TRUE(editor.IsKindOf(Sdk::CStateMachine::GetClassDesc()));
    EXPECT_TRUE(KR::CStateGuiMatchPlayBase::GetClassDesc().IsKindOf(KR::CStateGui::GetClassDesc()));
}

TEST(SceneClassDesc, ColumnsValueArraysAndIdLists) {
    EXPECT_EQ(KR::DBColumn_DATA_CONSTANT_1(), KR::CDBColumn("DATA_CONSTANT", 1));
    EXPECT_EQ(KR::DBColumn_idSkill_Categories_4(), KR::CDBColumn("idSkill_Categories", 4));
    EXPECT_EQ(KR::DBColumn_bEquipment_34(), KR::CDBColumn("bEquipment", 34));
    EXPECT_EQ(KR::DBTable_Rule_Listing(), "Rule_Listing");

    KR::CValueArray46 source;
    KR::CValueArray46 target;
    ASSERT_EQ(source.size(), 46u);
    source[0] = Sdk::CAny(7);
    source[45] = Sdk::CAny(std::string("last"));
    EXPECT_EQ(&target.Copy(source), &target);
    EXPECT_EQ(target[0].GetInt32(), 7);
    EXPECT_EQ(KR::CValueArray13().size(), 13u);
    EXPECT_EQ(KR::CValueArray20().size(), 20u);

    Sdk::CIDList<int> first;
    Sdk::CIDList<int> second;
    EXPECT_EQ(static_cast<uint16_t>(first.GetListId() + 1), second.GetListId());
}

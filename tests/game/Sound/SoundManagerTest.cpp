#include "game/Sound/SoundManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Sdk/Data/DataTree.h"
#include "game/Sound/SoundManagerDummy.h"

namespace {

TEST(SoundManager, InitFailsWithoutSoundSoTheGameKeepsTheSilentManager) {
    const char* configurations[] = {nullptr, "<Sound/>", "<Sound><System/></Sound>",
                                    "<Sound><System/><Sounds><Groups/></Sounds></Sound>"};
    for (const char* xml : configurations) {
        std::unique_ptr<Sdk::CDataTree> node = xml ? Sdk::CDataTree::ParseText(xml) : nullptr;
        KR::CSoundManager manager;
        EXPECT_FALSE(manager.Init(node.get())) << (xml ? xml : "(none)");
        EXPECT_FALSE(manager.HasSoundSystem());
        manager.Release();
    }
}

TEST(SoundManager, SilentManagerAnswersEveryRequestWithoutSound) {
    std::unique_ptr<KR::CSoundManager> manager = std::make_unique<KR::CSoundManagerDummy>();
    EXPECT_TRUE(Sdk::IsKindOf<KR::CSoundManager>(manager.get()));
    EXPECT_EQ(manager->GetType().GetName(), "CSoundManagerDummy");
    EXPECT_EQ(manager->CreateTicket("Music"), nullptr);
    const float position[3] = {0.0f, 0.0f, 0.0f};
    EXPECT_TRUE(manager->Play(nullptr));
    EXPECT_TRUE(manager->PlayAt(nullptr, position));
    EXPECT_TRUE(manager->Stop(nullptr));
    EXPECT_TRUE(manager->LoadSounds(nullptr));
    EXPECT_TRUE(manager->Update(16.0f));
    EXPECT_FALSE(manager->IsFading());
    EXPECT_FLOAT_EQ(manager->GetGroupVolume(KR::CSoundManager::GROUP_MUSIC), 0.0f);
    manager->Release();

    KR::CSoundManager real;
    EXPECT_FALSE(real.Play(nullptr)) << "the real manager refuses a null ticket";
}

} // namespace

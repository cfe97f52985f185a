// The characters' animation sets and their trace labels.
#include <gtest/gtest.h>

#include "game/Gfx/AnimManager.h"

TEST(AnimSets, SixtyFourLabelledSetsFoundByIdentity) {
    EXPECT_EQ(KR::GetAnimSetCount(), 64u);
    EXPECT_STREQ(KR::GetAnimSetLabel(&KR::AnimSets::Hit), "Hit");
    EXPECT_EQ(KR::FindAnimSet("Walk"), &KR::AnimSets::Walk);
    EXPECT_EQ(KR::FindAnimSet("walk"), nullptr);
    // Two labels share a sequence but are distinct sets.
    EXPECT_STREQ(KR::GetAnimSetLabel(&KR::AnimSets::GobInHand), "GobInHand");
    EXPECT_STREQ(KR::GetAnimSetLabel(&KR::AnimSets::HandOnGob), "HandOnGob");
    EXPECT_EQ(KR::AnimSets::GobInHand.GetSequenceId(0), KR::AnimSets::HandOnGob.GetSequenceId(0));
    // Unlabelled sets and null give an empty label.
    EXPECT_STREQ(KR::GetAnimSetLabel(&KR::AnimSets::MenuIdle), "");
    EXPECT_STREQ(KR::GetAnimSetLabel(nullptr), "");
}

TEST(AnimSets, VariantsDurationsAndMinimum) {
    const KR::CAnimSet& wait = KR::AnimSets::Wait;
    ASSERT_EQ(wait.GetVariantCount(), 5u);
    EXPECT_EQ(wait.GetSequenceIds(), (std::vector<int32_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(wait.GetDurations(), (std::vector<int32_t>{1500, 1333, 1666, 1666, 3000}));
    EXPECT_EQ(wait.GetMinDuration(), 1333);
    EXPECT_EQ(KR::AnimSets::KickOff.GetDuration(0), 3333);
    EXPECT_EQ(KR::AnimSets::Sub.GetSequenceId(1), 64);
    // Outside the set: no sequence, no duration.
    EXPECT_EQ(wait.GetSequenceId(5), -1);
    EXPECT_EQ(wait.GetDuration(-1), 0);
    EXPECT_EQ(KR::AnimSets::MenuIdle.GetDuration(0), 1666);
}

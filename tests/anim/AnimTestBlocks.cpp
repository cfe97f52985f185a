#include "AnimTestBlocks.h"

namespace AnimTest {

ANIM_DEFINE_TYPE(CTagInit, "CTagInit")
ANIM_DEFINE_TYPE(CTagData, "CTagData")
ANIM_DEFINE_TYPE(CTagRecord, "CTagRecord")
ANIM_DEFINE_TYPE(CTagController, "CTagController")
ANIM_DEFINE_TYPE(COtherController, "COtherController")
ANIM_DEFINE_TYPE(CLogInit, "CLogInit")
ANIM_DEFINE_TYPE(CLogActivate, "CLogActivate")
ANIM_DEFINE_TYPE(CLogData, "CLogData")
ANIM_DEFINE_TYPE(CLogBehavior, "CLogBehavior")

CCallLog& CallLog() {
    static CCallLog log;
    return log;
}

} // namespace AnimTest

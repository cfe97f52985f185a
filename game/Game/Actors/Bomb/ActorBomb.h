#pragma once
// KR::CActorBomb: the bomb, the ball's second form on the desktop.
//
// The bomb is a ball actor (same data, same five states, same flights, cell
// tracking and effects) that goes off wherever a ball would bounce, be
// dropped or lie in the crowd: it knocks down the character on its cell
// and, on a d6 of 4 or more, each character on the cells around it. While a
// bomb is in play the match actor hands it out instead of the ball
// (KR::CActorMatch::GetBall(false)); the explosion takes it out of play.
//
// What differs from the ball:
//   Init                 the ball's, then live from the start (flags: live
//                        and bit 1 set, bit 2 clear)
//   CreateEffects        effects 6 and 7 into handles 1 and 2
//   SetThrower           keeps only a character (null is ignored; the
//                        explosion clears the thrower itself)
//   CheckThrowTurnover   nothing: a bomb that nobody holds costs no turn
//   Drop                 explodes at once
// The ball states ask the ball whether it is a bomb: Idle does nothing for
// it, entering Rebound explodes it on its cell, and after its time in the
// crowd it explodes where it is; no passing metres are credited for it.
//
// The match load creates it (CreateForMatch: "Create bomb", hidden until
// thrown) and the unload takes it away (ReleaseFromMatch).

#include <cstdint>
#include <string>

#include "game/Game/Actors/Ball/ActorBall.h"

namespace Sdk {
class CDataTree;
}

namespace KR {

class CActorGame;
class CActorMatch;

// The bomb's init record: the ball's, from the bomb's node
// ("Actors/Game/Match/Bomb"), with its own default model.
class CActorBombInit : public CActorBallInit {
    SDK_DECLARE_CLASS(CActorBombInit)
public:
    static constexpr const char* kDefaultModel = "3d/Objects/Bomb/Bomb.pmf";

    explicit CActorBombInit(Sdk::CDataTree* config = nullptr);
    ~CActorBombInit() override;

    const char* GetDefaultModel() const override { return kDefaultModel; }
};

class CActorBomb : public CActorBall {
    SDK_DECLARE_CLASS(CActorBomb)
public:
    // The effects of the bomb: the two shown on it and the explosion.
    static constexpr int32_t kEffectOnBomb = 6;
    static constexpr int32_t kEffectInFlight = 7;
    static constexpr int32_t kEffectExplosion = 8;
    // A neighbour of the blast goes down on this roll or more.
    static constexpr int32_t kBlastRequired = 4;
    // The turnover reason of an explosion.
    static constexpr int32_t kTurnoverReason = 5;
    // The blast roll's log line (category 2) and its texts.
    static constexpr int kLogCategory = 2;
    static constexpr int32_t kTextBlastLine = 49;
    static constexpr int32_t kTextBlastAction = 102921;
    static constexpr int32_t kTextKnockedDown = 102239;
    static constexpr int32_t kTextStanding = 102240;

    CActorBomb();
    ~CActorBomb() override;

    // The ball's Init (a missing model fails it), then the bomb is live.
    bool OnInit(const Sdk::CActorInit* init) override;
    bool CreateEffects() override;
    int32_t GetEffectNumber(int handle) const override;
    void SetThrower(CActorCharacter* thrower) override;
    void CheckThrowTurnover() override {}
    // The carrier lets go of the bomb (the argument does not matter): the
    // queued commands are dropped, the flight's target character cleared,
    // the bomb stopped where it is and exploded there (on its cell, or at
    // its position when it has none); then it tracks its cell, has no
    // carrier and rests (Idle at once). Nothing without flight objects.
    void Drop(bool outOfField) override;

    // The explosion: the bomb leaves play (GetBall hands out the ball
    // again); with a cell, effect 8 there, the occupant (if any) marked as
    // having spent his ball handling and knocked down (his wait to throw a
    // bomb is replaced, any other state gets the knock-down pushed over
    // it), each occupied neighbour cell in the cell's order rolls a d6 on
    // the match generator (logged) and goes down on 4 or more; without a
    // cell, effect 8 at the bomb's position. The explosion sound plays at
    // the bomb's position; a knocked-down occupant costs his team a turnover
    // (reason 5); the thrower is cleared and the bomb hidden.
    void Explode(CCell* cell);
    // The in-game log line of a neighbour's blast roll (category 2, text 49,
    // TEAM/ACTION/REQUIREDRESULT/DICERESULT/CHARA/IDCHARA/DETAIL/SUCCESS),
    // then the dice message to the game actor.
    static void LogBlastRoll(const CActorCharacter* character, int32_t roll);

    // ---- the match load and unload
    // The load's bomb step: logs "Create bomb", builds the record from the
    // bomb's node (null: defaults) at the pitch centre, creates the bomb
    // under the game actor through its store, sends one load update to the
    // game actor, and hides the bomb. Null when it cannot be created (a
    // missing model: logged, "Could not create bomb"); the load then
    // cancels. The caller gives the match actor its bomb.
    static CActorBomb* CreateForMatch(CActorGame& game, Sdk::CDataTree* bombNode, const std::string& dataFolder,
                                      CRenderer* renderer);
    // The unload's part: the match's bomb is taken out of play, the match
    // forgets it and the bomb actor is destroyed through its store. False
    // when the match had none.
    static bool ReleaseFromMatch(CActorMatch& match);
};

} // namespace KR

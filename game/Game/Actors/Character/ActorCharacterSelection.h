#pragma once
// KR::CActorCharacterSelection: the characters a player team (or the HUD)
// has selected, held by their actor-store IDs in the order they were added,
// each at most once. A character that leaves the actor store simply stops
// resolving; RemoveTeam sweeps such stale entries out.

#include <vector>

#include "Sdk/App/ID.h"
#include "Sdk/Common/ClassDesc.h"

namespace KR {

class CActorCharacter;

class CActorCharacterSelection : public std::vector<Sdk::ID> {
    SDK_DECLARE_ROOT_CLASS(CActorCharacterSelection)
public:
    CActorCharacterSelection() = default;
    virtual ~CActorCharacterSelection() = default;
    CActorCharacterSelection(const CActorCharacterSelection&) = default;
    CActorCharacterSelection& operator=(const CActorCharacterSelection&) = default;

    // Appends the ID when it resolves to a character of the actor store and
    // is not held yet (all three parts equal); false otherwise.
    bool Add(const Sdk::ID& id);
    // False for null; else Add with the character's ID.
    bool AddCharacter(const CActorCharacter* character);
    // Erases every entry that no longer resolves to a character and every
    // character of that team index (-1: characters without a team); the
    // others keep their order.
    void RemoveTeam(int teamIndex);

    // The character an entry resolves to (null: stale or not a character).
    static CActorCharacter* Resolve(const Sdk::ID& id);
    // The characters the entries resolve to, in order (stale entries left out).
    std::vector<CActorCharacter*> GetCharacters() const;
    // The first entry's character (null when empty or stale).
    CActorCharacter* GetFirst() const;
    size_t GetCount() const { return size(); }
    bool Contains(const CActorCharacter* character) const;
};

} // namespace KR

#pragma once
// The zones of a team: the pitch, the reserves, the knocked-out and dead
// benches, and the places of the wizard and the cheerleaders. A zone knows
// where in the stadium model its figures stand: an ordered list of places read
// from placeholder nodes of the 3D scene, handed out one after the other. The
// pitch zone has no places (players on the pitch stand in cells).
//
// The zones belong to a side of the pitch (the half a team owns), not to a
// team: the placeholders PH_<zone>_T1 are those of side 0 and PH_<zone>_T2
// those of side 1, so each team finds its benches behind its own end zone
// whichever team is at home. The match keeps one row of six zones per side
// and a team uses the row of its side.

#include <string>
#include <vector>

namespace KR {

// A place of a zone: pitch position, scale and the placeholder's world rotation.
struct SZonePlace {
    float x = 0.0f;
    float y = 0.0f;
    float scale = 1.0f;
    float rotation[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

// A placeholder found in the scene: its world position / 100, its local scale,
// its node (null: none), the node's name and world rotation as a quaternion.
struct SZonePlaceholder {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float scale = 1.0f;
    const void* node = nullptr;
    std::string name;
    bool hasName = true;
    float rotation[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

// The order of the place list: records without a node last; then names
// compared byte by byte (a node without name after the named ones).
bool ComparePlaceholdersByName(const SZonePlaceholder& a, const SZonePlaceholder& b);
// "PH_" + zone name + "_T" + (side + 1): the part of a node name that marks
// a placeholder of that zone and side (PH_Sub_T1 for the reserves of side 0).
std::string GetZonePlaceholderPattern(const std::string& zoneName, int side);
// The node name contains the zone's pattern, ignoring case.
bool IsZonePlaceholderName(const std::string& nodeName, const std::string& zoneName, int side);

class CZone {
public:
    CZone();
    virtual ~CZone() = default;

    // Base Init, then the places of the side's placeholders named
    // PH_<name>_T<side + 1> below the two scene roots (either may be null),
    // sorted by name.
    virtual bool Load(int side, const void* sceneRootA, const void* sceneRootB, const std::string& name);
    // Empties the zone; its default place becomes the off-pitch sentinel.
    virtual bool Init(int side, const void* sceneRootA, const void* sceneRootB);
    virtual void Clear();
    // The next place, or the default place when they have run out.
    virtual SZonePlace& NextPlace();
    // The place last handed out, or the default place.
    virtual SZonePlace& CurrentPlace();
    // Place 0 becomes current: the next NextPlace gives place 1.
    virtual void Rewind();

    const std::vector<SZonePlace>& GetPlaces() const { return m_places; }
    int GetIndex() const { return m_iIndex; }
    const SZonePlace& GetDefaultPlace() const { return m_default; }

protected:
    bool InitBase();

    SZonePlace m_default;
    std::vector<SZonePlace> m_places;
    int m_iIndex = -1;
};

class CZoneField : public CZone {
public:
    bool Init(int side, const void* sceneRootA, const void* sceneRootB) override;
};

class CZoneReserve : public CZone {
public:
    bool Init(int side, const void* sceneRootA, const void* sceneRootB) override;
};

class CZoneKnockedOut : public CZone {
public:
    bool Init(int side, const void* sceneRootA, const void* sceneRootB) override;
};

class CZoneDead : public CZone {
public:
    bool Init(int side, const void* sceneRootA, const void* sceneRootB) override;
};

class CZoneWizard : public CZone {
public:
    bool Init(int side, const void* sceneRootA, const void* sceneRootB) override;
};

class CZoneCheerleader : public CZone {
public:
    bool Init(int side, const void* sceneRootA, const void* sceneRootB) override;
};

// Zone indexes of a team, in the order the match keeps them.
enum EZoneIndex : int {
    ZONE_NONE = -1,
    ZONE_FIELD = 0,
    ZONE_DEAD = 1,
    ZONE_RESERVE = 2,
    ZONE_KNOCKED_OUT = 3,
    ZONE_WIZARD = 4,
    ZONE_CHEERLEADER = 5,
    ZONE_COUNT = 6,
};

} // namespace KR

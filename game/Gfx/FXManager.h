#pragma once
// KR::CFXManager: the game's catalogue of named visual effects.

namespace KR {

class CFXManager {
public:
    virtual ~CFXManager() = default;
};

} // namespace KR

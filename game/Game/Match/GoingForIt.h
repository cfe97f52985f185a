#pragma once
// Going for it: a player moving beyond its normal movement at the risk of a
// roll. The character owns one object for the match flow in use: turn-based
// (how many squares of the planned path lie beyond the remaining movement) or
// real-time (timed activations with a cool-down and a maximum count). The
// roll itself belongs to the move and dice-throw states.

#include <cstdint>

#include "Sdk/Common/ClassDesc.h"

namespace KR {

class IMatchCharacter;

class CGoingForIt {
    SDK_DECLARE_ROOT_CLASS(CGoingForIt)
public:
    CGoingForIt() = default;
    virtual ~CGoingForIt() { m_pCharacter = nullptr; }
    CGoingForIt(const CGoingForIt&) = delete;
    CGoingForIt& operator=(const CGoingForIt&) = delete;

    virtual bool Init(IMatchCharacter* character) {
        m_pCharacter = character;
        return true;
    }
    virtual void Release() { m_pCharacter = nullptr; }
    virtual bool Update(int32_t /*elapsedMs*/) { return true; }
    // Counts the going-for-it squares of the planned path (turn-based).
    virtual void ComputeSquares() {}
    // Takes one square (turn-based).
    virtual void UseSquare() {}
    virtual void SetGoingForIt(bool on) = 0;
    // The next step is a going-for-it step (turn-based) or an activation runs (real time).
    virtual bool IsGoingForIt() const = 0;
    virtual void AddSquares(uint8_t /*count*/) {}

    IMatchCharacter* GetCharacter() const { return m_pCharacter; }

protected:
    IMatchCharacter* m_pCharacter = nullptr;
};

class CGoingForItTT : public CGoingForIt {
    SDK_DECLARE_CLASS(CGoingForItTT)
public:
    ~CGoingForItTT() override;

    bool Init(IMatchCharacter* character) override;
    void Release() override;
    // The cells of the planned path beyond the remaining movement. Under rules
    // up to 1.0.1.7 a last cell held by a team-mate or by a player who is not
    // OK does not count.
    void ComputeSquares() override;
    void UseSquare() override;
    void SetGoingForIt(bool on) override { m_bEnabled = on; }
    // The player is OK and fewer cells of its path remain than squares.
    bool IsGoingForIt() const override;
    void AddSquares(uint8_t count) override { m_uSquares = static_cast<uint16_t>(m_uSquares + count); }

    bool IsEnabled() const { return m_bEnabled; }
    uint16_t GetSquares() const { return m_uSquares; }

private:
    bool m_bEnabled = false;
    uint16_t m_uSquares = 0;
};

class CGoingForItRT : public CGoingForIt {
    SDK_DECLARE_CLASS(CGoingForItRT)
public:
    ~CGoingForItRT() override;

    bool Init(IMatchCharacter* character) override;
    void Release() override;
    // Counts the activation and the cool-down down.
    bool Update(int32_t elapsedMs) override;
    // On: starts an activation unless one runs or the maximum count is reached
    // within the cool-down (Sprint, when usable, gives one activation back).
    // Off: ends the running activation; the cool-down goes on.
    void SetGoingForIt(bool on) override;
    bool IsGoingForIt() const override { return m_iActivationLeftMs > 0; }

    int32_t GetCooldownLeft() const { return m_iCooldownLeftMs; }
    int32_t GetActivationLeft() const { return m_iActivationLeftMs; }
    uint8_t GetActivations() const { return m_uActivations; }

private:
    int32_t m_iCooldownLeftMs = 0;
    int32_t m_iActivationLeftMs = 0;
    uint8_t m_uActivations = 0;
};

} // namespace KR

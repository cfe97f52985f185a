#pragma once
// The interfaces through which the game hands its own objects to the
// animation system: targets that report a scene position, callbacks that the
// system calls when an animation event happens, and the listener told while
// the start-up actors are created.

#include "engine3d/main/PrMath.h"

namespace Anim {

// Reports a position in scene units (the ball's target, a receiver's hands).
// Header-only, so that the graphics library's target adapter can derive
// from it without linking the animation system.
class ITargetInterface {
public:
    virtual ~ITargetInterface() = default;
    // The target's world position (valid until the next call).
    virtual const PrPoint3* GetPosition() = 0;
    // The target's velocity, written into out and returned.
    virtual PrPoint3* GetVelocity(PrPoint3* out) = 0;
};

// One animation event of the game (end of a sequence, a catch, a throw).
class ICallbackInterface {
public:
    virtual ~ICallbackInterface() = default;
    virtual void Call() = 0;
};

// A callback that runs a member function of a game object.
template <class T, void (T::*Member)()>
class CCallbackHelper : public ICallbackInterface {
public:
    explicit CCallbackHelper(T* object = nullptr) : m_pObject(object) {}
    void SetObject(T* object) { m_pObject = object; }
    T* GetObject() const { return m_pObject; }
    void Call() override {
        if (m_pObject != nullptr) (m_pObject->*Member)();
    }

private:
    T* m_pObject;
};

// Told once before each start-up actor is created.
class CProgressListener {
public:
    virtual ~CProgressListener() = default;
    virtual void OnProgress() {}
};

} // namespace Anim

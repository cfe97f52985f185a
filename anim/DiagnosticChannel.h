#pragma once
// Anim::CDiagnosticChannel: where the animation system reports warnings and
// debug lines to whoever listens. Nothing in the game attaches a listener or
// turns the echo on; tools and tests may.

#include <string>
#include <vector>

#include "engine3d/main/PrMath.h"

namespace Anim {

class CDiagnosticListener {
public:
    virtual ~CDiagnosticListener() = default;
    virtual void OnMessage(const std::string& text) { (void)text; }
    virtual void OnLine(const PrPoint3& from, const PrPoint3& to, const float colour[4]) {
        (void)from;
        (void)to;
        (void)colour;
    }
    virtual void OnBeginFrame() {}
};

class CDiagnosticChannel {
public:
    // The echo (off at start) copies messages to the program's debug output.
    void SetEcho(bool on) { m_bEcho = on; }
    bool GetEcho() const { return m_bEcho; }
    void AddListener(CDiagnosticListener* listener);
    void RemoveListener(CDiagnosticListener* listener);
    void Message(const std::string& text);
    void DrawLine(const PrPoint3& from, const PrPoint3& to, const float colour[4]);
    void BeginFrame();
    // BeginFrame, then every listener is removed (not deleted).
    void Reset();

private:
    std::vector<CDiagnosticListener*> m_kListeners;
    bool m_bEcho = false;
};

// The process-wide channel.
CDiagnosticChannel& GetDiagnosticChannel();

} // namespace Anim

#include "anim/DiagnosticChannel.h"

#include <algorithm>
#include <cstdio>

namespace Anim {

void CDiagnosticChannel::AddListener(CDiagnosticListener* listener) {
    if (listener != nullptr) m_kListeners.push_back(listener);
}

void CDiagnosticChannel::RemoveListener(CDiagnosticListener* listener) {
    m_kListeners.erase(std::remove(m_kListeners.begin(), m_kListeners.end(), listener), m_kListeners.end());
}

void CDiagnosticChannel::Message(const std::string& text) {
    if (m_bEcho) std::fprintf(stderr, "%s\n", text.c_str());
    for (CDiagnosticListener* listener : m_kListeners) listener->OnMessage(text);
}

void CDiagnosticChannel::DrawLine(const PrPoint3& from, const PrPoint3& to, const float colour[4]) {
    for (CDiagnosticListener* listener : m_kListeners) listener->OnLine(from, to, colour);
}

void CDiagnosticChannel::BeginFrame() {
    for (CDiagnosticListener* listener : m_kListeners) listener->OnBeginFrame();
}

void CDiagnosticChannel::Reset() {
    BeginFrame();
    m_kListeners.clear();
}

CDiagnosticChannel& GetDiagnosticChannel() {
    static CDiagnosticChannel channel;
    return channel;
}

} // namespace Anim

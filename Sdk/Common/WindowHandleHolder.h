#pragma once
// Sdk::CWindowHandleHolder: keeps the application's window handle (an opaque
// pointer: the SDL window, or null without a window) for the services that
// need it (input, clipboard, renderer). It never owns the window.

namespace Sdk {

class CWindowHandleHolder {
public:
    explicit CWindowHandleHolder(void* handle = nullptr) : m_pHandle(handle) {}
    virtual ~CWindowHandleHolder() = default;
    CWindowHandleHolder(const CWindowHandleHolder&) = delete;
    CWindowHandleHolder& operator=(const CWindowHandleHolder&) = delete;

    void* GetHandle() const { return m_pHandle; }
    void SetHandle(void* handle) { m_pHandle = handle; }
    bool HasHandle() const { return m_pHandle != nullptr; }

private:
    void* m_pHandle;
};

} // namespace Sdk

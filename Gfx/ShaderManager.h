#pragma once
// Named shader resources of the render steps. A resource keeps its name, so
// that every shader can be dropped before a device reset or a shader reload
// and looked up again afterwards while the steps keep their handles.

#include <string>
#include <vector>

#include "engine3d/main/PrRefObject.h"

class CRessourceManager;
class PrD3DShader;
class PrDX9Renderer;

class IRessource {
public:
    explicit IRessource(CRessourceManager* manager) : m_pkManager(manager) {}
    // Removes itself from its manager.
    virtual ~IRessource();
    IRessource(const IRessource&) = delete;
    IRessource& operator=(const IRessource&) = delete;

    virtual void Reload() = 0;
    virtual void Unload() = 0;

    CRessourceManager* GetManager() const { return m_pkManager; }

protected:
    CRessourceManager* m_pkManager;
};

class CRessourceManager {
public:
    CRessourceManager() = default;
    // Does not delete the resources.
    virtual ~CRessourceManager() = default;
    CRessourceManager(const CRessourceManager&) = delete;
    CRessourceManager& operator=(const CRessourceManager&) = delete;

    virtual void ReloadAll();
    virtual void ReleaseAll();
    // Removes the first entry equal to the resource, moving the last entry
    // into its place.
    void Remove(IRessource* resource);
    void Add(IRessource* resource) { m_kResources.push_back(resource); }

    const std::vector<IRessource*>& GetResources() const { return m_kResources; }
    PrDX9Renderer* GetRenderer() const { return m_pkRenderer; }
    void SetRenderer(PrDX9Renderer* renderer) { m_pkRenderer = renderer; }

protected:
    std::vector<IRessource*> m_kResources;
    PrDX9Renderer* m_pkRenderer = nullptr;
};

// An engine shader held by name and implementation (-1: the default one).
class CShader : public IRessource {
public:
    CShader(CRessourceManager* manager, const char* name, int implementation);
    ~CShader() override;

    // Looks the shader up again through the engine's shader factory and binds
    // it to the renderer; none when the library does not know it.
    void Reload() override;
    void Unload() override;

    PrD3DShader* GetShader() const;
    const std::string& GetName() const { return m_kName; }
    int GetImplementation() const { return m_iImplementation; }

private:
    PrPointer<PrRefObject> m_spShader;
    int m_iImplementation;
    std::string m_kName;
    PrDX9Renderer* m_pkRenderer;
};

class CShaderManager : public CRessourceManager {
public:
    // A new resource for the name (also when the library does not know it);
    // null without an engine shader factory.
    CShader* GetShader(const char* name, int implementation);
};

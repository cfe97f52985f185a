#include "anim/Controller.h"

namespace Anim {

ANIM_DEFINE_TYPE(IController, "IController")
ANIM_DEFINE_TYPE(CNoRecordData, "CNoRecordData")

const char* const CControllerFactory::kTypeNames[17] = {
    "IK",  "KeyFrame",  "Blend", "Physic", "TrajectoryPhysic", "Mograph",          "ShowConstraint",
    "Symmetry", "Mocap", "Add",   "Substract", "Pose", "Smooth", "Attach", "WorldIndependent", "ApplyTransform",
    "FootSkate"};

CControllerFactory& CControllerFactory::Get() {
    static CControllerFactory factory;
    return factory;
}

bool CControllerFactory::Register(const std::string& name, std::unique_ptr<IController> controller) {
    if (controller == nullptr) return false;
    return m_kControllers.emplace(name, std::move(controller)).second;
}

IController* CControllerFactory::Find(const std::string& name) const {
    auto it = m_kControllers.find(name);
    return it != m_kControllers.end() ? it->second.get() : nullptr;
}

void CControllerFactory::Unregister(const std::string& name) { m_kControllers.erase(name); }

void CControllerFactory::Clear() { m_kControllers.clear(); }

} // namespace Anim

#include "Sdk/Main/ProcessPriority.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <sys/resource.h>
#include <unistd.h>

#include "Sdk/Common/Log.h"
#include "Sdk/Common/StrFormat.h"

namespace Sdk {

namespace {

constexpr int kNice[4] = {-20, -10, 0, 19};

bool IsValidClass(int priorityClass) { return priorityClass >= 0 && priorityClass <= 3; }

// Linux keeps the nice value per thread: every thread listed under
// /proc/self/task gets it (the calling thread first).
std::vector<id_t> ListThreads() {
    std::vector<id_t> ids;
    if (DIR* dir = opendir("/proc/self/task")) {
        while (const dirent* entry = readdir(dir)) {
            if (entry->d_name[0] < '0' || entry->d_name[0] > '9') continue;
            ids.push_back(static_cast<id_t>(std::strtoul(entry->d_name, nullptr, 10)));
        }
        closedir(dir);
    }
    return ids;
}

} // namespace

const char* CProcessPriority::GetClassName(int priorityClass) {
    switch (priorityClass) {
    case PRIORITY_REALTIME: return "REALTIME";
    case PRIORITY_HIGH: return "HIGH";
    case PRIORITY_NORMAL: return "NORMAL";
    case PRIORITY_IDLE: return "IDLE";
    default: return "UNDEFINED";
    }
}

int CProcessPriority::GetNiceValue(int priorityClass) {
    return IsValidClass(priorityClass) ? kNice[priorityClass] : 0;
}

int CProcessPriority::ClassFromNice(int nice) {
    if (nice <= -15) return PRIORITY_REALTIME;
    if (nice <= -5) return PRIORITY_HIGH;
    if (nice < 10) return PRIORITY_NORMAL;
    return PRIORITY_IDLE;
}

bool CProcessPriority::Set(int priorityClass) {
    if (!IsValidClass(priorityClass)) {
        SDK_LOG_CURRENT().Printf("Unknown process priority class %d", priorityClass);
        return false;
    }
    const int nice = kNice[priorityClass];
    const id_t self = static_cast<id_t>(gettid());
    if (setpriority(PRIO_PROCESS, self, nice) != 0) {
        SDK_LOG_CURRENT().Printf("Could not set the process priority %s : %s", GetClassName(priorityClass),
                                 std::strerror(errno));
        return false;
    }
    bool ok = true;
    for (const id_t id : ListThreads()) {
        if (id == self) continue;
        // A thread may end meanwhile (ESRCH): nothing to do for it.
        if (setpriority(PRIO_PROCESS, id, nice) != 0 && errno != ESRCH) ok = false;
    }
    if (!ok) SDK_LOG_CURRENT().Printf("Could not set the priority %s for every thread", GetClassName(priorityClass));
    return ok;
}

int CProcessPriority::Get() {
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    if (nice == -1 && errno != 0) return -1;
    return ClassFromNice(nice);
}

std::vector<std::string> CProcessPriority::Describe(int priorityClass) {
    std::vector<std::string> lines;
    lines.push_back(std::string("Priority class : ") + GetClassName(priorityClass));
    if (IsValidClass(priorityClass)) lines.push_back(StrFormat("Nice value : %d", kNice[priorityClass]));
    return lines;
}

} // namespace Sdk

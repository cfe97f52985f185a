#include "Sdk/Utility/LogProgressBar.h"

#include <algorithm>

#include "Sdk/Common/Log.h"
#include "Sdk/Common/StrFormat.h"

namespace Sdk {

CLogProgressBar::CLogProgressBar(CLog* log, int stepCount, int width)
    : m_pLog(log), m_iSteps(std::max(stepCount, 1)), m_iWidth(std::max(width, 1)) {}

std::string CLogProgressBar::FormatBar(int filled, int width) {
    width = std::max(width, 1);
    filled = std::clamp(filled, 0, width);
    std::string bar = "[";
    bar.append(static_cast<size_t>(filled), '#');
    bar.append(static_cast<size_t>(width - filled), ' ');
    bar += StrFormat("] %3d%%", filled * 100 / width);
    return bar;
}

void CLogProgressBar::Show(int filled) {
    m_iShown = filled;
    if (m_pLog) SDK_LOG(m_pLog).WriteLine(FormatBar(filled, m_iWidth));
}

void CLogProgressBar::Step(int i) {
    if (m_bEnded) return;
    const int done = std::clamp(i, 0, m_iSteps - 1) + 1;
    const int filled = static_cast<int>(static_cast<long long>(done) * m_iWidth / m_iSteps);
    if (filled <= m_iFilled) return;
    m_iFilled = filled;
    const int grain = std::max(m_iWidth / 8, 1);
    if (m_iFilled / grain > m_iShown / grain || (m_iFilled == m_iWidth && m_iShown != m_iWidth)) Show(m_iFilled);
}

void CLogProgressBar::End() {
    if (m_bEnded) return;
    m_bEnded = true;
    m_iFilled = m_iWidth;
    if (m_iShown != m_iWidth) Show(m_iWidth);
}

} // namespace Sdk

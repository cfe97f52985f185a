#pragma once
// Sdk::CLogProgressBar: shows the progress of a loop of known length in a log.
// The bar is a line "[####      ]  40%" of `width` columns; a line is written
// each time the bar passes another eighth of its width and when it is full, so
// a bar of 64 columns adds at most eight lines to the log.

#include <string>

namespace Sdk {

class CLog;

class CLogProgressBar {
public:
    // A null log writes nothing. Step counts below 1 count as 1; widths below
    // 1 count as 1.
    CLogProgressBar(CLog* log, int stepCount, int width = 64);
    CLogProgressBar(const CLogProgressBar&) = delete;
    CLogProgressBar& operator=(const CLogProgressBar&) = delete;

    // Step i (0-based) is done. Steps outside 0..count-1 are held to that range.
    void Step(int i);
    // The loop is over: the full bar is written once (unless it already was).
    void End();

    // The bar as it would be written with `filled` columns of `width` done.
    static std::string FormatBar(int filled, int width);
    int GetFilledColumns() const { return m_iFilled; }
    bool IsEnded() const { return m_bEnded; }

private:
    void Show(int filled);

    CLog* m_pLog;
    int m_iSteps;
    int m_iWidth;
    int m_iFilled = 0;       // columns done
    int m_iShown = 0;        // columns of the last written bar
    bool m_bEnded = false;
};

} // namespace Sdk

#pragma once
// A list of texts with a maximum count: adding past the maximum drops the
// oldest entries. Used for usage texts and the console history.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

namespace Sdk {

class CBoundedStringList {
public:
    using Container = std::deque<std::string>;
    using const_iterator = Container::const_iterator;

    // The default maximum: all ones, that is no limit.
    static constexpr size_t kNoLimit = SIZE_MAX;

    CBoundedStringList() = default;

    // Appends the text, then drops entries from the front while the list
    // holds more than the maximum.
    CBoundedStringList& Add(const std::string& text);
    // The same for a zero-terminated text; a null pointer adds nothing.
    CBoundedStringList& Add(const char* text);

    // Stores the maximum and drops entries from the front while the list
    // holds more than it.
    void SetMaximum(size_t count);
    size_t GetMaximum() const { return m_uMaximum; }

    void Clear() { m_lines.clear(); }
    size_t Size() const { return m_lines.size(); }
    size_t size() const { return m_lines.size(); }
    bool Empty() const { return m_lines.empty(); }
    bool empty() const { return m_lines.empty(); }
    const std::string& operator[](size_t index) const { return m_lines[index]; }
    const std::string& Front() const { return m_lines.front(); }
    const std::string& Back() const { return m_lines.back(); }
    const_iterator begin() const { return m_lines.begin(); }
    const_iterator end() const { return m_lines.end(); }
    const Container& GetLines() const { return m_lines; }

    // Every entry followed by the separator (a line break by default).
    std::string Join(const std::string& separator = "\n") const;

private:
    void Trim();

    Container m_lines;
    size_t m_uMaximum = kNoLimit;
};

} // namespace Sdk

#pragma once
// Sets (or, with std::nullopt, removes) an environment variable for the life
// of the object and puts the previous state back afterwards.

#include <cstdlib>
#include <optional>
#include <string>

namespace Test {

class CScopedEnv {
public:
    CScopedEnv(const char* name, std::optional<std::string> value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = std::string(old);
        Apply(value);
    }
    ~CScopedEnv() { Apply(m_old); }
    CScopedEnv(const CScopedEnv&) = delete;
    CScopedEnv& operator=(const CScopedEnv&) = delete;

    // Changes the value while the guard lives; the old state still comes back.
    void Set(std::optional<std::string> value) { Apply(value); }

private:
    void Apply(const std::optional<std::string>& value) {
        if (value) {
            ::setenv(m_name.c_str(), value->c_str(), 1);
        } else {
            ::unsetenv(m_name.c_str());
        }
    }

    std::string m_name;
    std::optional<std::string> m_old;
};

} // namespace Test

// Inside TEST bodies the name Test means gtest's fixture class.
using CScopedEnv = ::Test::CScopedEnv;

#pragma once
// Sdk::CDataHandler: a handler of the configuration-text parser
// (Sdk::CDataParser) whose three steps do nothing; handlers derive from it
// and override what they need (usually SetValue). As a parser's default
// handler it swallows keys that have no handler of their own.

#include <string>

#include "Sdk/Data/DataParser.h"

namespace Sdk {

class CDataHandler : public CDataParser::IHandler {
public:
    ~CDataHandler() override = default;
    void Begin(const std::string& /*key*/, void* /*context*/) override {}
    void SetValue(const std::string& /*valueText*/) override {}
    void End() override {}
};

} // namespace Sdk

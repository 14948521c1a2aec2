// A stand-in for the Java side that records each static call as "method" or "method:text[:text...]"
// and answers string methods from a table (empty when not listed). Shared by every test program.
#pragma once

#include "platform/bridge/JavaBackend.h"

#include <map>
#include <string>
#include <vector>

namespace testsupport {

class RecordingJava : public bridge::JavaBackend {
public:
    RecordingJava(std::vector<std::string>& calls, std::map<std::string, std::string> answers = {})
        : m_calls(calls)
        , m_answers(std::move(answers)) {}

    std::optional<bridge::JavaResult> callStatic(const std::string&, const std::string& method,
                                                 const std::string& signature,
                                                 const std::vector<bridge::JavaArg>& args) override {
        std::string call = method;
        for (const bridge::JavaArg& arg : args) {
            if (const auto* text = std::get_if<std::string>(&arg)) {
                call += ":" + *text;
            }
        }
        m_calls.push_back(call);
        switch (signature.back()) {
        case 'Z':
            return bridge::JavaResult{false};
        case 'F':
            return bridge::JavaResult{0.0f};
        case 'V':
            return bridge::JavaResult{};
        default: {
            const auto found = m_answers.find(method);
            return bridge::JavaResult{found == m_answers.end() ? std::string() : found->second};
        }
        }
    }
    bool hasStaticMethod(const std::string&, const std::string&, const std::string&) override { return true; }

private:
    std::vector<std::string>& m_calls;
    std::map<std::string, std::string> m_answers;
};

} // namespace testsupport

#pragma once

#include <string>
#include <vector>

#include "shared/message_sink.h"

namespace quilmark::testing {

// Keeps every message instead of showing it, so tests can read them.
class RecordingMessageSink : public MessageSink {
public:
    void ShowMessage(const std::string& text) override { Messages.push_back(text); }
    std::vector<std::string> Messages;
};

}  // namespace quilmark::testing

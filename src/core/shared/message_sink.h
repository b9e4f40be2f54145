#pragma once

#include <string>

namespace quilmark {

// Where core code sends the messages a user must read and confirm. The windows show them in a
// message box with one OK button and the title "Quilmark"; tests record them. Texts are UTF-8,
// with their line breaks exactly as given.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void ShowMessage(const std::string& text) = 0;
};

}  // namespace quilmark

#pragma once

#include "shared/message_sink.h"

namespace quilmark::gui {

// Messages as the user sees them: a message box with one OK button and the title "Quilmark",
// over the window that is active. It waits until the user has confirmed.
class MessageBoxSink : public MessageSink {
public:
    void ShowMessage(const std::string& text) override;
};

inline constexpr const char* kMessageTitle = "Quilmark";

}  // namespace quilmark::gui

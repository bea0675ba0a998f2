#pragma once

class QString;

// The current-messages window, which shows a line without being modal.
class TCurrentMessages {
public:
    virtual ~TCurrentMessages() = default;

    virtual void ShowCurrentMessage(const QString& text) = 0;
};

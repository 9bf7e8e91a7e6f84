#include "platform/StatusMessage.h"

namespace {
std::function<void(const QString &)> &sink()
{
    static std::function<void(const QString &)> s;
    return s;
}
}  // namespace

void SetStatusMessageSink(std::function<void(const QString &)> s) { sink() = std::move(s); }

void ShowStatusMessage(const QString &text)
{
    if (sink())
        sink()(text);
}

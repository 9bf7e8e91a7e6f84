#pragma once
#include <QString>

// The outcome of a dialog's checks: empty message = passed; otherwise the
// message to show and the field (the dialog's own enum value) to focus.
struct CheckResult {
    QString message;
    int field = 0;
    bool ok() const { return message.isEmpty(); }
    static CheckResult fail(const QString &message, int field = 0) { return {message, field}; }
};

#pragma once
// What a command did, for the main window's status bar ("报价单 BJ0004 已保存",
// "已导出到 …"). The main window names where the words go; without it (tools,
// most tests) they go nowhere.

#include <QString>
#include <functional>

void SetStatusMessageSink(std::function<void(const QString &)> sink);
void ShowStatusMessage(const QString &text);

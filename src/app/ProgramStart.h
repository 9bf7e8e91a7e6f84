#pragma once
// Start-up from the application object to the shown main window, as the
// desktop program runs it: the program home and its data file (made, or
// restored, when missing or unreadable), the default templates, the report
// engine's message boxes and windows, then the main window, maximised.
// Windows the first screen does not show are made when first opened.

#include <QStringList>
#include <memory>

class TfrmData;
class TfrmMain;

// arguments: the command line (--home DIR). askLogin as for TfrmMain.
// Returns null when the user chose to end the program at the data file's
// question. Throws what a failed step throws.
std::unique_ptr<TfrmMain> StartProgram(TfrmData &data, const QStringList &arguments, bool askLogin = true);

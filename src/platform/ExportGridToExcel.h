#pragma once
// Exports a grid to a spreadsheet file chosen by the user: a save dialog
// titled "保存" in the program home, offering request.SuggestedName (unless
// request.FileName names the file),
// ".xlsx" added when missing, the overwrite question for an existing file,
// then the grid written as one sheet named request.SheetName (see
// WriteGridXlsx), opened with the desktop's program for it, and the status
// bar says "已导出到 FILE".
// Returns true when a file was chosen, also when the overwrite was declined.
// A file that cannot be written throws SpreadsheetError.

#include <QString>

struct TSAVEGRID {
    QString FileName;  // empty: ask the user
    QString SheetName;
    QString SuggestedName;  // the file name the dialog offers, without ".xlsx" (see SafeFileName)
};

class QWidget;
class StringGrid;

// Where the save dialog starts: the program home, set at start-up.
void SetExportFolder(const QString &folder);

bool ExportGridToExcel(const StringGrid &grid, const TSAVEGRID &request, QWidget *owner = nullptr);

#include "platform/ExportGridToExcel.h"

#include "platform/SafeFileName.h"
#include "platform/MessageBoxes.h"
#include "platform/Spreadsheet.h"
#include "platform/StatusMessage.h"
#include "platform/StringGrid.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QUrl>

namespace {
QString &exportFolder()
{
    static QString folder;
    return folder;
}
}  // namespace

void SetExportFolder(const QString &folder) { exportFolder() = folder; }

bool ExportGridToExcel(const StringGrid &grid, const TSAVEGRID &request, QWidget *owner)
{
    QString name = request.FileName;
    if (name.isEmpty()) {
        // The overwrite question is ours, asked below in the program's words.
        const QString offered =
            request.SuggestedName.trimmed().isEmpty() ? QString() : SafeFileName(request.SuggestedName);
        const QString start =
            offered.isEmpty() ? exportFolder() : QDir(exportFolder()).filePath(offered + QStringLiteral(".xlsx"));
        name = QFileDialog::getSaveFileName(owner, QStringLiteral("保存"), start, QStringLiteral("Excel文件（*.xlsx）"),
                                            nullptr, QFileDialog::DontConfirmOverwrite);
        if (name.isEmpty())
            return false;
    }
    name = name.trimmed();
    if (!name.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
        name += QStringLiteral(".xlsx");
    if (QFileInfo::exists(name) &&
        !AskYesNo(QStringLiteral("File %1 文件已经存在，是否覆盖文件 ?").arg(name), AppTexts::MessageTitle, owner))
        return true;
    WriteGridXlsx(grid.cells(), name, request.SheetName);
    ShowStatusMessage(QStringLiteral("已导出到 ") + QDir::toNativeSeparators(name));
    QDesktopServices::openUrl(QUrl::fromLocalFile(name));
    return true;
}

#include "core/ui/BackupCommands.h"

#include "core/Backup.h"
#include "core/DataFileEvents.h"
#include "core/Restore.h"
#include "core/SqlDialect.h"
#include "core/SqlUtil.h"
#include "core/SysParameters.h"
#include "core/uniData.h"
#include "core/uniType.h"
#include "platform/CommandGuard.h"
#include "platform/MessageBoxes.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {
void showFailure(const DbError &e, QWidget *parent)
{
    ShowErrorDetails(e.message(), e.details(), AppTexts::MessageTitle, parent);
}
}  // namespace

QString ProposedBackupName(const QDate &date, const QString &dateFormat)
{
    QString text = date.toString(dateFormat);
    for (const QChar c : {QLatin1Char('/'), QLatin1Char('\\'), QLatin1Char(':'), QLatin1Char('*'), QLatin1Char('?'),
                          QLatin1Char('"'), QLatin1Char('<'), QLatin1Char('>'), QLatin1Char('|')})
        text.replace(c, QLatin1Char('-'));
    return QStringLiteral("VelqorTandrel") + text;
}

void RunBackupCommand(TfrmData &data, QWidget *parent)
{
    QFileDialog dialog(parent, QStringLiteral("数据备份"), SysParas.AppPath, QStringLiteral("TDL (*.TDL)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("TDL"));
    // An existing file is refused below, never overwritten.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.selectFile(ProposedBackupName(QDate::currentDate(), SysParas.DateFormat) + QStringLiteral(".TDL"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    BackupToFile(data, dialog.selectedFiles().first(), parent);
}

bool BackupToFile(TfrmData &data, const QString &file, QWidget *parent)
{
    try {
        WaitCursor wait;
        BackupDataFile(data, file);
    } catch (const DbError &e) {
        showFailure(e, parent);
        return false;
    }
    ShowInformation(QStringLiteral("数据备份完成，备份文件：\n%1").arg(QDir::toNativeSeparators(file)),
                    AppTexts::MessageTitle, parent);
    return true;
}

void RunRestoreCommand(TfrmData &data, QWidget *parent)
{
    QFileDialog dialog(parent, QStringLiteral("数据还原"), SysParas.AppPath, QStringLiteral("TDL (*.TDL)"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("TDL"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString file = dialog.selectedFiles().first();
    if (QFileInfo::exists(file))
        RestoreFromFile(data, file, parent);
}

bool RestoreFromFile(TfrmData &data, const QString &file, QWidget *parent)
{
    // A server keeps no file of the replaced data.
    const bool server = IsServerStore(data.db());
    const QString kept = server ? QString() : KeptFileName(data.DataFile(), QDateTime::currentDateTime());
    const QString question = server ? QStringLiteral("确实要用备份文件【%1】还原数据吗？\n服务器上的当前数据将被替换。")
                                          .arg(QDir::toNativeSeparators(file))
                                    : QStringLiteral("确实要用备份文件【%1】还原数据吗？\n当前的数据将保留为【%2】。")
                                          .arg(QDir::toNativeSeparators(file), QDir::toNativeSeparators(kept));
    if (!AskYesNo(question, AppTexts::MessageTitle, parent))
        return false;
    QString keptAs;
    try {
        WaitCursor wait;
        keptAs = RestoreDataFile(data, file, kept);
    } catch (const DbError &e) {
        showFailure(e, parent);
        return false;
    }
    // The restored file's own parameters hold from now on.
    RunGuarded(parent, [&data] {
        const QString home = SysParas.AppPath;
        LoadSysParas(data.db(), home, SysParas);
    });
    emit DataFileEvents::instance()->replaced();
    ShowInformation(
        keptAs.isEmpty()
            ? QStringLiteral("数据还原完成。")
            : QStringLiteral("数据还原完成。\n原来的数据已保留为【%1】。").arg(QDir::toNativeSeparators(keptAs)),
        AppTexts::MessageTitle, parent);
    return true;
}

#pragma once
// Start-up's connection to the data file, with a way out when the file is
// missing or cannot be read: the program says why and offers a restore
// instead of ending or silently starting with no data.

#include <QString>
#include <functional>

class QWidget;
class TfrmData;

// Asks the user for a backup file to restore from; empty when cancelled.
using ChooseBackupFile = std::function<QString(const QString &folder)>;
QString ChooseBackupFileDialog(const QString &folder);

// Connects data to the data file of home and loads SysParas.
// - No data file: when the data folder holds files a restore kept, the
//   newest is offered first (restore from it, make a new empty data file, or
//   end); without any, a new data file is made (the first start).
// - A data file that cannot be read: the reason is shown and a restore from a
//   backup (chosen by choose) is offered, as often as the user wants.
// With location a server's url (--db, $TANDREL_DB or the user's 数据位置):
// connects there, asking for the password when the server wants one that
// libpq does not find; a server that cannot be used is reported and 数据位置
// offered again (a file chosen there is then used as above).
// Returns false when the user chose to end the program.
bool ConnectAtStartup(TfrmData &data, const QString &home, const QString &location = {},
                      const ChooseBackupFile &choose = ChooseBackupFileDialog);

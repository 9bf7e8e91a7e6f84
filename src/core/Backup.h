#pragma once
// Backup and restore of the data file while the program is connected.

#include <QString>

class TfrmData;

// Writes a consistent copy of the connected data file to target. Refuses an
// existing target ("文件已存在，备份失败。"). Throws DbError; a failed copy
// leaves no partial file behind.
void BackupDataFile(TfrmData &data, const QString &target);

// Replaces the data file by source after checking that source is a data file
// of this program; the replaced file is kept beside it. Reconnects in every
// case. Throws DbError with the reason and changes nothing when refused.
// Returns the path the replaced file was kept under.
QString RestoreDataFile(TfrmData &data, const QString &source);

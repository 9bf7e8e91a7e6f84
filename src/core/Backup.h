#pragma once
// Backup of the data file while the program is connected.

#include <QString>

class TfrmData;

// Writes a consistent copy of the connected data file to target, through a
// partial file of its own beside target that is renamed into place when
// complete. Refuses an existing target ("文件已存在，备份失败。"). Removes
// the partial files that killed backups left in target's folder (those no
// running backup holds), and no other file. Throws DbError with the reason in plain
// words (missing folder, no right to write, full disk, locked data file) and
// the database's words in the details.
void BackupDataFile(TfrmData &data, const QString &target);

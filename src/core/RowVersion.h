#pragma once
// Several programs may edit one data file. Every stored quote, bill and
// receipt and every material, product, customer and contact carries a
// version (FVersion) that each save raises by one inside its transaction. A
// window remembers the version it loaded; a save over rows that no longer
// have it (another program saved or deleted them meanwhile) is refused and
// writes nothing, so that nobody overwrites a change unseen.

#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace VersionTexts {
inline const QString DocumentChanged = QStringLiteral("此单据已被其他用户修改，请关闭后重新打开。");
inline const QString RecordChanged = QStringLiteral("此资料已被其他用户修改，请重新打开。");
}  // namespace VersionTexts

// The version of the rows of table whose keyColumn is key (the highest, for
// a document of several rows); nothing when there is no such row.
std::optional<int> StoredVersion(const QSqlDatabase &db, const QString &table, const QString &keyColumn, int key);

// Raises the version of the rows whose keyColumn is key from version to
// version + 1 and says whether there were such rows; false (nothing changed)
// when the rows are gone or hold another version. Run inside the save's
// transaction: the update takes the rows' write lock, so that of two saves
// from one version only the first passes.
bool RaiseVersion(const QSqlDatabase &db, const QString &table, const QString &keyColumn, int key, int version);

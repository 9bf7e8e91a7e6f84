#include "core/TreeLoaders.h"

#include "core/SqlUtil.h"

#include <QApplication>
#include <QStyle>
#include <QTreeWidget>

namespace {
QIcon rootIcon()
{
    QStyle *style = QApplication::style();
    QIcon icon = style->standardIcon(QStyle::SP_DirClosedIcon);
    icon.addPixmap(style->standardIcon(QStyle::SP_DirOpenIcon).pixmap(16), QIcon::Selected);
    return icon;
}

QTreeWidgetItem *makeNode(const TBases &record, const QIcon &icon)
{
    auto *node = new QTreeWidgetItem(QStringList{record.Name});
    node->setData(0, Qt::UserRole, QVariant::fromValue(record));
    node->setIcon(0, icon);
    node->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    return node;
}

// One root node per row of sql: id and name from the named columns, the
// table name fixed or (knowledge topics) from a column.
void loadRoots(const QSqlDatabase &db, QTreeWidget *tree, const QString &sql, const QString &idColumn,
               const QString &nameColumn, const QString &table, bool tableFromRow = false)
{
    tree->setUpdatesEnabled(false);
    tree->clear();
    const QIcon icon = rootIcon();
    for (QSqlQuery q = RunSql(db, sql); q.next();) {
        TBases record;
        record.ID = q.value(idColumn).toInt();
        record.ParentID = tableFromRow ? 0 : q.value(QStringLiteral("FParentID")).toInt();
        record.Name = q.value(nameColumn).toString();
        record.TableName = tableFromRow ? q.value(QStringLiteral("ftablename")).toString() : table;
        tree->addTopLevelItem(makeNode(record, icon));
    }
    tree->setUpdatesEnabled(true);
}
}  // namespace

TBases NodeBases(const QTreeWidgetItem *node)
{
    return node ? node->data(0, Qt::UserRole).value<TBases>() : TBases();
}

void LoadMaterialClassTree(const QSqlDatabase &db, QTreeWidget *tree)
{
    loadRoots(db, tree, QStringLiteral("select * from cqmaterial where FHide=0 and FParentID=0 order by FIndex"),
              QStringLiteral("FItemID"), QStringLiteral("FName"), QStringLiteral("cqmaterial"));
}

void LoadCustomerClassTree(const QSqlDatabase &db, QTreeWidget *tree)
{
    loadRoots(db, tree, QStringLiteral("select * from picuslink where FHide=0 and FParentID=0 order by FIndex"),
              QStringLiteral("FItemID"), QStringLiteral("FName"), QStringLiteral("picuslink"));
}

void LoadLinkerClassTree(const QSqlDatabase &db, QTreeWidget *tree)
{
    loadRoots(db, tree, QStringLiteral("select * from piperlink where FHide=0 and FParentID=0 order by FIndex"),
              QStringLiteral("FItemID"), QStringLiteral("FName"), QStringLiteral("piperlink"));
}

void LoadKnowledgeTree(const QSqlDatabase &db, QTreeWidget *tree)
{
    loadRoots(db, tree, QStringLiteral("select * from piknowledgeindex where FHide=0 order by FIndex"),
              QStringLiteral("FItemID"), QStringLiteral("FCaption"), QString(), true);
}

void LoadProductClassTree(const QSqlDatabase &db, QTreeWidget *tree)
{
    loadRoots(db, tree, QStringLiteral("select * from cqproductclass where FHide=0 and FParentID=0 order by FIndex"),
              QStringLiteral("FClassID"), QStringLiteral("FName"), QStringLiteral("cqproductclass"));
}

void LoadProductSubClasses(const QSqlDatabase &db, QTreeWidgetItem *first)
{
    if (!first)
        return;
    QTreeWidget *tree = first->treeWidget();
    if (tree)
        tree->setUpdatesEnabled(false);
    const QIcon icon = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
    QTreeWidgetItem *parent = first->parent();
    const int start = parent ? parent->indexOfChild(first) : tree ? tree->indexOfTopLevelItem(first) : 0;
    const int count = parent ? parent->childCount() : tree ? tree->topLevelItemCount() : 1;
    for (int i = start; i < count; ++i) {
        QTreeWidgetItem *node = parent ? parent->child(i) : tree ? tree->topLevelItem(i) : first;
        const TBases major = NodeBases(node);
        if (major.ParentID != 0 || node->childCount() > 0)
            continue;
        QSqlQuery q = RunSql(db,
                             QStringLiteral("select * from cqproductclass where FHide=0 and FParentID=? order by FIndex"),
                             {major.ID});
        while (q.next()) {
            TBases record;
            record.ID = q.value(QStringLiteral("FClassID")).toInt();
            record.ParentID = q.value(QStringLiteral("FParentID")).toInt();
            record.Name = q.value(QStringLiteral("FName")).toString();
            record.TableName = QStringLiteral("cqproductclass");
            node->addChild(makeNode(record, icon));
            node->setExpanded(true);
        }
    }
    if (tree)
        tree->setUpdatesEnabled(true);
}

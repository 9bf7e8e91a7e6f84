#include "core/KnowledgeLibrary.h"

#include "core/DataFileSchema.h"
#include "core/KnowledgeTables.h"
#include "core/SqlUtil.h"
#include "core/uniFunction.h"

#include <QStringList>

namespace {
QString S(const char *text) { return QString::fromUtf8(text); }

void createTable(const QSqlDatabase &db, const KnowledgeTopic &topic)
{
    TableDef def{S(topic.table),
                 {{QStringLiteral("fitemid"), ColumnKind::Int}, {QStringLiteral("fhide"), ColumnKind::Int}}};
    for (const KnowledgeColumn &c : topic.columns)
        def.columns.push_back({S(c.field), ColumnKind::Text});
    RunSql(db, CreateTableSql(db, def));

    QStringList fields{QStringLiteral("fitemid"), QStringLiteral("fhide")};
    for (const KnowledgeColumn &c : topic.columns)
        fields << S(c.field);
    const QString sql =
        QStringLiteral("insert into %1(%2) values(?%3)")
            .arg(def.name, fields.join(QLatin1Char(',')), QStringLiteral(",?").repeated(fields.size() - 1));
    int id = 0;
    for (const std::vector<const char *> &row : topic.rows) {
        QVariantList values{++id, 0};
        for (const char *text : row)
            values << S(text);
        RunSql(db, sql, values);
    }
}

void addGridSettings(const QSqlDatabase &db, const KnowledgeTopic &topic)
{
    int index = 0;
    for (const KnowledgeColumn &c : topic.columns)
        RunSql(db,
               QStringLiteral("insert into picxGridsetting(ftablename,ffieldname,fshowname,fwidth,falign,findex,fhide,"
                              "fsethide,FHint) values(?,?,?,?,?,?,0,0,'')"),
               {S(topic.table), S(c.field), S(c.header), c.width, c.align, ++index});
}

void addIndexRow(const QSqlDatabase &db, const KnowledgeTopic &topic)
{
    const QString id = NextMaxValue(db, QStringLiteral("piknowledgeindex"), QStringLiteral("FItemID"));
    const QString index = NextMaxValue(db, QStringLiteral("piknowledgeindex"), QStringLiteral("FIndex"));
    RunSql(db,
           QStringLiteral("insert into piknowledgeindex(FItemID,FCaption,ftablename,FHide,FIndex) values(?,?,?,0,?)"),
           {id.toInt(), S(topic.caption), S(topic.table), index.toInt()});
}
}  // namespace

void AddKnowledgeLibrary(const QSqlDatabase &db)
{
    if (!TableExists(db, QStringLiteral("piknowledgeindex")))
        RunSql(db, CreateTableSql(db, SchemaTable(QStringLiteral("piknowledgeindex"))));
    for (const KnowledgeTopic &topic : KnowledgeTopics()) {
        const QString table = S(topic.table);
        DbTransaction transaction(db);
        if (!TableExists(db, table))
            createTable(db, topic);
        if (CountValues(db, QStringLiteral("picxGridsetting"), QStringLiteral("fitemid"),
                        QStringLiteral(" where ftablename=?"), {table}) == 0)
            addGridSettings(db, topic);
        if (CountValues(db, QStringLiteral("piknowledgeindex"), QStringLiteral("FItemID"),
                        QStringLiteral(" where ftablename=?"), {table}) == 0)
            addIndexRow(db, topic);
        transaction.commit();
    }
}

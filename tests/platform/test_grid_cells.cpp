// The grid's cells without a window: numbering, rows that move with their
// attributes, sorting, footer sums, validation, read-only cells and merges.

#include "platform/GridCells.h"

#include <QAbstractTableModel>
#include <QSignalSpy>
#include <QtTest>

#include "GridFixture.h"

namespace {
// Column 0 and the data columns of a row.
QStringList rowTexts(const GridCells &g, int row)
{
    QStringList t;
    for (int c = 0; c <= g.columnCount(); ++c)
        t << g.cell(c, row);
    return t;
}

QStringList column(const GridCells &g, int col)
{
    QStringList texts;
    for (int r = 1; r <= g.rowCount(); ++r)
        texts << g.cell(col, r);
    return texts;
}
}  // namespace

class TestGridCells : public QObject {
    Q_OBJECT

private slots:
    void numberingOfHeaderDataAndFooter()
    {
        GridCells g;
        FillGrid(g, 3, 2);
        g.setCell(2, GridCells::HeaderRow, QStringLiteral("型号"));
        g.setFooterVisible(true);
        g.setCell(1, GridCells::FooterRow, QStringLiteral("所有合计"));

        QCOMPARE(g.cell(2, 0), QStringLiteral("型号"));
        QCOMPARE(g.cell(0, 2), QStringLiteral("2"));
        QCOMPARE(g.cell(3, 1), QStringLiteral("3:1"));
        QCOMPARE(g.cell(1, GridCells::FooterRow), QStringLiteral("所有合计"));
        QCOMPARE(g.rowCount(), 2);  // the footer is not a data row
        // Outside the grid: empty, and writes are ignored.
        g.setCell(4, 1, QStringLiteral("x"));
        g.setCell(1, 3, QStringLiteral("x"));
        QCOMPARE(g.cell(4, 1), QString());
        QCOMPARE(g.rowCount(), 2);

        // The Qt model sees data cells only; header row and numbers are header data.
        QAbstractTableModel *m = g.tableModel();
        QCOMPARE(m->rowCount(), 2);
        QCOMPARE(m->columnCount(), 3);
        QCOMPARE(m->index(0, 2).data().toString(), QStringLiteral("3:1"));
        QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("型号"));
        QCOMPARE(m->headerData(1, Qt::Vertical).toString(), QStringLiteral("2"));
    }

    void cellsOfDifferentLengthsKeepTheirNeighbours()
    {
        GridCells g;
        g.setColumnCount(4);
        g.setRowCount(1);
        g.setCell(3, 1, QStringLiteral("ccc"));  // cells 1 and 2 never written
        g.setCell(1, 1, QStringLiteral("a"));
        g.setCell(2, 1, QStringLiteral("电缆 YJV"));
        g.setCell(1, 1, QString());
        g.setCell(3, 1, QStringLiteral("c"));
        QCOMPARE(column(g, 1), QStringList{QString()});
        QCOMPARE(g.cell(2, 1), QStringLiteral("电缆 YJV"));
        QCOMPARE(g.cell(3, 1), QStringLiteral("c"));
        QCOMPARE(g.cell(4, 1), QString());
        g.setColumnCount(2);
        g.setColumnCount(4);
        QCOMPARE(g.cell(3, 1), QString());  // dropped columns come back empty
    }

    // Column 0 keeps plain numbers compactly; every other text must read back
    // exactly as written, wherever rows are inserted, removed, moved or sorted.
    void columnZeroReadsBackWhatWasWritten_data()
    {
        QTest::addColumn<QString>("text");
        for (const char *t :
             {"", "7", "123456789", "0", "007", "-3", "+4", "1234567890", " 5", "5 ", "1.5", "合计", "１"})
            QTest::newRow(*t ? t : "empty") << QString::fromUtf8(t);
    }

    void columnZeroReadsBackWhatWasWritten()
    {
        QFETCH(QString, text);
        GridCells g;
        FillGrid(g, 1, 3);
        g.setCell(0, 2, text);
        g.insertRows(1);
        g.removeRows(2);
        QCOMPARE(column(g, 0), (QStringList{"", text, "3"}));
        g.sortByColumn(1, Qt::DescendingOrder);
        QVERIFY(g.moveRows(1, 1, 2));
        QCOMPARE(column(g, 0), (QStringList{"", text, "3"}));
        QCOMPARE(g.tableModel()->headerData(1, Qt::Vertical).toString(), text);
        g.renumber();
        QCOMPARE(column(g, 0), (QStringList{"1", "2", "3"}));
    }

    // Many texts in column 0, replaced and dropped in turn, against a plain list.
    void columnZeroFollowsInsertedAndRemovedRows()
    {
        GridCells g;
        g.setColumnCount(1);
        g.setRowCount(8);
        QStringList expected;
        for (int r = 1; r <= 8; ++r) {
            expected << (r % 2 ? QString::number(r * 10) : QStringLiteral("第%1行").arg(r));
            g.setCell(0, r, expected.last());
        }
        g.insertRows(3, 2);
        expected.insert(2, QString());
        expected.insert(2, QString());
        QCOMPARE(column(g, 0), expected);
        g.removeRows(5, 3);
        expected.remove(4, 3);
        QCOMPARE(column(g, 0), expected);
        g.setCell(0, 2, QStringLiteral("12"));  // a text replaced by a number
        expected[1] = QStringLiteral("12");
        g.setCell(0, 1, QStringLiteral("小计"));  // a number replaced by a text
        expected[0] = QStringLiteral("小计");
        g.setCell(0, 3, QStringLiteral("新"));
        expected[2] = QStringLiteral("新");
        g.setCell(0, 6, QString());
        expected[5] = QString();
        g.appendRow();
        expected << QString::number(g.rowCount());
        QCOMPARE(column(g, 0), expected);
        g.clear();
        QCOMPARE(column(g, 0), QStringList(g.rowCount(), QString()));
    }

    // Texts past 65,535 characters, in one cell and in a row, keep every cell apart.
    void cellsLongerThanSixteenBitsOfText()
    {
        const QString longText = QString(70000, QLatin1Char('x')) + QStringLiteral("尾");
        GridCells g;
        g.setColumnCount(4);
        g.setRowCount(2);
        g.setCell(1, 1, QStringLiteral("a"));
        g.setCell(3, 1, longText);
        g.setCell(4, 1, QStringLiteral("d"));
        QCOMPARE(rowTexts(g, 1), (QStringList{"", "a", "", longText, "d"}));
        g.setCell(3, 1, QStringLiteral("c"));
        QCOMPARE(rowTexts(g, 1), (QStringList{"", "a", "", "c", "d"}));
        g.setCell(2, 1, longText);
        g.insertColumns(2);
        QCOMPARE(rowTexts(g, 1), (QStringList{"", "a", "", longText, "c", "d"}));
        g.removeColumns(1, 3);
        QCOMPARE(rowTexts(g, 1), (QStringList{"", "c", "d"}));
        g.setColumnCount(3);

        // Cells of 30,000 characters each: only their ends pass 65,535.
        QStringList texts{QString()};
        for (const char c : {'p', 'q', 'r'}) {
            texts << QString(30000, QLatin1Char(c));
            g.setCell(int(texts.size()) - 1, 2, texts.last());
        }
        QCOMPARE(rowTexts(g, 2), texts);
        g.appendRow();
        g.appendCell(longText);
        g.appendCell(u"z");
        g.appendRow();  // the row before is made as small as it can be
        QCOMPARE(rowTexts(g, 3), (QStringList{"3", longText, "z", ""}));
        g.sortByColumn(1, Qt::AscendingOrder);
        QCOMPARE(column(g, 1), (QStringList{"", "c", texts[1], longText}));
    }

    // Texts below U+0100 are kept a byte a character, others two: a cell of
    // either kind written over one of the other keeps its neighbours.
    void cellsOfEitherWidthReplaceEachOther()
    {
        const QStringList texts{"", "12.50", "é ÿ\u00A0", "Ā", "电缆 YJV", "€", QString(40000, QLatin1Char('9'))};
        for (const QString &before : texts) {
            for (const QString &after : texts) {
                GridCells g;
                g.setColumnCount(4);
                g.setRowCount(1);
                const QStringList row{"", "ÿ", before, "€x", "2024-01-31"};
                for (int c = 1; c <= 4; ++c)
                    g.setCell(c, 1, row[c]);
                QCOMPARE(rowTexts(g, 1), row);
                g.setCell(2, 1, after);
                QCOMPARE(rowTexts(g, 1), (QStringList{"", "ÿ", after, "€x", "2024-01-31"}));
            }
        }
    }

    void rowsCarryTheirAttributes()
    {
        GridCells g;
        FillGrid(g, 3, 4);
        g.setRowBackground(2, Qt::red);
        g.setButton(3, 2, QStringLiteral("点击查看"));
        g.mergeCells(1, 2, 2);

        g.insertRows(1);  // before the first row
        QCOMPARE(g.rowCount(), 5);
        QCOMPARE(g.cell(1, 1), QString());
        QCOMPARE(g.background(1, 3), QColor(Qt::red));
        QCOMPARE(g.button(3, 3), QStringLiteral("点击查看"));
        QCOMPARE(g.dataMerges(), QList<QRect>{QRect(1, 3, 2, 1)});

        g.removeRows(2, 2);  // "1:1" and the red row
        QCOMPARE(column(g, 1), (QStringList{QString(), QStringLiteral("1:3"), QStringLiteral("1:4")}));
        QVERIFY(!g.background(1, 2).isValid());
        QVERIFY(g.dataMerges().isEmpty());
    }

    void movingABlock_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("delta");
        QTest::addColumn<bool>("moved");
        QTest::addColumn<QStringList>("expected");
        const QString a = QStringLiteral("1:1"), b = QStringLiteral("1:2"), c = QStringLiteral("1:3"),
                      d = QStringLiteral("1:4");
        QTest::newRow("block up") << 2 << 3 << -1 << true << QStringList{b, c, a, d};
        QTest::newRow("block down") << 2 << 3 << 1 << true << QStringList{a, d, b, c};
        QTest::newRow("top row up") << 1 << 1 << -1 << false << QStringList{a, b, c, d};
        QTest::newRow("bottom block down") << 3 << 4 << 1 << false << QStringList{a, b, c, d};
        QTest::newRow("single row to the bottom") << 1 << 1 << 3 << true << QStringList{b, c, d, a};
    }

    void movingABlock()
    {
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(int, delta);
        QFETCH(bool, moved);
        GridCells g;
        FillGrid(g, 2, 4);
        g.setTextColor(2, first, Qt::blue);
        QSignalSpy rowsMoved(g.tableModel(), &QAbstractItemModel::rowsMoved);
        QCOMPARE(g.moveRows(first, last, delta), moved);
        QTEST(column(g, 1), "expected");
        QCOMPARE(column(g, 0), (QStringList{"1", "2", "3", "4"}));  // numbers stay in place
        QCOMPARE(g.textColor(2, moved ? first + delta : first), QColor(Qt::blue));
        QCOMPARE(rowsMoved.count(), moved ? 1 : 0);
    }

    void sorting_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("numbers by value, separators ignored")
            << QStringList{"10", "9.5", "1,200.00", "-3"} << int(Qt::AscendingOrder)
            << QStringList{"-3", "9.5", "10", "1,200.00"};
        QTest::newRow("empty, numbers, texts")
            << QStringList{"b", "", "2", "a"} << int(Qt::AscendingOrder) << QStringList{"", "2", "a", "b"};
        QTest::newRow("descending") << QStringList{"b", "", "2", "a"} << int(Qt::DescendingOrder)
                                    << QStringList{"b", "a", "2", ""};
        QTest::newRow("Chinese in pinyin order")
            << QStringList{"张三", "李四", "王五", "安徽"} << int(Qt::AscendingOrder)
            << QStringList{"安徽", "李四", "王五", "张三"};
        QTest::newRow("equal keys keep their order")
            << QStringList{"x", "x", "x", "x"} << int(Qt::AscendingOrder) << QStringList{"x", "x", "x", "x"};
    }

    void sorting()
    {
        QFETCH(QStringList, texts);
        QFETCH(int, order);
        GridCells g;
        g.setColumnCount(2);
        g.setRowCount(int(texts.size()));
        for (int r = 1; r <= g.rowCount(); ++r) {
            g.setCell(1, r, texts[r - 1]);
            g.setCell(2, r, QString::number(r));
        }
        g.renumber();
        g.sortByColumn(1, Qt::SortOrder(order));
        QTEST(column(g, 1), "expected");
        // Whole rows move; the numbers stay 1..n.
        for (int r = 1; r <= g.rowCount(); ++r) {
            QCOMPARE(g.cell(1, r), texts[g.cell(2, r).toInt() - 1]);
            QCOMPARE(g.cell(0, r), QString::number(r));
        }
    }

    void footerSumsAreTakenWhenAsked()
    {
        GridCells g;
        g.setColumnCount(3);
        g.setRowCount(3);
        g.setCell(2, 1, QStringLiteral("1,000.5"));
        g.setCell(2, 2, QStringLiteral(""));
        g.setCell(2, 3, QStringLiteral("2.25"));
        g.setCell(3, 1, QStringLiteral("abc"));
        g.setCell(3, 2, QStringLiteral("4"));
        g.setFooterVisible(true);
        g.setFooterDecimals(3);
        g.sumColumnsIntoFooter({2, 3});
        QCOMPARE(g.cell(2, GridCells::FooterRow), QStringLiteral("1002.750"));
        QCOMPARE(g.cell(3, GridCells::FooterRow), QStringLiteral("4.000"));  // non-numbers are skipped
        QVERIFY(g.alignment(2, GridCells::FooterRow) & Qt::AlignRight);

        // A subtotal row written afterwards is not part of the sums.
        g.insertRows(4);
        g.setCell(2, 4, QStringLiteral("99"));
        QCOMPARE(g.cell(2, GridCells::FooterRow), QStringLiteral("1002.750"));

        bool ok = true;
        QCOMPARE(g.columnSum(3, &ok), 4.0);
        QVERIFY(!ok);
        QCOMPARE(g.columnSum(2, &ok), 1101.75);
        QVERIFY(ok);
    }

    void validatorSeesTheValueBeforeItIsStored()
    {
        GridCells g;
        FillGrid(g, 3, 2);
        QString seenBefore;
        g.setValidator([&](int col, int row, QString &value) {
            seenBefore = g.cell(col, row);
            if (col == 1)
                return false;  // refused: the cell keeps what it had
            if (col == 2) {
                value = value.trimmed() + QStringLiteral(".00");  // rewritten
                g.setCell(3, row, QStringLiteral("changed"));     // another cell
            }
            return true;
        });
        QVERIFY(!g.editCell(1, 1, QStringLiteral("new")));
        QCOMPARE(g.cell(1, 1), QStringLiteral("1:1"));
        QVERIFY(g.editCell(2, 2, QStringLiteral(" 5 ")));
        QCOMPARE(seenBefore, QStringLiteral("2:2"));
        QCOMPARE(g.cell(2, 2), QStringLiteral("5.00"));
        QCOMPARE(g.cell(3, 2), QStringLiteral("changed"));
        // The Qt model's edits take the same path.
        QVERIFY(g.tableModel()->setData(g.tableModel()->index(0, 1), QStringLiteral("7"), Qt::EditRole));
        QCOMPARE(g.cell(2, 1), QStringLiteral("7.00"));
    }

    void readOnlyCellsAreRefusedAndGrey()
    {
        GridCells g;
        FillGrid(g, 3, 2);
        g.setColumnReadOnly(1, true);
        g.setCellReadOnly(3, 2, true);
        QVERIFY(!g.editCell(1, 1, QStringLiteral("x")));
        QVERIFY(!g.editCell(3, 2, QStringLiteral("x")));
        QVERIFY(g.editCell(3, 1, QStringLiteral("x")));
        QCOMPARE(g.background(1, 1), GridCells::ReadOnlyColor);
        QCOMPARE(g.background(3, 2), GridCells::ReadOnlyColor);
        QVERIFY(!g.background(2, 1).isValid());
        QVERIFY(!(g.tableModel()->flags(g.tableModel()->index(0, 0)) & Qt::ItemIsEditable));
        QVERIFY(g.tableModel()->flags(g.tableModel()->index(0, 1)) & Qt::ItemIsEditable);

        // A read-only list is refused everywhere but keeps its own colours.
        g.setReadOnly(true);
        QVERIFY(!g.editCell(2, 1, QStringLiteral("y")));
        QVERIFY(!g.background(1, 1).isValid());
    }

    void alignmentFromCellThenColumn()
    {
        GridCells g;
        FillGrid(g, 2, 1);
        g.setColumnAlignment(2, Qt::AlignRight);
        g.setAlignment(1, 1, Qt::AlignCenter);
        QCOMPARE(g.alignment(1, 1), Qt::Alignment(Qt::AlignCenter));
        QCOMPARE(g.alignment(2, 1), Qt::AlignRight | Qt::AlignVCenter);
        QCOMPARE(g.alignment(1, GridCells::HeaderRow), Qt::AlignHCenter | Qt::AlignVCenter);
    }

    void hiddenColumnsAreNarrowerThanFivePixels()
    {
        GridCells g;
        g.setColumnCount(3);
        g.setColumnWidth(1, 0);
        g.setColumnWidth(2, 4);
        g.setColumnWidth(3, 5);
        QVERIFY(g.isColumnHidden(1));
        QVERIFY(g.isColumnHidden(2));
        QVERIFY(!g.isColumnHidden(3));
    }

    void removingColumnsShiftsTextsAndStyles()
    {
        GridCells g;
        FillGrid(g, 4, 1);
        g.setCell(3, GridCells::HeaderRow, QStringLiteral("三"));
        g.setTextColor(4, 1, Qt::red);
        g.setTextColor(2, 1, Qt::green);
        g.removeColumns(2, 1);
        QCOMPARE(g.columnCount(), 3);
        QCOMPARE(g.cell(2, 1), QStringLiteral("3:1"));
        QCOMPARE(g.cell(2, 0), QStringLiteral("三"));
        QCOMPARE(g.textColor(3, 1), QColor(Qt::red));
        QVERIFY(!g.textColor(2, 1).isValid());
        g.insertColumns(1, 2);
        QCOMPARE(g.cell(4, 1), QStringLiteral("3:1"));
        QCOMPARE(g.textColor(5, 1), QColor(Qt::red));
    }

    void mergesAreClippedToTheGrid()
    {
        GridCells g;
        FillGrid(g, 4, 3);
        g.mergeCells(3, 1, 5, 9);
        QCOMPARE(g.span(3, 1), QSize(2, 3));
        g.mergeCells(2, GridCells::FooterRow, 2, 2);
        QCOMPARE(g.span(2, GridCells::FooterRow), QSize(2, 1));
        g.splitCell(3, 1);
        QVERIFY(g.dataMerges().isEmpty());
    }

    void anUpdateShowsItsChangesOnce()
    {
        GridCells g;
        FillGrid(g, 2, 2);
        QSignalSpy changed(g.tableModel(), &QAbstractItemModel::dataChanged);
        QSignalSpy reset(g.tableModel(), &QAbstractItemModel::modelReset);
        {
            GridCells::UpdateGuard guard(g);
            g.setRowCount(1000);
            for (int r = 1; r <= 1000; ++r)
                g.setCell(1, r, QString::number(r));
        }
        QCOMPARE(changed.count(), 0);
        QCOMPARE(reset.count(), 1);
        QCOMPARE(g.cell(1, 1000), QStringLiteral("1000"));
    }

    // Appended rows are numbered and read as rows set cell by cell; a text
    // past the last column is dropped; outside an update each change shows.
    void appendedRowsReadAsSetOnes()
    {
        GridCells g;
        g.setColumnCount(3);
        QSignalSpy inserted(g.tableModel(), &QAbstractItemModel::rowsInserted);
        QSignalSpy changed(g.tableModel(), &QAbstractItemModel::dataChanged);
        g.appendRow();
        for (const char *t : {"甲", "", "x", "dropped"})
            g.appendCell(QString::fromUtf8(t));
        g.appendRow();
        g.appendCell(u"乙");
        QCOMPARE(g.rowCount(), 2);
        QCOMPARE(rowTexts(g, 1), (QStringList{"1", "甲", "", "x"}));
        QCOMPARE(rowTexts(g, 2), (QStringList{"2", "乙", "", ""}));
        QCOMPARE(inserted.count(), 2);
        QCOMPARE(changed.count(), 4);
        g.setCell(2, 2, QStringLiteral("丙"));
        QCOMPARE(rowTexts(g, 2), (QStringList{"2", "乙", "丙", ""}));
    }
};

QTEST_GUILESS_MAIN(TestGridCells)
#include "test_grid_cells.moc"

#include "app/uniMain.h"
#include "core/DataFileEvents.h"
#include "core/SqlUtil.h"
#include "costing/ui/uniKnowledge.h"
#include "platform/ChildWindows.h"
#include "platform/MessageBoxes.h"
#include "platform/StringGrid.h"
#include "support/TestDataFile.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

class TestKnowledgeWindow : public QObject {
    Q_OBJECT
private slots:
    void showsTheTopicsAndTheirTables()
    {
        TestDataFile f;
        TfrmKnowledge w(f.db());
        w.show();
        QCOMPARE(w.windowTitle(), QString("线缆知识"));
        QCOMPARE(w.tree()->topLevelItemCount(), 6);
        QCOMPARE(w.tree()->topLevelItem(1)->text(0), QString("0.6/1kV绝缘标称厚度 (GB/T 12706.1 / IEC 60502-1)"));
        QCOMPARE(w.statusPanel(1)->text(),
                 QString("部分资料来源于网络,仅供参考,欢迎指正.如需什么线缆资料,可向我们咨询,在版本更新时,"
                         "我们将一并提供。"));
        // The first topic shows at once; clicking another shows that one.
        QCOMPARE(w.grid()->cells().cell(2, 0), QString("第1种 铜 Ω/km"));
        QTreeWidgetItem *models = w.tree()->topLevelItem(4);
        QTest::mouseClick(w.tree()->viewport(), Qt::LeftButton, {}, w.tree()->visualItemRect(models).center());
        QCOMPARE(w.grid()->cells().cell(1, 0), QString("型号"));
        QCOMPARE(w.grid()->cells().cell(1, 1), QString("YJV"));
        QVERIFY(w.grid()->cells().isReadOnly());
    }

    void locateFindsForwardsAndBackwards()
    {
        TestDataFile f;
        TfrmKnowledge w(f.db());
        w.show();
        QVERIFY(!w.findBar()->isVisible());
        QTest::mouseClick(w.locateButton(), Qt::LeftButton);
        QVERIFY(w.findBar()->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTRY_VERIFY(w.findBox()->hasFocus());

        // 0.0778 is the aluminium resistance at 400 mm², in both classes.
        QTest::keyClicks(w.findBox(), "0.0778");
        QTest::keyClick(w.findBox(), Qt::Key_Return);
        QCOMPARE(w.grid()->currentRow(), 20);
        QCOMPARE(w.grid()->currentColumn(), 4);
        QTest::keyClick(w.findBox(), Qt::Key_Return);
        QCOMPARE(w.grid()->currentColumn(), 7);
        QVERIFY(w.FindNext(false));
        QCOMPARE(w.grid()->currentColumn(), 4);

        w.findBox()->setText("不存在的内容");
        QVERIFY(!w.FindNext(true));
        QCOMPARE(w.statusPanel(0)->text(), QString("没有找到【不存在的内容】"));
        QCOMPARE(w.grid()->currentRow(), 20);

        QTest::mouseClick(w.locateButton(), Qt::LeftButton);
        QVERIFY(!w.findBar()->isVisible());
    }

    void aTopicWithoutSettingsIsReportedNotFatal()
    {
        TestDataFile f;
        RunSql(f.db(), "create table kn_bare(fitemid integer, fhide integer, fa text)");
        RunSql(f.db(), "insert into piknowledgeindex(FItemID,FCaption,ftablename,FHide,FIndex) "
                       "values(9,'无设置','kn_bare',0,9)");
        MessageBoxHook boxes;
        TfrmKnowledge w(f.db());
        w.show();
        w.tree()->setCurrentItem(w.tree()->topLevelItem(6));
        QCOMPARE(boxes.shown().size(), 1);
        QVERIFY(boxes.lastText().contains("kn_bare"));
    }

    void showsTheRestoredFile()
    {
        TestDataFile f;
        TfrmKnowledge w(f.db());
        w.tree()->setCurrentItem(w.tree()->topLevelItem(2));
        RunSql(f.db(), "update piknowledgeindex set FCaption='材料' where ftablename='pik_material'");
        RunSql(f.db(), "update pik_material set fdensity='8.9' where fitemid=1");
        emit DataFileEvents::instance()->replaced();
        QCOMPARE(w.tree()->currentItem()->text(0), QString("材料"));
        QCOMPARE(w.grid()->cells().cell(3, 1), QString("8.9"));
    }

    void mainWindowOpensItOnce()
    {
        TestDataFile f;
        TfrmMain main(f.data(), false);
        main.show();
        QVERIFY(main.RunCommand("线缆资料"));
        QVERIFY(main.RunCommand("线缆资料"));
        QCOMPARE(ChildWindowArea()->subWindowList().size(), 1);
        QVERIFY(FindChildWindow<TfrmKnowledge>());
    }
};

QTEST_MAIN(TestKnowledgeWindow)
#include "test_knowledge_window.moc"

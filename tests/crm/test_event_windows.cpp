// The event window and its two editors, driven as a user does.
#include "core/DataFileEvents.h"
#include "core/SqlUtil.h"
#include "crm/EventGrids.h"
#include "crm/Events.h"
#include "crm/ui/uniRC.h"
#include "crm/ui/uniRC_EDIT.h"
#include "crm/ui/uniRC_RECORD_EDIT.h"
#include "platform/GradientLabel.h"
#include "platform/MessageBoxes.h"
#include "platform/StringGrid.h"
#include "support/ModalAnswer.h"
#include "support/TestDataFile.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {
int addEvent(const QSqlDatabase &db, const QString &name, int type, int level)
{
    return SaveEvent(db, 0, name, type, level, QDate(2026, 3, 1));
}

void addRecord(const QSqlDatabase &db, int eventId, const QString &linker)
{
    WorkRecord r;
    r.eventId = eventId;
    r.linker = linker;
    SaveRecord(db, r, QDate(2026, 3, 2), QDate(2026, 3, 9));
}

// Column 3 of every filled row.
QStringList names(const StringGrid *grid, int col = 3)
{
    QStringList texts;
    const GridCells &cells = grid->cells();
    for (int r = 1; r <= cells.rowCount(); ++r)
        if (!cells.cell(1, r).isEmpty())
            texts << cells.cell(col, r);
    return texts;
}

// The colour at the right end of a label's gradient.
QColor gradientEnd(GradientLabel *label)
{
    const QImage image = label->grab().toImage();
    return image.pixelColor(image.width() - 1, image.height() / 2);
}

// True when a dialog opened while fn ran (it is closed again).
bool dialogDuring(const std::function<void()> &fn)
{
    return AnswerModal<QDialog>(fn, [](QDialog *) {});
}

QPushButton *pushButton(const QWidget &w, const QString &name) { return w.findChild<QPushButton *>(name); }
}  // namespace

class TestEventWindows : public QObject {
    Q_OBJECT
private slots:
    void seventeenEventsInProgressFillSixteenLabels()
    {
        TestDataFile f;
        QList<int> ids;
        for (int i = 1; i <= 17; ++i)
            ids << addEvent(f.db(), QString("事件%1").arg(i), EventInProgress, i % 2 ? EventUrgent : EventNormal);
        TfrmRC w(f.db());
        w.resize(1000, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), QString("事件(时间)管理 - 日程"));
        for (int i = 0; i < TfrmRC::LabelCount; ++i) {
            QCOMPARE(w.label(i)->objectName(), QString("rc_zz%1").arg(i + 1, 2, 10, QChar('0')));
            QCOMPARE(w.label(i)->text(), QString("事件%1").arg(i + 1));
            QCOMPARE(w.labelEvent(i), ids.at(i));
        }
        // The seventeenth is shown nowhere.
        for (StringGrid *grid : {w.advgrid2(), w.advgrid3(), w.advgrid4()})
            QCOMPARE(names(grid), QStringList());
        // Urgent events end in red, normal ones in RGB(0, 79, 117).
        QCOMPARE(gradientEnd(w.label(0)), QColor(255, 0, 0));
        QCOMPARE(gradientEnd(w.label(1)), QColor(0, 79, 117));
    }

    void eachTypeInItsPanelUrgentInRed()
    {
        TestDataFile f;
        addEvent(f.db(), "杂一", EventChores, EventUrgent);
        addEvent(f.db(), "完一", EventDone, EventNormal);
        addEvent(f.db(), "杂二", EventChores, EventNormal);
        addEvent(f.db(), "弃一", EventDropped, EventUrgent);
        TfrmRC w(f.db());
        QCOMPARE(names(w.advgrid2()), (QStringList{"杂一", "杂二"}));
        QCOMPARE(names(w.advgrid3()), QStringList{"完一"});
        QCOMPARE(names(w.advgrid4()), QStringList{"弃一"});
        QCOMPARE(w.advgrid2()->cells().textColor(3, 1), QColor(255, 0, 0));
        QCOMPARE(w.advgrid2()->cells().textColor(3, 2), QColor(Qt::black));
        // The numbers and dates are there but hidden.
        QVERIFY(w.advgrid2()->cells().isColumnHidden(1));
        QVERIFY(w.advgrid2()->cells().isColumnHidden(2));
        QCOMPARE(w.advgrid2()->cells().cell(2, 1), QString("2026-03-01"));
        QCOMPARE(w.label(0)->text(), QString());
        QCOMPARE(w.labelEvent(0), 0);
    }

    void clicksShowRecordsAndDoubleClicksOpenTheEvent()
    {
        TestDataFile f;
        const int running = addEvent(f.db(), "进行", EventInProgress, EventUrgent);
        const int chore = addEvent(f.db(), "杂事", EventChores, EventNormal);
        addRecord(f.db(), running, "王工");
        addRecord(f.db(), running, "李工");
        addRecord(f.db(), chore, "赵工");
        TfrmRC w(f.db());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::mouseClick(w.label(0), Qt::LeftButton);
        QCOMPARE(names(w.advgridcontent(), 4), (QStringList{"王工", "李工"}));
        QCOMPARE(w.advgridcontent()->cells().cell(3, 1), QString("2026-03-02"));
        QCOMPARE(w.advgridcontent()->cells().cell(6, 1), QString("2026-03-09"));
        const QRect row = w.advgrid2()->visualRect(w.advgrid2()->model()->index(0, 2));
        QTest::mouseClick(w.advgrid2()->viewport(), Qt::LeftButton, {}, row.center());
        QCOMPARE(names(w.advgridcontent(), 4), QStringList{"赵工"});

        // An empty label or an empty row does nothing.
        QVERIFY(!dialogDuring([&] { QTest::mouseDClick(w.label(1), Qt::LeftButton); }));
        QTest::mouseClick(w.label(1), Qt::LeftButton);
        QCOMPARE(names(w.advgridcontent(), 4), QStringList{"赵工"});
        QVERIFY(!dialogDuring([&] { emit w.advgrid3()->cellDoubleClicked(3, 1); }));

        QVERIFY(AnswerModal<TfrmRC_EDIT>([&] { QTest::mouseDClick(w.label(0), Qt::LeftButton); },
                                         [running](TfrmRC_EDIT *d) {
                                             QCOMPARE(d->EventId(), running);
                                             QCOMPARE(d->windowTitle(), QString("事件 - 编辑"));
                                             QCOMPARE(d->edname()->text(), QString("进行"));
                                             QCOMPARE(d->edflag()->currentText(), QString("紧急"));
                                             d->close();
                                         }));
    }

    void aNewEventSavedTwiceIsAddedOnceThenUpdated()
    {
        TestDataFile f;
        MessageBoxHook boxes;
        TfrmRC_EDIT d(f.db(), 0);
        QCOMPARE(d.windowTitle(), QString("事件 - 新增"));
        QCOMPARE(d.edtype()->currentText(), QString("正在"));
        QCOMPARE(d.edflag()->currentText(), QString("普通"));
        QCOMPARE(d.edtype()->count(), 4);
        d.Save();
        QCOMPARE(boxes.lastText(), QString("请输入事件名称！"));
        QCOMPARE(f.value("select count(*) from RC_HEAD").toInt(), 0);

        d.edname()->setText(" 整理 \"资料\" 'A' ");
        d.edtype()->setCurrentIndex(1);  // 杂事
        d.edDate()->setDate(QDate(2026, 4, 5));
        QTest::mouseClick(pushButton(d, "btnsave"), Qt::LeftButton);
        QCOMPARE(boxes.lastText(), QString("保存成功，你可以继续编辑并保存。"));
        QCOMPARE(boxes.shown().last().title, QString("Velqor电缆Tandrel"));
        QCOMPARE(d.windowTitle(), QString("事件 - 编辑"));
        d.edtype()->setCurrentIndex(2);  // 完成
        QTest::mouseClick(pushButton(d, "btnsave"), Qt::LeftButton);
        QCOMPARE(f.value("select count(*) from RC_HEAD").toInt(), 1);
        QCOMPARE(f.value("select FName from RC_HEAD").toString(), QString("整理 \"资料\" 'A'"));
        QCOMPARE(f.value("select FType from RC_HEAD").toInt(), int(EventDone));
        QCOMPARE(f.value("select FDate from RC_HEAD").toString(), QString("2026-04-05"));
        QCOMPARE(d.EventId(), f.value("select FInterID from RC_HEAD").toInt());
    }

    void choresAreListedAsChoresOnceTheEditorCloses()
    {
        TestDataFile f;
        TfrmRC w(f.db());
        MessageBoxHook boxes;
        QVERIFY(AnswerModal<TfrmRC_EDIT>([&] { QTest::mouseClick(pushButton(w, "btnnew"), Qt::LeftButton); },
                                         [](TfrmRC_EDIT *d) {
                                             d->edname()->setText("杂事一件");
                                             d->edtype()->setCurrentIndex(1);
                                             d->Save();
                                             d->close();
                                         }));
        QCOMPARE(f.value("select FType from RC_HEAD").toInt(), 4);
        QCOMPARE(names(w.advgrid2()), QStringList{"杂事一件"});  // refreshed by itself
    }

    void recordsOfTheEditor()
    {
        TestDataFile f;
        MessageBoxHook boxes;
        TfrmRC_EDIT d(f.db(), 0);
        // Records come only once the event is saved.
        QVERIFY(!dialogDuring([&] { QTest::mouseClick(pushButton(d, "ednew"), Qt::LeftButton); }));
        d.edname()->setText("投标");
        d.Save();
        QVERIFY(AnswerModal<TfrmRC_RECORD_EDIT>(
            [&] { QTest::mouseClick(pushButton(d, "ednew"), Qt::LeftButton); },
            [](TfrmRC_RECORD_EDIT *r) {
                QCOMPARE(r->windowTitle(), QString("事件工作记录 - 新增"));
                QCOMPARE(r->edname()->text(), QString("投标"));
                QCOMPARE(r->edDate()->date(), QDate::currentDate());
                r->Save();
                QCOMPARE(r->windowTitle(), QString("事件工作记录 - 新增"));  // no person: nothing saved
                r->edlinker()->setText(" 王'工 ");
                r->edcontent()->setPlainText("第一行\n\"第二行\"");
                r->ednextdate()->setDate(QDate(2026, 7, 1));
                r->Save();
                QCOMPARE(r->windowTitle(), QString("事件工作记录 - 编辑"));
                r->edphone()->setText("139");
                r->Save();  // the same record again
                r->close();
            }));
        QVERIFY(boxes.texts().contains("请输入联系人！"));
        QVERIFY(boxes.texts().contains("保存成功。"));
        QCOMPARE(f.value("select count(*) from RC_BODY").toInt(), 1);
        QCOMPARE(names(d.advgrid(), 4), QStringList{"王'工"});
        QCOMPARE(d.advgrid()->cells().cell(5, 1), QString("139"));
        QCOMPARE(d.advgrid()->cells().cell(6, 1), QString("2026-07-01"));
        QCOMPARE(d.advgrid()->cells().cell(7, 1), QString("第一行\n\"第二行\""));

        // Editing opens the record of the current row.
        d.advgrid()->setCurrentCell(4, 1);
        QVERIFY(AnswerModal<TfrmRC_RECORD_EDIT>([&] { QTest::mouseClick(pushButton(d, "ededit"), Qt::LeftButton); },
                                                [](TfrmRC_RECORD_EDIT *r) {
                                                    QCOMPARE(r->windowTitle(), QString("事件工作记录 - 编辑"));
                                                    QCOMPARE(r->edlinker()->text(), QString("王'工"));
                                                    QCOMPARE(r->ednextdate()->date(), QDate(2026, 7, 1));
                                                    r->edlinker()->setText("王工");
                                                    r->Save();
                                                    r->close();
                                                }));
        QCOMPARE(names(d.advgrid(), 4), QStringList{"王工"});

        // Deleting asks nothing.
        boxes.clear();
        QTest::mouseClick(pushButton(d, "eddelete"), Qt::LeftButton);
        QCOMPARE(boxes.shown().size(), 0);
        QCOMPARE(f.value("select count(*) from RC_BODY").toInt(), 0);
        QCOMPARE(names(d.advgrid(), 4), QStringList());
        // With no record row the buttons do nothing.
        QVERIFY(!dialogDuring([&] { QTest::mouseClick(pushButton(d, "ededit"), Qt::LeftButton); }));
    }

    void clearAllEventsEmptiesThePanels()
    {
        TestDataFile f;
        const int e = addEvent(f.db(), "进行", EventInProgress, EventUrgent);
        addEvent(f.db(), "完成的", EventDone, EventNormal);
        addRecord(f.db(), e, "王工");
        TfrmRC w(f.db());
        MessageBoxHook boxes;
        boxes.answerNext(QMessageBox::No);
        QTest::mouseClick(pushButton(w, "btnclearallevent"), Qt::LeftButton);
        QCOMPARE(boxes.lastText(),
                 QString("确实删除所有事件数据吗？\n注意：所有事件数据被删除后将不可恢复，谨慎操作，建议先备份！"));
        QCOMPARE(boxes.shown().last().title, QString("Velqor(CABLE)科技"));
        QCOMPARE(f.value("select count(*) from RC_HEAD").toInt(), 2);

        QTest::mouseClick(pushButton(w, "btnclearallevent"), Qt::LeftButton);
        QCOMPARE(f.value("select count(*) from RC_HEAD").toInt(), 0);
        QCOMPARE(f.value("select count(*) from RC_BODY").toInt(), 0);
        QCOMPARE(w.label(0)->text(), QString());
        QCOMPARE(names(w.advgrid3()), QStringList());
    }

    void savingAnEventClearedMeanwhileFails()
    {
        TestDataFile f;
        const int e = addEvent(f.db(), "进行", EventInProgress, EventUrgent);
        MessageBoxHook boxes;
        TfrmRC_EDIT d(f.db(), e);
        ClearAllEvents(f.db());
        d.Save();
        QCOMPARE(boxes.lastText(), QString("保存失败，请注意输入格式。"));
        QCOMPARE(f.value("select count(*) from RC_HEAD").toInt(), 0);
    }

    void codesOutsideTheListsKeepThePreselection()
    {
        TestDataFile f;
        const int e = addEvent(f.db(), "旧数据", 9, 7);
        TfrmRC_EDIT d(f.db(), e);
        QCOMPARE(d.edtype()->currentText(), QString("正在"));
        QCOMPARE(d.edflag()->currentText(), QString("普通"));
        QCOMPARE(d.edDate()->date(), QDate(2026, 3, 1));
    }

    void showsTheRestoredFile()
    {
        TestDataFile f;
        const int e = addEvent(f.db(), "旧", EventInProgress, EventUrgent);
        addRecord(f.db(), e, "王工");
        TfrmRC w(f.db());
        w.ShowRecordsOf(e);
        RunSql(f.db(), "update RC_HEAD set FName='新'");
        emit DataFileEvents::instance()->replaced();
        QCOMPARE(w.label(0)->text(), QString("新"));
        QCOMPARE(names(w.advgridcontent(), 4), QStringList());
    }

    void editorsAskBeforeEditsAreLost()
    {
        TestDataFile f;
        MessageBoxHook boxes;
        TfrmRC_EDIT d(f.db(), 0);
        d.show();
        d.edname()->setText("投标");
        QCoreApplication::processEvents();
        QCOMPARE(d.windowTitle(), QString("事件 - 新增 *"));
        boxes.answerNext(QMessageBox::Cancel);
        QTest::keyClick(&d, Qt::Key_Escape);
        QVERIFY(d.isVisible());
        QCOMPARE(boxes.texts(), QStringList{"单据已修改，是否保存？"});
        // 保存 stores the event, and the window goes.
        boxes.answerNext(QMessageBox::Save);
        QVERIFY(d.close());
        QCOMPARE(f.value("select FName from RC_HEAD").toString(), QString("投标"));

        // The record editor: a record without a person is refused and stays open.
        TfrmRC_RECORD_EDIT r(f.db(), d.EventId(), 0);
        r.show();
        r.edcontent()->setPlainText("电话");
        boxes.clear();
        boxes.answerNext(QMessageBox::Save);
        QTest::keyClick(&r, Qt::Key_Escape);
        QVERIFY(r.isVisible());
        QCOMPARE(boxes.texts(), QStringList({"单据已修改，是否保存？", "请输入联系人！"}));
        boxes.answerNext(QMessageBox::Discard);
        QTest::keyClick(&r, Qt::Key_Escape);
        QVERIFY(!r.isVisible());
        QCOMPARE(f.value("select count(*) from RC_BODY").toInt(), 0);
    }

    void theListFollowsTheEditor()
    {
        TestDataFile f;
        const int e = addEvent(f.db(), "进行", EventInProgress, EventNormal);
        TfrmRC w(f.db());
        MessageBoxHook boxes;
        w.ShowRecordsOf(e);
        // A record added in the editor of the event shows in the list below.
        QVERIFY(AnswerModal<TfrmRC_EDIT>([&] { w.OpenEvent(e); },
                                         [&f, e](TfrmRC_EDIT *d) {
                                             d->edtype()->setCurrentIndex(EventTypePosition(EventDone));
                                             d->Save();
                                             addRecord(f.db(), e, "王工");  // as its record editor does
                                             d->close();
                                         }));
        QCOMPARE(w.label(0)->text(), QString());
        QCOMPARE(names(w.advgrid3()), QStringList{"进行"});
        QCOMPARE(names(w.advgridcontent(), 4), QStringList{"王工"});
    }
};

QTEST_MAIN(TestEventWindows)
#include "test_event_windows.moc"

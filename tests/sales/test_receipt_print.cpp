// What a receipt prints with, and its page through the default template.
#include "ReceiptFixture.h"
#include "core/uniType.h"
#include "report/PdfInfo.h"
#include "report/run/DefaultTemplates.h"
#include "report/run/ReportPresenter.h"
#include "sales/ReceiptPrint.h"
#include "support/TestDataFile.h"

#include <QDir>
#include <QTest>

namespace {
// Receipt 6 of a customer with a card in the customer book.
void addReceipt(const QSqlDatabase &db)
{
    RunSql(db, "insert into picuslink(FItemID,FParentID,FName,FHide,fphone,ffax,faddress) "
               "values(50,1,'江苏华能电力工程有限公司',0,' 025-1234 ','025-5678','南京市江北新区 ')");
    RunSql(db, "insert into cqprintpara(FName,FValue,FHide) values('抬头',' 收款专用 ',0)");
    RunSql(db, "insert into cqsaleshoukuan(finterid,fdate,fbillno,foutstockno,fcs,FInvoiceNo,fcontractno,fzhidan,"
               "fjingshou,fyewuyuan,fmemo,famount) values(6,'2026-03-14','SK0006','XS0031','江苏华能电力工程有限公司',"
               "'FP-88','HT-9','管理员','张敏','王磊','电汇',12345.6)");
    RunSql(db, "insert into cqsaleshoukuan(finterid,fdate,fbillno,fcs,famount) values(7,'2026-03-14','SK0007','乙',1)");
}
}  // namespace

class TestReceiptPrint : public QObject {
    Q_OBJECT
private slots:
    void variablesInOrder()
    {
        TestDataFile f;
        addReceipt(f.db());
        SysParas.DateFormat = "yyyy年M月d日";
        Receipt r = LoadReceipt(f.db(), 6);
        // The window's texts as typed: some are trimmed, some not.
        r.customer = " 江苏华能电力工程有限公司 ";
        r.amount = " 12345.60 ";
        r.memo = " 电汇 ";
        r.contractNo = " HT-9 ";
        r.billNo = "SK0006 ";
        const SalesPrintout p = ReceiptPrintout(f.db(), r);
        QCOMPARE(p.templateName, QString("收款单.ept"));
        QCOMPARE(p.varNames, QStringList({"客户名称", "收款金额", "收款日期", "收款单号", "合同号",   "出库单号",
                                          "备注",     "制单",     "经手",     "业务员",   "客户电话", "客户传真",
                                          "客户地址", "公司名称", "公司地址", "公司电话", "公司传真", "开户银行",
                                          "银行账号", "抬头",     "大写",     "二维码"}));
        QCOMPARE(p.varValues.mid(0, 13),
                 QStringList({"江苏华能电力工程有限公司", "12345.60", "2026年3月14日", "SK0006 ", "HT-9", "XS0031",
                              " 电汇 ", "管理员", "张敏", "王磊", "025-1234", "025-5678", "南京市江北新区"}));
        QCOMPARE(p.value("抬头"), QString(" 收款专用 "));
        // The capitals of the stored amount.
        QCOMPARE(p.value("大写"), QString("壹万贰仟叁佰肆拾伍元陆角整"));
        // The QR code's text: the number trimmed, the amount of the stored lines.
        QCOMPARE(p.value("二维码"),
                 QString("单号:SK0006;日期:2026年3月14日;客户:江苏华能电力工程有限公司;金额:12345.60"));
        // The line is the stored row.
        QSqlQuery q = RunSql(f.db(), p.lineSql, p.lineValues);
        QVERIFY(q.next());
        QCOMPARE(q.value("fbillno").toString(), QString("SK0006"));
        QCOMPARE(q.value("FInvoiceNo").toString(), QString("FP-88"));
        QVERIFY(!q.next());
    }

    void printsThroughTheTemplate()
    {
        TestDataFile f;
        InstallDefaultTemplates(f.home());
        addReceipt(f.db());
        const QString pdf = f.path("receipt.pdf");
        TPdfReportPresenter presenter(pdf);
        PrintSalesDocument(f.db(), ReceiptPrintout(f.db(), LoadReceipt(f.db(), 6)), {true, false, true}, presenter,
                           f.home());
        QCOMPARE(PdfInfo::pages(pdf), 1);
        const QString text = PdfInfo::text(pdf);
        for (const char *expected : {"江苏华能电力工程有限公司", "SK0006", "XS0031", "FP-88", "HT-9", "12,345.60",
                                     "壹万贰仟叁佰肆拾伍元陆角整", "025-5678"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
        QVERIFY(!text.contains("SK0007"));
        QVERIFY(!QDir(f.path("Temp")).exists());
    }
};

QTEST_MAIN(TestReceiptPrint)
#include "test_receipt_print.moc"

#include "SalesSamples.h"

#include "app/uniMain.h"
#include "core/uniData.h"
#include "platform/AppTexts.h"
#include "platform/StringGrid.h"
#include "platform/UnsavedChanges.h"
#include "sales/QuoteLineRules.h"
#include "sales/ui/uniImportQuote.h"
#include "sales/ui/uniSaleBill.h"
#include "sales/ui/uniSaleQuote.h"
#include "sales/ui/uniSaleShoukuan.h"
#include "sales/ui/unisalebillmanagement.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDate>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>

QWidget *MakeQuoteSample(const QSqlDatabase &db)
{
    auto *w = new TfrmSaleQuote(db, 1);
    w->advgrid()->setCurrentCell(DocCol::Model, 2);
    return w;
}

QWidget *MakeBillSample(const QSqlDatabase &db)
{
    auto *w = new TfrmSaleBill(db, 1);
    w->advgrid()->setCurrentCell(DocCol::Model, 2);
    return w;
}

QWidget *MakeImportQuoteSample(const QSqlDatabase &db) { return new TfrmImportQuote(db); }

QWidget *MakeReceiptSample(const QSqlDatabase &db)
{
    auto *w = new TfrmSaleShoukuan(db, 1);
    w->SetPeriod(QDate::currentDate().addDays(-30), QDate::currentDate());
    return w;
}

QWidget *MakeBillManagementSample(const QSqlDatabase &db)
{
    auto *w = new Tfrmsalebillmanagement(db);
    w->SetPeriod(QDate::currentDate().addDays(-60), QDate::currentDate());
    return w;
}

QWidget *MakeUnsavedQuestionSample(const QSqlDatabase &db)
{
    auto *mainWindow = new TfrmMain(*frmData, false);
    mainWindow->resize(1180, 760);
    mainWindow->show();
    TfrmSaleQuote *quote = OpenQuoteWindow(db, 1);
    quote->advgrid()->cells().setCell(DocCol::Qty, 1, QStringLiteral("1200.00"));
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    // The box as the program's question shows it.
    QMessageBox box(QMessageBox::Question, AppTexts::MessageTitle, UnsavedChanges::Question,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    box.button(QMessageBox::Save)->setText(QStringLiteral("保存"));
    box.button(QMessageBox::Discard)->setText(QStringLiteral("不保存"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("取消"));
    box.setDefaultButton(QMessageBox::Save);
    box.show();
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    QPixmap picture = mainWindow->grab();
    const QPixmap question = box.grab();
    QPainter painter(&picture);
    const QPoint at(picture.width() / 2 - question.width() / 2, picture.height() / 2 - question.height() / 2);
    painter.drawPixmap(at, question);
    painter.setPen(QColor(0x40, 0x40, 0x40));
    painter.drawRect(QRect(at, question.size()).adjusted(-1, -1, 0, 0));
    painter.end();
    mainWindow->hide();
    mainWindow->deleteLater();
    auto *label = new QLabel;
    label->setPixmap(picture);
    label->resize(picture.size());
    return label;
}

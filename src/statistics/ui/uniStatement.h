#pragma once
// The customer statement window ("对账单"): a customer and a period, the
// statement's table (opening balance, the period's bills and receipts with
// the running balance, the closing balance and its aging), and the commands
// 预览, 打印, PDF, 导出 (.xlsx) and 全部对账单 (one PDF per customer who owes or
// is owed, into a chosen folder, with a progress bar and cancel). Opened from
// the customer window, the receivables page and the customer ledger; stays
// in front of the window it came from like the statistics' detail windows.

#include "statistics/Statement.h"
#include "statistics/ui/StatDetailWindow.h"

class TfrmStatement : public StatDetailWindow {
    Q_OBJECT

public:
    explicit TfrmStatement(QSqlDatabase db, QWidget *owner = nullptr);

    void Build() override;
    void Preview();
    void Print();
    // Writes the statement as a PDF file at path.
    void SavePdf(const QString &path);
    // Statements for all into folder dir; returns the files written.
    QStringList WriteAll(const QString &dir);

    const CustomerStatement &statement() const { return m_statement; }

protected:
    QString SheetName() const override;

private:
    // Builds when the conditions changed since the last build; false when no customer is given.
    bool ready();
    void print(bool printNow);

    CustomerStatement m_statement;
};

// Opens a statement window for the customer and the period and shows it.
TfrmStatement *OpenStatement(QSqlDatabase db, const QString &customer, const QDate &from, const QDate &to,
                             QWidget *owner = nullptr);

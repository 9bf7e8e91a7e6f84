#pragma once
// A customer's credit terms, kept on its row of picuslink: the credit limit
// (信用额度, fcreditlimit) and the payment days (账期天数, fpaymentdays). Both
// are texts as typed; blank is none. A limit is a number of at least 0, the
// days a whole number of at least 0.
//
// The documents name a customer by its name only: the terms of a name are
// those of the first customer (lowest FItemID) of that name, letter case of A
// to Z aside. A data file that the upgrade has not yet given the two columns
// has no terms.

#include "core/CheckResult.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

struct CreditTerms {
    std::optional<double> limit;
    std::optional<int> paymentDays;
    bool any() const { return limit || paymentDays; }
};

// The two texts read as terms; a text that is not a valid figure is none.
CreditTerms ParseCreditTerms(const QString &limit, const QString &paymentDays);
// The check of typed terms: the message names the field (信用额度 or 账期天数).
enum class CreditField { Limit = 1, PaymentDays };
CheckResult CheckCreditTexts(const QString &limit, const QString &paymentDays);

// Whether the data file has the credit columns.
bool HasCreditColumns(const QSqlDatabase &db);

// The terms of the customer of that name; none when there is no such customer.
CreditTerms CustomerCreditTerms(const QSqlDatabase &db, const QString &customer);
// The terms of every customer name, keyed by the name folded (FoldedText).
QHash<QString, CreditTerms> AllCreditTerms(const QSqlDatabase &db);

// The customers (not classes) of that name, letter case of A to Z aside, by FItemID.
QList<int> CustomersNamed(const QSqlDatabase &db, const QString &name);
// Stores the two texts, trimmed, on customer id (a new version of it);
// refuses what CheckCreditTexts refuses.
CheckResult SaveCreditTerms(const QSqlDatabase &db, int customerId, const QString &limit, const QString &paymentDays);

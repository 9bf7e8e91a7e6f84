#pragma once
// The one way the program writes text into a CSV file (UTF-8, comma-separated).
//
// A field is quoted when it holds a comma, a quote or a line break, quotes
// doubled. A text a spreadsheet program would take for a formula (beginning
// with =, +, -, @, a tab or a carriage return) is written with a leading
// apostrophe, so the program shows it as text and never runs it. A text that
// reads wholly as a number ("-12.50", "-1,234.00", "-3.5%") is written as it
// is: a spreadsheet reads it as a number, which runs nothing, and the figures
// of a list must stay figures. A NUL is dropped: it ends the text for many
// readers.

#include <QString>
#include <QStringList>

QString CsvField(const QString &text);

// The fields, each made a CSV field, joined by commas (no line end).
QString CsvLine(const QStringList &texts);

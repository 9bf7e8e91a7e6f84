#pragma once
// tandrel-cli render TEMPLATE --csv DATA.csv [--var NAME=VALUE]... [--blank-rows]
//                    [--pdf OUT.pdf] [--pages DIR]

#include <QStringList>
#include <QTextStream>

// Fills the template with the CSV's records as the detail dataset "VQ" and
// the variables in order, prints the page count on out, and writes the PDF and
// copies the page files (1.tmp, 2.tmp, ...) when asked. The report's messages
// and errors go to err; any of them makes the exit code non-zero.
int RunRender(const QStringList &args, QTextStream &out, QTextStream &err);

#pragma once
// A text (a document number, a caption) as a file name offered in a save
// dialog: blanks around it dropped, characters no file name may hold
// (\ / : * ? " < > | and control characters) turned into "_".

#include <QString>

QString SafeFileName(const QString &text);

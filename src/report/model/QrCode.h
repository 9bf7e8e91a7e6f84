#pragma once
// QR codes of cell texts: the modules of the code, encoded by libqrencode.

#include <QString>
#include <vector>

struct TQrCode {
    int size = 0;            // modules per side; 0 when there is no code
    std::vector<bool> dark;  // size × size, row by row
    bool isDark(int x, int y) const { return dark[size_t(y) * size_t(size) + size_t(x)]; }
};

// The text as UTF-8 in byte mode with error correction level M (a code
// readable with 15 % of it damaged). No code for an empty text or one longer
// than the largest QR code holds.
TQrCode EncodeQrCode(const QString &text);

// A quiet zone of this many modules surrounds the code on every side.
inline constexpr int QrQuietZone = 4;

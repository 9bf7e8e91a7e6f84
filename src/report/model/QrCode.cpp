#include "report/model/QrCode.h"

#include <qrencode.h>

#include <memory>

TQrCode EncodeQrCode(const QString &text)
{
    TQrCode code;
    const QByteArray bytes = text.toUtf8();
    if (bytes.isEmpty())
        return code;
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> qr(
        QRcode_encodeData(int(bytes.size()), reinterpret_cast<const unsigned char *>(bytes.constData()), 0,
                          QR_ECLEVEL_M),
        &QRcode_free);
    if (!qr)
        return code;
    code.size = qr->width;
    code.dark.resize(size_t(code.size) * size_t(code.size));
    for (size_t i = 0; i < code.dark.size(); ++i)
        code.dark[i] = qr->data[i] & 1;  // bit 0: dark module
    return code;
}

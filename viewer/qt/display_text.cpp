#include "viewer/qt/display_text.h"

#include "report/cp437.h"

namespace stalvo::viewer {

QString DecodeForDisplay(std::string_view bytes) {
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte == '\r') {
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n') {
                ++i;
            }
            text.append(QLatin1Char('\n'));
        } else {
            text.append(QChar(Cp437Char(byte)));
        }
    }
    return text;
}

std::string NameBytes(const QString& text) {
    const QByteArray latin1 = text.toLatin1();
    return std::string(latin1.constData(), static_cast<std::size_t>(latin1.size()));
}

}  // namespace stalvo::viewer

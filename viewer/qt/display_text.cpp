/*
 * Converts between the byte strings of the window logic and Qt's UTF-16 strings, each time with
 * the length passed along, so no terminating zero is searched for.
 */
#include "viewer/qt/display_text.h"

#include <string_view>

#include "viewer/name_rules.h"

namespace stalvo::viewer {

std::string NameBytes(const QString& text) {
    // QString stores UTF-16 already, so its buffer is viewed in place; text outlives the call, and
    // so the view stays valid.
    return TypedTextBytes(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                              static_cast<std::size_t>(text.size())));
}

QString Latin1Text(const std::string& bytes) {
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

QString LocalText(const std::string& bytes) {
    return QString::fromLocal8Bit(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

QStringList FiltersOf(const std::vector<FileType>& types) {
    QStringList filters;
    for (const FileType& type : types) {
        filters << LocalText(type.label + " (" + type.pattern + ")");
    }
    return filters;
}

}  // namespace stalvo::viewer

// The byte strings of the window logic as Qt text and back. The report's code page 437 is
// decoded for display only; names are Latin-1 (Windows-1252's letters), any other character
// becoming '?', which no stored name holds.
#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "viewer/view.h"

namespace stalvo::viewer {

// The name box's text as the 8-bit bytes the lookup uses.
std::string NameBytes(const QString& text);
// 8-bit bytes (names, titles, window texts) as Qt text.
QString Latin1Text(const std::string& bytes);
// The file system's bytes (a path) as Qt text.
QString LocalText(const std::string& bytes);
// A file dialog's filters: "label (pattern)" each, as "UTF-8 text (*.txt)".
QStringList FiltersOf(const std::vector<FileType>& types);

}  // namespace stalvo::viewer

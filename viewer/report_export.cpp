#include "viewer/report_export.h"

#include "common/text_out.h"
#include "report/cp437.h"

namespace stalvo::viewer {

std::string ReportAsUtf8(std::string_view report, LineEnds ends) {
    std::string text = Cp437ToUtf8(report);
    if (ends == LineEnds::kLineFeeds) {
        std::string joined;
        joined.reserve(text.size());
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                continue;
            }
            joined += text[i];
        }
        text = std::move(joined);
    }
    return text;
}

void SaveReport(const std::string& path, std::string_view report, SaveForm form) {
    ReportFile file(path);
    if (form == SaveForm::kUtf8Text) {
        file.Write(ReportAsUtf8(report, LineEnds::kAsInReport));
    } else {
        file.Write(report);
    }
    file.Close();
}

}  // namespace stalvo::viewer

// The yardstick of the viewer's memory and start time: an empty Qt Widgets window of the
// viewer's size, and nothing else. With --text it shows one line of text in a line edit, the
// least a window needs to bring in Qt's text layout, shaping and font rasterising.
#include <QApplication>
#include <QLineEdit>
#include <QWidget>
#include <cstring>

int main(int argc, char** argv) {
    const bool withText = argc > 1 && std::strcmp(argv[1], "--text") == 0;
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(withText ? QStringLiteral("empty with text") : QStringLiteral("empty"));
    window.setFixedSize(804, 622);
    if (withText) {
        auto* line = new QLineEdit(QStringLiteral("SILVER DAWN"), &window);
        line->setGeometry(0, 3, 546, 43);
        line->setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 24));
    }
    window.show();
    return app.exec();
}

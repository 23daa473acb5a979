// The yardstick of the viewer's memory and start time: an empty Qt Widgets window of the
// viewer's size, and nothing else.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("empty"));
    window.setFixedSize(804, 622);
    window.show();
    return app.exec();
}

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setApplicationDisplayName(QString::fromUtf8("Contabilización ventas POS"));
    QMainWindow w;
    w.setWindowTitle(QString::fromUtf8("Contabilizar ventas de contado"));
    w.show();
    return app.exec();
}

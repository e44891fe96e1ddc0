#include "app/MainWindow.h"

#include <QApplication>

#include <clocale>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    z31::MainWindow window;
    window.show();
    return app.exec();
}

#include "app/MainWindow.h"

namespace z31 {

MainWindow::MainWindow(QWidget* parent) : QWidget(parent) {}

} // namespace z31

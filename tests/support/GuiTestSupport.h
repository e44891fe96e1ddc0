// Shared pieces of the widget tests: one QApplication on the offscreen
// platform, a way to act on a modal dialog while its exec() runs, and
// screenshots written to the build folder.
#pragma once

#include <QApplication>
#include <QDir>
#include <QInputDevice>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <clocale>
#include <functional>
#include <memory>
#include <string>

namespace z31::test {

inline QApplication& ensureApplication()
{
    static int argc = 1;
    static char name[] = "zandor31-test";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        // Qt's list of input devices must outlive the application: keys sent
        // by QTest register a keyboard that the application deletes at exit,
        // and a list created after the application is destroyed before it.
        (void)QInputDevice::devices();
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static QApplication app(argc, argv);
        std::setlocale(LC_NUMERIC, "C");
    }
    return *qApp;
}

// Calls `action` with the next modal widget that opens after this call (the
// dialog whose exec() the test is about to start). Polls every 10 ms and gives
// up after `timeoutMs`, so a dialog that never opens fails the test instead of
// hanging it; `fired` (optional) tells the test whether the action ran.
inline void whenModal(std::function<void(QWidget*)> action, int timeoutMs = 10000,
                      std::shared_ptr<bool> fired = nullptr)
{
    QWidget* before = QApplication::activeModalWidget();
    auto* timer = new QTimer;
    auto left = std::make_shared<int>(timeoutMs / 10);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, before, left, action, fired] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != before && modal->isVisible()) {
            timer->stop();
            timer->deleteLater();
            if (fired)
                *fired = true;
            action(modal);
            return;
        }
        if (--*left <= 0) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

// Writes `widget` as <build>/screenshots/<name>.png and returns the path.
inline std::string saveScreenshot(QWidget* widget, const std::string& name)
{
    QDir().mkpath(QStringLiteral(Z31_SCREENSHOTS));
    const QString path =
        QStringLiteral(Z31_SCREENSHOTS) + QLatin1Char('/') + QString::fromStdString(name) + QStringLiteral(".png");
    widget->grab().save(path);
    return path.toStdString();
}

} // namespace z31::test

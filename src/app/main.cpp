// The window program. Options (for trying other screens on one machine):
//   --screen WxH        lay the window out for a screen of W x H pixels
//   --latency-log FILE  note the tick (ms) at which each GPS fix reached the map
//                       window, for measuring the fix-to-screen time
#include "app/AppExit.h"
#include "app/MainWindow.h"
#include "platform/ui/UiFonts.h"

#include <QApplication>
#include <QScreen>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <memory>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("Zandor31"));
#ifdef _WIN32
    // Linux keeps the desktop's own font, which fontconfig always resolves.
    z31::useProgramFamilyForDialogs();
#endif

    z31::MainWindowOptions options;
    struct FileCloser {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, FileCloser> latency;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return z31::EXIT_MAIN_WINDOW_FAILED;
    options.screenSize = screen->geometry().size();
    for (int i = 1; i + 1 < argc; ++i) {
        int w = 0;
        int h = 0;
        if (std::strcmp(argv[i], "--screen") == 0 && std::sscanf(argv[i + 1], "%dx%d", &w, &h) == 2 && w > 0 && h > 0)
            options.screenSize = QSize(w, h);
        if (std::strcmp(argv[i], "--latency-log") == 0) {
            latency.reset(std::fopen(argv[i + 1], "w"));
            if (!latency) {
                std::fprintf(stderr, "zandor31: cannot write %s\n", argv[i + 1]);
                return z31::EXIT_MAIN_WINDOW_FAILED;
            }
            options.fixLatencyLog = latency.get();
        }
    }

    z31::MainWindow window(options);
    window.show();
    return app.exec();
}

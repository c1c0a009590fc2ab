#include "shell/Application.h"

#include "shell/TfrmMain.h"

#include <QApplication>

namespace Application {

QString title()
{
    return QStringLiteral("ZAZ - Izov ad Orivuzudazi Zoreve");
}

int run(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(title());
    TfrmMain window;
    window.show();
    QApplication::exec();
    return 0;
}

} // namespace Application
